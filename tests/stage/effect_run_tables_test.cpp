/*
 * Checks that the effect-table builders make one forward and one reversed entry per database work
 * entry, each pointing at that work entry, replacing whatever the output vectors held. Each test
 * starts from a reset database and an empty message queue, and no close request may be posted.
 */
#include "stage/effect_run_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/database/database.h"
#include "platform/message_queue.h"
#include "tests/support/state_guard.h"

namespace {

class EffectRunTablesTest : public cGuardedTest {
 protected:
  void SetUp() override {
    g_Database.Reset();
    ClearPostedMessages();
  }
};

TEST_F(EffectRunTablesTest, PrepareEveryEntryBothWays) {
  g_Database.m_CharaEffect.resize(3);
  // The built entries point into the work copies, so these are filled before building.
  g_Database.m_CharaEffectWork = g_Database.m_CharaEffect;
  g_Database.m_ScrEffectWork = g_Database.m_ScrEffect;

  std::vector<cCharaEffect> forward, reverse;
  BuildCharaEffectTables(forward, reverse);
  ASSERT_EQ(forward.size(), 3u);
  ASSERT_EQ(reverse.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(forward[i].m_nId, i);
    EXPECT_EQ(forward[i].m_pData, &g_Database.m_CharaEffectWork[i]);
    EXPECT_EQ(forward[i].m_bReverse, 0);
    EXPECT_EQ(reverse[i].m_pData, &g_Database.m_CharaEffectWork[i]);
    EXPECT_EQ(reverse[i].m_bReverse, 1);
  }

  // Nine stale entries go in and two come out, so building replaces the vector's contents rather
  // than appending.
  std::vector<cScrEffect> scrForward(9), scrReverse;
  BuildScrEffectTables(scrForward, scrReverse);
  ASSERT_EQ(scrForward.size(), 2u);
  EXPECT_EQ(scrReverse[1].m_pData, &g_Database.m_ScrEffectWork[1]);
  EXPECT_EQ(scrReverse[1].m_bReverse, 1);
  EXPECT_EQ(CountPostedMessages(WM_CLOSE), 0);
}

}  // namespace
