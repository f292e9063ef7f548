// The set-target, status-2, vanish, get-item, sound, music and arrange commands run on a
// subject character, as a flow or the player's item commands call them.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window_handle.h"
#include "data/flow/flow_enumerations.h"
#include "flow/chara_search.h"
#include "flow/set_target.h"
#include "flow/vanish_cmd.h"
#include "objects/chara.h"
#include "objects/player.h"
#include "objects/shot.h"
#include "platform/message_queue.h"
#include "shell/game_requests.h"
#include "stage/stage_world.h"
#include "tests/stage/flow_test_fixture.h"

namespace {

std::vector<std::pair<UINT, LPARAM>> g_Sent;
LRESULT RecordingProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  g_Sent.emplace_back(message, lParam);
  return 0;
}
HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x52)); }

class FlowTargetItemTest : public FlowWorldTest {
 protected:
  void SetUp() override {
    FlowWorldTest::SetUp();
    m_pScene->m_vGroupList.assign(kGroupCount, {});
    m_pScene->m_vGroupShotList.assign(kGroupCount, {});
    g_vPlayer.resize(1);
    g_vPlayer[0].m_nHp = 10;
    g_vPlayer[0].m_vTarget.assign(kTargetSlots, nullptr);
    g_StageData.m_vItemDef.assign(2, cPaletteItem());
    MarkMainThread();
    g_hWnd = FakeWindow();
    SetMainWindowHandle(FakeWindow());
    SetMainWindowProc(RecordingProc);
    g_Sent.clear();
  }
  void TearDown() override {
    m_pScene->m_lstShot.clear();
    g_vPlayer.clear();
    FlowWorldTest::TearDown();
  }

  // A character of `group` taking part, with its sprite cell at a screen position.
  static void Place(cFlowTestChara& c, int group, int left, bool onScreen, int objId) {
    c.m_nLayer = group;
    c.m_nObjId = objId;
    c.m_bActive = 1;
    c.m_bOnScreen = onScreen ? 1 : 0;
    c.m_nCellW = c.m_nCellH = 32;
    c.m_rcScreen.left = left;
    c.m_rcScreen.top = 100;
  }
  void Join(cFlowTestChara& c) { m_pScene->m_vGroupList[static_cast<std::size_t>(c.m_nLayer)].push_back(&c); }

  // A set-target command: slot 0, the choice, the group, all groups, the range, then
  // parameter 15 (what happens when nothing is found).
  static cFlowCmd SetTargetCmd(int choice, int group = 1, int allGroups = 0, int range = 0, int whenNone = 0) {
    cFlowCmd cmd = Cmd(FLOWCMD_SET_TARGET);
    cmd.m_vParam[1] = choice;
    cmd.m_vParam[2] = group;
    cmd.m_vParam[3] = allGroups;
    cmd.m_vParam[4] = range;
    cmd.m_vParam[15] = whenNone;
    return cmd;
  }

  static int BackLinks(const cCharaBase& object, const cCharaBase& subject, int slot) {
    int n = 0;
    for (const cObjLink& l : object.m_vLinkedBy) n += (l.m_pObj == &subject && l.m_nSlot == slot) ? 1 : 0;
    return n;
  }
};

TEST_F(FlowTargetItemTest, SetTargetChoosesByItsChoice) {
  cFlowTestChara subject, nearOff, farOn, parent, child1, child2;
  Place(subject, 0, 100, true, 1);
  Place(nearOff, 1, 120, false, 2);
  Place(farOn, 1, 400, true, 3);
  Join(nearOff);
  Join(farOn);
  farOn.m_Def.m_nCharaId = 7;
  subject.m_pParent = &parent;
  child1.m_nLayer = child2.m_nLayer = 2;
  child1.m_Def.m_nCharaId = 5;
  subject.m_vLinkedBy = {{&child1, kParentLinkSlot}, {&farOn, 0}, {&child2, kParentLinkSlot}};
  subject.m_vTarget[2] = &nearOff;

  cFlowCmd childCond = SetTargetCmd(SETTGT_CHILD_COND, 2);
  childCond.m_vParam[9] = 1;  // by chara ID 5
  childCond.m_vParam[10] = 5;
  cFlowCmd byId = SetTargetCmd(SETTGT_BY_ID, 1);
  byId.m_vParam[9] = 1;
  byId.m_vParam[10] = 7;
  struct Case {
    const char* name;
    cFlowCmd cmd;
    const cCharaBase* expected;
  };
  const std::vector<Case> cases = {
      {"hero", SetTargetCmd(SETTGT_HERO), &g_vPlayer[0]},
      {"self", SetTargetCmd(SETTGT_SELF), &subject},
      {"nearest, on screen first", SetTargetCmd(SETTGT_NEAREST, 1, 0, 0), &farOn},
      {"nearest, whole stage", SetTargetCmd(SETTGT_NEAREST, 1, 0, 1), &nearOff},
      {"nearest of all groups", SetTargetCmd(SETTGT_NEAREST, 5, 1, 1), &nearOff},
      {"nearest in an empty group", SetTargetCmd(SETTGT_NEAREST, 4, 0, 1), nullptr},
      {"by id", byId, &farOn},
      {"parent", SetTargetCmd(SETTGT_PARENT), &parent},
      {"last child", SetTargetCmd(SETTGT_LAST_CHILD), &child2},
      {"child by condition", childCond, &child1},
      {"target 3", SetTargetCmd(SETTGT_TARGET1 + 2), &nearOff},
      {"no such choice", SetTargetCmd(11), nullptr},
  };
  for (const Case& c : cases) {
    cFlowCmd cmd = c.cmd;
    subject.CmdSetTarget(cmd);
    EXPECT_EQ(subject.m_vTarget[0], c.expected) << c.name;
  }
}

// Choices "target 1" to "target 4" copy that slot of the subject into the slot the
// command sets, with its back-link; the last slot is copied like the others.
TEST_F(FlowTargetItemTest, SetTargetCopiesEachOfTheSubjectsTargetSlots) {
  cFlowTestChara subject, a, b, c, d;
  Place(subject, 0, 100, true, 1);
  const std::array<cFlowTestChara*, kTargetSlots> held = {&a, &b, &c, &d};
  struct Case {
    const char* name;
    int choice;
    int slot;    // the slot the command sets
    int copied;  // the slot whose character it takes
  };
  const Case cases[] = {
      {"target 1 into slot 4", SETTGT_TARGET1, 3, 0},
      {"target 2 into slot 1", SETTGT_TARGET2, 0, 1},
      {"target 3 into slot 2", SETTGT_TARGET3, 1, 2},
      {"target 4 into slot 1", SETTGT_TARGET4, 0, 3},
      {"target 4 into slot 3", SETTGT_TARGET4, 2, 3},
      {"target 4 into itself", SETTGT_TARGET4, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (cFlowTestChara* h : held) h->m_vLinkedBy.clear();
    for (int i = 0; i < kTargetSlots; ++i) {
      subject.m_vTarget[static_cast<std::size_t>(i)] = nullptr;
      SetTarget(subject, i, held[static_cast<std::size_t>(i)], 1);
    }
    cFlowCmd cmd = SetTargetCmd(c.choice);
    cmd.m_vParam[0] = c.slot;
    subject.CmdSetTarget(cmd);
    for (int i = 0; i < kTargetSlots; ++i) {
      const cCharaBase* expected = held[static_cast<std::size_t>(i == c.slot ? c.copied : i)];
      EXPECT_EQ(subject.m_vTarget[static_cast<std::size_t>(i)], expected) << "slot " << i + 1;
    }
    EXPECT_EQ(BackLinks(*held[static_cast<std::size_t>(c.copied)], subject, c.slot), 1);
    if (c.copied != c.slot) {
      EXPECT_EQ(BackLinks(*held[static_cast<std::size_t>(c.slot)], subject, c.slot), 0);
    }
  }
}

// The nearest character that aiming and homing shots take, measured from the shot's own
// cell centre: the first of equal distances, never one that shots pass through, and an
// off-screen one only when the stage does not limit hits to the screen and no on-screen
// one qualifies.
TEST_F(FlowTargetItemTest, NearestCharacterForShots) {
  struct Placed {
    int left;  // the cell's centre is 16 further; the shot's is at 200
    bool onScreen;
    std::int8_t invincible;
  };
  struct Case {
    const char* name;
    std::int32_t onScreenOnly;  // the stage's group-hit option
    std::vector<Placed> placed;  // in list order
    int expected;                // index into placed, -1 for none
  };
  const std::vector<Case> cases = {
      {"equal distances: the first of the list", 1, {{168, true, 0}, {200, true, 0}}, 0},
      {"equal distances the other way round", 1, {{200, true, 0}, {168, true, 0}}, 0},
      {"a nearer one later in the list", 1, {{100, true, 0}, {170, true, 0}}, 1},
      {"on screen only: a nearer off-screen one is passed over", 1, {{170, false, 0}, {300, true, 0}}, 1},
      {"on screen only: none on screen", 1, {{170, false, 0}}, -1},
      {"screen first: on screen before a nearer off-screen one", 0, {{170, false, 0}, {300, true, 0}}, 1},
      {"screen first: the nearest off screen when none is on it", 0, {{100, false, 0}, {170, false, 0}}, 1},
      {"shots pass through it", 1, {{170, true, 2}, {300, true, 0}}, 1},
      {"invincible but hit by shots", 1, {{170, true, 1}, {300, true, 0}}, 0},
  };
  const std::int32_t savedOption = g_StageData.m_bGroupHitOption;
  cFlowTestChara shot;
  Place(shot, 0, 184, true, 1);
  for (const Case& c : cases) {
    g_StageData.m_bGroupHitOption = c.onScreenOnly;
    std::list<cFlowTestChara> charas;
    std::list<cGameObj*> group;
    for (const Placed& p : c.placed) {
      cFlowTestChara& chara = charas.emplace_back();
      Place(chara, 2, p.left, p.onScreen, 10 + static_cast<int>(charas.size()));
      chara.m_Def.m_nInvincible = p.invincible;
      group.push_back(&chara);
    }
    const cCharaBase* expected = c.expected < 0 ? nullptr : &*std::next(charas.begin(), c.expected);
    EXPECT_EQ(FindNearestCharaFrom(shot, group), expected) << c.name;
  }
  g_StageData.m_bGroupHitOption = savedOption;
}

// "Nearest" is measured between the centres of the sprite cells, each half its own width
// across and half its own height down, for the set-target command (from the subject) and
// for aiming and homing shots (from the shot) alike: a tall or wide cell is not taken as
// a square.
TEST_F(FlowTargetItemTest, NearestIsMeasuredBetweenTheCentresOfTallAndWideCells) {
  struct Cell {
    int left, top, w, h;
  };
  struct Case {
    const char* name;
    Cell from;                 // the subject, or the shot
    std::vector<Cell> placed;  // in list order
    int expected;              // index into placed
  };
  // The subject's centre is 16 across and 48 down from its corner when it is 32 x 96.
  const std::vector<Case> cases = {
      {"from a tall cell: the one below its centre", {100, 100, 32, 96}, {{100, 40, 32, 32}, {100, 190, 32, 32}}, 1},
      {"from a wide cell: the one right of its centre", {100, 100, 96, 32}, {{40, 100, 32, 32}, {190, 100, 32, 32}}, 1},
      {"to a tall cell above: its centre is nearer", {100, 100, 32, 32}, {{100, -10, 32, 96}, {100, 190, 32, 32}}, 0},
      {"to a wide cell on the left: its centre is nearer",
       {100, 100, 32, 32},
       {{-10, 100, 96, 32}, {190, 100, 32, 32}},
       0},
      {"tall to tall", {100, 100, 32, 96}, {{100, -60, 32, 96}, {100, 250, 32, 96}}, 1},
  };
  const std::int32_t savedOption = g_StageData.m_bGroupHitOption;
  g_StageData.m_bGroupHitOption = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cFlowTestChara subject;
    Place(subject, 0, c.from.left, true, 1);
    subject.m_rcScreen.top = c.from.top;
    subject.m_nCellW = c.from.w;
    subject.m_nCellH = c.from.h;
    std::list<cFlowTestChara> charas;
    m_pScene->m_vGroupList[2].clear();
    for (const Cell& p : c.placed) {
      cFlowTestChara& chara = charas.emplace_back();
      Place(chara, 2, p.left, true, 10 + static_cast<int>(charas.size()));
      chara.m_rcScreen.top = p.top;
      chara.m_nCellW = p.w;
      chara.m_nCellH = p.h;
      Join(chara);
    }
    const cCharaBase* expected = &*std::next(charas.begin(), c.expected);
    cFlowCmd nearest = SetTargetCmd(SETTGT_NEAREST, 2, 0, 1);
    subject.CmdSetTarget(nearest);
    EXPECT_EQ(subject.m_vTarget[0], expected) << "set target";
    EXPECT_EQ(FindNearestCharaFrom(subject, m_pScene->m_vGroupList[2]), expected) << "a shot";
    subject.m_vTarget[0] = nullptr;  // the characters go with this case
    m_pScene->m_vGroupList[2].clear();
  }
  g_StageData.m_bGroupHitOption = savedOption;
}

TEST_F(FlowTargetItemTest, SetTargetWhenNothingIsFoundClearsOrKeepsTheSlotWithItsBackLink) {
  cFlowTestChara subject, old;
  Place(subject, 0, 100, true, 1);
  struct Case {
    int whenNone;
    bool kept;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
    // `old` in slot 0, with its back-link, taken from slot 1.
    subject.m_vTarget[0] = nullptr;
    old.m_vLinkedBy.clear();
    subject.m_vTarget[1] = &old;
    cFlowCmd toOld = SetTargetCmd(SETTGT_TARGET2);
    subject.CmdSetTarget(toOld);
    ASSERT_EQ(subject.m_vTarget[0], &old);
    ASSERT_EQ(BackLinks(old, subject, 0), 1);
    // Nothing in any group.
    cFlowCmd nearest = SetTargetCmd(SETTGT_NEAREST, 1, 1, 1, c.whenNone);
    subject.CmdSetTarget(nearest);
    EXPECT_EQ(subject.m_vTarget[0], c.kept ? &old : nullptr) << c.whenNone;
    EXPECT_EQ(BackLinks(old, subject, 0), c.kept ? 1 : 0) << c.whenNone;
  }
  // A value other than 0 and 1 does nothing even when a character is found.
  cFlowCmd selfOther = SetTargetCmd(SETTGT_SELF, 1, 0, 0, 2);
  subject.CmdSetTarget(selfOther);
  EXPECT_EQ(subject.m_vTarget[0], &old);
  // Setting the same target again leaves one back-link.
  cFlowCmd again = SetTargetCmd(SETTGT_TARGET2);
  subject.CmdSetTarget(again);
  subject.CmdSetTarget(again);
  EXPECT_EQ(BackLinks(old, subject, 0), 1);
}

TEST_F(FlowTargetItemTest, StatusTwoOnCharactersAndTheScroll) {
  cFlowTestChara subject, target;
  subject.m_vTarget[1] = &target;
  auto status2 = [&](int who, int status, int value) {
    cFlowCmd cmd = Cmd(FLOWCMD_STATUS2);
    cmd.m_vParam = {who, status, value};
    subject.CmdStatus2(cmd);
  };
  status2(2, 1, 1);
  EXPECT_EQ(target.m_Def.m_bHidden, 1);
  status2(2, 2, 1);
  EXPECT_EQ(target.m_Def.m_bFixedFacing, 1);
  status2(2, 4, 2);
  EXPECT_EQ(target.m_Def.m_nInvincible, 2);
  status2(2, 6, 1);
  EXPECT_EQ(target.m_bScrollSync, 1);
  EXPECT_EQ(target.m_Def.m_bScrollSync, 1);
  status2(3, 1, 1);  // slot 3 is empty: nothing
  EXPECT_EQ(subject.m_Def.m_bHidden, 0);
  status2(0, 1, 1);  // the subject itself
  EXPECT_EQ(subject.m_Def.m_bHidden, 1);

  // Flying is the hero's alone: a computer character keeps its mode.
  const std::int32_t flyingBefore = target.m_bNoGravity;
  status2(2, 3, 1);
  EXPECT_EQ(target.m_bNoGravity, flyingBefore);

  // Giant: rescaled from the current factor; a damaged factor is kept within 1-10.
  target.m_nBaseCellW = target.m_nBaseCellH = 32;
  status2(2, 5, 3);
  EXPECT_EQ(target.m_Def.m_nSize, 3);
  EXPECT_EQ(target.m_nCellW, 96);
  status2(2, 5, 1000000);
  EXPECT_EQ(target.m_Def.m_nSize, 10);
  EXPECT_EQ(target.m_nCellW, 320);

  // Vanish: another character's removal is announced to the play step, the subject's own
  // is found by its flow run.
  status2(2, 0, 0);
  EXPECT_EQ(target.m_bRemove, 1);
  EXPECT_EQ(m_pScene->m_bKilled, 1);
  m_pScene->m_bKilled = 0;
  status2(0, 0, 0);
  EXPECT_EQ(subject.m_bRemove, 1);
  EXPECT_EQ(m_pScene->m_bKilled, 0);

  // The system's automatic scroll, switched on and off by axis.
  g_StageData.m_nAutoScrollX = 20;
  status2(5, 0, 1);
  EXPECT_EQ(g_StageData.m_nScrollModeX, 1);
  EXPECT_DOUBLE_EQ(m_pScene->m_ScrollX.m_dSpeed, 2.0);
  status2(5, 0, 0);
  EXPECT_EQ(m_pScene->m_ScrollX.m_dSpeed, 0.0);
}

// The play step may erase a character whose flows ended it; no pointer of the scene may
// lead into its runs afterwards.
TEST_F(FlowTargetItemTest, ACharacterThatVanishesItselfMidRunLeavesNoFlowPointers) {
  cChara chara;
  chara.m_bNoLinkRelease = 1;
  chara.m_vTarget.assign(kTargetSlots, nullptr);
  chara.m_vSwitch.assign(kSwitchCount, 0);
  chara.m_vSwitchClear.assign(kSwitchCount, 0);
  chara.m_vSwitchFrame.assign(kSwitchCount, 0);
  chara.m_vCharaVar.assign(kCharaVarCount, 0);
  chara.m_nKind = 1;
  chara.m_nHp = 1;
  cFlowCmd vanish = Cmd(FLOWCMD_STATUS2, 0, 1);
  vanish.m_vParam = {0, 0, 0};
  chara.m_Def.m_vFlow = std::vector<cFlow>{Flow({vanish, Cmd(FLOWCMD_WAIT, 10)})};
  chara.SetFlows(chara.m_Def.m_vFlow.Edit(), 0, -1);
  chara.FireTrigger(FLOWTRIG_ALWAYS);
  EXPECT_EQ(chara.RunFlows(0), 1);
  EXPECT_EQ(chara.m_bRemove, 1);
  EXPECT_EQ(m_pScene->m_pFlowChara, nullptr);
  EXPECT_EQ(m_pScene->m_pFlowRun, nullptr);
  EXPECT_EQ(m_pScene->m_pFlowCmdRun, nullptr);
}

TEST_F(FlowTargetItemTest, VanishDescendantsAndGroups) {
  cFlowTestChara subject, child, grandchild, idle, idleChild, other, offScreen;
  for (cFlowTestChara* c : {&child, &grandchild, &idleChild}) c->m_bActive = 1;
  subject.m_vLinkedBy = {{&child, kParentLinkSlot}, {&other, 0}, {&idle, kParentLinkSlot}};
  child.m_vLinkedBy = {{&grandchild, kParentLinkSlot}};
  idle.m_vLinkedBy = {{&idleChild, kParentLinkSlot}};  // idle takes no part: its line stays
  cFlowCmd vanish = Cmd(FLOWCMD_VANISH);
  vanish.m_vParam = {2, 0, 0};
  subject.CmdVanish(vanish);
  EXPECT_EQ(child.m_bRemove, 1);
  EXPECT_EQ(grandchild.m_bRemove, 1);
  EXPECT_EQ(idle.m_bRemove, 0);
  EXPECT_EQ(idleChild.m_bRemove, 0);
  EXPECT_EQ(other.m_bRemove, 0);
  EXPECT_EQ(subject.m_bRemove, 0);
  EXPECT_EQ(m_pScene->m_bKilled, 1);

  // A group's characters: on screen only, or all; a player loses its HP instead.
  Place(other, 3, 0, true, 5);
  Place(offScreen, 3, 0, false, 6);
  offScreen.m_nKind = 0;
  offScreen.m_nHp = 5;
  Join(other);
  Join(offScreen);
  other.m_bRemove = 0;
  vanish.m_vParam = {0, 3, 0};
  subject.CmdVanish(vanish);
  EXPECT_EQ(other.m_bRemove, 1);
  EXPECT_EQ(offScreen.m_nHp, 5);
  vanish.m_vParam = {0, 3, 1};
  subject.CmdVanish(vanish);
  EXPECT_EQ(offScreen.m_nHp, 0);
  // A group number past the eight groups is reported and reads group 0.
  const int closes = PostedCloses();
  vanish.m_vParam = {0, 99, 1};
  subject.CmdVanish(vanish);
  EXPECT_EQ(PostedCloses(), closes + 1);
}

TEST_F(FlowTargetItemTest, VanishOfShotsFlagsThemDuringTheHitPassAndErasesThemOtherwise) {
  cFlowTestChara owner;
  auto addShot = [&](int group) {
    cShot& shot = m_pScene->m_lstShot.emplace_back();
    shot.m_nLayer = group;
    shot.m_bActive = 1;
    shot.m_bOnScreen = 1;
    shot.m_pOwner = &owner;
    owner.m_vShotLinkedBy.push_back({&shot, kParentLinkSlot});
    m_pScene->m_vGroupShotList[static_cast<std::size_t>(group)].push_back(&shot);
    return &shot;
  };
  cShot* a = addShot(2);
  cShot* b = addShot(2);
  b->m_pTarget = &owner;  // aimed at its own owner: two links in the owner's list
  owner.m_vShotLinkedBy.push_back({b, 0});
  addShot(3);

  cFlowCmd vanish = Cmd(FLOWCMD_VANISH);
  vanish.m_vParam = {1, 2, 0};
  m_pScene->m_bShotHitPass = 1;
  owner.CmdVanish(vanish);
  EXPECT_EQ(a->m_bRemovePending, 1);
  EXPECT_EQ(b->m_bRemovePending, 1);
  EXPECT_EQ(m_pScene->m_lstShot.size(), 3u);

  m_pScene->m_bShotHitPass = 0;
  owner.CmdVanish(vanish);
  EXPECT_EQ(m_pScene->m_lstShot.size(), 1u);
  EXPECT_TRUE(m_pScene->m_vGroupShotList[2].empty());
  ASSERT_EQ(owner.m_vShotLinkedBy.size(), 1u);

  // The owner's own shots, whatever their group.
  vanish.m_vParam = {3, 0, 0};
  owner.CmdVanish(vanish);
  EXPECT_TRUE(m_pScene->m_lstShot.empty());
  EXPECT_TRUE(owner.m_vShotLinkedBy.empty());
}

TEST_F(FlowTargetItemTest, GetItemRunsTheItemsCommandsOnPlayerOneAndEndsAListThatTakesItself) {
  // Item 1 of the stage palette adds 1 to common variable 5, then takes item 1 again.
  cFlowCmd add = Cmd(FLOWCMD_STATUS);
  add.m_bItemCmd = 1;
  add.m_nKind = ITEMCMD_STATUS;
  add.m_vParam = {1, 0, 5, 0, 0, VAROP_ADD, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  cFlowCmd again = Cmd(FLOWCMD_GET_ITEM);
  again.m_bItemCmd = 1;
  again.m_nKind = ITEMCMD_GET_ITEM;
  again.m_vParam = {1, 1};
  g_StageData.m_vItemDef[1].m_vItemCmd = std::vector<cFlowCmd>{add, again};

  cFlowTestChara subject;
  cFlowCmd get = Cmd(FLOWCMD_GET_ITEM);
  get.m_vParam = {1, 1};
  subject.CmdGetItem(get);
  // Sixteen nested runs, then the innermost get-item does nothing.
  EXPECT_EQ(g_Progress.m_Vars[5], 16);
  EXPECT_EQ(m_pScene->m_nCmdResult, 0);

  // An item number past the palette is reported and item 0 (no commands) is used; a
  // palette the tool does not offer runs nothing and asks for nothing.
  const int closes = PostedCloses();
  m_pScene->m_nCmdResult = 1;
  get.m_vParam = {1, 9};
  subject.CmdGetItem(get);
  EXPECT_EQ(PostedCloses(), closes + 1);
  EXPECT_EQ(m_pScene->m_nCmdResult, 0);
  m_pScene->m_nCmdResult = 1;
  get.m_vParam = {2, 1};
  subject.CmdGetItem(get);
  EXPECT_EQ(m_pScene->m_nCmdResult, 0);
  EXPECT_EQ(g_Progress.m_Vars[5], 16);

  // An item that empties the player's HP answers 2.
  g_vPlayer[0].m_nHp = 0;
  get.m_vParam = {1, 1};
  subject.CmdGetItem(get);
  EXPECT_EQ(m_pScene->m_nCmdResult, 2);
}

TEST_F(FlowTargetItemTest, SoundAndMusicRequests) {
  cFlowTestChara subject;
  cFlowCmd se = Cmd(FLOWCMD_SE);
  se.m_vParam = {3};
  se.m_bSoundCond = 1;
  subject.m_bOnScreen = 0;
  subject.CmdSe(se);
  EXPECT_TRUE(g_Sent.empty()) << "off screen with the on-screen flag: silent";
  se.m_bSoundCond = 0;
  subject.CmdSe(se);
  ASSERT_EQ(g_Sent.size(), 1u);
  EXPECT_EQ(g_Sent[0].first, WM_GAME_PLAYSE);

  g_Sent.clear();
  cFlowCmd bgm = Cmd(FLOWCMD_BGM);
  bgm.m_vParam = {6, 1};
  subject.CmdBgm(bgm);
  ASSERT_EQ(g_Sent.size(), 1u);
  EXPECT_EQ(g_Sent[0], std::make_pair(WM_GAME_PLAYBGM, LPARAM{6}));
  EXPECT_EQ(g_Progress.m_bStageBgmLoop, 1);
}

TEST_F(FlowTargetItemTest, ArrangeRecordsItsBindingForTheRunningFlowOrThePlayersItemList) {
  cFlowTestChara subject;
  cFlowCmd arrange = Cmd(FLOWCMD_ARRANGE);
  arrange.m_vParam = {FLOWCMD_SHOT, 18, VAROP_SET, 0, 12};
  subject.CmdArrange(arrange);  // no flow runs: nothing is recorded
  cFlowRun run;
  m_pScene->m_pFlowRun = &run;
  subject.CmdArrange(arrange);
  subject.CmdArrange(arrange);
  EXPECT_EQ(run.m_listArrange.size(), 2u);
  EXPECT_EQ(run.m_listArrange.back(), arrange.m_vParam);
  m_pScene->m_pFlowRun = nullptr;

  arrange.m_bItemCmd = 1;
  arrange.m_nKind = ITEMCMD_ARRANGE;
  subject.CmdArrange(arrange);
  EXPECT_EQ(g_vPlayer[0].m_lstItemBinding.size(), 1u);
  EXPECT_EQ(run.m_listArrange.size(), 2u);
}

}  // namespace
