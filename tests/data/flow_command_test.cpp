/*
 * Checks cFlowCmd: its defaults, and the byte layout that Write produces and Read takes back. It
 * also checks the condition block flag, which files before 764 lack, and the removal of test-only
 * flows on reading. Further tests cover deep copies of the blocks held in m_pMove, m_pShot and
 * m_pCond, and the handling of damaged input. BytesOf writes one record. ReadAt reads one record
 * as a file of the given version, setting g_nFileVersion only for that read.
 */
#include "data/flow/flow_command.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/test_play_flag.h"
#include "data/flow/flow.h"
#include "data/flow/flow_command_kinds.h"
#include "data/palette/palette_item.h"
#include "data/system/system_data.h"
#include "flow_test_support.h"

namespace {

using FlowCmdTest = FlowRecordTest;

TEST_F(FlowCmdTest, NewCommandPlaysItsSoundOnScreenOnlyAndHoldsNothingElse) {
  const cFlowCmd cmd;
  // The sound condition is the one scalar that starts at 1.
  EXPECT_EQ(cmd.m_bSoundCond, 1);
  // OR-ing the scalars gives 0 only when every one of them is 0.
  EXPECT_EQ(cmd.m_bItemCmd | cmd.m_nKind | cmd.m_nTime | cmd.m_nTimeStep | cmd.m_bNoWait | cmd.m_nSound | cmd.m_nAnime,
            0);
  EXPECT_FALSE(cmd.m_pMove || cmd.m_pShot || cmd.m_pCond);
  EXPECT_TRUE(cmd.m_sText.empty() && cmd.m_vFlow.empty() && cmd.m_vParam.empty());
}

TEST_F(FlowCmdTest, WritesTheFileLayoutWithoutBlocks) {
  cFlowCmd cmd;
  cmd.m_nKind = FLOWCMD_MESSAGE;
  cmd.m_nTime = 300;
  cmd.m_nTimeStep = -2;
  cmd.m_nSound = 7;
  cmd.m_bSoundCond = 0;
  cmd.m_nAnime = 9;
  cmd.m_sText = "ab";
  cmd.m_vParam.assign(18, 0);
  cmd.m_vParam[13] = 999;
  // The head starts with member count 8. Then come the item flag, the kind byte 19
  // (FLOWCMD_MESSAGE), the time 300 and step -2 as int16, no-wait, sound 7, sound condition 0 and
  // anime 9. The text follows its flag 1 as length 3 ("ab" plus its terminator). Then come three
  // block flags, a flow count and 18 parameters, with 999 at index 13 (13 + 1 + 4 = 18).
  const std::vector<std::uint8_t> expected =
      cByteBuilder()
          .I32(8).I8(0).I8(19).I16(300).I16(-2).I8(0).I16(7).I8(0).I16(9)
          .I32(1).I32(3).I8('a').I8('b').I8(0)
          .I32(0).I32(0).I32(0)  // no blocks
          .I32(0)                // no flows
          .I32(18).Fill(13 * 4).I32(999).Fill(4 * 4)
          .Get();
  EXPECT_EQ(BytesOf(cmd), expected);

  cFlowCmd back;
  // Reading back at 811 must consume every byte and create no block, since all three block flags
  // are 0.
  const cDataReader in = ReadAt(back, expected, 811);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(back.m_pMove || back.m_pShot || back.m_pCond);
  EXPECT_EQ(back.m_sText, "ab");
  // Writing the read command again gives the same bytes, so nothing is lost in a round trip.
  EXPECT_EQ(BytesOf(back), expected);
}

TEST_F(FlowCmdTest, WritesEachBlockAfterItsFlag) {
  cFlowCmd cmd;
  cmd.m_nKind = FLOWCMD_FLOW_OPERATION;
  cmd.m_vParam = {1, 2, 3, 4};
  CreateEdMove(cmd.m_pMove);
  cmd.m_pMove->m_nSpeed = 25;
  CreateEdShot(cmd.m_pShot);
  cmd.m_pShot->m_nPower = 1000;
  CreateCondList(cmd.m_pCond);
  cmd.m_pCond->m_bEnabled = 1;
  cmd.m_pCond->m_vCond.resize(2);

  // Each present block is written as a flag int32 1 followed by that block's own written bytes.
  // The order is movement, shot, condition, then the flow count and the parameters.
  cByteBuilder expected;
  CmdScalars head;
  head.nKind = FLOWCMD_FLOW_OPERATION;
  AppendCmdHead(expected, head);
  expected.I32(1).Bytes(BytesOf(*cmd.m_pMove));
  expected.I32(1).Bytes(BytesOf(*cmd.m_pShot));
  expected.I32(1).Bytes(BytesOf(*cmd.m_pCond));
  expected.Count(0);
  AppendParams(expected, {1, 2, 3, 4});
  EXPECT_EQ(BytesOf(cmd), expected.Get());

  cFlowCmd back;
  const cDataReader in = ReadAt(back, expected.Get(), 811);
  EXPECT_FALSE(in.Damaged());
  EXPECT_TRUE(in.AtEnd());
  // ASSERT, since the lines below dereference all three holders.
  ASSERT_TRUE(back.m_pMove && back.m_pShot && back.m_pCond);
  EXPECT_EQ(back.m_pMove->m_nSpeed, 25);
  EXPECT_EQ(back.m_pShot->m_nPower, 1000);
  EXPECT_EQ(back.m_pCond->m_vCond.size(), 2u);
  EXPECT_EQ(BytesOf(back), expected.Get());
}

TEST_F(FlowCmdTest, FilesBefore764HaveNoConditionBlockFlag) {
  cByteBuilder b;
  CmdScalars head;
  head.bItemCmd = 1;
  head.nKind = ITEMCMD_CHANGE_FLOW;
  AppendCmdHead(b, head);
  // The two flags are followed directly by the flow count; read at 763, the count must not be
  // taken as a third, condition flag.
  b.I32(0).I32(0);  // movement and shot flags; the next int32 is the flow count
  FlowScalars flow;
  flow.nID = 6;
  b.Count(1);
  AppendFlow(b, 763, flow);
  AppendParams(b, {1, 6});

  cFlowCmd cmd;
  // No damage and reaching the end together show that the 763 reader took exactly these bytes.
  const cDataReader in = ReadAt(cmd, b.Get(), 763);
  EXPECT_FALSE(in.Damaged());
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(cmd.m_pCond);
  ASSERT_EQ(cmd.m_vFlow.size(), 1u);
  EXPECT_EQ(cmd.m_vFlow[0].m_nID, 6);
  EXPECT_EQ(cmd.m_vParam, (std::vector<std::int32_t>{1, 6}));
}

TEST_F(FlowCmdTest, ItemCommandKeepsItsFlowsThroughARoundTrip) {
  cFlowCmd cmd;
  cmd.m_bItemCmd = 1;
  cmd.m_nKind = ITEMCMD_CHANGE_FLOW;
  cmd.m_vParam = {0, 0};
  cmd.m_vFlow.resize(2);
  cmd.m_vFlow[1].m_nTrigger = 9;
  cmd.m_vFlow[1].m_vCmd.resize(1);
  cmd.m_vFlow[1].m_vCmd[0].m_nKind = FLOWCMD_TURN;
  cmd.m_vFlow[1].m_vCmd[0].m_vParam = {5};
  // Item commands hold flows that hold commands of their own, so this round trip covers two levels
  // of nesting.
  const std::vector<std::uint8_t> bytes = BytesOf(cmd);

  cFlowCmd back;
  ReadAt(back, bytes, 811);
  ASSERT_EQ(back.m_vFlow.size(), 2u);
  EXPECT_EQ(back.m_vFlow[1].m_nTrigger, 9);
  EXPECT_EQ(back.m_vFlow[1].m_vCmd.at(0).m_vParam, (std::vector<std::int32_t>{5}));
  EXPECT_EQ(BytesOf(back), bytes);
}

TEST_F(FlowCmdTest, TestFlowsAreRemovedUnlessKept) {
  cFlowCmd cmd;
  cmd.m_bItemCmd = 1;
  cmd.m_nKind = ITEMCMD_CHANGE_FLOW;
  cmd.m_vFlow.resize(3);
  cmd.m_vFlow[0].m_bTestOnly = 1;
  cmd.m_vFlow[2].m_nID = 3;
  // Flow 0 is marked test-only; flow 2 carries ID 3 so the last flow can be recognised after
  // removal.
  const std::vector<std::uint8_t> bytes = BytesOf(cmd);

  struct Case {
    int bTestPlay, bKeep;
    std::size_t expectedFlows;
  };
  // With neither test play nor keep set, the test-only flow is dropped (3 → 2). Either flag keeps
  // all 3 flows.
  for (const Case c : {Case{0, 0, 2}, Case{1, 0, 3}, Case{0, 1, 3}}) {
    g_bTestPlay = c.bTestPlay;
    g_SystemData.m_bKeepTestFlows = c.bKeep;
    cFlowCmd back;
    ReadAt(back, bytes, 811);
    EXPECT_EQ(back.m_vFlow.size(), c.expectedFlows) << c.bTestPlay << c.bKeep;
    // In every case the flow with ID 3 stays last, so removal does not disturb the order of the
    // flows kept.
    EXPECT_EQ(back.m_vFlow.back().m_nID, 3);
  }
}

// Copies of a command own blocks of their own, at every depth.
TEST_F(FlowCmdTest, CopiesGetBlocksOfTheirOwn) {
  cFlowCmd source;
  source.m_bItemCmd = 1;
  source.m_nKind = ITEMCMD_WARP;
  CreateEdMove(source.m_pMove);
  source.m_pMove->m_nMode = 2;
  CreateEdShot(source.m_pShot);
  CreateCondList(source.m_pCond);
  source.m_vFlow.resize(1);
  source.m_vFlow[0].m_vCmd.resize(1);
  CreateEdShot(source.m_vFlow[0].m_vCmd[0].m_pShot);

  // A copy-constructed command and a copy-assigned one are both checked; the assigned target
  // already holds a move block of its own, which must be replaced.
  cFlowCmd copied(source);
  cFlowCmd assigned;
  CreateEdMove(assigned.m_pMove);
  assigned = source;
  // For each copy, every holder must point elsewhere than the source, down to the shot block of a
  // command nested in a flow. Setting the copy's mode to 4 leaves the source at 2, and use_count 1
  // shows that the holder is not shared.
  for (cFlowCmd* copy : {&copied, &assigned}) {
    ASSERT_TRUE(copy->m_pMove && copy->m_pShot && copy->m_pCond);
    EXPECT_NE(copy->m_pMove.get(), source.m_pMove.get());
    EXPECT_NE(copy->m_pShot.get(), source.m_pShot.get());
    EXPECT_NE(copy->m_pCond.get(), source.m_pCond.get());
    EXPECT_NE(copy->m_vFlow.at(0).m_vCmd.at(0).m_pShot.get(), source.m_vFlow[0].m_vCmd[0].m_pShot.get());
    EXPECT_EQ(copy->m_pMove->m_nMode, 2);
    copy->m_pMove->m_nMode = 4;
    EXPECT_EQ(source.m_pMove->m_nMode, 2);
    EXPECT_EQ(copy->m_pMove.use_count(), 1);
  }
  // Both copies now have mode 4 and otherwise match the source, so they write identical bytes.
  EXPECT_EQ(BytesOf(copied), BytesOf(assigned));
}

TEST_F(FlowCmdTest, AssigningACommandWithoutBlocksEmptiesTheTargetsHolders) {
  cFlowCmd target;
  CreateEdMove(target.m_pMove);
  CreateEdShot(target.m_pShot);
  CreateCondList(target.m_pCond);
  // Assigning a command without blocks must empty all three holders rather than keeping the
  // target's old blocks.
  target = cFlowCmd();
  EXPECT_FALSE(target.m_pMove || target.m_pShot || target.m_pCond);
}

TEST_F(FlowCmdTest, SelfAssignmentKeepsTheBlocks) {
  cFlowCmd cmd;
  CreateEdShot(cmd.m_pShot);
  cmd.m_pShot->m_nCount = 3;
  // Self-assignment through a const reference must keep the shot block and its count of 3.
  const cFlowCmd& same = cmd;
  cmd = same;
  ASSERT_TRUE(cmd.m_pShot);
  EXPECT_EQ(cmd.m_pShot->m_nCount, 3);
}

TEST_F(FlowCmdTest, ListAssignmentCopiesElementByElement) {
  std::vector<cFlowCmd> source(2);
  CreateEdMove(source[1].m_pMove);
  std::vector<cFlowCmd> target(5);
  // The target of 5 commands shrinks to the 2 of the source, and element 1 gets its own move
  // block.
  AssignFlowCmdList(target, source);
  ASSERT_EQ(target.size(), 2u);
  ASSERT_TRUE(target[1].m_pMove);
  EXPECT_NE(target[1].m_pMove.get(), source[1].m_pMove.get());
}

TEST_F(FlowCmdTest, DamagedParameterCountLeavesAnEmptyList) {
  // A count of -5 is reported as a negative count. A count of 1 << 30 exceeds the 4 bytes left and
  // is reported as past the end. Either way the parameter list stays empty.
  for (const auto& [badCount, damage] : {std::pair{-5, DATADAMAGE_NEGATIVE_COUNT},
                                        std::pair{1 << 30, DATADAMAGE_COUNT_PAST_END}}) {
    cByteBuilder b;
    CmdScalars head;
    head.nKind = 99;  // outside the tables: the list would be kept as read
    AppendCmdHead(b, head);
    // Three block flags of 0, a flow count of 0, the bad parameter count, then one int32.
    b.I32(0).I32(0).I32(0).Count(0).Count(badCount).I32(1);
    cFlowCmd cmd;
    const cDataReader in = ReadAt(cmd, b.Get(), 811);
    EXPECT_EQ(in.Damage(), damage) << badCount;
    EXPECT_TRUE(cmd.m_vParam.empty()) << badCount;
  }
}

TEST_F(FlowCmdTest, BlockCutShortKeepsItsDefaultsBeyondTheEnd) {
  cByteBuilder b;
  CmdScalars head;
  head.nKind = FLOWCMD_MOVE_STRAIGHT;
  AppendCmdHead(b, head);
  // The block declares 33 members but holds only the mode byte.
  b.I32(1).I32(33).I8(1);  // a movement block holding only its mode
  cFlowCmd cmd;
  const cDataReader in = ReadAt(cmd, b.Get(), 811);
  // Either report is accepted, as long as the reader marks the input.
  EXPECT_TRUE(in.Truncated() || in.Damaged());
  ASSERT_TRUE(cmd.m_pMove);
  // Members after the cut keep the block's defaults, so speed stays 10.
  EXPECT_EQ(cmd.m_pMove->m_nSpeed, 10);
}

// A command runs by the numbering of the list that holds it: a flow's commands are
// character commands, an item's are item commands. A command whose flag says otherwise
// (damaged data) takes its holder's numbering when read, its parameters sized for the
// kind that runs, so play never reads a parameter the list lacks.
TEST_F(FlowCmdTest, CommandsTakeTheNumberingOfTheirHolder) {
  const struct {
    const char* what;
    bool item;  // held by an item entry rather than a flow
    std::int8_t flag;
    std::int8_t kind;
    std::size_t params;  // after reading
  } cases[] = {
      {"flow's jump flagged as an item command", false, 1, FLOWCMD_JUMP, 5},
      {"flow's jump flagged 7", false, 7, FLOWCMD_JUMP, 5},
      {"flow's jump as written", false, 0, FLOWCMD_JUMP, 5},
      {"item's stage clear flagged as a character command", true, 0, ITEMCMD_STAGE_CLEAR, 9},
      {"item's change of flow flagged 2", true, 2, ITEMCMD_CHANGE_FLOW, 2},
  };
  // Each command is written inside a flow or an item entry and read back. The flag becomes 1 under
  // an item and 0 under a flow, including the odd values 7 and 2. The kind is kept, and the
  // parameters are resized for the kind that runs. For example, the jump's 2 parameters become 5,
  // stage clear's 0 become 9, and change of flow's 0 become 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cFlowCmd cmd;
    cmd.m_bItemCmd = c.flag;
    cmd.m_nKind = c.kind;
    // Parameters as the other numbering sizes them: writing keeps the list as it is.
    cmd.m_vParam.assign(c.item ? 0 : 2, 0);
    const cFlowCmd* back = nullptr;
    cFlow flow;
    cPaletteItem item;
    if (c.item) {
      cPaletteItem written;
      written.m_vItemCmd = std::vector<cFlowCmd>{cmd};
      ReadAt(item, BytesOf(written), 811);
      ASSERT_EQ(item.m_vItemCmd.size(), 1u);
      back = &std::as_const(item.m_vItemCmd).front();
    } else {
      cFlow written;
      written.m_vCmd = {cmd};
      ReadAt(flow, BytesOf(written), 811);
      ASSERT_EQ(flow.m_vCmd.size(), 1u);
      back = &flow.m_vCmd.front();
    }
    EXPECT_EQ(back->m_bItemCmd, c.item ? 1 : 0);
    EXPECT_EQ(back->m_nKind, c.kind);
    EXPECT_EQ(back->m_vParam.size(), c.params);
  }
}

}  // namespace
