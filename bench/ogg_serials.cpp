// Giving the streams of an OGG song that repeat a serial number numbers of their own: a
// damaged or hostile song of 320,000 empty stream-beginning pages (8.6 MB), read on the
// thread that loads the song. The cost grows with the pages, not with their square.
// And loading such a song in the OGG player, which refuses it from its page headers before
// the decoder library would spend many seconds opening it (the main thread loads songs
// while the frames wait).
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "platform/audio_mixer.h"
#include "platform/host_files.h"
#include "platform/ogg_pages.h"
#include "platform/ogg_player.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kPages = 320000;

// An empty page (no segments) with a right checksum.
void AppendPage(std::vector<unsigned char>& bytes, std::uint32_t serial, bool begins, std::uint32_t sequence) {
  unsigned char header[27] = {'O', 'g', 'g', 'S', 0, static_cast<unsigned char>(begins ? 0x02 : 0x00)};
  for (int i = 0; i < 4; ++i) {
    header[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
    header[18 + i] = static_cast<unsigned char>(sequence >> (8 * i));
  }
  ogg_page page{header, 27, nullptr, 0};
  ogg_page_checksum_set(&page);
  bytes.insert(bytes.end(), header, header + 27);
}

enum eShape {
  // One group of beginnings, every serial number its own: the file is left as it is.
  kDistinct,
  // One group of beginnings in which every number comes twice: half the streams renamed.
  kEachTwice,
  // Links of a beginning and one more page each, a thousand numbers taken in turn.
  kRepeatingLinks,
  // Links as above, each with a number of its own, but the last repeats the first.
  kLastLinkRepeats,
};

std::vector<unsigned char> SongBytes(eShape shape) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(kPages) * 27);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kPages); ++i) {
    switch (shape) {
      case kDistinct:
        AppendPage(bytes, i, true, 0);
        break;
      case kEachTwice:
        AppendPage(bytes, i % (kPages / 2), true, 0);
        break;
      case kRepeatingLinks:
        AppendPage(bytes, i / 2 % 1000, i % 2 == 0, i % 2);
        break;
      case kLastLinkRepeats:
        AppendPage(bytes, i + 2 < static_cast<std::uint32_t>(kPages) ? i / 2 : 0, i % 2 == 0, i % 2);
        break;
    }
  }
  return bytes;
}

void BM_SeparateRepeatedSerialNumbers(benchmark::State& state) {
  const std::vector<unsigned char> song = SongBytes(static_cast<eShape>(state.range(0)));
  std::vector<unsigned char> bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = song;
    state.ResumeTiming();
    SeparateRepeatedSerialNumbers(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kPages);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(song.size()));
}
BENCHMARK(BM_SeparateRepeatedSerialNumbers)
    ->ArgName("shape")
    ->Arg(kDistinct)
    ->Arg(kEachTwice)
    ->Arg(kRepeatingLinks)
    ->Arg(kLastLinkRepeats)
    ->Unit(benchmark::kMillisecond);

void BM_LoadRefusesManyStreamBeginnings(benchmark::State& state) {
  cTempFolder folder("tovrel-bench-ogg-");
  const std::vector<unsigned char> song = SongBytes(static_cast<eShape>(state.range(0)));
  FILE* file = OpenFile("song.ogg", "wb");
  if (file == nullptr || std::fwrite(song.data(), 1, song.size(), file) != song.size()) {
    state.SkipWithError("the song could not be written");
    if (file != nullptr) std::fclose(file);
    return;
  }
  std::fclose(file);
  cAudioMixer mixer;
  cOggPlayer player(mixer);
  for (auto _ : state) {
    cOggPlayer::cLoadFailure failure;
    if (player.Load("song.ogg", &failure) || failure.nStreamBeginnings == 0) {
      state.SkipWithError("the song was not refused for its streams");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(song.size()));
}
BENCHMARK(BM_LoadRefusesManyStreamBeginnings)
    ->ArgName("shape")
    ->Arg(kDistinct)
    ->Arg(kRepeatingLinks)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
