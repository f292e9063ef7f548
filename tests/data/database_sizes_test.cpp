/*
 * Checks the per-kind database list sizes and index repair. GetDatabaseSize reports each kind's
 * list length and 0 outside the kind range. RepairDatabaseIndex keeps an index that lies in range.
 * Otherwise it gives the replacement, but only when the list holds an entry 1. The fixture resets
 * g_Database before each test.
 */
#include <gtest/gtest.h>

#include "data/database/database.h"
#include "data/common/database_list_sizes.h"
#include "tests/support/state_guard.h"

namespace {

class DatabaseSizesTest : public cGuardedTest {
 protected:
  void SetUp() override { g_Database.Reset(); }
};

TEST_F(DatabaseSizesTest, SizeOfEachListByKind) {
  // Each list gets nKind + 3 entries, so kind 0 holds 3, kind 1 holds 4, and so on; the loop below
  // checks that each kind reports exactly that.
  g_Database.ForEachFileList([](int nKind, auto& list) {
    list.resize(static_cast<std::size_t>(nKind) + 3);
    return true;
  });
  for (int kind = 0; kind < DBKIND_COUNT; ++kind) EXPECT_EQ(GetDatabaseSize(kind), kind + 3) << kind;
  // Both -1 and DBKIND_COUNT lie outside the kinds, so both report 0 rather than indexing a list.
  EXPECT_EQ(GetDatabaseSize(-1), 0);
  EXPECT_EQ(GetDatabaseSize(DBKIND_COUNT), 0);
}

TEST_F(DatabaseSizesTest, RepairToOneOnlyWhenTheListHoldsEntryOne) {
  struct Case {
    int size;
    int index;
    int replacement;
    int repaired;
  };
  // Rows are list size, index, replacement, expected result. For example, size 2 and index 5 is
  // out of range, and the list holds entry 1, so 1 comes back; size 1 holds only entry 0, so the
  // result is 0.
  const Case cases[] = {
      {3, 2, 1, 2},   // in range: kept
      {3, 3, 1, 1},   // out of range: the replacement
      {3, -1, 1, 1},  // negative: out of range
      {3, 7, 0, 0},
      {2, 5, 1, 1},
      {1, 5, 1, 0},  // only the "none" entry: 1 would name nothing
      {1, 0, 1, 0},
      {0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " index " << c.index);
    g_Database.m_Sound.resize(static_cast<std::size_t>(c.size));
    EXPECT_EQ(RepairDatabaseIndex(DBKIND_SOUND, c.index, c.replacement), c.repaired);
  }
  // A kind past the last one yields 0 whatever the index and replacement.
  EXPECT_EQ(RepairDatabaseIndex(DBKIND_COUNT, 1, 1), 0);
}

}  // namespace
