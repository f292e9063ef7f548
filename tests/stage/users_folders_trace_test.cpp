// The demo game copied into folders of the user's whose names Shift_JIS cannot hold (a
// name with accents, one with blanks and umlauts, the CP437 letters Python's zipfile writes
// for a Japanese game's top folder): the player starts there, writes its report log and
// its saves in the game folder, and a new game plays the meadow. Without a usable runtime
// folder the instance lock goes below a home folder of such a name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "platform/host_files.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStatePlay = 2;

std::string U8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// The title's NEW GAME, then a walk to the right through the meadow.
std::vector<cInputSpan> NewGameWalk(int& frames) {
  const std::vector<cInputSpan> script = {{60, 0, 0}, {1, 0, kButton1}, {120, 0, 0}, {60, kDirRight, 0}};
  frames = 20;
  for (const cInputSpan& span : script) frames += span.nCount;
  return script;
}

class UsersFoldersTraceTest : public cTempDirTest {};

TEST_F(UsersFoldersTraceTest, TheDemoPlaysFromFoldersShiftJisCannotName) {
  struct Case {
    const char* what;
    std::string folder;  // the folder the game folder "demo" is copied into
    bool homeLock;       // no runtime folder: the lock goes below HOME, a folder in `folder`
  } const cases[] = {
      {"an accent", U8(u8"José"), false},
      {"blanks and umlauts", U8(u8"Spiele für Jürgen"), false},
      {"CP437 letters of a Japanese name", U8(u8"âWâââôâvâQü[âÇ"), false},
      {"the lock below such a home", U8(u8"Spiele für Jürgen") + "/home", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string game = Dir() + "/" + c.folder + "/demo";
    fs::create_directories(game);
    // The harness makes the game folder the runtime folder, which counts only when closed.
    ASSERT_EQ(chmod(game.c_str(), 0700), 0);
    fs::current_path(game);
    ForgetDirectoryListings();
    ASSERT_EQ(WriteDemoGame(), 1);

    cPlayRequest request;
    request.vInput = NewGameWalk(request.nFrames);
    request.vEnv = {{"TOVREL_SEED", "7"}};
    const std::string home = Dir() + "/" + c.folder + "/user";
    if (c.homeLock) request.vEnv.insert(request.vEnv.end(), {{"XDG_RUNTIME_DIR", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", home}});
    const cPlayResult run = RunPlayer(request);
    fs::current_path(Dir());
    ForgetDirectoryListings();

    ASSERT_FALSE(run.bTimedOut) << run.strOutput;
    EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
    const std::string report = ReadBytes(game + "/Report_Game.txt");
    EXPECT_EQ(report.rfind("App : ver 811\r\n", 0), 0u) << "no report log in the game folder";
    for (const char* failure : {"見つかりません", "読み込みに失敗", "開けません", "作成できません"})
      EXPECT_EQ(report.find(failure), std::string::npos) << report;
    bool played = false;
    for (const cTraceFrame& frame : run.vFrames) played = played || frame.nState == kStatePlay;
    EXPECT_TRUE(played) << "the new game's stage never played";
    EXPECT_TRUE(fs::exists(game + "/user_data/Window.dat")) << "the window record was not saved";
    if (c.homeLock) {
      EXPECT_TRUE(fs::exists(home + "/.cache/tovrel/" + U8(u8"ゲーム") + ".lock"));
    }
  }
}

}  // namespace
