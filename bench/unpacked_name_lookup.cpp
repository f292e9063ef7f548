// Finding the game's files by their CP932 names in a folder of 500 stage files, as the
// unpackers wrote them: UTF-8, Debian unzip's translation, the CP437 reading in UTF-8. The
// folder's listing is read once and kept; each look-up then costs a few hash look-ups
// whatever the form. Reading the listing (every name mapped once) is measured apart.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/cp932.h"
#include "platform/host_files.h"
#include "platform/unpacked_names.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kFiles = 500;

enum class eForm { kUtf8, kUnzip, kCp437 };

// Stage names of two kanji each, as the program spells them.
std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    const int lead = 0x88 + i / 60;
    const int trail = 0x9F + i % 60;
    names.push_back(std::string{'\x91', '\x90', static_cast<char>(lead), static_cast<char>(trail)} + ".stg4_811");
  }
  return names;
}

std::string OnDisk(const std::string& cp932, eForm form) {
  switch (form) {
    case eForm::kUnzip: return tovrel_platform::UnzipOemName(cp932);
    case eForm::kCp437: return tovrel_platform::Cp437Utf8Name(cp932);
    default: return Cp932ToUtf8(cp932);
  }
}

void MakeFolder(eForm form, const std::vector<std::string>& names) {
  std::filesystem::create_directories("data/stg4");
  for (const std::string& name : names) {
    std::FILE* file = std::fopen(("data/stg4/" + OnDisk(name, form)).c_str(), "wb");
    if (file != nullptr) std::fclose(file);
  }
  ForgetDirectoryListings();
}

// A look-up that finds nothing gives back the name as the program spells it, converted:
// a path where no file is.
bool Found(const std::string& path) { return std::filesystem::is_regular_file(path); }

// Every name leads to its file, so that the timed look-ups (the same names in the same
// folder) are finds.
bool EveryNameFound(benchmark::State& state, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (!Found(HostPath("data\\stg4\\" + name)))
      return WorkHappened(state, false, "a stage file was not found by its name: " + Cp932ToUtf8(name));
  return true;
}

void BM_LookUp(benchmark::State& state) {
  const auto form = static_cast<eForm>(state.range(0));
  cTempFolder folder("tovrel_bench_names_");
  const std::vector<std::string> names = ProgramNames();
  MakeFolder(form, names);
  if (!EveryNameFound(state, names)) return;
  std::size_t i = 0;
  for (auto _ : state) {
    std::string path = HostPath("data\\stg4\\" + names[i]);
    benchmark::DoNotOptimize(path);
    i = (i + 1) % names.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReadListing(benchmark::State& state) {
  const auto form = static_cast<eForm>(state.range(0));
  cTempFolder folder("tovrel_bench_names_");
  const std::vector<std::string> names = ProgramNames();
  MakeFolder(form, names);
  if (!EveryNameFound(state, names)) return;
  for (auto _ : state) {
    ForgetDirectoryListings();
    std::string path = HostPath("data\\stg4\\" + names[0]);
    benchmark::DoNotOptimize(path);
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_LookUp)->Arg(static_cast<int>(eForm::kUtf8))->Arg(static_cast<int>(eForm::kUnzip))->Arg(static_cast<int>(eForm::kCp437));
BENCHMARK(BM_ReadListing)->Arg(static_cast<int>(eForm::kUtf8))->Arg(static_cast<int>(eForm::kUnzip))->Arg(static_cast<int>(eForm::kCp437));

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
