// Fuzz target: an OGG Vorbis song, loaded by the music player and played through twice
// (the loop back to the first stream included) into a mixer of its own. Chained files,
// whose streams change rate and channel count from one to the next, are among the kept
// inputs. A refused file must not sound; a loaded one starts again the same way when
// played anew, and falls silent on Stop.
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "fuzz/fuzz_driver.h"
#include "platform/audio_mixer.h"
#include "platform/host_files.h"
#include "platform/ogg_player.h"

namespace {

constexpr const char* kPath = "bgm\\fuzz.ogg";
constexpr int kBlockFrames = 512;
// A song may decode to hours; an input is heard for two seconds at most.
constexpr int kMostFrames = 2 * kMixRate;

// Renders in blocks, each once the decoder thread has it ready (as it is in real time).
std::vector<float> Listen(cAudioMixer& mixer, const cOggPlayer& player, int frames) {
  std::vector<float> heard;
  std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * kMixChannels);
  while (frames > 0 && player.IsPlaying()) {
    const int n = frames < kBlockFrames ? frames : kBlockFrames;
    while (player.BufferedFrames() < n && !player.DecoderFinished() && player.IsPlaying()) std::this_thread::yield();
    mixer.Render(block.data(), n);
    heard.insert(heard.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n) * kMixChannels);
    frames -= n;
  }
  return heard;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

void FuzzSetUp() {
  if (!MakeDirectory("bgm")) fuzz::Fail("the music folder can be made", "bgm");
}

void FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BeginInput();
  fuzz::WriteFile(kPath, data, size);
  cAudioMixer mixer;
  cOggPlayer player(mixer);
  if (!player.Load(kPath)) {
    player.Play();
    if (player.IsPlaying()) fuzz::Fail("a refused song does not play", kPath);
    return;
  }
  player.SetLoop(1);
  player.Play();
  const std::vector<float> first = Listen(mixer, player, kMostFrames);
  // The start once more: the decoder and its resampler begin afresh.
  player.Play();
  const std::vector<float> again = Listen(mixer, player, kBlockFrames);
  if (!SameBits(again, std::vector<float>(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(first.size(), again.size())))))
    fuzz::Fail("a song played anew starts as it did", kPath);
  player.Stop();
  std::vector<float> after(static_cast<std::size_t>(kBlockFrames) * kMixChannels, 1.0f);
  mixer.Render(after.data(), kBlockFrames);
  for (const float sample : after)
    if (sample != 0.0f) fuzz::Fail("a stopped song is silent", kPath);
}
