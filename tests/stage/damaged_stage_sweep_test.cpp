// Demo stages with their numbers damaged, as a file of a person's game can be: each is
// either refused by the reader, or read and then set up and played without a bad index (no
// guarded close: nothing asks the program to close). A reader that accepts a file must
// have made every number play uses as an index safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/report_log.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/palette/palette.h"
#include "data/record/data_reader.h"
#include "demo/demo_game.h"
#include "stage/effect_run_tables.h"
#include "stage/scene_game.h"
#include "tests/stage/stage_scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// A small demo stage (blocks, characters, items, flows): the sweep reads it some twenty
// thousand times.
constexpr const char* kSweptStage = "c03-1";
// Frames played after the set-up: the first sub-steps of every object, the collisions with
// the blocks around them and the first run of their flows.
constexpr int kSweepFrames = 8;
constexpr const char* kReportLog = "Report_Game.txt";

class DamagedStageSweep : public StageSceneTest {
 protected:
  void SetUp() override {
    StageSceneTest::SetUp();
    ASSERT_EQ(WriteDemoGame(), 1);
    // The demo game's data as start-up loads it: the stage's references are repaired
    // against these lists, and play indexes them.
    ASSERT_EQ(g_Database.Load(), 1);
    g_Database.m_CharaEffectWork = g_Database.m_CharaEffect;
    g_Database.m_ScrEffectWork = g_Database.m_ScrEffect;
    BuildAnimeTables(g_AnimeTables);
    BuildEffectTables(g_EffectTables);
    BuildCharaEffectTables(g_CharaEffectFwd, g_CharaEffectRev);
    BuildScrEffectTables(g_ScrEffectFwd, g_ScrEffectRev);
    ASSERT_TRUE(g_SystemData.LoadFromFile("data\\System.dat"));
    g_SystemData.m_bRecordReplay = 0;
    ASSERT_EQ(LoadCommonPalette(), 1);
    std::FILE* file = std::fopen((std::string("data/stg4/") + kSweptStage + ".stg4_811").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::uint8_t buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      m_Pristine.insert(m_Pristine.end(), buffer, buffer + n);
    std::fclose(file);
    ASSERT_GT(m_Pristine.size(), 4000u);
    // The guarded access writes its line here: a failure shows it.
    ASSERT_EQ(OpenReportLog(kReportLog), 1);
  }

  // The report log's lines written since the last Play began.
  std::string PlayReport() const {
    std::string text;
    if (std::FILE* file = std::fopen(kReportLog, "rb")) {
      char buffer[4096];
      for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
      std::fclose(file);
    }
    return text.substr(std::min(m_nReportAtPlay, text.size()));
  }

  // Reads `file` (a whole stage file) into the stage play sets up, as the stage loader
  // does; false when it is refused.
  static bool Read(const std::vector<std::uint8_t>& file) {
    cDataReader in(file);
    in.SetVersion(in.ReadInt32());
    g_nFileVersion = in.Version();
    if (static_cast<std::uint32_t>(g_nFileVersion) > static_cast<std::uint32_t>(g_nDataVersion)) return false;
    g_StageData = cStageData();
    g_StageData.Read(in);
    // The loader refuses a stage without a hero too, with its own box.
    return !in.Damaged() && g_StageData.HasHero();
  }

  // Sets the read stage up and plays a few frames; the bad indices reported meanwhile (the
  // guarded access's lines; each also asks the program to close). Other closes are
  // play's own (a picture a flow shows that this display without a window cannot make
  // closes with its box) and are no fault of the reader.
  static std::size_t ReportSize() {
    std::error_code error;
    const auto size = std::filesystem::file_size(kReportLog, error);
    return error ? 0 : static_cast<std::size_t>(size);
  }

  // The lines looked at start at `reportAt` (by default where the log ends now).
  std::string Play(std::size_t reportAt = SIZE_MAX) {
    m_nReportAtPlay = reportAt == SIZE_MAX ? ReportSize() : reportAt;
    if (m_pScene->SetStage(0, 0) == SETSTAGE_READY) {
      m_pScene->m_nState = GAMESTATE_PLAY;
      for (int i = 0; i < kSweepFrames; ++i) m_pScene->StatePlay();
    }
    std::string bad;
    const std::string report = PlayReport();
    for (std::size_t at = 0, end = 0; at < report.size(); at = end + 1) {
      end = report.find('\n', at);
      if (end == std::string::npos) end = report.size();
      std::string line = report.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("err V[", 0) == 0 || line.rfind("err L[", 0) == 0) bad += line;
    }
    return bad;
  }

  // Every offset from the member count on, its int32 raised and lowered by `delta`.
  // Returns the number of variants played.
  int Sweep(std::size_t first, std::size_t last) {
    int played = 0;
    for (std::size_t offset = first; offset + 4 <= last; ++offset) {
      for (const std::int32_t delta : {1, -1}) {
        std::vector<std::uint8_t> file = m_Pristine;
        std::uint32_t value = 0;
        std::memcpy(&value, file.data() + offset, 4);
        value += static_cast<std::uint32_t>(delta);
        std::memcpy(file.data() + offset, &value, 4);
        if (!Read(file)) continue;
        ++played;
        EXPECT_EQ(Play(), "") << "offset " << offset << " by " << delta;
        if (HasFailure()) return played;
      }
    }
    return played;
  }

  void TearDown() override {
    g_Database.Reset();
    g_AnimeTables.clear();
    g_EffectTables.clear();
    g_CharaEffectFwd.clear();
    g_CharaEffectRev.clear();
    g_ScrEffectFwd.clear();
    g_ScrEffectRev.clear();
    g_CommonPalette = cPalette();
    StageSceneTest::TearDown();
  }

  std::vector<std::uint8_t> m_Pristine;
  std::size_t m_nReportAtPlay = 0;

 private:
  cTempFolder m_Folder{"stage_sweep"};
};

TEST_F(DamagedStageSweep, EveryNumberOneUpOrDownIsRefusedOrPlays) {
  // The undamaged stage plays, so a close below is the damage's.
  ASSERT_TRUE(Read(m_Pristine));
  ASSERT_EQ(Play(), "");
  const int played = Sweep(4, m_Pristine.size());
  // Most numbers are positions, graphics and parameters, which read and play.
  EXPECT_GT(played, static_cast<int>(m_Pristine.size()));
}

// The registered settings of the stage (its header) with many numbers at once set to
// values at and near the ends of their ranges, as a damaged header has them: sizes and
// positions no longer agree with each other. Drawn by a fixed generator of the test's own,
// so every run makes the same stages.
TEST_F(DamagedStageSweep, HeadersWithManyNumbersAtExtremesAreRefusedOrPlay) {
  // After the version word and the member count: the members of version 811.
  constexpr std::size_t kFirst = 8;
  constexpr std::size_t kWords = 416 / 4;
  constexpr int kStages = 1500;
  constexpr int kChangedPerStage = 20;
  const std::int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -65536, -32768, -1024, -256, -20, -11, -10, -1, 0,
                                   1,         2,             10,     11,     19,     20,   32,  255, 1024, 32767,
                                   32768,     65535,         1 << 24, 1 << 30, INT32_MAX - 1, INT32_MAX};
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state](std::uint64_t bound) {
    // xorshift64*: a generator of the test's own, the same on every platform.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return ((state * 0x2545F4914F6CDD1Du) >> 33) % bound;
  };
  int played = 0;
  for (int n = 0; n < kStages && !HasFailure(); ++n) {
    std::vector<std::uint8_t> file = m_Pristine;
    std::string changed;
    for (int k = 0; k < kChangedPerStage; ++k) {
      const std::size_t word = next(kWords);
      const std::int32_t value = extremes[next(std::size(extremes))];
      std::memcpy(file.data() + kFirst + 4 * word, &value, 4);
      changed += " @" + std::to_string(kFirst + 4 * word) + "=" + std::to_string(value);
    }
    if (!Read(file)) continue;
    ++played;
    EXPECT_EQ(Play(), "") << "stage " << n << ":" << changed;
  }
  // Many of the settings are flags and sizes the reader brings into range.
  EXPECT_GT(played, kStages / 10);
}

// The demo's System.dat with every int32 at every byte offset one up and one down: the
// reader refuses it (start-up then shows its box), or the demo stage is set up and played
// under it without a bad index.
TEST_F(DamagedStageSweep, EverySystemNumberOneUpOrDownIsRefusedOrPlays) {
  std::vector<std::uint8_t> system;
  std::FILE* file = std::fopen("data/System.dat", "rb");
  ASSERT_NE(file, nullptr);
  std::uint8_t buffer[4096];
  for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) system.insert(system.end(), buffer, buffer + n);
  std::fclose(file);
  ASSERT_GT(system.size(), 1000u);
  int played = 0;
  for (std::size_t offset = 4; offset + 4 <= system.size() && !HasFailure(); ++offset) {
    for (const std::int32_t delta : {1, -1}) {
      std::vector<std::uint8_t> bytes = system;
      std::uint32_t value = 0;
      std::memcpy(&value, bytes.data() + offset, 4);
      value += static_cast<std::uint32_t>(delta);
      std::memcpy(bytes.data() + offset, &value, 4);
      const std::size_t logAt = ReportSize();
      cDataReader in(bytes);
      in.SetVersion(in.ReadInt32());
      g_nFileVersion = in.Version();
      g_SystemData = cSystemData();
      g_SystemData.Read(in);
      if (in.Damaged()) continue;
      g_SystemData.m_bRecordReplay = 0;
      ASSERT_TRUE(Read(m_Pristine));
      ++played;
      const std::string bad = Play(logAt);
      EXPECT_EQ(bad, "") << "offset " << offset << " by " << delta;
      if (!bad.empty()) break;
    }
  }
  EXPECT_GT(played, static_cast<int>(system.size()));
}

}  // namespace
