// The save data record: its file layout, the layouts of older files and their
// conversions, stage names and ranking keys, best values, snapshots, carry-over between
// stages, the repairs against the world map and the system data, and damaged saves.
#include "data/save/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "data/save/play_mode.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "tests/data/record_test_support.h"
#include "tests/support/byte_builder.h"

namespace {

// The first n entries of a list (fewer when it is shorter).
std::vector<std::int32_t> Prefix(const std::vector<std::int32_t>& list, std::size_t n) {
  // Clamping n to the list size keeps the end iterator inside the list. A list of 3 asked for 4
  // gives all 3 entries, so a check can compare a fixed-length expected prefix even against a
  // short list.
  return {list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, list.size()))};
}

// The version from which each member of the 35 is stored (1-based, as the members are
// numbered in the file); 0: every version.
constexpr std::array<unsigned, 36> kMemberFrom = {0,   0,   0,   0,   0,   0,   758, 758, 758, 0,   0,   0,
                                                  0,   0,   0,   0,   0,   0,   182, 182, 0,   0,   166, 194,
                                                  190, 191, 191, 0,   0,   169, 0,   0,   678, 678, 678, 679};

// One stage score body of version 811 (and its older form below 759).
struct cScoreImage {
  // best is read into m_nBest and key into m_strRankKey, as the reading cases check; suffix, a and
  // b are written between them only in the newer form.
  std::int32_t suffix = 0, a = 0, b = 0, best = 0;
  std::string name, key;
  void Put(cByteBuilder& out, unsigned version) const {
    // From 759 a score holds four members (suffix, a, b, best) and two texts (name, key). Older
    // files hold only best and the name, so reading them has to derive the key, which the 723 case
    // expects to equal the name.
    if (version >= 759) {
      out.I32(4).I32(suffix).I32(a).I32(b).I32(best).I32(2).Text(name).Text(key);
    } else {
      out.I32(1).I32(best).I32(1).Text(name);
    }
  }
};

// A progress body as the file stores it; a new game unless changed.
struct cProgressImage {
  // Indexed by the member's number in the file, so m[0] is never written; Body walks 1 to 35
  // against kMemberFrom with the same index.
  std::array<std::int32_t, 36> m{};  // members 1 to 35
  // rankName starts as "aaa" because a new game's record holds that name, as RestartAndResets
  // checks after NewGame.
  std::string stageName, rankKey, rankName = "aaa";
  // Written as eight 16-bit values in this order; the every-field case reads the first into wYear
  // and the last into wMilliseconds.
  std::array<std::uint16_t, 8> saveTime{};
  // One flag per carry index, 25 in all, the length a new game holds; Body writes this list only
  // from version 501.
  std::vector<std::int32_t> carried = std::vector<std::int32_t>(25, 0);
  // The five values of the single carry-over record written at 811; the every-field case expects
  // the last of them in m_nBgmCarry.
  std::array<std::int32_t, 5> carryValues{};
  cPaletteChara chara;
  std::vector<cScoreImage> scores;
  std::vector<std::pair<std::int32_t, std::int32_t>> challenges;
  // 1000 clear flags, with flag 0 set by the constructor, and 1001 variables, so numbers 1 to 1000
  // are valid indices. Both are a new game's lengths, so an unchanged image reads and writes back
  // byte for byte.
  std::vector<std::int32_t> clearFlags = std::vector<std::int32_t>(1000, 0);
  std::vector<std::int32_t> vars = std::vector<std::int32_t>(1001, 0);
  // When set, the count written for the variables differs from how many values follow, so a count
  // larger than the bytes left, or a negative one, yields a damaged read.
  std::optional<std::int32_t> varCount;  // written in place of the true count

  cProgressImage() {
    m[27] = 1;   // one challenge stage open
    m[28] = -1;  // no save slot
    clearFlags[0] = 1;
  }

  // Lays the fields out as a file of `version` stores them, gating each part on the version that
  // added it, so the older-file cases build their input from the same image.
  Bytes Body(unsigned version = 811) const {
    cByteBuilder b;
    int members = 0;
    // Counts the members a file of this version holds. At 811 all 35. At 678 the three members
    // from 758 and the one from 679 drop out, leaving 31. At 165 all fifteen gated members are
    // missing, leaving 20.
    for (int i = 1; i <= 35; ++i) members += version >= kMemberFrom[static_cast<std::size_t>(i)] ? 1 : 0;
    b.I32(members);
    for (int i = 1; i <= 35; ++i)
      if (version >= kMemberFrom[static_cast<std::size_t>(i)]) b.I32(m[static_cast<std::size_t>(i)]);
    // The text count comes first: from 724 there are three texts (stage name, ranking key, ranking
    // name), before that two, with no ranking key.
    b.I32(version >= 724 ? 3 : 2).Text(stageName);
    if (version >= 724) b.Text(rankKey);
    b.Text(rankName);
    for (std::uint16_t v : saveTime) b.I16(static_cast<std::int16_t>(v));
    // Carried flags are absent before 501; the 500 case expects reading to then set all 25.
    if (version >= 501) {
      b.Count(static_cast<std::int32_t>(carried.size()));
      for (std::int32_t v : carried) b.I32(v);
    }
    // The character record's own layouts of older versions are its own concern: older
    // images hold no carry-over record.
    if (version == 811) {
      // At 811 one carry-over record follows: five members, their values, a zero text count, then
      // the character body.
      b.Count(1).I32(5);
      for (std::int32_t v : carryValues) b.I32(v);
      cPaletteChara c(chara);
      b.I32(0).Bytes(Written(c));
    } else {
      b.Count(0);
    }
    b.Count(static_cast<std::int32_t>(scores.size()));
    for (const cScoreImage& s : scores) s.Put(b, version);
    b.Count(static_cast<std::int32_t>(challenges.size()));
    // Each challenge state is a record of two members, cleared and high, followed by a zero text
    // count.
    for (const auto& [cleared, high] : challenges) b.I32(2).I32(cleared).I32(high).I32(0);
    b.Count(static_cast<std::int32_t>(clearFlags.size()));
    for (std::int32_t v : clearFlags) b.I32(v);
    // The values always follow in full; only the count is replaced.
    b.Count(varCount.value_or(static_cast<std::int32_t>(vars.size())));
    for (std::int32_t v : vars) b.I32(v);
    return b.Get();
  }
};

// A small world map and system data for the repairs, put back afterwards.
class ProgressTest : public cRecordReadTest {
 protected:
  // Each test starts from a default world map and from system data with two challenge stages. That
  // count sizes the challenge list on reading and on writing, so the expected images carry two
  // challenge states.
  void SetUp() override {
    cRecordReadTest::SetUp();
    g_SystemData = cSystemData();
    g_SystemData.m_nChallengeCount = 2;
    g_WorldMap = cWorldMap();
  }
};

// A default record written out must equal the default image at 811, which pins down the order and
// the default of every field.
TEST_F(ProgressTest, NewGameWritesItsDefaultsInFileLayout) {
  cProgress progress;
  EXPECT_EQ(progress.m_Vars.size(), 1001u);
  EXPECT_EQ(progress.m_ClearFlags.size(), 1000u);
  EXPECT_EQ(progress.m_CarryOver.size(), 1u);
  EXPECT_TRUE(progress.m_StageScores.empty());
  cProgressImage image;
  image.challenges = {{0, 0}, {0, 0}};  // sized to the game's challenge count on writing
  const Bytes body = Written(progress);
  EXPECT_EQ(body, image.Body());
  // The first byte belongs to the member count: 35 members in the current layout.
  EXPECT_EQ(body[0], 35);
}

// Every member gets a distinct value, i*3, so a member read into the wrong field shows. After
// reading, writing again must give the same bytes.
TEST_F(ProgressTest, FileOfEveryFieldReadsAndWritesBackTheSameBytes) {
  cProgressImage image;
  for (int i = 1; i <= 35; ++i) image.m[static_cast<std::size_t>(i)] = i * 3;
  image.m[2] = 4;  // a cursor inside the map
  image.m[3] = 5;
  image.m[4] = 0;  // the world-stage slot is always stored as 0
  // Two open stages, equal to the system data's count, so reading does not lower the open count.
  image.m[27] = 2;
  image.m[31] = 3;  // a ranking genre on the lists
  image.stageName = "abc.";
  image.rankKey = "abc_c007_12.";
  image.rankName = "ＡＢ";
  image.saveTime = {2026, 12, 4, 10, 17, 5, 59, 999};
  // Alternating 0 and 1 shows that positions are kept: flag 1 must come back as 1.
  for (std::size_t i = 0; i < 25; ++i) image.carried[i] = static_cast<std::int32_t>(i % 2);
  image.carryValues = {11, 12, 13, 14, 15};
  image.chara.m_nMaxHp = 321;
  image.chara.m_strName = "hero";
  image.scores = {{1, 7, 12, 500, "abc.", "abc_c007_12."}, {0, 0, 0, 40, "x.", "x."}};
  image.challenges = {{1, 9000}, {0, 0}};
  // The lists at a new game's lengths: a shorter one is filled up when read.
  image.clearFlags.assign(1000, 0);
  // Flag 2 is set as well as flag 0, checking that a current file's clear flags are taken as
  // stored.
  image.clearFlags[0] = image.clearFlags[2] = 1;
  image.vars.assign(1001, 0);
  const std::int32_t firstVars[] = {5, -6, 7, 8};
  std::copy(std::begin(firstVars), std::end(firstVars), image.vars.begin());
  const Bytes body = image.Body();

  cProgress progress;
  ReadAt(progress, 811, body);
  ASSERT_FALSE(m_bDamaged);
  // m_nLeft of 0 shows that the read consumed every byte of the body.
  EXPECT_EQ(m_nLeft, 0u);
  EXPECT_EQ(progress.m_nMapX, 4);
  // 24 is member 8 times 3 and 105 below is member 35, the last member, so values from the middle
  // and the end of the list land in their fields.
  EXPECT_EQ(progress.m_nRankSuffixB, 24);
  EXPECT_EQ(progress.m_nStartDir, 105);
  EXPECT_EQ(progress.m_strRankName, "ＡＢ");
  EXPECT_EQ(progress.m_SaveTime.wYear, 2026);
  EXPECT_EQ(progress.m_SaveTime.wMilliseconds, 999);
  EXPECT_EQ(progress.m_CarriedFlags[1], 1);
  ASSERT_EQ(progress.m_CarryOver.size(), 1u);
  EXPECT_EQ(progress.m_CarryOver[0].m_nBgmCarry, 15);
  EXPECT_EQ(progress.m_CarryOver[0].m_Chara.m_nMaxHp, 321);
  ASSERT_EQ(progress.m_StageScores.size(), 2u);
  EXPECT_EQ(progress.m_StageScores[0].m_strRankKey, "abc_c007_12.");
  EXPECT_EQ(progress.m_ChallengeState[0].m_nHigh, 9000);
  EXPECT_EQ(Prefix(progress.m_Vars, 5), (std::vector<std::int32_t>{5, -6, 7, 8, 0}));
  // Writing the record back reproduces the input, so no field was lost or moved in the round trip.
  EXPECT_EQ(Written(progress), body);
}

// Member 4 is read but written as 0, and writing leaves the world-stage pointer set after the read
// as it was.
TEST_F(ProgressTest, WorldStageSlotIsWrittenAsZero) {
  cProgressImage image;
  image.m[4] = 0x12345678;
  image.challenges = {{0, 0}, {0, 0}};
  cProgress progress;
  ReadAt(progress, 811, image.Body());
  ASSERT_FALSE(m_bDamaged);
  const cWorldStage entry;
  progress.m_pWorldStage = &entry;
  // The image expected on writing differs from the input only in member 4.
  image.m[4] = 0;
  EXPECT_EQ(Written(progress), image.Body());
  EXPECT_EQ(progress.m_pWorldStage, &entry);
}

// Each case builds an image in an older layout and reads it into a record prepared with nondefault
// values. The checks then show which members the conversions change and which keep the prepared
// values.
TEST_F(ProgressTest, OlderFilesAreReadInTheirLayoutAndConverted) {
  // The record held these before the load: members an old file lacks keep them unless a
  // conversion sets them.
  const auto prepared = [] {
    cProgress p;
    p.m_bRankSuffix = 1;
    p.m_nRankSuffixA = 5;
    p.m_nRankSuffixB = 6;
    p.m_strRankKey = "held.";
    p.m_bStageBgmLoop = 0;
    p.m_bAutoSave = 1;
    p.m_nHpLeftSum = p.m_nSpLeftSum = 9;
    p.m_bMapStay = 1;
    p.m_nMapStayX = p.m_nMapStayY = 9;
    p.m_bMapPosSet = 1;
    p.m_nStartX = 44;
    p.m_nStartDir = 1;
    return p;
  };
  struct Case {
    unsigned version;
    std::function<void(cProgressImage&)> stored;
    std::function<void(const cProgress&)> expect;
  } const cases[] = {
      {165,
       [](cProgressImage&) {},
       [](const cProgress& p) {
         // A file of 165 holds none of the gated members, so these values come from the
         // conversions: the BGM loop set, the rest cleared.
         EXPECT_EQ(p.m_bStageBgmLoop, 1);
         EXPECT_EQ(p.m_bAutoSave, 0);
         EXPECT_EQ(p.m_nHpLeftSum, 0);
         EXPECT_EQ(p.m_nSpLeftSum, 0);
         EXPECT_EQ(p.m_bMapStay, 0);
         EXPECT_EQ(p.m_nMapStayX, 0);
         EXPECT_EQ(p.m_bMapPosSet, 0);
         EXPECT_EQ(p.m_nStartX, 44);  // unchanged
         EXPECT_EQ(p.m_nRankSuffixA, 5);
         EXPECT_EQ(p.m_strRankKey, "held.");
       }},
      {500,
       [](cProgressImage& i) { i.carried.assign(3, 0); },  // not stored by version 500
       [](const cProgress& p) {
         // Without the list in the file every carried flag is set, unlike a short list from 501
         // on, which is filled up with 0.
         EXPECT_EQ(p.m_CarriedFlags, std::vector<std::int32_t>(25, 1));
         EXPECT_EQ(p.m_bStageBgmLoop, 0);  // stored since 166
       }},
      {501,
       [](cProgressImage& i) { i.carried = {0, 1, 0}; },
       [](const cProgress& p) {
         // Filled up to the carry count.
         EXPECT_EQ(p.m_CarriedFlags.size(), 25u);
         EXPECT_EQ(Prefix(p.m_CarriedFlags, 4), (std::vector<std::int32_t>{0, 1, 0, 0}));
       }},
      {678,
       [](cProgressImage& i) { i.m[33] = 7; },
       [](const cProgress& p) {
         // Member 33, stored from 678, reads into m_nStartX.
         EXPECT_EQ(p.m_nStartX, 7);
         EXPECT_EQ(p.m_nStartDir, 1);  // stored from 679
       }},
      {723,
       [](cProgressImage& i) { i.scores = {{0, 0, 0, 30, "old.", ""}}; },
       [](const cProgress& p) {
         // Before 724 the file has no ranking key text, so the record keeps the key it held before
         // the load.
         EXPECT_EQ(p.m_strRankKey, "held.");
         ASSERT_EQ(p.m_StageScores.size(), 1u);
         EXPECT_EQ(p.m_StageScores[0].m_strRankKey, "old.");  // a score's key is its name
         EXPECT_EQ(p.m_StageScores[0].m_nBest, 30);
       }},
      {753,
       [](cProgressImage& i) { i.vars.assign(1000, 3); },
       [](const cProgress& p) {
         // Variables 1 to 1000 stay addressable: the list takes a new game's length.
         ASSERT_EQ(p.m_Vars.size(), 1001u);
         EXPECT_EQ(p.m_Vars[999], 3);
         EXPECT_EQ(p.m_Vars[1000], 0);
         // The variables' start snapshot comes back as 1001 zeros, not as a copy of the variables
         // read.
         EXPECT_EQ(p.m_VarsAtStart, std::vector<std::int32_t>(1001, 0));
       }},
      {757,
       [](cProgressImage& i) { i.stageName = "s."; },
       [](const cProgress& p) {
         // Members 6 to 8 are stored only from 758, so the ranking suffix values prepared before
         // the load survive a 757 file.
         EXPECT_EQ(p.m_bRankSuffix, 1);
         EXPECT_EQ(p.m_nRankSuffixB, 6);
         EXPECT_EQ(p.m_strStageName, "s.");
         EXPECT_EQ(p.m_Vars.size(), 1001u);
       }},
      {803,
       [](cProgressImage& i) { i.clearFlags = {0, 1}; },
       [](const cProgress& p) { EXPECT_EQ(Prefix(p.m_ClearFlags, 3), (std::vector<std::int32_t>{1, 1, 0})); }},
      {804,
       [](cProgressImage& i) { i.clearFlags = {0, 1}; },
       [](const cProgress& p) { EXPECT_EQ(Prefix(p.m_ClearFlags, 3), (std::vector<std::int32_t>{0, 1, 0})); }},
      {803,
       [](cProgressImage& i) { i.clearFlags = {}; },
       [](const cProgress& p) {
         // A new game's flags: flag 0 set.
         EXPECT_EQ(p.m_ClearFlags.size(), 1000u);
         EXPECT_EQ(Prefix(p.m_ClearFlags, 2), (std::vector<std::int32_t>{1, 0}));
       }},
  };
  for (const Case& c : cases) {
    // Each case reads a fresh image into a freshly prepared record. The clear-flag pair shows that
    // an 803 file gets flag 0 set on reading ({0,1} becomes {1,1}), while an 804 file keeps it as
    // stored.
    SCOPED_TRACE(c.version);
    cProgressImage image;
    c.stored(image);
    cProgress progress = prepared();
    ClearPostedMessages();
    ReadAt(progress, static_cast<int>(c.version), image.Body(c.version));
    ASSERT_FALSE(m_bDamaged);
    EXPECT_EQ(m_nLeft, 0u);
    // After any conversion the record reports the current data version, and none of these reads
    // posts WM_CLOSE.
    EXPECT_EQ(progress.RegisteredVersion(), g_nDataVersion);
    EXPECT_EQ(CountPostedMessages(WM_CLOSE), 0);
    c.expect(progress);
  }
}

// Each case sets the system data's challenge count, then reads an image and checks the cursor, the
// open count and the challenge list against that count. In "more open than stages", 7 open with 3
// stages reads as 3 open, and the one stored state is followed by two zero states.
TEST_F(ProgressTest, ReadingRepairsTheCursorAndTheChallengeCounts) {
  struct Case {
    const char* what;
    std::int32_t mapX, mapY, open;
    std::int32_t challengeCount;
    std::size_t stored;  // challenge states in the file
    std::int32_t wantX, wantY, wantOpen;
  } const cases[] = {
      {"inside", 19, 14, 2, 2, 2, 19, 14, 2},
      {"column at the width", 20, 3, 1, 2, 2, 9, 3, 1},
      {"row beyond the height", 0, 99, 1, 2, 2, 0, 7, 1},
      {"negative cursor stays", -4, -1, 1, 2, 2, -4, -1, 1},
      {"more open than stages", 1, 1, 7, 3, 1, 1, 1, 3},
      {"list longer than the stages", 1, 1, 1, 1, 4, 1, 1, 1},
      {"no challenge stages", 1, 1, 1, 0, 2, 1, 1, 0},
      {"negative count in the system data opens nothing", 1, 1, 1, -5, 2, 1, 1, 0},
      // A damaged count far past what a game can have sizes the list at that limit, not
      // at gigabytes.
      {"count past the limit of a game", 1, 1, 5000, INT32_MAX, 2, 1, 1, kMaxChallengeStages},
      {"count one past the limit", 1, 1, 3, kMaxChallengeStages + 1, 2, 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_SystemData.m_nChallengeCount = c.challengeCount;
    cProgressImage image;
    image.m[2] = c.mapX;
    image.m[3] = c.mapY;
    image.m[27] = c.open;
    image.challenges.assign(c.stored, {1, 50});
    cProgress progress;
    ReadAt(progress, 811, image.Body());
    ASSERT_FALSE(m_bDamaged);
    EXPECT_EQ(progress.m_nMapX, c.wantX);
    EXPECT_EQ(progress.m_nMapY, c.wantY);
    EXPECT_EQ(progress.m_nChallengeOpen, c.wantOpen);
    // The list length is the system count clamped to 0..kMaxChallengeStages: -5 gives an empty
    // list, INT32_MAX gives kMaxChallengeStages entries.
    const std::size_t want = static_cast<std::size_t>(std::clamp(c.challengeCount, 0, kMaxChallengeStages));
    ASSERT_EQ(progress.m_ChallengeState.size(), want);
    for (std::size_t i = 0; i < want; ++i) {
      // Stored states keep their (1, 50); states added to reach the count are zeros, and stored
      // states past the count are dropped.
      EXPECT_EQ(progress.m_ChallengeState[i].m_nHigh, i < c.stored ? 50 : 0);
      EXPECT_EQ(progress.m_ChallengeState[i].m_bCleared, i < c.stored ? 1 : 0);
    }
  }
}

// A damaged read must change nothing; the record's written bytes are compared before and after
// each damaged input.
TEST_F(ProgressTest, DamagedSaveLeavesTheRecordAsItWas) {
  const auto changed = [](const std::function<void(cProgressImage&)>& change) {
    cProgressImage image;
    change(image);
    return image.Body();
  };
  struct Case {
    const char* what;
    Bytes body;
  } const cases[] = {
      {"variable count beyond the data", changed([](cProgressImage& i) { i.varCount = 0x40000000; })},
      {"negative variable count", changed([](cProgressImage& i) { i.varCount = -2; })},
      {"text length beyond the data", [] {
         Bytes b = cProgressImage().Body();
         // Four bytes of member count, 35 four-byte members and the four-byte text count put this
         // offset at the stage name's length. Setting its first byte to 0xFF gives a length the
         // data cannot hold.
         b[4 + 35 * 4 + 4] = 0xFF;  // the length of the stage name
         return b;
       }()},
  };
  // Nondefault values, including a stage score, make a partial overwrite show in the comparison.
  cProgress progress;
  progress.m_nScore = 1234;
  progress.m_Vars[10] = 77;
  progress.m_StageScores.resize(1);
  const Bytes before = WrittenCopy(progress);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadAt(progress, 811, c.body);
    EXPECT_TRUE(m_bDamaged);
    EXPECT_EQ(WrittenCopy(progress), before);
  }
  // Every shorter prefix of a valid body must also be refused whole, leaving the same bytes.
  ReadEveryPrefix(cProgressImage().Body(), [&](const Bytes& cut) {
    ReadAt(progress, 811, cut);
    EXPECT_TRUE(m_bDamaged);
    EXPECT_EQ(WrittenCopy(progress), before);
  });
}

// As the cases show, "-1" marks a series and ends the name; otherwise the last "." does. With a
// suffix, "_c", a padded to three digits, "_" and b go before the final ".", so 7 and 12 give
// "abc_c007_12.".
TEST_F(ProgressTest, StageNamesAndRankingKeys) {
  struct Case {
    const char* file;
    int suffix, a, b;
    const char* name;
    const char* key;
    int series;
  } const cases[] = {
      {"abc-1.stg4_811", 0, 0, 0, "abc.", "abc.", 1},
      {"abc-1.stg4_811", 1, 7, 12, "abc.", "abc_c007_12.", 1},
      {"abc.stg4_811", 0, 0, 0, "abc.", "abc.", 0},
      {"x.y-1", 0, 0, 0, "x.y.", "x.y.", 1},     // the "-1" pair wins over the last "."
      {"a-12.b", 0, 0, 0, "a.", "a.", 1},
      {"plain", 0, 0, 0, "", "", 0},             // no "." and no "-1"
      {"plain", 1, 3, 4, "", "_c003_4", 0},
      {"", 0, 0, 0, "", "", 0},
      {"s.stg4", 1, 1234, -5, "s.", "s_c1234_-5.", 0},
      {"城-1.stg4_811", 0, 0, 0, "城.", "城.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.suffix);
    cProgress progress;
    // Starting from the opposite series value shows that MakeStageName sets the flag in every case
    // rather than leaving it.
    progress.m_bSeries = 1 - c.series;
    progress.MakeStageName(c.file, c.suffix, c.a, c.b);
    EXPECT_EQ(progress.m_strStageName, c.name);
    EXPECT_EQ(progress.m_strRankKey, c.key);
    EXPECT_EQ(progress.m_bSeries, c.series);
    EXPECT_EQ(progress.m_bRankSuffix, c.suffix);
    EXPECT_EQ(progress.m_nRankSuffixA, c.a);
    EXPECT_EQ(progress.m_nRankSuffixB, c.b);
  }
  std::string text = "rank.";
  // With the suffix switch at 0 the text is left unchanged, whatever the two numbers.
  AppendVarSuffix(text, 0, 7, 12);
  EXPECT_EQ(text, "rank.");
}

// Each step updates one key. A best only rises, and the total is the sum of the bests: after a at
// 70 and b at 5 it is 75.
TEST_F(ProgressTest, BestValuesPerStageAndTheirTotal) {
  cProgress progress;
  struct Step {
    const char* key;
    int value;
    int best;   // of that key afterwards
    int total;
  } const steps[] = {{"a.", 50, 50, 50}, {"a.", 40, 50, 50}, {"a.", 70, 70, 70}, {"b.", 5, 5, 75}, {"a.", 70, 70, 75}};
  for (const Step& s : steps) {
    progress.UpdateStageScore("name", s.key, 0, 0, 0, s.value);
    EXPECT_EQ(progress.GetStageScore(s.key), s.best);
    EXPECT_EQ(progress.m_nTotalBest, s.total);
  }
  EXPECT_EQ(progress.m_StageScores.size(), 2u);
  EXPECT_EQ(progress.GetStageScore("c."), 0);

  // Scores read from a damaged save cannot overflow the total.
  progress.m_StageScores[0].m_nBest = -2147483647;
  progress.UpdateStageScore("name", "a.", 0, 0, 0, 2147483647);
  EXPECT_EQ(progress.m_nTotalBest, 2147483647);
}

// UpdateStageScore adds each best to the total (10+200+3000+40000 = 43210). RecalcTotal keeps only
// keys of map entrances: "plain." from plain-1.stg4_811 and "preset_c002_3." from the preset's
// suffix, giving 10+200 = 210.
TEST_F(ProgressTest, TotalCountsOnlyStagesWithAnEntranceOnTheMap) {
  g_WorldMap.m_vWorld.resize(1);
  cWorldStage plain;
  plain.m_strStageFile = "plain-1.stg4_811";
  cWorldStage preset;
  preset.m_strStageFile = "preset.stg4_811";
  preset.m_bRankSuffix = 1;
  preset.m_nRankSuffixA = 2;
  preset.m_nRankSuffixB = 3;
  g_WorldMap.m_vWorld[0].m_vStage = {plain, preset};

  cProgress progress;
  progress.UpdateStageScore("plain.", "plain.", 0, 0, 0, 10);
  progress.UpdateStageScore("preset.", "preset_c002_3.", 1, 2, 3, 200);
  progress.UpdateStageScore("preset.", "preset_c002_4.", 1, 2, 4, 3000);  // no such entrance
  progress.UpdateStageScore("gone.", "gone.", 0, 0, 0, 40000);
  EXPECT_EQ(progress.m_nTotalBest, 43210);
  progress.RecalcTotal();
  EXPECT_EQ(progress.m_nTotalBest, 210);
}

// The score is always restored, lives only when forced. Variables come back when forced, in a
// replay, or when the mode's restore switch is on; a direct start follows its own switch instead
// of free mode's.
TEST_F(ProgressTest, SnapshotRestoresByTheSwitchOfThePlayMode) {
  g_SystemData.m_bRestoreVarsStory = 1;
  g_SystemData.m_bRestoreVarsChallenge = 0;
  g_SystemData.m_bRestoreVarsFree = 1;
  g_SystemData.m_bRestoreVarsDirect = 0;
  struct Case {
    const char* what;
    int force, mode, direct;
    bool vars, lives;
  } const cases[] = {
      {"forced", 1, PLAYMODE_CHALLENGE, 0, true, true},
      {"story, switch on", 0, PLAYMODE_STORY, 0, true, false},
      {"challenge, switch off: only the score", 0, PLAYMODE_CHALLENGE, 0, false, false},
      {"free, switch on", 0, PLAYMODE_FREE, 0, true, false},
      {"direct start, its own switch off", 0, PLAYMODE_FREE, 1, false, false},
      {"replay always", 0, PLAYMODE_REPLAY, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cProgress progress;
    progress.m_Vars[3] = 30;
    progress.m_nLives = 4;
    progress.m_nScore = 100;
    progress.TakeSnapshot();
    progress.m_Vars[3] = 31;
    progress.m_nLives = 2;
    progress.m_nScore = 900;
    progress.RestoreSnapshot(c.force, c.mode, c.direct);
    EXPECT_EQ(progress.m_Vars[3], c.vars ? 30 : 31);
    EXPECT_EQ(progress.m_nLives, c.lives ? 4 : 2);
    EXPECT_EQ(progress.m_nScore, 100);
  }
}

// StoreCarryOver takes the slot, the hero and the values read back below: HP 40, SP 41, start
// effect 7 with mode 2 and repeat 0, time limit 120, lives 3 and BGM 9.
TEST_F(ProgressTest, CarryOverMovesTheSwitchedValuesToTheNextStage) {
  g_SystemData.m_CarrySwitch.assign(25, 1);
  g_SystemData.m_CarrySwitch[CARRY_Z] = 0;  // not carried
  cPaletteChara hero;
  hero.m_nGraphic = 0;
  hero.m_nPattern = 5;
  hero.m_nZ = 6;
  hero.m_nMaxHp = 99;
  hero.m_nStopEase = 3;
  hero.m_vFlow.resize(2);

  cProgress progress;
  progress.StoreCarryOver(0, hero, 40, 41, 7, 2, 0, 120, 3, 9);
  // Storing marks the record as carried and copies the carry switches into the carried flags, with
  // Z off.
  EXPECT_EQ(progress.m_bCarried, 1);
  std::vector<std::int32_t> flags(25, 1);
  flags[CARRY_Z] = 0;
  EXPECT_EQ(progress.m_CarriedFlags, flags);

  cPaletteChara next;  // the next stage's hero
  next.m_nZ = 1;
  cStageData stage;
  stage.m_nTimeLimit = 300;
  stage.m_nBgm = 1;
  progress.m_nLives = 8;
  progress.ApplyCarryOver(0, next, stage);
  EXPECT_EQ(next.m_nGraphic, 1);  // graphic 0 comes back as 1
  EXPECT_EQ(next.m_nPattern, 5);
  // Z was not carried, so the next hero keeps its own Z of 1.
  EXPECT_EQ(next.m_nZ, 1);
  EXPECT_EQ(next.m_nMaxHp, 99);
  EXPECT_EQ(next.m_nStopEase, 3);
  EXPECT_EQ(next.m_vFlow.size(), 2u);
  EXPECT_EQ(next.m_nStartEffect, 7);
  EXPECT_EQ(next.m_nStartEffectMode, 2);
  EXPECT_EQ(next.m_nStartEffectRepeat, 0);
  EXPECT_EQ(stage.m_nTimeLimit, 120);
  EXPECT_EQ(stage.m_nBgm, 9);
  // Lives take the stored 3, replacing the 8 held before.
  EXPECT_EQ(progress.m_nLives, 3);
  int hp = 0, sp = 0;
  progress.ApplyCarryOverExtra(0, hp, sp);
  EXPECT_EQ(hp, 40);
  EXPECT_EQ(sp, 41);

  // Values forgotten by the reset switches are no longer applied.
  g_SystemData.m_ResetSwitch.assign(25, 0);
  g_SystemData.m_ResetSwitch[CARRY_MAX_HP] = g_SystemData.m_ResetSwitch[CARRY_EXTRA1] = 1;
  // ClearVars clears the carried flag of each index whose reset switch is on, so those values are
  // skipped on the next apply while the others are still applied.
  progress.ClearVars();
  EXPECT_EQ(progress.m_CarriedFlags[CARRY_MAX_HP], 0);
  EXPECT_EQ(progress.m_CarriedFlags[CARRY_EXTRA1], 0);
  EXPECT_EQ(progress.m_CarriedFlags[CARRY_MAX_SP], 1);
  cPaletteChara again;
  hp = sp = 0;
  progress.ApplyCarryOver(0, again, stage);
  progress.ApplyCarryOverExtra(0, hp, sp);
  // Max HP is no longer applied, so the character keeps its default; the HP extra stays 0 while SP
  // still comes back as 41.
  EXPECT_EQ(again.m_nMaxHp, cPaletteChara().m_nMaxHp);
  EXPECT_EQ(hp, 0);
  EXPECT_EQ(sp, 41);

  // Nothing is applied before anything was stored.
  cProgress fresh;
  // Flags alone apply nothing: a new record is not marked as carried, so the character and the
  // values passed in stay untouched.
  fresh.m_CarriedFlags.assign(25, 1);
  cPaletteChara untouched;
  fresh.ApplyCarryOver(0, untouched, stage);
  hp = sp = 5;
  fresh.ApplyCarryOverExtra(0, hp, sp);
  EXPECT_EQ(untouched.m_nGraphic, cPaletteChara().m_nGraphic);
  EXPECT_EQ(hp, 5);
  EXPECT_EQ(CountPostedMessages(WM_CLOSE), 0);
}

// RestartStory starts round 1 with a new game's clear flags and the cursor at the map's start.
// ResetStageValues then zeroes the score and the sums but keeps the lives.
TEST_F(ProgressTest, RestartAndResets) {
  cProgress progress;
  progress.m_ClearFlags[5] = 1;
  progress.m_nMapX = 3;
  progress.m_nScore = progress.m_nTimeLeftSum = progress.m_nClearTimeSum = 5;
  progress.m_nHpLeftSum = progress.m_nSpLeftSum = progress.m_nLives = 5;
  progress.RestartStory();
  EXPECT_EQ(progress.m_nRound, 1);
  EXPECT_EQ(progress.m_ClearFlags[5], 0);
  EXPECT_EQ(progress.m_ClearFlags[0], 1);
  EXPECT_EQ(progress.m_nMapX, g_WorldMap.m_nStartX);
  EXPECT_EQ(progress.m_nMapY, g_WorldMap.m_nStartY);
  progress.ResetStageValues();
  EXPECT_EQ(progress.m_nScore + progress.m_nTimeLeftSum + progress.m_nClearTimeSum + progress.m_nHpLeftSum +
                progress.m_nSpLeftSum,
            0);
  EXPECT_EQ(progress.m_nLives, 5);

  // A new game keeps nothing of the old one but the first carry-over record.
  progress.m_StageScores.resize(3);
  progress.m_CarryOver.resize(4);
  progress.m_CarryOver[0].m_nExtra1 = 8;
  progress.m_strRankName = "zzz";
  progress.NewGame();
  EXPECT_EQ(progress.m_nRound, 0);
  EXPECT_TRUE(progress.m_StageScores.empty());
  ASSERT_EQ(progress.m_CarryOver.size(), 1u);
  EXPECT_EQ(progress.m_CarryOver[0].m_nExtra1, 8);
  EXPECT_EQ(progress.m_strRankName, "aaa");
  EXPECT_EQ(progress.m_nSaveSlot, -1);
}

// Play indexes the clear flags by stage number, the variables by number, the carried
// flags by carry index, the carry slots from 0 and the ranking lists by the genre. A save
// whose lists are shorter than a new game's (damaged data) reads with them filled up as a
// new game holds them, and a genre off the lists is brought onto them.
TEST_F(ProgressTest, ListsPlayIndexesAreFilledUpAndTheGenreBroughtOntoTheLists) {
  // Each case damages a valid 811 image. Reading must not be marked damaged, and every list must
  // be long enough for play's indexes.
  const struct {
    const char* what;
    std::function<void(cProgressImage&)> damage;
    std::function<void(const cProgress&)> check;
  } cases[] = {
      {"no clear flags", [](cProgressImage& i) { i.clearFlags.clear(); },
       [](const cProgress& p) {
         ASSERT_EQ(p.m_ClearFlags.size(), 1000u);
         EXPECT_EQ(p.m_ClearFlags[0], 1);
         EXPECT_EQ(p.m_ClearFlags[999], 0);
       }},
      {"ten variables", [](cProgressImage& i) { i.vars.assign(10, 4); },
       [](const cProgress& p) {
         ASSERT_EQ(p.m_Vars.size(), 1001u);
         EXPECT_EQ(p.m_Vars[9], 4);
         EXPECT_EQ(p.m_Vars[1000], 0);
       }},
      {"two carried flags", [](cProgressImage& i) { i.carried.assign(2, 1); },
       [](const cProgress& p) {
         // A short carried-flag list is filled up with 0, keeping the stored 1s in front.
         std::vector<std::int32_t> expected(25, 0);
         expected[0] = expected[1] = 1;
         EXPECT_EQ(p.m_CarriedFlags, expected);
       }},
      {"genre 255", [](cProgressImage& i) { i.m[31] = 255; },
       [](const cProgress& p) { EXPECT_EQ(p.m_nRankGenre, 4); }},
      {"genre -1", [](cProgressImage& i) { i.m[31] = -1; },
       [](const cProgress& p) { EXPECT_EQ(p.m_nRankGenre, 0); }},
      {"genre 4, the last list", [](cProgressImage& i) { i.m[31] = 4; },
       [](const cProgress& p) { EXPECT_EQ(p.m_nRankGenre, 4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cProgressImage image;
    // Two challenge states match the system data's count.
    image.challenges = {{0, 0}, {0, 0}};
    c.damage(image);
    cProgress progress;
    ReadAt(progress, 811, image.Body());
    ASSERT_FALSE(m_bDamaged);
    // Together the genre cases bring the genre into 0..4: 255 gives 4, -1 gives 0, and 4 stays.
    c.check(progress);
  }
}

}  // namespace
