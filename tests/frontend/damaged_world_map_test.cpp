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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/report_log.h"
#include "data/database/database.h"
#include "data/record/data_reader.h"
#include "data/record/data_writer.h"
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
    WalkOn();
  }

  // The same walk on the story state g_Progress holds.
  static void WalkOn() {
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
  // The report log's size, and what it holds from `at` on.
  static std::size_t LogSize() {
    std::error_code error;
    const auto size = std::filesystem::file_size(kReportLog, error);
    return error ? 0 : static_cast<std::size_t>(size);
  }
  static std::string LogFrom(std::size_t at) {
    std::string text;
    std::ifstream file(kReportLog, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(at));
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return text;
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
// it loads and the map is walked on without a bad index, the reading included.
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
      Walk();
      ++played;
      const std::vector<std::string> bad = BadIndexLines();
      ASSERT_TRUE(bad.empty()) << "offset " << offset << " := " << value << ": " << bad.front();
    }
  }
  // Most of the file is cells and entry numbers, which are repaired rather than refused.
  EXPECT_GT(played, refused);
}

// Every int32 of the file, at every byte offset, one up and one down (a chip's member
// count 3 made 4 among them): the reader refuses the file (start-up then shows its box), or
// it loads and the map is walked on without a bad index, the reading included. The file is
// read in memory as start-up reads it, with the report log kept open across variants: the
// lines each variant adds are looked at.
TEST_F(DamagedWorldMap, EveryNumberOneUpOrDownIsRefusedOrWalkedOn) {
  ASSERT_EQ(OpenReportLog(kReportLog), 1);
  int refused = 0;
  int walked = 0;
  std::set<std::string> walkedShapes;
  for (std::size_t offset = 4; offset + 4 <= m_Pristine.size(); ++offset) {
    for (const std::int32_t delta : {1, -1}) {
      std::string bytes = m_Pristine;
      std::uint32_t value = 0;
      std::memcpy(&value, bytes.data() + offset, 4);
      value += static_cast<std::uint32_t>(delta);
      std::memcpy(bytes.data() + offset, &value, 4);
      const std::size_t logAt = LogSize();
      cDataReader in(bytes.data(), bytes.size());
      in.SetVersion(in.ReadInt32());
      in.SetName(kWorldMapPath);
      g_nFileVersion = in.Version();
      g_WorldMap = cWorldMap();
      g_WorldMap.Read(in);
      if (in.Damaged()) {
        ++refused;
        continue;
      }
      // The reader has brought every cell into the chip list; which chip a cell shows
      // does not change what the walk indexes. A map that differs from one walked on
      // before only in its cells is not walked on again.
      cWorldMap shape = g_WorldMap;
      std::fill(shape.m_vCell.begin(), shape.m_vCell.end(), 0);
      cDataWriter out;
      shape.Write(out);
      if (!walkedShapes.insert(std::string(out.Bytes().begin(), out.Bytes().end())).second) continue;
      Walk();
      ++walked;
      const std::string added = LogFrom(logAt);
      ASSERT_EQ(added.find("err V["), std::string::npos) << "offset " << offset << " by " << delta << ":\n" << added;
      ASSERT_EQ(added.find("err L["), std::string::npos) << "offset " << offset << " by " << delta << ":\n" << added;
    }
  }
  // Most variants change a cell, which the reader repairs; the rest give some hundreds of
  // maps of their own shape.
  EXPECT_GT(walked, 500);
}

// A story save some way into the demo game, every int32 of it at every byte offset one up
// and one down: the slot is refused when loaded, or the world map is walked on with it
// without a bad index, the loading included. Variables and clear flags are values play
// compares and never indexes by: saves that differ from one walked on before only in
// their values are not walked on again.
TEST_F(DamagedWorldMap, EveryNumberOfAStorySaveOneUpOrDownIsRefusedOrWalkedOn) {
  ASSERT_TRUE(Load(m_Pristine));
  const cWorldMap map = g_WorldMap;
  g_SlotList.assign(kStorySlotCount, cSlotInfo());
  cProgress saved;
  saved.m_nMapX = map.m_nStartX + 1;
  saved.m_nMapY = map.m_nStartY;
  saved.m_nLives = 3;
  saved.m_nScore = 1234;
  saved.m_nStage = 1;
  saved.m_nSubStage = 1;
  saved.m_strStageName = "c01.";
  saved.m_strRankKey = "c01.";
  saved.UpdateStageScore("c01.", "c01.", 0, 0, 0, 500);
  saved.m_ClearFlags.at(1) = 1;
  saved.m_Vars.at(7) = -42;
  saved.m_CarriedFlags.at(2) = 1;
  ASSERT_EQ(saved.SaveSlot(0), 1);
  char path[MAX_PATH];
  GetStoryFileName(path, 0);
  const std::string hostPath = HostPath(path);
  const std::string pristine = ReadBytes(hostPath);
  ASSERT_GT(pristine.size(), 8000u);

  int refused = 0;
  int walked = 0;
  std::set<std::string> walkedShapes;
  for (std::size_t offset = 4; offset + 4 <= pristine.size(); ++offset) {
    for (const std::int32_t delta : {1, -1}) {
      std::string bytes = pristine;
      std::uint32_t value = 0;
      std::memcpy(&value, bytes.data() + offset, 4);
      value += static_cast<std::uint32_t>(delta);
      std::memcpy(bytes.data() + offset, &value, 4);
      // Written in place: the slot's file is there already, the folder listings hold.
      std::ofstream(hostPath, std::ios::binary | std::ios::trunc) << bytes;
      const std::size_t logAt = LogSize();
      g_WorldMap = map;
      g_SlotList.assign(kStorySlotCount, cSlotInfo());
      cProgress loaded;
      if (!loaded.LoadSlot(0)) {
        ++refused;
        ASSERT_EQ(LogFrom(logAt).find("err V["), std::string::npos) << "offset " << offset << " by " << delta;
        continue;
      }
      cProgress shape = loaded;
      std::fill(shape.m_Vars.begin(), shape.m_Vars.end(), 0);
      std::fill(shape.m_ClearFlags.begin(), shape.m_ClearFlags.end(), 0);
      cDataWriter out;
      shape.Write(out);
      if (walkedShapes.insert(std::string(out.Bytes().begin(), out.Bytes().end())).second) {
        g_Progress = loaded;
        WalkOn();
        ++walked;
      }
      const std::string added = LogFrom(logAt);
      ASSERT_EQ(added.find("err V["), std::string::npos) << "offset " << offset << " by " << delta << ":\n" << added;
      ASSERT_EQ(added.find("err L["), std::string::npos) << "offset " << offset << " by " << delta << ":\n" << added;
    }
  }
  EXPECT_GT(walked, 100);
  EXPECT_GT(refused, 0);
}

}  // namespace
