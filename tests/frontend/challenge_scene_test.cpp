// The challenge list: its bounds whatever the files say, the stage file of a number, and
// starting a stage (loaded with its placements) or staying on a file that cannot be read.
#include "frontend/challenge_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/database/database.h"
#include "data/save/play_mode.h"
#include "data/save/progress.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "media/input/input.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "shell/game_mgr.h"
#include "stage/menu_cursor.h"
#include "stage/ranking.h"
#include "tests/support/temp_dir.h"
#include "writers/game_writer.h"

namespace {

// The table gives the expected results: at most ten rows are shown, the row is kept inside 0 to
// count - 1, and the top moves until the row is visible. For example, count 5, top 8 and row 30:
// the row becomes 4, the top cannot pass it so it becomes 4 too, and only 5 - 4 = 1 row is left to
// show.
TEST(ChallengeList, BoundsStayInsideTheList) {
  struct Case {
    const char* what;
    // The call's inputs: the stage count, and the top and row it adjusts in place.
    int count, top, row;
    // The expected row count the call returns, and the top and row it leaves behind.
    int expectRows, expectTop, expectRow;
  } const cases[] = {
      {"25 stages from row 20: five rows", 25, 20, 22, 5, 20, 22},
      {"one stage open", 1, 0, 0, 1, 0, 0},
      {"no stage: no rows", 0, 3, 4, 0, 0, 0},
      {"a negative count counts as none", -5, 0, 0, 0, 0, 0},
      {"a row kept from a longer list", 5, 8, 30, 1, 4, 4},
      {"a negative top and row", 12, -4, -1, 10, 0, 0},
      {"a row above the top pulls the top up", 30, 15, 3, 10, 3, 3},
      {"a row below the visible rows pulls the top down", 30, 0, 17, 10, 8, 17},
  };
  for (const Case& c : cases) {
    // These are copies, because the call writes the adjusted top and row back through its
    // reference arguments.
    std::int32_t top = c.top;
    std::int32_t row = c.row;
    EXPECT_EQ(NormaliseChallengeList(c.count, top, row), c.expectRows) << c.what;
    EXPECT_EQ(top, c.expectTop) << c.what;
    EXPECT_EQ(row, c.expectRow) << c.what;
  }
}

TEST(ChallengeList, StageFileNamesCarryTheNumberInTwoDigitsAtLeast) {
  // The number is padded to two digits but never cut, and the sub-stage "-1" and the folder
  // separators are fixed parts of the name.
  EXPECT_EQ(ChallengeStageFile(1), "data\\stg4\\c01-1.stg4");
  EXPECT_EQ(ChallengeStageFile(12), "data\\stg4\\c12-1.stg4");
  EXPECT_EQ(ChallengeStageFile(123), "data\\stg4\\c123-1.stg4");
}

// A written game whose only stage is c01-1, with three challenges open and the cursor at the first
// row, so any other row names a stage file that cannot be loaded.
class ChallengeSceneTest : public cTempDirTest {
 protected:
  void SetUp() override {
    cTempDirTest::SetUp();
    cGameContent game;
    game.Stages[0].strName = "c01-1";
    ASSERT_EQ(WriteGame(game), 1);
    ASSERT_EQ(g_Database.Load(), 1);
    // The challenge test expects entry 1 of this list (4) as the lives at start, and one fewer as
    // the current lives.
    g_SystemData.m_Lives = {3, 4, 5, 6};
    g_SystemData.m_bInfiniteLives = {0, 0, 0, 0};
    g_SystemData.m_nChallengeCount = 3;
    g_SystemData.m_bFixedChallengeCount = 0;
    g_Input.assign(1, cInput());
    g_Progress.NewGame();
    // Each of the three open challenges gets a default state entry, so the open count matches the
    // list.
    g_Progress.m_ChallengeState.assign(3, cValuePair());
    g_Progress.m_nChallengeOpen = 3;
    g_GameMgr.m_nPlayMode = PLAYMODE_CHALLENGE;
    g_GameMgr.m_bRanking = 0;
    g_GameMgr.m_nChallengeSel = 0;
    g_GameMgr.m_nChallengeTop = 0;
    m_pScene = new cSceneChallenge();
    m_pScene->Init();
    // The state is set straight to selection, so each Frame below acts on the list at once.
    m_pScene->m_nState = cSceneChallenge::STATE_SELECT;
    // Messages left by earlier steps are dropped, so counts made later see only this test's
    // messages.
    ClearPostedMessages();
    boxes.shown.clear();  // the game has no pictures: their loading failed
  }
  void TearDown() override {
    delete m_pScene;
    cTempDirTest::TearDown();
  }

  // Sets the only pad's direction and buttons for one frame and runs one selection step; the input
  // stays set until the next call.
  void Frame(WORD dir, WORD buttons) {
    g_Input[0].m_wDir = dir;
    g_Input[0].m_wButton = buttons;
    m_pScene->Select();
  }

  cSceneChallenge* m_pScene = nullptr;
  cRecordingMessageBoxes boxes;
};

TEST_F(ChallengeSceneTest, TheDecisionStartsTheStageUnderTheCursor) {
  // Button 1 decides on row 0, which is c01-1, the one stage the game has.
  Frame(0, 1);
  EXPECT_EQ(m_pScene->m_nState, cSceneChallenge::STATE_FADEOUT);
  EXPECT_EQ(g_GameMgr.m_nNextScene, SCENE_GAME);
  EXPECT_EQ(g_GameMgr.m_nPrevScene, SCENE_CHALLENGE);
  // The stage being played keeps its placements; the pristine copy has its settings.
  EXPECT_EQ(g_StageData.m_strPath, "data\\stg4\\c01-1.stg4_811");
  EXPECT_FALSE(g_StageData.m_vCharaPlace.empty());
  EXPECT_EQ(g_StageDataOrg.m_nWidth, g_StageData.m_nWidth);
  const cProgress& progress = g_Progress;
  // The progress is named by the stage's path up to its dot, without the sub-stage, as the ranking
  // files below are saved under.
  EXPECT_EQ(progress.m_strStageName, "data\\stg4\\c01.");
  EXPECT_EQ(progress.m_nStage, 1);
  EXPECT_EQ(progress.m_nSubStage, 1);
  EXPECT_EQ(progress.m_bSeries, 1);
  EXPECT_EQ(progress.m_nLivesAtStart, 4);
  EXPECT_EQ(progress.m_nLives, 3);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ChallengeSceneTest, AStageThatCannotBeLoadedKeepsTheList) {
  // One step down moves to row 1, whose file c02-1 was never written, so deciding there shows the
  // loader's box once.
  Frame(kDirDown, 0);
  Frame(0, 1);
  EXPECT_EQ(m_pScene->m_nState, cSceneChallenge::STATE_SELECT);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "ステージファイル data\\stg4\\c02-1.stg4 が読み込めません！");
  // Cancel leaves for the title.
  Frame(0, 2);
  EXPECT_EQ(m_pScene->m_nState, cSceneChallenge::STATE_FADEOUT);
  EXPECT_EQ(g_GameMgr.m_nNextScene, SCENE_TITLE);
}

// Opening the list takes the ranking of the row the cursor comes back to.
TEST_F(ChallengeSceneTest, OpeningTheListLoadsTheRankingOfTheKeptRow) {
  std::filesystem::create_directories("user_data/challenge");
  for (int n = 1; n <= 3; ++n) {
    cRankingSet set;
    set.m_vRanking[0].Insert("c0" + std::to_string(n), n * 100);
    // Each ranking is saved under its stage's name and holds one entry named after the stage, so a
    // wrong row loads a visibly wrong name.
    ASSERT_TRUE(cRankingSet::Save(set, PLAYMODE_CHALLENGE, "data\\stg4\\c0" + std::to_string(n) + ".", 0, 0, 0));
  }
  // With rankings switched on, Init loads the ranking of the row the cursor returns to.
  g_GameMgr.m_bRanking = 1;
  struct Case {
    std::int32_t sel, top;
    const char* stage;
    const char* name;
  } const cases[] = {
      {0, 0, "data\\stg4\\c01.", "c01"},
      {1, 0, "data\\stg4\\c02.", "c02"},
      {2, 1, "data\\stg4\\c03.", "c03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    g_GameMgr.m_nChallengeSel = c.sel;
    g_GameMgr.m_nChallengeTop = c.top;
    // The set is emptied before each Init, so a ranking loaded by the previous case cannot make
    // this one pass.
    g_RankingSet = cRankingSet();
    delete m_pScene;
    m_pScene = new cSceneChallenge();
    m_pScene->Init();
    EXPECT_EQ(g_Progress.m_strStageName, c.stage);
    EXPECT_EQ(g_RankingSet.m_vRanking[0].m_vEntry[0].m_strName, c.name);
  }
  // The shared ranking is emptied again, so later tests do not see it.
  g_RankingSet = cRankingSet();
}

TEST_F(ChallengeSceneTest, AStalePositionAndADamagedOpenCountStayInsideTheList) {
  // The open count is far larger than the three state entries, the row lies past the list and the
  // top is negative; Init is expected to bring all three inside three stages.
  g_Progress.m_nChallengeOpen = 1000000;
  g_GameMgr.m_nChallengeSel = 57;
  g_GameMgr.m_nChallengeTop = -9;
  delete m_pScene;
  m_pScene = new cSceneChallenge();
  m_pScene->Init();
  EXPECT_EQ(m_pScene->m_nStageCount, 3);
  EXPECT_EQ(m_pScene->m_nRows, 3);
  EXPECT_EQ(m_pScene->m_nTop, 0);
  // Row 57 becomes the last row, 2, and since all three rows fit, the top stays 0.
  EXPECT_EQ(g_MenuCursor.m_pCur->nRow, 2);
}

}  // namespace
