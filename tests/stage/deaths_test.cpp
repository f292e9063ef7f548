// Deaths: the death check after flows killed characters, the defeat of a hero among the
// stage characters, and the walks over the character list while died flows summon and
// erase.
#include <gtest/gtest.h>

#include "data/flow/flow_enumerations.h"
#include "data/flow/shot_parameter_tables.h"
#include "data/flow/shot_block.h"
#include "data/palette/palette.h"
#include "objects/move_support.h"
#include "stage/list_walk.h"
#include "tests/stage/hits_fixture.h"

namespace {

using DeathsTest = HitsTest;

TEST_F(DeathsTest, DeathCheckErasesTheKilledAndTheVanished) {
  struct Case {
    const char* what;
    std::int32_t remove, hp, keepDefeated;
    bool expectStays, expectDying;
  } const cases[] = {
      {"vanished", 1, 10, 0, false, false},
      {"killed", 0, 0, 0, false, false},
      {"killed, kept for its defeat animation", 0, 0, 1, true, true},
      {"alive", 0, 5, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    RestoreState();
    SetUp();
    g_SystemData.m_bRuleDefeat272 = c.keepDefeated;
    g_StageData.m_vCharaPlace.push_back(Enemy(1));
    Start();
    CharaAt(0).m_bRemove = c.remove;
    CharaAt(0).m_nHp = c.hp;
    EXPECT_EQ(m_pScene->CheckDeaths(), STEP_CONTINUE);
    ASSERT_EQ(!g_listChara.empty(), c.expectStays);
    if (c.expectStays) {
      EXPECT_EQ(CharaAt(0).m_bDying, c.expectDying ? 1 : 0);
    }
    EXPECT_EQ(m_pScene->m_vGroupList[1].size(), c.expectStays ? 1U : 0U);
  }
}

TEST_F(DeathsTest, AHeroAmongTheCharactersTakesThePlayerWithIt) {
  g_StageData.m_vCharaPlace.push_back(Enemy(1));
  Start();
  CharaAt(0).m_nKind = 0;
  CharaAt(0).m_nHp = 0;
  EXPECT_EQ(m_pScene->CheckDeaths(), 1);
  EXPECT_EQ(Hero().m_bDying, 1);
  // The player without HP ends the check before any character.
  TearDown();
  RestoreState();
  SetUp();
  g_StageData.m_vCharaPlace.push_back(Enemy(1));
  Start();
  Hero().m_nHp = 0;
  CharaAt(0).m_bRemove = 1;
  EXPECT_EQ(m_pScene->CheckDeaths(), 1);
  EXPECT_EQ(g_listChara.size(), 1U);
}

// A hero among the stage characters next to a block deadly to heroes on cell (9, 10).
// Left of it on cell (8, 10), a block character reaching into its left side pushes it
// right. Above it, a giant twice 24 dots wide whose side edges stand over the empty cells
// (8, 10) and (10, 10), a block character reaching into its top pushes it down, so that
// only the probe of its bottom edge finds the block. A push that ends inside the block
// kills it, and the player with it; one that stops short does not.
TEST_F(DeathsTest, AHeroPushedIntoADeadlyBlockByABlockCharacterDies) {
  struct Case {
    const char* what;
    bool down;         // pushed down from above, else right from the left
    double intoBlock;  // the pushed edge, in dots past the block's first column or row
    std::int32_t expectEnd;
    int expectPlayerDying;
  } const cases[] = {
      {"pushed into the block", false, 3, 1, 1},
      {"pushed to short of it", false, -4, 0, 0},
      {"pushed down into the block", true, 3, 1, 1},
      {"pushed down to short of it", true, -4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    RestoreState();
    SetUp();
    cPaletteChara walker = Enemy(1, 8);
    walker.m_nCellY = 10;
    cPaletteChara pusher = Enemy(1, 6);
    pusher.m_nCellY = 10;
    pusher.m_bBlockChara = 1;
    g_StageData.m_vCharaPlace.push_back(walker);
    g_StageData.m_vCharaPlace.push_back(pusher);
    cPaletteBlock deadly;
    deadly.m_nGraphic = 1;
    deadly.m_nHit = 2;
    deadly.m_nCellX = 9;
    deadly.m_nCellY = 10;
    g_StageData.m_vBlockPlace.push_back(deadly);
    Start();
    ASSERT_EQ(g_listChara.size(), 2U);
    cChara& hero = CharaAt(0);
    cChara& block = CharaAt(1);
    ASSERT_EQ(block.m_Def.m_bBlockChara, 1);
    hero.m_nKind = 0;
    double pushed = 0;
    if (c.down) {
      hero.m_Def.m_nSize = 2;
      hero.m_nBaseBoxW = 24;
      hero.m_nBaseBoxH = 12;
      hero.m_nBoxW = 48;
      hero.m_nBoxH = 24;
      hero.m_dX = (8 + 10) * 32 + 24;  // dots 600-647: cells 8, 9 and 10
      // Where the push puts the hero: its top 1 dot below the block character's bottom,
      // from 6 dots higher up, clear of the deadly row.
      const double blockTop = (10 + 10) * 32;
      pushed = blockTop + c.intoBlock - (hero.m_nBoxH - 1);
      hero.m_dY = pushed - 6;
      hero.ConstrainX();
      hero.ConstrainY();
      block.m_dX = hero.m_dX;
      block.m_dY = pushed - 1 - (block.m_nBoxH - 1);
      block.ConstrainX();
      block.ConstrainY();
      ASSERT_LT(hero.m_dBottom, blockTop);
      ASSERT_GE(block.m_dBottom, hero.m_dY);
    } else {
      // Where the push puts the hero: its left edge 1.5 dots right of the block character.
      const double blockLeft = (9 + 10) * 32;
      pushed = blockLeft + c.intoBlock - (hero.m_nBoxW - 1);
      ASSERT_GT(pushed, hero.m_dX);
      block.m_dX = pushed - 1.5 - (block.m_nBoxW - 1);
      block.ConstrainX();
      ASSERT_GE(block.m_dRight, hero.m_dX);
    }
    block.SavePosition();
    hero.SavePosition();
    m_pScene->UpdateActive();
    EXPECT_EQ(m_pScene->StepCharas(), c.expectEnd);
    EXPECT_EQ(Hero().m_bDying, c.expectPlayerDying);
    if (c.expectEnd == 0) {
      EXPECT_DOUBLE_EQ(c.down ? hero.m_dY : hero.m_dX, pushed);
    }
  }
}

TEST_F(DeathsTest, ADiedFlowThatSummonsIsFollowedByItsSummons) {
  // The entry summons, when it dies, one character without HP; that one is visited later
  // in the same check and dies too.
  cFlowCmd cmd;
  cmd.m_nKind = FLOWCMD_SUMMON_CHARA;
  cmd.m_nTime = 10;
  CreateEdShot(cmd.m_pShot);
  cmd.m_pShot->m_nFormation = SHOTFORM_STRAIGHT_A;
  cmd.m_pShot->m_nCount = 1;
  cmd.m_pShot->m_nDir = MOVEDIR_RIGHT;
  cmd.m_pShot->m_nSummonPalette = 0;
  cmd.m_pShot->m_nSummonIndex = 1;
  cFlow died;
  died.m_nTrigger = FLOWTRIG_DIED;
  died.m_vCmd = {cmd};
  const cPalette saved = g_CommonPalette;
  g_CommonPalette.m_vChara.resize(2);
  g_CommonPalette.m_vChara[1].m_nController = CHARACTRL_COMPUTER;
  g_CommonPalette.m_vChara[1].m_nSide = 1;
  g_CommonPalette.m_vChara[1].m_nMaxHp = 0;
  cPaletteChara summoner = Enemy(1);
  summoner.m_vFlow = std::vector<cFlow>{died};
  g_StageData.m_vCharaPlace.push_back(summoner);
  Start();
  CharaAt(0).m_nHp = 0;
  const std::int32_t nextId = m_pScene->m_nNextCharaId;
  EXPECT_EQ(m_pScene->CheckDeaths(), STEP_CONTINUE);
  // The summon happened, and both are gone.
  EXPECT_EQ(m_pScene->m_nNextCharaId, nextId + 1);
  EXPECT_TRUE(g_listChara.empty());
  EXPECT_TRUE(m_pScene->m_vGroupList[1].empty());
  g_CommonPalette = saved;
}

TEST(ListWalkTest, ErasuresAndAppendsDuringAWalk) {
  // Visiting 1 appends 5 and erases itself and 2; visiting 3 erases 4; nested walks on
  // the same list move as well.
  std::list<int> list = {1, 2, 3, 4};
  std::vector<int> visited;
  const auto erase = [&list](int value) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it != value) continue;
      cListWalk<int>::Erasing(list, it);
      list.erase(it);
      return;
    }
  };
  for (cListWalk<int> walk(list); !walk.AtEnd(); walk.Next()) {
    const int value = walk.Current();
    visited.push_back(value);
    if (value == 1) {
      list.push_back(5);
      cListWalk<int> inner(list, std::next(list.begin()));
      erase(2);
      EXPECT_TRUE(inner.Gone());
      EXPECT_EQ(inner.Current(), 3);
      erase(1);
      EXPECT_TRUE(walk.Gone());
    }
    if (value == 3) erase(4);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(list, (std::list<int>{3, 5}));
}

}  // namespace
