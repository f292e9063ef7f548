// The demo's hills with a header damaged as play-time fuzzing found it (the height 0, so
// every block lies below the stage, and a score of other numbers at extremes), played by
// the built player from the command line: the stage is read with a report line for each
// repair and plays, and the program is never closed by a bad index.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "demo/demo_game.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "writers/game_writer.h"

namespace {

class DamagedHeaderTraceTest : public cTempDirTest {};

TEST_F(DamagedHeaderTraceTest, TheHillsWithADamagedHeaderPlayWithoutABadIndex) {
  ASSERT_EQ(WriteDemoGame(), 1);
  const std::string host = Dir() + "/data/stg4/stage1.stg4_811";
  std::string stage = ReadBytes(host);
  ASSERT_GT(stage.size(), 432u);
  // File offsets of the int32 words of the registered settings, and what the damage left
  // there (the last two are halves of the gravity and the speed limit).
  const struct {
    std::size_t offset;
    std::int32_t value;
  } damage[] = {
      {20, 0},           {56, 0},           {68, 1073741824}, {100, INT32_MIN},   {132, INT32_MIN},
      {152, 1073741824}, {168, -1},         {208, 775},       {216, INT32_MAX},   {260, -1},
      {328, 1386},       {340, -1},         {364, -1043477147}, {372, 1105199104},
  };
  for (const auto& d : damage) std::memcpy(stage.data() + d.offset, &d.value, sizeof d.value);
  std::ofstream(host, std::ios::binary | std::ios::trunc) << stage;

  cPlayRequest request;
  request.strStagePath = GameStagePath("stage1");
  request.nFrames = 240;
  request.vInput.push_back({60, 0, 0});
  request.vInput.push_back({120, kDirRight, kButton1});
  const cPlayResult run = RunPlayer(request);
  ASSERT_FALSE(run.bTimedOut) << run.strOutput;
  EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
  EXPECT_GE(run.FirstPlayIndex(), 0) << run.strOutput;

  std::ifstream file(Dir() + "/Report_Game.txt", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(report.find("err V["), std::string::npos) << report;
  EXPECT_EQ(report.find("err L["), std::string::npos) << report;
  // The blocks below a stage of height 0 are dropped when it is read.
  EXPECT_NE(report.find(" : m_vBlockPlace "), std::string::npos) << report;
}

}  // namespace
