// Reading the world map at start-up and a save slot, against a plain copy of the same
// bytes: a large map of 256 x 256 cells with 500 worlds of four entries each, and a save
// with its full variable and clear-flag lists and a hundred stage scores.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/whole_read.h"
#include "data/save/progress.h"
#include "data/worldmap/world_map.h"

namespace {

// The map has 256 × 256 = 65536 cells; the 500 worlds sit at x = w % 256, y = w / 256, so world
// 300 lands at (44, 1) and every y is 0 or 1.
constexpr int kMapSize = 256;
constexpr int kWorlds = 500;
constexpr int kEntries = 4;
constexpr int kScores = 100;

// Cells cycle through the values 0 to 9. All four entries of world w name the same file, such as
// "stage7-1.stg4_811" for w = 7. The map is written through cDataWriter, so the read benchmark
// gets bytes in the writer's own format.
std::vector<std::uint8_t> MapBytes() {
  cWorldMap map;
  map.SetSize(kMapSize, kMapSize);
  for (std::size_t i = 0; i < map.m_vCell.size(); ++i) map.m_vCell[i] = static_cast<std::int32_t>(i % 10);
  map.m_vWorld.resize(kWorlds);
  for (int w = 0; w < kWorlds; ++w) {
    cWorld& world = map.m_vWorld[static_cast<std::size_t>(w)];
    world.m_nWorldX = w % kMapSize;
    world.m_nWorldY = w / kMapSize;
    world.m_strWorldName = "world " + std::to_string(w);
    world.m_vStage.resize(kEntries);
    for (cWorldStage& entry : world.m_vStage) entry.m_strStageFile = "stage" + std::to_string(w) + "-1.stg4_811";
  }
  cDataWriter out;
  map.Write(out);
  return out.Bytes();
}

// Each of the 100 calls passes a name like "stage7." twice, with i as the last argument.
std::vector<std::uint8_t> SaveBytes() {
  cProgress progress;
  for (int i = 0; i < kScores; ++i) {
    const std::string name = "stage" + std::to_string(i) + ".";
    progress.UpdateStageScore(name, name, 0, 0, 0, i);
  }
  cDataWriter out;
  progress.Write(out);
  return out.Bytes();
}

// This is the baseline for BM_ReadWorldMap: it copies the same bytes, so the two bytes-per-second
// figures compare directly.
void BM_CopyMapBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = MapBytes();
  std::vector<std::uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyMapBytes);

void BM_ReadWorldMap(benchmark::State& state) {
  // The version is set before any read, so the bytes written at g_nDataVersion are read at that
  // same version.
  g_nFileVersion = g_nDataVersion;
  const std::vector<std::uint8_t> bytes = MapBytes();
  // The map, read once first, takes every byte and holds every world.
  {
    cWorldMap map;
    cDataReader in(bytes.data(), bytes.size());
    map.Read(in);
    if (!WorkHappened(state, ReadWhole(in) && map.m_vWorld.size() == static_cast<std::size_t>(kWorlds), "the map does not read"))
      return;
  }
  // A fresh map and reader are made each iteration, so the timed cost includes building the cell
  // and world lists.
  for (auto _ : state) {
    cWorldMap map;
    cDataReader in(bytes.data(), bytes.size());
    map.Read(in);
    benchmark::DoNotOptimize(map.m_vCell.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadWorldMap);

void BM_CopySaveBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = SaveBytes();
  std::vector<std::uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CopySaveBytes);

void BM_ReadSave(benchmark::State& state) {
  g_nFileVersion = g_nDataVersion;
  const std::vector<std::uint8_t> bytes = SaveBytes();
  // Unlike the map, one cProgress is made once, and every iteration reads into it again.
  cProgress progress;
  // The save, read once first, takes every byte.
  {
    cDataReader in(bytes.data(), bytes.size());
    progress.Read(in);
    if (!WorkHappened(state, ReadWhole(in), "the save does not read")) return;
  }
  for (auto _ : state) {
    cDataReader in(bytes.data(), bytes.size());
    progress.Read(in);
    benchmark::DoNotOptimize(progress.m_Vars.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadSave);

}  // namespace

// Main hands all of this file's benchmarks to the shared runner.
int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
