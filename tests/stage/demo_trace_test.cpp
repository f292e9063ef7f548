// The demo game's first stage as a person plays it from the command line: walking right
// and jumping now and then climbs the steps, and the camera follows the hero on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "writers/game_writer.h"

namespace {

class DemoTraceTest : public cTempDirTest {};

TEST_F(DemoTraceTest, WalkingAndJumpingClimbsTheStepsWithTheCameraFollowing) {
  ASSERT_EQ(WriteDemoGame(), 1);
  cPlayRequest request;
  request.strStagePath = GameStagePath("stage1");
  request.nFrames = 300;
  request.vInput.push_back({60, 0, 0});
  for (int i = 0; i < 6; ++i) {
    request.vInput.push_back({20, kDirRight, kButton1});
    request.vInput.push_back({25, kDirRight, 0});
  }
  const cPlayResult run = RunPlayer(request);
  ASSERT_FALSE(run.bTimedOut) << run.strOutput;
  ASSERT_TRUE(run.strTraceError.empty()) << run.strTraceError;
  ASSERT_GE(run.FirstPlayIndex(), 0) << run.strOutput;

  // The steps end at column 13; the hero goes on beyond them on its own feet.
  const cTraceFrame& last = run.vFrames.back();
  EXPECT_EQ(last.nState, 2);
  EXPECT_GE((static_cast<int>(last.Player().dX) >> 5) - 10, 16) << last.strLine;
  EXPECT_GT(last.dScrollX, run.vFrames.front().dScrollX) << last.strLine;
  EXPECT_EQ(last.Player().nFacing, 1);
}

// A person types the stage's name in the shell, which hands it over in UTF-8; the game
// reads its paths in CP932 (where 0x5C, the separator, is also the second byte of ソ and
// 表). A name in Japanese is found and plays, written with "/" or as an absolute path.
TEST_F(DemoTraceTest, AStageNamedInJapaneseOnTheCommandLinePlays) {
  ASSERT_EQ(WriteDemoGame(), 1);
  const std::string name = reinterpret_cast<const char*>(u8"data/stg4/草原ソ表.stg4_811");
  std::filesystem::copy_file(Dir() + "/data/stg4/stage1.stg4_811", Dir() + "/" + name);
  for (const std::string& path : {name, Dir() + "/" + name}) {
    SCOPED_TRACE(path);
    cPlayRequest request;
    request.strStagePath = path;
    request.nFrames = 150;
    const cPlayResult run = RunPlayer(request);
    ASSERT_FALSE(run.bTimedOut) << run.strOutput;
    EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
    EXPECT_GE(run.FirstPlayIndex(), 0) << run.strOutput;
  }
}

}  // namespace
