#include "data/worldmap/world_map_ranges.h"

#include <climits>
#include <cstdint>
#include <string>

#include "app/report_log.h"
#include "data/record/member_ranges.h"
#include "data/save/progress.h"

namespace {

// Cells are counted from 0; the map's width and height bound them from above.
constexpr cIntRange<cWorldMap> kWorldMapIntRanges[] = {
    {"m_nStartX", &cWorldMap::m_nStartX, 0, INT32_MAX},
    {"m_nStartY", &cWorldMap::m_nStartY, 0, INT32_MAX},
};

constexpr cIntRange<cWorld> kWorldIntRanges[] = {
    {"m_nWorldX", &cWorld::m_nWorldX, 0, INT32_MAX},
    {"m_nWorldY", &cWorld::m_nWorldY, 0, INT32_MAX},
};

// Numbers of the save data's clear flags and variables: 0 names none (clear flag 0 is
// always set), and a game has 1000 clear flags and 1001 variables.
constexpr auto kWorldMapLastFlag = static_cast<std::int32_t>(kNewGameClearFlags - 1);
constexpr auto kWorldMapLastVar = static_cast<std::int32_t>(kNewGameVars - 1);
constexpr cIntRange<cWorldStage> kWorldStageIntRanges[] = {
    {"m_nStageNo", &cWorldStage::m_nStageNo, 0, kWorldMapLastFlag},
    {"m_nReqSwitch", &cWorldStage::m_nReqSwitch, 0, kWorldMapLastFlag},
    {"m_nReqVar", &cWorldStage::m_nReqVar, 0, kWorldMapLastVar},
};

// Each cell of the map names one of its chip kinds; the world-map scene looks the kind up
// for every cell it draws and every step of the cursor. The entries between the width
// and the pitch are no cells and are left alone.
void ClampCellsToChips(cWorldMap& map, const cRangeSource& source) {
  if (map.m_vChip.empty()) {
    // A grid with no kinds at all: one passable kind with picture 0 stands for every cell,
    // so the map can still be walked.
    if (*source.lpFile != '\0') WriteReport("%s : m_vChip が空のため通行できるチップを 1 つ加えました", source.lpFile);
    map.m_vChip.emplace_back();
  }
  const auto lastChip = static_cast<std::int32_t>(map.m_vChip.size() - 1);
  const auto pitch = static_cast<std::size_t>(map.m_nPitch);
  for (std::size_t y = 0; y < static_cast<std::size_t>(map.m_nMapH); ++y) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(map.m_nMapW); ++x) {
      const std::size_t i = y * pitch + x;
      if (i >= map.m_vCell.size()) return;
      std::int32_t& cell = map.m_vCell[i];
      if (cell >= 0 && cell <= lastChip) continue;
      const std::string name = "m_vCell[" + std::to_string(i) + "]";
      cell = ClampIntMember(source, name.c_str(), cell, 0, lastChip);
    }
  }
}

}  // namespace

void ClampWorldMapRanges(cWorldMap& map, const std::string& file) {
  const cRangeSource source{file.c_str()};
  ClampIntoRanges<cWorldMap>(map, kWorldMapIntRanges, source);
  ClampCellsToChips(map, source);
  for (std::size_t i = 0; i < map.m_vWorld.size(); ++i) {
    cWorld& world = map.m_vWorld[i];
    const cRangeSource worldSource = source.Element("m_vWorld", i);
    ClampIntoRanges<cWorld>(world, kWorldIntRanges, worldSource);
    for (std::size_t j = 0; j < world.m_vStage.size(); ++j)
      ClampIntoRanges<cWorldStage>(world.m_vStage[j], kWorldStageIntRanges, worldSource.Element("m_vStage", j));
  }
}
