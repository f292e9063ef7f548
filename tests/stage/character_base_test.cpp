/*
 * Checks the shared character base through cChara and cPlayer against the global object world:
 * g_vPlayer, g_listChara, Scene() and the rule flags in g_SystemData. Links are kept on both
 * sides: m_vTarget and m_pParent on one side, m_vLinkedBy or m_vShotLinkedBy entries on the other,
 * and every release must clear both. Other tests cover block snapping, re-anchoring after scaling,
 * id lookup after erasure, invincibility counters, appear groups and scroll-synced velocities.
 * They also cover HP and SP changes with their gauges, and defeat. Reset comes before InitLinks,
 * Shape and the per-frame calls, because it sizes the tables they index.
 */
#include "objects/chara_base.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "data/save/progress.h"
#include "objects/chara.h"
#include "objects/player.h"
#include "objects/shot.h"
#include "tests/stage/object_world.h"

namespace {

class CharacterBaseTest : public ObjectWorldTest {
 protected:
  // A stage character with a 16 x 32 box at offset (8, 0) of its 32 x 32 cell.
  static void Shape(cCharaBase& chara, double x, double y, int w = 16, int h = 32) {
    // Box offset (8, 0) and size w by h inside a 32 by 32 cell. With h = 32 the bottom edge ends
    // up at y + 31, as the landing test's numbers show.
    chara.cGameObj::Init(chara.m_nObjId, 1, 0, 1, 0, nullptr, 0, 8, 0, w, h, 32, 32, 0, 0, 0, nullptr);
    chara.m_dX = x;
    chara.m_dY = y;
    chara.ClampX(3);
    chara.ClampY(3);
  }
};

TEST_F(CharacterBaseTest, ResetLeavesTheTablesAtTheirSizesAndZero) {
  cChara chara;
  cPaletteChara def;
  def.m_nMaxHp = 30;
  // Reset runs twice, the second time after dirtying a switch and a variable. It must rebuild the
  // tables at the same sizes and all zero rather than append to them.
  for (int i = 0; i < 2; ++i) {
    chara.Reset(&def, 10, 20, 3);
    ASSERT_EQ(chara.m_vTarget.size(), 4u);
    ASSERT_EQ(chara.m_vSwitch.size(), 27u);
    ASSERT_EQ(chara.m_vSwitchClear.size(), 27u);
    ASSERT_EQ(chara.m_vSwitchFrame.size(), 27u);
    ASSERT_EQ(chara.m_vCharaVar.size(), 9u);
    for (cCharaBase* target : chara.m_vTarget) EXPECT_EQ(target, nullptr);
    for (int v : chara.m_vCharaVar) EXPECT_EQ(v, 0);
    chara.m_vSwitch[26] = 1;
    chara.m_vCharaVar[8] = 5;
  }
  // HP comes from the definition's maximum, and the copy index from Reset's last argument.
  EXPECT_EQ(chara.m_nHp, 30);
  EXPECT_EQ(chara.m_nCopyIndex, 3);
  EXPECT_EQ(chara.m_nWallSide, -1);
  EXPECT_EQ(chara.m_bAirborne, 1);
}

TEST_F(CharacterBaseTest, InitLinksRegistersEachBackLinkOnce) {
  g_vPlayer.resize(1);
  cChara parent;
  cChara chara;
  chara.Reset(nullptr, 0, 0, 0);
  chara.InitLinks(&parent);
  // The second call must not register the back links again.
  chara.InitLinks(&parent);
  EXPECT_EQ(chara.m_vTarget[0], &g_vPlayer[0]);
  EXPECT_EQ(g_vPlayer[0].m_vLinkedBy.size(), 1u);
  ASSERT_EQ(parent.m_vLinkedBy.size(), 1u);
  // Slot 4 marks a parent link; slots 0 to 3 are indices into m_vTarget.
  EXPECT_EQ(parent.m_vLinkedBy[0].m_nSlot, 4);
  chara.ReleaseLinks();
  EXPECT_TRUE(g_vPlayer[0].m_vLinkedBy.empty());
  EXPECT_TRUE(parent.m_vLinkedBy.empty());
}

TEST_F(CharacterBaseTest, LandingAndCeilingSnapToTheCellRows) {
  cChara chara;
  chara.Reset(nullptr, 0, 0, 0);
  Shape(chara, 500, 64.7);  // bottom 95.7, inside the cell row 64..95
  chara.m_dVy = 3;
  // The bottom edge at 95.7 lies in the block row 64..95. Landing moves the character up exactly
  // 32 dots, keeping the fraction, so the bottom ends at 63.7, just above that row.
  chara.LandOnBlock();
  EXPECT_DOUBLE_EQ(chara.m_dY, 32.7);
  EXPECT_DOUBLE_EQ(chara.m_dBottom, 63.7);
  EXPECT_EQ(chara.m_dVy, 0);
  EXPECT_EQ(chara.m_bHitBottom, 1);
  EXPECT_EQ(chara.m_bAirborne, 0);

  Shape(chara, 500, 64.0);
  chara.m_dImpactVy = -2;
  // The top at 64 lies in row 64..95, so the character is pushed down to 96, below that row.
  chara.HitBlockAbove();
  EXPECT_EQ(chara.m_dY, 96.0);
  EXPECT_EQ(chara.m_bJumpLock, 1);
  EXPECT_EQ(chara.m_dImpactVy, 0);
  // The old ceiling rule keeps the impact.
  g_SystemData.m_bRuleBlockAbove781 = 1;
  chara.m_dImpactVy = -2;
  chara.HitBlockAbove();
  EXPECT_EQ(chara.m_dImpactVy, -2);
}

TEST_F(CharacterBaseTest, GrowingKeepsTheFeetWhereTheRuleSays) {
  const struct {
    int legacy;
    double rise;
  } cases[] = {{0, 24}, {1, 20}};  // cell 32 with box offset 8; box 20 high
  for (const auto& c : cases) {
    g_SystemData.m_bRuleChara261 = c.legacy;
    cChara chara;
    chara.Reset(nullptr, 0, 0, 0);
    Shape(chara, 500, 400, 16, 20);
    chara.m_nBaseBoxOffY = 8;
    // With a 20-high box at offset 8 in a 32 cell, the new rule lifts y by 24 and the legacy rule
    // by 20.
    chara.ReanchorYAfterScale(2, 1);
    EXPECT_EQ(chara.m_dY, 400 - c.rise) << c.legacy;
    // A second call with 2, 2 leaves y where it is.
    chara.ReanchorYAfterScale(2, 2);
    EXPECT_EQ(chara.m_dY, 400 - c.rise) << c.legacy;
  }
}

TEST_F(CharacterBaseTest, LookupByIdMissesRemovedCharacters) {
  g_vPlayer.resize(1);
  g_vPlayer[0].m_nObjId = 0;
  for (int id = 1; id <= 2; ++id) {
    g_listChara.emplace_back();
    g_listChara.back().m_nObjId = id;
  }
  EXPECT_EQ(FindObjectById(0), &g_vPlayer[0]);
  auto second = std::next(g_listChara.begin());
  EXPECT_EQ(FindObjectById(2), &*second);
  // Erasing the last node returns end().
  EXPECT_EQ(EraseCharaNode(g_listChara, second), g_listChara.end());
  g_listChara.emplace_back();
  g_listChara.back().m_nObjId = 3;
  // Id 2 is no longer found once its node is erased, even after another character is added.
  EXPECT_EQ(FindObjectById(2), nullptr);
  EXPECT_EQ(FindObjectById(3), &g_listChara.back());
}

TEST_F(CharacterBaseTest, ErasingLeavesTheGroupListAndKeepsTheOrder) {
  for (int id = 1; id <= 3; ++id) {
    g_listChara.emplace_back();
    g_listChara.back().m_nObjId = id;
    g_listChara.back().m_nLayer = 3;
    Scene().m_vGroupList[3].push_back(&g_listChara.back());
  }
  // The returned iterator points at the following node, id 3. The erased pointer also leaves group
  // list 3, and the rest keep their order.
  auto next = EraseCharaNode(g_listChara, std::next(g_listChara.begin()));
  ASSERT_NE(next, g_listChara.end());
  EXPECT_EQ(next->m_nObjId, 3);
  EXPECT_EQ(g_listChara.size(), 2u);
  ASSERT_EQ(Scene().m_vGroupList[3].size(), 2u);
  EXPECT_EQ(Scene().m_vGroupList[3].front()->m_nObjId, 1);
  EXPECT_EQ(Scene().m_vGroupList[3].back()->m_nObjId, 3);
}

TEST_F(CharacterBaseTest, ReleaseLinksClearsBothSidesOfEveryLink) {
  cChara a;
  cChara b;
  cChara c;
  for (cChara* chara : {&a, &b, &c}) chara->Reset(nullptr, 0, 0, 0);
  cShot shot;
  // A web where b is a target, a parent, and the holder of targets and a parent. A shot also
  // targets and owns b, using slots 0 and 4.
  a.m_vTarget[2] = &b;
  b.m_vLinkedBy.push_back({&a, 2});
  c.m_pParent = &b;
  b.m_vLinkedBy.push_back({&c, 4});
  b.m_vTarget[0] = &a;
  a.m_vLinkedBy.push_back({&b, 0});
  b.m_pParent = &c;
  c.m_vLinkedBy.push_back({&b, 4});
  shot.m_pTarget = &b;
  shot.m_pOwner = &b;
  b.m_vShotLinkedBy.push_back({&shot, 0});
  b.m_vShotLinkedBy.push_back({&shot, 4});

  // Releasing b must clear the pointers held by others and the entries b keeps of them.
  b.ReleaseLinks();
  EXPECT_EQ(a.m_vTarget[2], nullptr);
  EXPECT_EQ(c.m_pParent, nullptr);
  EXPECT_TRUE(a.m_vLinkedBy.empty());
  EXPECT_TRUE(c.m_vLinkedBy.empty());
  EXPECT_EQ(b.m_vTarget[0], nullptr);
  EXPECT_EQ(b.m_pParent, nullptr);
  EXPECT_EQ(shot.m_pTarget, nullptr);
  EXPECT_EQ(shot.m_pOwner, nullptr);
  EXPECT_TRUE(b.m_vLinkedBy.empty());
  EXPECT_TRUE(b.m_vShotLinkedBy.empty());
}

TEST_F(CharacterBaseTest, ShotLeavesItsBackLinksWhenItGoes) {
  cChara owner;
  owner.Reset(nullptr, 0, 0, 0);
  {
    // The owner's entry uses slot 4, the owner slot.
    cShot shot;
    shot.m_pOwner = &owner;
    owner.m_vShotLinkedBy.push_back({&shot, 4});
  }
  EXPECT_TRUE(owner.m_vShotLinkedBy.empty());
}

TEST_F(CharacterBaseTest, InvincibilityRunsPerSubStepAndPerAttacker) {
  // At level 2 both stage counts come out doubled: 2 gives 4 ticks of general invincibility, and 5
  // gives 10 ticks against attacker 7.
  SetLevel(2);
  g_StageData.m_nCharaInvincible = 2;
  g_StageData.m_nCharaKeyedInvincible = 5;
  cChara chara;
  chara.Reset(nullptr, 0, 0, 0);
  chara.m_nKind = 1;
  chara.StartInvincibilityFor(7);
  EXPECT_EQ(chara.m_nInvincible, 4);
  // After 4 ticks the general invincibility is over, but attacker 7 is still kept out while
  // attacker 8 is not.
  for (int i = 0; i < 4; ++i) chara.TickInvincibility();
  EXPECT_FALSE(chara.IsInvincible());
  EXPECT_FALSE(chara.IsInvincibleTo(8));
  EXPECT_TRUE(chara.IsInvincibleTo(7));
  // Ten ticks in all end the keyed entry and remove it from the list.
  for (int i = 0; i < 6; ++i) chara.TickInvincibility();
  EXPECT_FALSE(chara.IsInvincibleTo(7));
  EXPECT_TRUE(chara.m_lstInvincibleKey.empty());
  // Further ticks leave the counter at 0.
  for (int i = 0; i < 3; ++i) chara.TickInvincibility();
  EXPECT_EQ(chara.m_nInvincible, 0);
}

TEST_F(CharacterBaseTest, StageCharacterHeldAtTheWorldEdgeReportsFour) {
  cChara chara;
  chara.Reset(nullptr, 0, 0, 0);
  // x 2 with command vx -5 and no friction pushes the character past the world's left edge.
  Shape(chara, 2, 400);
  chara.m_dCmdVx = -5;
  chara.m_bFrictionX = 0;
  // StepX reports 4 and clamps x to 0.
  EXPECT_EQ(chara.StepX(), 4);
  EXPECT_EQ(chara.m_dX, 0);
}

TEST_F(CharacterBaseTest, AppearGroupsAndScreenRanges) {
  // The view shows x 320..959: a character at 500 is on screen, at 1100 it is not.
  auto make = [&](double x, int group, int inGroup, int range) {
    g_listChara.emplace_back();
    cChara& chara = g_listChara.back();
    chara.Reset(nullptr, 0, 0, 0);
    chara.m_Def.m_nActiveGroup = static_cast<std::int16_t>(group);
    chara.m_Def.m_bInGroup = static_cast<std::int8_t>(inGroup);
    chara.m_bRangeIgnoreX = chara.m_bRangeIgnoreY = range;
    Shape(chara, x, 400);
    chara.m_bNoGravity = 1;  // a flying character stays out unless in range or group
    return &chara;
  };
  cChara* offScreenFirst = make(1100, 5, 1, 0);
  cChara* onScreen = make(500, 5, 1, 0);
  cChara* alone = make(1100, 6, 1, 0);
  cChara* wholeRange = make(1100, 0, 0, 1);
  cChara* badGroup = make(1100, 60, 1, 0);
  cChara* badGroupOnScreen = make(500, -1, 1, 0);
  std::vector<std::int8_t>& table = Scene().m_vAppearSwitch;
  // Sixty entries, so valid groups run 0..59; groups 60 and -1 fall outside.
  table.assign(60, 0);
  // UpdateActive marks group 5 through the on-screen member. Group 6 has only an off-screen
  // member, so it stays 0.
  for (cChara& chara : g_listChara) chara.UpdateActive(table);
  EXPECT_EQ(table[5], 1);
  EXPECT_EQ(table[6], 0);
  // Off screen, but its group was marked, so it appears.
  EXPECT_EQ(offScreenFirst->CheckAppear(table), 1);
  EXPECT_EQ(onScreen->CheckAppear(table), 1);
  EXPECT_EQ(alone->CheckAppear(table), 0);
  // The range-ignore flags let it appear off screen without a group.
  EXPECT_EQ(wholeRange->CheckAppear(table), 1);
  // Appear groups outside the table belong to no group: nothing is read or marked.
  EXPECT_EQ(badGroup->CheckAppear(table), 0);
  EXPECT_EQ(badGroupOnScreen->CheckAppear(table), 1);
  EXPECT_EQ(offScreenFirst->m_bAppeared, 1);
}

TEST_F(CharacterBaseTest, WalkingCharacterInMidAirStaysInPlay) {
  cChara chara;
  chara.Reset(nullptr, 0, 0, 0);
  Shape(chara, 1100, 400);
  std::vector<std::int8_t> table(60, 0);
  chara.UpdateActive(table);
  EXPECT_EQ(chara.CheckAppear(table), 0);
  // Off screen, a walking character appears while jumping or airborne, and drops out again once
  // both are cleared.
  chara.m_bJumping = 1;
  EXPECT_EQ(chara.CheckAppear(table), 1);
  chara.m_bJumping = 0;
  chara.m_bAirborne = 1;
  EXPECT_EQ(chara.CheckAppear(table), 1);  // it has appeared and is in the air
  chara.m_bAirborne = 0;
  EXPECT_EQ(chara.CheckAppear(table), 0);
}

// The velocity a flow step starts from on a stage that scrolls by itself on both axes
// (1.5 dots a step sideways, 2 up): a character in sync takes the horizontal speed and,
// only when it flies, the vertical one; a walking character keeps its own vertical speed
// (the gravity it has gathered). Under the old scroll-follow rule only a flying player
// follows the scroll. An axis held at its limit gives 0.
TEST_F(CharacterBaseTest, ScrollSyncGivesTheFlowStepItsBaseVelocity) {
  struct Case {
    const char* what;
    bool player;
    int flying, sync, oldRule, yAtLimit;
    double vx, vy;
  };
  const std::vector<Case> cases = {
      {"computer walking in sync", false, 0, 1, 0, 0, 1.5, 3.0},
      {"computer flying in sync", false, 2, 1, 0, 0, 1.5, -2.0},
      {"computer flying in sync, vertical axis at its limit", false, 2, 1, 0, 1, 1.5, 0.0},
      {"computer walking out of sync", false, 0, 0, 0, 0, 0.0, 3.0},
      {"computer flying out of sync", false, 2, 0, 0, 0, 0.0, 0.0},
      {"player walking in sync", true, 0, 1, 0, 0, 1.5, 3.0},
      {"player flying in sync", true, 2, 1, 0, 0, 1.5, -2.0},
      {"player flying out of sync", true, 2, 0, 0, 0, 0.0, 0.0},
      {"old rule: computer flying in sync", false, 2, 1, 1, 0, 0.0, 0.0},
      {"old rule: computer walking in sync", false, 0, 1, 1, 0, 0.0, 3.0},
      {"old rule: player flying out of sync", true, 2, 0, 1, 0, 1.5, -2.0},
      {"old rule: player walking in sync", true, 0, 1, 1, 0, 0.0, 3.0},
  };
  for (const Case& c : cases) {
    g_SystemData.m_bRuleScrollSync = c.oldRule;
    Scene().m_ScrollX.m_dSpeed = 1.5;
    Scene().m_ScrollY.m_dSpeed = -2.0;
    Scene().m_ScrollX.m_bAtLimit = 0;
    Scene().m_ScrollY.m_bAtLimit = c.yAtLimit;
    cChara computer;
    cPlayer player;
    // The same base reference runs each case on either a player or a computer character.
    cCharaBase& chara = c.player ? static_cast<cCharaBase&>(player) : computer;
    chara.Reset(nullptr, 0, 0, 0);
    chara.m_nKind = c.player ? 0 : 1;
    chara.m_nHp = 1;
    chara.cGameObj::SetFlying(c.flying);
    chara.m_bScrollSync = c.sync;
    chara.m_dVx = 7.0;
    chara.m_dVy = 3.0;
    // Preset vx 7 and vy 3 show what the flow step replaces. vx is never kept: it becomes the
    // scroll speed or 0. vy stays 3 for every walking character and becomes -2 or 0 for flying
    // ones.
    chara.RunFlows(0);
    EXPECT_DOUBLE_EQ(chara.m_dVx, c.vx) << c.what;
    EXPECT_DOUBLE_EQ(chara.m_dVy, c.vy) << c.what;
  }
}

TEST_F(CharacterBaseTest, CarriedItemIconBlinksOnVisibleCallsOnly) {
  cChara chara;
  chara.Reset(nullptr, 0, 0, 0);
  chara.m_Item.m_bCarried = 1;
  // Off screen, the call does not advance the blink counter.
  chara.m_bOnScreen = 0;
  chara.DrawCarriedItemIcon(nullptr);
  EXPECT_EQ(chara.m_nItemIconBlink, 0);
  chara.m_bOnScreen = 1;
  for (int i = 0; i < 63; ++i) chara.DrawCarriedItemIcon(nullptr);
  EXPECT_EQ(chara.m_nItemIconBlink, 63);
  // 63 plus 33 calls wrap the counter to 0, so it cycles through 96 values.
  for (int i = 0; i < 33; ++i) chara.DrawCarriedItemIcon(nullptr);
  EXPECT_EQ(chara.m_nItemIconBlink, 0);
  // A carried item marked hidden shows no icon: its calls do not count toward one.
  chara.m_Item.m_ItemDef.m_bHidden = 1;
  for (int i = 0; i < 70; ++i) chara.DrawCarriedItemIcon(nullptr);
  EXPECT_EQ(chara.m_nItemIconBlink, 0);
}

TEST_F(CharacterBaseTest, HpChangesRespectInvincibilityAndTheMaximum) {
  const struct {
    int invincible;
    int maxHp;
    int hp;
    int delta;
    int ignoreStatus;
    int hpAfter;
    int result;
    int gaugeFrames;
  } cases[] = {
      {0, 100, 50, -20, 0, 30, 0, 120}, {0, 100, 50, -80, 0, 0, 1, 0},   {1, 100, 50, -20, 0, 50, 0, 0},
      {1, 100, 50, -20, 1, 30, 0, 120}, {2, 100, 50, 80, 0, 100, 0, 120}, {0, 100, 50, 0, 0, 50, 0, 0},
      {0, 100, 50, -2147483647 - 1, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    cChara chara;
    chara.m_Def.m_nInvincible = static_cast<std::int8_t>(c.invincible);
    chara.m_Def.m_nMaxHp = c.maxHp;
    chara.m_nHp = c.hp;
    EXPECT_EQ(chara.AddHp(c.delta, c.ignoreStatus, 1), c.result) << c.delta;
    EXPECT_EQ(chara.m_nHp, c.hpAfter) << c.delta;
    EXPECT_EQ(chara.m_HpGauge.m_nFrames, c.gaugeFrames) << c.delta;
  }
  cChara chara;
  chara.m_Def.m_nMaxHp = 100;
  chara.m_nHp = 50;
  chara.AddHp(80, 0, 1);  // the gain is cut to the 50 missing
  EXPECT_EQ(chara.m_HpGauge.m_nLength, 50);
  EXPECT_DOUBLE_EQ(chara.m_HpGauge.m_dSegment, 25);
  // The shrink is the segment divided by 60.
  EXPECT_DOUBLE_EQ(chara.m_HpGauge.m_dShrink, 25 * 0.016666666666666666);
}

// A maximum of 0 has no bar: nothing is divided by it.
TEST_F(CharacterBaseTest, SpWithoutMaximumShowsNoGauge) {
  cChara chara;
  chara.m_Def.m_nMaxSp = 0;
  // With a maximum of 0, AddSp reports 1, keeps SP at 0 and starts no gauge.
  EXPECT_EQ(chara.AddSp(5, 1), 1);
  EXPECT_EQ(chara.m_nSp, 0);
  EXPECT_EQ(chara.m_SpGauge.m_nFrames, 0);
  chara.m_nHp = 3;
  chara.m_Def.m_nMaxHp = 0;
  chara.StartHpGauge(4);
  EXPECT_EQ(chara.m_HpGauge.m_nFrames, 0);
  chara.m_Def.m_nMaxSp = 10;
  chara.m_nSp = 10;
  // Falling from 10 to 0 reports 0 here, unlike AddHp reaching 0.
  EXPECT_EQ(chara.AddSp(-10, 1), 0);
  EXPECT_EQ(chara.m_SpGauge.m_nFrames, 120);  // also when SP has just reached 0
}

TEST_F(CharacterBaseTest, DefeatScoresReleasesAndStartsDyingUnlessTheStageIsCleared) {
  g_vPlayer.resize(1);
  g_Progress.m_nStageScore = 999990;
  cChara chara;
  chara.Reset(nullptr, 0, 0, 0);
  chara.m_Def.m_nScore = 50;
  chara.InitLinks(nullptr);
  Scene().m_nCmdResult = 1;
  // A nonzero command result makes Defeat report 1. The score is still added, 999990 + 50 capped
  // at 999999, but the character neither dies nor releases its links.
  EXPECT_EQ(chara.Defeat(), 1);
  EXPECT_EQ(chara.m_bDying, 0);
  EXPECT_EQ(g_Progress.m_nStageScore, 999999);
  EXPECT_EQ(g_vPlayer[0].m_vLinkedBy.size(), 1u);
  Scene().m_nCmdResult = 0;
  // With result 0, Defeat returns 0, starts dying and releases the link to the player.
  EXPECT_EQ(chara.Defeat(), 0);
  EXPECT_EQ(chara.m_bDying, 1);
  EXPECT_TRUE(g_vPlayer[0].m_vLinkedBy.empty());
  // The stage score is reset so that later tests start from 0.
  g_Progress.m_nStageScore = 0;
}

}  // namespace
