/*
 * Checks the frame tables built from the anime and effect databases, and the constant parameter
 * tables of the effect kinds. Each built FRAMELIST is a flat run of pattern, time and hold triples
 * closed by a marker triple. The last test reads g_CharaEffectParam and g_ScrEffectParam as
 * kind-major arrays of EFFECT_PARAM_SLOTS descriptors. It checks their name and note arrays
 * against them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/database/database.h"
#include "data/database/effect_kind_tables.h"
#include "data/database/frame_tables.h"
#include "platform/message_queue.h"
#include "tests/support/state_guard.h"

namespace {

class DatabaseTablesTest : public cGuardedTest {
 protected:
  // Every test starts from a reset database and an empty message queue, so lists sized by one test
  // never leak into another.
  void SetUp() override {
    g_Database.Reset();
    ClearPostedMessages();
  }
};

// Builds one anime frame; `hold` marks the frame from which the built table holds.
cAnimeFrame DatabaseTablesTestAnimeFrame(int pattern, int time, int hold) {
  cAnimeFrame f;
  f.m_nPattern = pattern;
  f.m_nTime = time;
  f.m_bHoldFrom = hold;
  return f;
}

cEffectFrame EffectFrame(int pattern, int time) {
  cEffectFrame f;
  f.m_nPattern = pattern;
  f.m_nTime = time;
  return f;
}

TEST_F(DatabaseTablesTest, AnimeTablesLoopTheNoneEntryAndHoldFromTheMarkedFrame) {
  g_Database.m_Anime.resize(4);
  g_Database.m_Anime[0].m_vFrame = {DatabaseTablesTestAnimeFrame(3, 2, 0), DatabaseTablesTestAnimeFrame(4, 5, 1)};
  g_Database.m_Anime[1].m_vFrame = {DatabaseTablesTestAnimeFrame(10, 1, 0), DatabaseTablesTestAnimeFrame(11, 2, 1), DatabaseTablesTestAnimeFrame(12, 3, 0)};
  g_Database.m_Anime[2].m_vFrame.clear();
  // Durations at the int limits check that the scaled time is held at INT_MAX and INT_MIN rather
  // than overflowing.
  g_Database.m_Anime[3].m_vFrame = {DatabaseTablesTestAnimeFrame(1, INT_MAX, 0), DatabaseTablesTestAnimeFrame(2, INT_MIN, 0)};

  std::vector<FRAMELIST> tables;
  BuildAnimeTables(tables);
  // Times are scaled by 6 (1 → 6, 2 → 12, 3 → 18), and hold is 1 from the marked frame on, so both
  // 11 and 12 hold. A table closes with -4,0,0. The none entry 0 instead gets time 0 and hold 1 on
  // every frame and closes with -2,0,1. An empty frame list gives only the closing triple.
  const std::vector<FRAMELIST> expected = {
      {3, 0, 1, 4, 0, 1, -2, 0, 1},
      {10, 6, 0, 11, 12, 1, 12, 18, 1, -4, 0, 0},
      {-4, 0, 0},
      {1, INT_MAX, 0, 2, INT_MIN, 0, -4, 0, 0},  // durations held at the int32 limits
  };
  EXPECT_EQ(tables, expected);
}

TEST_F(DatabaseTablesTest, EffectTablesNeverHoldExceptTheNoneEntry) {
  g_Database.m_Effect.resize(3);
  g_Database.m_Effect[0].m_vFrame = {EffectFrame(1, 4), EffectFrame(2, 4)};
  g_Database.m_Effect[1].m_vFrame = {EffectFrame(5, 1), EffectFrame(6, 3)};
  g_Database.m_Effect[2].m_vFrame.clear();

  // Starting with 7 tables shows that the builder sizes its output to the 3 database entries
  // instead of appending.
  std::vector<FRAMELIST> tables(7);
  BuildEffectTables(tables);
  // Effect times scale like anime times (1 → 6, 3 → 18), but hold stays 0. Only entry 0 takes the
  // same looping shape as the anime none entry.
  const std::vector<FRAMELIST> expected = {
      {1, 0, 1, 2, 0, 1, -2, 0, 1},
      {5, 6, 0, 6, 18, 0, -4, 0, 0},
      {-4, 0, 0},
  };
  EXPECT_EQ(tables, expected);
}

TEST_F(DatabaseTablesTest, EffectKindTablesHoldConsistentDescriptors) {
  // Pinning the array lengths makes a kind or slot added to either table fail at compile time
  // until this test is updated.
  static_assert(sizeof g_CharaEffectParam / sizeof g_CharaEffectParam[0] == 85);
  static_assert(sizeof g_ScrEffectParam / sizeof g_ScrEffectParam[0] == 70);
  // A kind's descriptor for a slot sits at kind * EFFECT_PARAM_SLOTS + slot.
  auto chara = [](int kind, int slot) { return g_CharaEffectParam[kind * EFFECT_PARAM_SLOTS + slot]; };
  auto scr = [](int kind, int slot) { return g_ScrEffectParam[kind * EFFECT_PARAM_SLOTS + slot]; };
  // The parameters that the old-file conversion takes defaults from.
  EXPECT_EQ(chara(4, 4).m_nDefault, 2);
  EXPECT_EQ(chara(5, 4).m_nDefault, 2);
  EXPECT_EQ(chara(10, 3).m_nDefault, 2);
  EXPECT_EQ(scr(6, 4).m_nDefault, 8);
  EXPECT_EQ(scr(7, 4).m_nDefault, 10);
  EXPECT_EQ(scr(10, 3).m_nDefault, 8);

  // Names and notes are indexed by kind - 1, because kind 0 has neither.
  struct Family {
    const char* what;
    const EFFECTPARAM* params;
    int kinds;
    const char* const* names;
    const char* const* notes;
  };
  const Family families[] = {
      {"character", g_CharaEffectParam, CHARA_EFFECT_KINDS, g_CharaEffectName, g_CharaEffectNote},
      {"screen", g_ScrEffectParam, SCR_EFFECT_KINDS, g_ScrEffectName, g_ScrEffectNote},
  };
  const std::string with = "Direct3D有効時：";
  const std::string without = "\nDirect3D無効時：";
  for (const Family& f : families) {
    SCOPED_TRACE(f.what);
    // Kind 0 is the none kind. Every one of its slots has an empty name, and OR-ing min, max and
    // default gives 0 only when all three are 0.
    for (int slot = 0; slot < EFFECT_PARAM_SLOTS; ++slot) {
      const EFFECTPARAM& none = f.params[slot];
      EXPECT_STREQ(none.m_strName, "");
      EXPECT_EQ(none.m_nMin | none.m_nMax | none.m_nDefault, 0);
    }
    // From kind 1 on, slot 0 of every kind carries the same name. An unnamed slot must be all
    // zero, and a named one must keep min ≤ default ≤ max.
    for (int kind = 1; kind < f.kinds; ++kind) {
      SCOPED_TRACE(kind);
      EXPECT_STREQ(f.params[kind * EFFECT_PARAM_SLOTS].m_strName, "実行時間(1/10s)");
      for (int slot = 0; slot < EFFECT_PARAM_SLOTS; ++slot) {
        const EFFECTPARAM& p = f.params[kind * EFFECT_PARAM_SLOTS + slot];
        if (*p.m_strName == '\0') {
          EXPECT_EQ(p.m_nMin | p.m_nMax | p.m_nDefault, 0) << slot;
        } else {
          EXPECT_LE(p.m_nMin, p.m_nDefault) << slot;
          EXPECT_LE(p.m_nDefault, p.m_nMax) << slot;
        }
      }
      EXPECT_STRNE(f.names[kind - 1], "");
      const std::string note = f.notes[kind - 1];
      // rfind(with, 0) returns 0 only when the note begins with `with`; the second marker may
      // appear anywhere after it.
      EXPECT_EQ(note.rfind(with, 0), 0u) << note;
      EXPECT_NE(note.find(without), std::string::npos) << note;
    }
    // With names indexed by kind - 1, the entry at kinds - 1 lies one past the last real kind and
    // must be empty in both arrays.
    EXPECT_STREQ(f.names[f.kinds - 1], "");
    EXPECT_STREQ(f.notes[f.kinds - 1], "");
  }
  // Kinds that share their descriptors.
  for (auto [a, b] : {std::pair{2, 3}, {4, 5}, {7, 8}}) {
    // Character kinds 2/3, 4/5 and 7/8 must agree in every slot's name, max and default; min is
    // not compared.
    for (int slot = 0; slot < EFFECT_PARAM_SLOTS; ++slot) {
      EXPECT_STREQ(chara(a, slot).m_strName, chara(b, slot).m_strName);
      EXPECT_EQ(chara(a, slot).m_nMax, chara(b, slot).m_nMax);
      EXPECT_EQ(chara(a, slot).m_nDefault, chara(b, slot).m_nDefault);
    }
  }
  // Exact strings for one note and one name pin the table text itself, not only its shape.
  EXPECT_STREQ(g_CharaEffectNote[7], "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視");
  EXPECT_STREQ(g_ScrEffectName[12], "モザイク");
}

}  // namespace
