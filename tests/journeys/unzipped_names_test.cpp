// Stage files whose names Debian's unzip wrote from a zip made on Japanese Windows, picked
// in FREE PLAY's file box by the keyboard alone. unzip writes the trail byte 0x9F as 0x83
// and leaves every byte 0x98 out: 次 (8E 9F) comes out as C4 83, which is the UTF-8 of
// "ă", and 勝利 (8F 9F 97 98) as C5 83 F9. The box lists both under their Japanese names,
// and each, picked with the arrows and Return, starts the stage it was made from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/journeys/journey_fixture.h"
#include "tests/support/zip_writer.h"

namespace {

using namespace demo_screen;

constexpr int kTitleFreePlay = 3;   // the title's item
constexpr int kTracePlayState = 2;  // the trace's play state

// The stages zipped, each a copy of a stage of the demo, and the row the box lists it on:
// the stage folder lists the folder old_ver, then c01-1, c02-1, c03-1, meadow and stage1,
// then the names in unzip's form in the order of their bytes.
struct cZippedStage {
  const char* what;
  std::string cp932;     // the name in the zip
  std::string unzipped;  // the name unzip writes
  std::string source;    // the demo's stage it is a copy of
  int row;
};

const std::vector<cZippedStage>& ZippedStages() {
  static const std::vector<cZippedStage> stages = {
      {"Tsugi (8E 9F)", "\x8E\x9F.stg4_811", "\xC4\x83.stg4_811", "meadow", 6},
      {"Shouri (8F 9F 97 98)", "\x8F\x9F\x97\x98.stg4_811", "\xC5\x83\xF9.stg4_811", "stage1", 7},
  };
  return stages;
}

class UnzippedNamesJourney : public cJourneyTest {
 protected:
  std::string ReportLog() { return ReadBytes(Dir() + "/Report_Game.txt"); }

  // The first frame of the play scene of the demo's stage `source`, played headless.
  cTraceFrame FirstFrameOf(const std::string& source) {
    cPlayRequest request;
    request.strStagePath = "data\\stg4\\" + source + ".stg4_811";
    request.nFrames = 5;
    request.vEnv = {{"XDG_RUNTIME_DIR", Dir() + "/runtime"}, {"TOVREL_SEED", "7"}};
    const cPlayResult run = RunPlayer(request);
    EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
    return run.vFrames.empty() ? cTraceFrame{} : run.vFrames.front();
  }
};

TEST_F(UnzippedNamesJourney, StagesWhoseNamesUnzipWroteArePickedByKeysAndStart) {
  // The zip, as a zip tool on Japanese Windows makes it, unpacked over the game by unzip.
  std::vector<cZipEntry> entries;
  for (const cZippedStage& stage : ZippedStages())
    entries.push_back({"data/stg4/" + stage.cp932, ReadBytes(Dir() + "/data/stg4/" + stage.source + ".stg4_811")});
  std::ofstream(Dir() + "/stages.zip", std::ios::binary) << ZipArchive(entries);
  const std::string command = "cd '" + Dir() + "' && unzip -q -o stages.zip > unzip.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "unzip (installed by scripts/setup.sh): " << ReadBytes(Dir() + "/unzip.txt");
  for (const cZippedStage& stage : ZippedStages())
    ASSERT_TRUE(Exists(Dir() + "/data/stg4/" + stage.unzipped)) << stage.what << ": unzip wrote another name";

  // The sources begin differently, so that the stage started tells which file was opened.
  std::vector<cTraceFrame> firstFrames;
  for (const cZippedStage& stage : ZippedStages()) {
    firstFrames.push_back(FirstFrameOf(stage.source));
    ASSERT_FALSE(firstFrames.back().vObjects.empty()) << stage.source;
  }
  ASSERT_TRUE(firstFrames[0].vObjects.size() != firstFrames[1].vObjects.size() ||
              firstFrames[0].Player().dX != firstFrames[1].Player().dX ||
              firstFrames[0].Player().dY != firstFrames[1].Player().dY);

  int player = 0;
  for (const cZippedStage& stage : ZippedStages()) {
    SCOPED_TRACE(stage.what);
    const cTraceFrame& expected = firstFrames[static_cast<std::size_t>(player)];
    StartPlayer();
    AttachWindow(player);
    ASSERT_TRUE(WaitFor(Title(0), "the title", 60));
    ExpectItsRenderer(ReportLog());
    ASSERT_TRUE(MoveTo(TitleRow, kTitleFreePlay, "FREE PLAY"));
    ASSERT_TRUE(PressForBox("z", FileBox(), "the stage file box"));
    ASSERT_TRUE(PressUntil("shift+Tab", FileListFocused(), "the list with the focus"));
    ASSERT_TRUE(PressUntil("Down", [](const cScreenShot& s) { return FileListRow(s) == 0; }, "the list's first row"));
    ASSERT_TRUE(MoveTo(FileListRow, stage.row, "the stage's row"));
    const auto started = [this, player](const cScreenShot&) {
      const std::vector<cTraceFrame> frames = Trace(player);
      for (const cTraceFrame& f : frames)
        if (f.nState == kTracePlayState) return true;
      return false;
    };
    ASSERT_TRUE(PressUntil("Return", started, "the stage picked")) << ReportLog();
    // The stage started is the one the name was given to: it begins as its source does.
    const std::vector<cTraceFrame> frames = Trace(player);
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(frames.front().vObjects.size(), expected.vObjects.size());
    EXPECT_EQ(frames.front().Player().dX, expected.Player().dX);
    EXPECT_EQ(frames.front().Player().dY, expected.Player().dY);
    for (const char* refusal : {"Shift-JIS", "encoding", "読み込めません"})
      EXPECT_EQ(ReportLog().find(refusal), std::string::npos) << ReportLog();
    ASSERT_TRUE(Quit(player));
    ++player;
  }
}

}  // namespace
