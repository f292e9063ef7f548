// The demo game's WorldMap.dat with one int32 of it damaged, loaded as start-up loads it
// and walked on by the world-map scene: a number play uses as an index is brought into
// its range when the file is read, with a report line, and the map plays without a bad
// index reported (or the program asked to close); damage the reader cannot repair refuses
// the file instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/report_log.h"
#include "data/database/database.h"
#include "data/save/progress.h"
#include "data/save/slot_list.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "demo/demo_game.h"
#include "frontend/world_map_scene.h"
#include "media/draw/dd_fade.h"
#include "media/input/input.h"
#include "media/sound/sound.h"
#include "platform/host_files.h"
#include "platform/message_queue.h"
#include "shell/game_mgr.h"
#include "stage/menu_cursor.h"
#include "tests/media/draw_test_util.h"

namespace {

constexpr const char* kHostWorldMap = "data/WorldMap.dat";
constexpr const char* kReportLog = "Report_Game.txt";
constexpr std::size_t kSystemSounds = 17;

class DamagedWorldMap : public cDisplayTest {
 protected:
  void SetUp() override {
    cDisplayTest::SetUp();
    // 8 bits a pixel under DirectDraw: the quickest surfaces to make, scene after scene.
    ASSERT_TRUE(Bring(kAllConfigs[3]));
    ASSERT_EQ(WriteDemoGame(), 1);
    ForgetDirectoryListings();
    ASSERT_TRUE(g_SystemData.LoadFromFile("data\\System.dat"));
    ASSERT_EQ(g_Database.Load(), 1);
    // The system's sound effects, as start-up has them (the cursor sounds).
    g_Sound.clear();
    g_Sound.resize(kSystemSounds);
    for (const char* folder : {"user_data", "user_data\\story"}) MakeDirectory(folder);
    m_Pristine = ReadBytes(kHostWorldMap);
    ASSERT_GT(m_Pristine.size(), 2200u);
  }

  // The demo's WorldMap.dat with the int32 at `offset` set to `value`.
  std::string Poked(std::size_t offset, std::int32_t value) const {
    std::string bytes = m_Pristine;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  }

  // Loads `bytes` as data\WorldMap.dat with a new report log; false when it is refused.
  static bool Load(const std::string& bytes) {
    MakeFile(kHostWorldMap, bytes);
    EXPECT_EQ(OpenReportLog(kReportLog), 1);
    ClearPostedMessages();
    g_WorldMap = cWorldMap();
    return g_WorldMap.LoadFromFile(kWorldMapPath) != 0;
  }

  // A story on the loaded map with every stage cleared (so that none starts by itself):
  // the scene runs in, then the cursor walks a square around the start.
  static void Walk() {
    g_SlotList.assign(kStorySlotCount, cSlotInfo());
    g_Progress = cProgress();
    std::fill(g_Progress.m_ClearFlags.begin(), g_Progress.m_ClearFlags.end(), 1);
    g_Progress.m_nMapX = g_WorldMap.m_nStartX;
    g_Progress.m_nMapY = g_WorldMap.m_nStartY;
    g_Progress.m_nLives = 3;
    g_GameMgr.m_nFadeSpeed = 90;
    g_GameMgr.m_nPrevScene = SCENE_MAPMENU;
    g_GameMgr.m_nPlayMode = 0;
    DDResetFades();
    g_MenuCursor.Reset();
    g_Input.assign(1, cInput());
    cSceneWorldMap scene;
    const WORD steps[] = {0, 0, 0, 0, 2, 2, 2, 8, 8, 8, 1, 1, 1, 4, 4, 4};
    for (const WORD dir : steps) {
      g_Input[0].m_wDir = dir;
      g_Input[0].m_wButton = 0;
      scene.Run();
    }
  }

  // The report log's lines that hold `part`.
  static std::vector<std::string> LinesSaying(const char* part) {
    std::vector<std::string> lines;
    std::string text = ReadBytes(kReportLog);
    for (std::size_t at = 0; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2)) {
      const std::string line = text.substr(0, at);
      if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
  static std::vector<std::string> BadIndexLines() {
    std::vector<std::string> lines = LinesSaying("err V[");
    for (const std::string& line : LinesSaying("err L[")) lines.push_back(line);
    return lines;
  }

  std::string m_Pristine;
};

// Bytes that straddle two cells set one cell far beyond the ten chip kinds (and at 2105 a
// second one to 255): each such cell becomes the nearer end, with its line.
TEST_F(DamagedWorldMap, CellsNamingNoChipKindAreRepairedAndTheMapPlays) {
  const struct {
    std::size_t offset;
    std::int32_t value;
    std::vector<std::string> lines;
  } cases[] = {
      {498, 1024, {"m_vCell[16] の値 67108864 は範囲 0 ～ 9 の外のため 9 にしました"}},
      {2105, -2,
       {"m_vCell[418] の値 -512 は範囲 0 ～ 9 の外のため 0 にしました",
        "m_vCell[419] の値 255 は範囲 0 ～ 9 の外のため 9 にしました"}},
      {1891, 127, {"m_vCell[364] の値 2130706437 は範囲 0 ～ 9 の外のため 9 にしました"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " := " << c.value);
    ASSERT_TRUE(Load(Poked(c.offset, c.value)));
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(std::string(kWorldMapPath) + " : " + line);
    EXPECT_EQ(LinesSaying("m_vCell"), expected);
    Walk();
    EXPECT_TRUE(BadIndexLines().empty()) << BadIndexLines().front();
    EXPECT_EQ(CountPostedMessages(WM_CLOSE), 0);
  }
}

// Every int32 of the file set to a few bad values: the file is refused, or
// it loads and the map is walked on without a bad index. (A record whose member or text
// count runs past its table is the reader's own bad index, reported as the file is read.)
TEST_F(DamagedWorldMap, NoDamageToOneNumberMakesABadIndexInPlay) {
  const std::int32_t values[] = {-2, 1024, INT32_MIN, INT32_MAX};
  int refused = 0;
  int played = 0;
  for (std::size_t offset = 4; offset + 4 <= m_Pristine.size(); offset += 4) {
    for (const std::int32_t value : values) {
      if (!Load(Poked(offset, value))) {
        ++refused;
        continue;
      }
      const std::size_t readerLines = BadIndexLines().size();
      Walk();
      ++played;
      const std::vector<std::string> bad = BadIndexLines();
      ASSERT_EQ(bad.size(), readerLines) << "offset " << offset << " := " << value << ": " << bad.back();
    }
  }
  // Most of the file is cells and entry numbers, which are repaired rather than refused.
  EXPECT_GT(played, refused);
}

}  // namespace
