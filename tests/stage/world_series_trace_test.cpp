// A story stage of the world map that begins a numbered series, played in the built
// player from the title: the map names the stage by its file alone ("castle-1"), which
// the map finds in the stage folder, and the clear of its first file goes on to the
// second, "castle-2", beside it there, before the story returns to the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/checked_access.h"
#include "data/option/option_data.h"
#include "data/save/play_mode.h"
#include "data/worldmap/world_map.h"
#include "demo/demo_game.h"
#include "demo/demo_stages_more.h"
#include "stage/ranking.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"

// Named: the unity build joins this file with others that have helpers of the same names.
namespace world_series_trace {

constexpr std::uint16_t kDecide = kButton1;
constexpr int kCell = 32;

// A walk of a few cells to the goal flag from the hero's column; the flag's clear
// command takes `nClearKind` (0: the next file of the series; 3: back to the map).
cStagePlan CastleStage(const char* name, int heroColumn, std::int32_t nClearKind) {
  cStagePlan plan = DemoMeadowStage();
  plan.strName = name;
  std::string floorRow(30, '.');
  floorRow.front() = floorRow.back() = '#';
  floorRow[static_cast<std::size_t>(heroColumn)] = 'P';
  floorRow[static_cast<std::size_t>(heroColumn + 3)] = kDemoGoalLetter;
  plan.vMap.at(12) = floorRow;
  plan.vMap.at(11) = std::string("#") + std::string(28, '.') + "#";
  cPaletteItem flag = DemoGoalFlag();
  flag.m_vItemCmd.at(0).m_vParam = {nClearKind};
  flag.m_vItemCmd.at(0).Normalize();
  plan.ItemKinds = {{kDemoGoalLetter, flag}};
  return plan;
}

class WorldSeriesTraceTest : public cTempDirTest {};

TEST_F(WorldSeriesTraceTest, TheMapsStageNamedByItsFileAloneGoesOnToTheNextFileOfItsSeries) {
  constexpr int kFirstHero = 3;
  constexpr int kSecondHero = 12;  // its flag three cells on, short of the floor's ditch
  cGameContent game = DemoGameContent();
  for (const cStagePlan& plan : {CastleStage("castle-1", kFirstHero, 0), CastleStage("castle-2", kSecondHero, 3)}) {
    cGameStage& stage = game.Stages.emplace_back();
    stage.strName = plan.strName;
    stage.Prepared = BuildPlannedStage(plan);
  }
  // The stage on the start cell, which a new story starts at once.
  cWorldStage& entry = game.WorldMap.m_vWorld.at(0).m_vStage.at(0);
  entry.m_strStageFile = "castle-1.stg4_" + std::to_string(g_nDataVersion);
  // Results ranked at the clear under a fixed name: no name dialog to answer.
  game.Options.emplace();
  game.Options->m_nRankRegMode = RANKREG_AUTO_FIXED_NAME;
  game.Options->m_strRankName = "SER";
  ASSERT_EQ(WriteDemoGame(), 1);
  ASSERT_EQ(WriteGame(game), 1);

  std::vector<cInputSpan> input = {{60, 0, 0}, {1, 0, kDecide}, {120, 0, 0}};  // the title's new game
  for (int stage = 0; stage < 2; ++stage) {
    input.push_back({60, kDirRight, 0});  // to the flag
    for (int i = 0; i < 8; ++i) input.insert(input.end(), {{1, 0, kDecide}, {9, 0, 0}});  // the clear left
    input.push_back({90, 0, 0});
  }
  cPlayRequest request;
  request.strStagePath = "";  // the title
  request.vInput = input;
  request.nFrames = 0;
  for (const cInputSpan& span : input) request.nFrames += span.nCount;
  const cPlayResult run = RunPlayer(request);
  ASSERT_FALSE(run.bTimedOut) << run.strOutput;
  ASSERT_TRUE(run.strTraceError.empty()) << run.strTraceError;
  EXPECT_EQ(run.nExitCode, 0) << run.strOutput;

  // Two plays: castle-1, cleared; then castle-2, its hero standing where that file puts him.
  const auto plays = run.Plays();
  ASSERT_EQ(plays.size(), 2u) << "the series did not go on to castle-2\n" << run.strOutput;
  ASSERT_TRUE(Reaches(plays[0], 4)) << "castle-1 was never cleared";
  EXPECT_EQ(plays[1].front()->Player().dX - plays[0].front()->Player().dX, (kSecondHero - kFirstHero) * kCell);
  EXPECT_TRUE(Reaches(plays[1], 4)) << "castle-2 was never cleared";

  // The series' result is ranked under the stage's name as the map gives it.
  std::string rankingPath;
  ASSERT_TRUE(GetRankingPath(rankingPath, PLAYMODE_STORY, "castle.", 0, 0, 0));
  cRankingSet ranking;
  ASSERT_EQ(ranking.LoadFromFile(rankingPath.c_str()), 1) << rankingPath;
  EXPECT_EQ(CheckedAt(CheckedAt(ranking.m_vRanking, 0).m_vEntry, 0).m_strName, "SER");
}

}  // namespace world_series_trace
