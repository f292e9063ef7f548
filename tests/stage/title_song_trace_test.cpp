// The title's song is opened on the main thread while the first frames wait for it: a
// song file that the decoder library would take many seconds to open (hundreds of
// thousands of stream beginnings) is refused from its page headers, with a line in the
// report log, and the title's frames go on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "demo/demo_game.h"
#include "platform/host_files.h"
#include "tests/support/ogg_encoder.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "writers/game_writer.h"

namespace {

class TitleSongTraceTest : public cTempDirTest {};

TEST_F(TitleSongTraceTest, ASongOfTooManyStreamsIsRefusedAndTheTitleRunsOn) {
  ASSERT_EQ(WriteDemoGame(), 1);
  cGameContent game = DemoGameContent();
  game.Database.m_Bgm[1].m_strFile = "bgm\\Title.ogg";
  ASSERT_EQ(game.System.m_SceneBgm[0], 1);  // the title plays Bgm entry 1
  ASSERT_EQ(WriteGame(game), 1);
  MakeFile("bgm/Title.ogg", OggStreamBeginningPages(320000));

  cPlayRequest request;
  request.strStagePath = "";  // no stage: the title
  request.nFrames = 60;
  const cPlayResult run = RunPlayer(request);
  // The bound of the run is a guard against a hang only; the refusal is what shows that
  // the file was never opened.
  ASSERT_FALSE(run.bTimedOut) << run.strOutput;
  EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
  std::ifstream file(Dir() + "/Report_Game.txt", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("bgm\\Title.ogg : ストリームが多すぎるため曲として読み込みません"), std::string::npos) << report;
  EXPECT_NE(report.find("bgm\\Title.ogg の読み込みに失敗しました！"), std::string::npos) << report;
}

}  // namespace
