// The SoundFont's samples are read as instruments need them: songs must sound exactly as
// with the whole file read at once, and the audio thread must never read the file. Each
// SoundFont is named by its path (Debian's small TimGM6mb and large FluidR3); one that is
// not installed is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "demo/demo_sounds.h"
#include "media/sound/midi.h"
#include "platform/midi_stream.h"
#include "platform/midi_synth.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/midi_builder.h"

namespace {

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};

// Every way a song selects melodic instruments: program changes on several channels and
// again in the middle, a bank select, a channel that never changes its program (the piano
// a reset gives), and GM and GS resets, after which the channels play their reset
// instruments.
std::vector<std::uint8_t> InstrumentChangingSong() {
  cMidiTrack track;
  track.Tempo(0, 400000)
      .Raw(0, {0xC0, 80})         // square lead
      .Raw(0, {0xB1, 0, 8})       // bank 8 on channel 1 ...
      .Raw(0, {0xC1, 80})         // ... a variation where the SoundFont has one
      .NoteOn(0, 0, 72, 100)
      .NoteOn(0, 1, 60, 90)
      .NoteOn(0, 2, 55, 90)       // channel 2 keeps its program
      .NoteOn(240, 0, 72, 0)
      .Raw(0, {0xC0, 40})         // violin, in the middle of the song
      .NoteOn(0, 0, 67, 100)
      .NoteOn(240, 0, 67, 0)
      .NoteOn(0, 1, 60, 0)
      .NoteOn(0, 2, 55, 0)
      .SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})  // GM on: a reset
      .NoteOn(0, 0, 64, 100)
      .NoteOn(240, 0, 64, 0)
      .SysEx(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})  // GS reset
      .Raw(0, {0xC3, 48})         // strings
      .NoteOn(0, 3, 60, 100)
      .NoteOn(0, 3, 64, 100)
      .NoteOn(480, 3, 60, 0)
      .NoteOn(0, 3, 64, 0)
      .End(240);
  cMidiLayout layout;
  layout.nFormat = 0;
  layout.vTracks.push_back(track);
  return BuildMidi(layout);
}

// Drums: the standard kit, then kit 8 chosen by program on the drum channel, and a GM reset
// back to the standard kit.
std::vector<std::uint8_t> DrumSong() {
  cMidiTrack track;
  track.NoteOn(0, 9, 36, 120)
      .NoteOn(0, 9, 42, 100)
      .NoteOn(240, 9, 38, 110)
      .Raw(0, {0xC9, 8})
      .NoteOn(0, 9, 36, 120)
      .NoteOn(240, 9, 42, 100)
      .SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .NoteOn(0, 9, 38, 110)
      .End(480);
  cMidiLayout layout;
  layout.nFormat = 0;
  layout.vTracks.push_back(track);
  return BuildMidi(layout);
}

// The mix is rendered in blocks of this many frames.
constexpr int kRenderBlockFrames = 512;

class SoundFontLoadingTest : public cSoundTest {
 protected:
  void TearDown() override {
    SetMidiSoundFontReadWhole(false);
    SetMidiSoundFontPath(DefaultMidiSoundFontPath());
    cSoundTest::TearDown();
  }

  // Plays the song, looping, and renders `frames` of the mix in blocks, each block's
  // callbacks handled before the next as in real time. The player's end (a reset and the
  // close) follows.
  static std::vector<float> Render(const char* song, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * kMixChannels);
    cMidi player(song);
    EXPECT_NE(player.m_hStream, nullptr);
    if (player.m_hStream == nullptr) return out;
    player.Play(1);
    for (int at = 0; at < frames; at += kRenderBlockFrames) {
      while (!player.CallbacksDrained()) std::this_thread::yield();
      GetAudioMixer().Render(out.data() + static_cast<std::size_t>(at) * kMixChannels,
                             std::min(kRenderBlockFrames, frames - at));
    }
    while (!player.CallbacksDrained()) std::this_thread::yield();
    return out;
  }

  // Plays the song and renders `frames` of the mix from its first block that is not
  // silent: blocks rendered while the instruments are still being read are dropped. Empty
  // when nothing is heard within about a minute.
  static std::vector<float> RenderFromFirstSound(const char* song, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * kMixChannels);
    cMidi player(song);
    EXPECT_NE(player.m_hStream, nullptr);
    if (player.m_hStream == nullptr) return {};
    player.Play(1);
    int silentBlocks = 0;
    int at = 0;
    while (at < frames) {
      while (!player.CallbacksDrained()) std::this_thread::yield();
      const int n = std::min(kRenderBlockFrames, frames - at);
      float* block = out.data() + static_cast<std::size_t>(at) * kMixChannels;
      GetAudioMixer().Render(block, n);
      const bool silent = std::all_of(block, block + n * kMixChannels, [](float s) { return s == 0.0f; });
      if (at == 0 && silent) {
        if (++silentBlocks > 60000) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      at += n;
    }
    while (!player.CallbacksDrained()) std::this_thread::yield();
    return out;
  }
};

// The demo's song and a song that changes melodic instruments sound sample for sample as
// they do with the whole file read; the drum song is checked for reads only: FluidSynth
// bounds the loop of a sample read on its own within the sample, where the whole file lets
// a loop run on into the next sample's data, so the end of such a note differs (TimGM6mb's
// hi-hats).
TEST_F(SoundFontLoadingTest, SongsSoundAsWithTheWholeFileReadAndTheAudioThreadNeverReadsIt) {
  WriteTestFile("demo.mid", MakeDemoSong());
  WriteTestFile("changes.mid", InstrumentChangingSong());
  WriteTestFile("drums.mid", DrumSong());
  struct cSong {
    const char* lpName;
    int nFrames;  // the changing song is about 2.4 seconds and the drums 1.2: both loop
    bool bSameAsWhole;
  };
  // The demo's song comes again after another; the drums come last, since what differs at
  // the end of their notes rings on into the next song.
  const cSong songs[] = {{"demo.mid", kMixRate * 3, true},
                         {"changes.mid", kMixRate * 4, true},
                         {"demo.mid", kMixRate * 2, true},
                         {"drums.mid", kMixRate * 2, false}};
  int fonts = 0;
  for (const char* soundFont : kSoundFonts) {
    if (!std::filesystem::exists(soundFont)) continue;
    ++fonts;
    SetMidiSoundFontPath(soundFont);
    // The songs one after another on one synthesiser each way, as a game changes songs.
    std::vector<std::vector<float>> whole;
    SetMidiSoundFontReadWhole(true);
    for (const cSong& song : songs) whole.push_back(Render(song.lpName, song.nFrames));
    SetMidiSoundFontReadWhole(false);
    const std::uint64_t readsBefore = MidiSoundFontReadsWhilePlaying();
    for (std::size_t n = 0; n < std::size(songs); ++n) {
      const cSong& song = songs[n];
      SCOPED_TRACE(std::string(soundFont) + " " + song.lpName);
      const std::vector<float> onDemand = Render(song.lpName, song.nFrames);
      EXPECT_EQ(MidiSoundFontReadsWhilePlaying(), readsBefore);
      double loudest = 0;
      for (float s : onDemand) loudest = std::max(loudest, std::fabs(static_cast<double>(s)));
      EXPECT_GT(loudest, 0.01);  // the song is heard
      if (!song.bSameAsWhole) continue;
      ASSERT_EQ(whole[n].size(), onDemand.size());
      std::size_t firstDifference = onDemand.size();
      double largest = 0;
      for (std::size_t i = 0; i < onDemand.size(); ++i) {
        if (whole[n][i] == onDemand[i]) continue;
        if (firstDifference == onDemand.size()) firstDifference = i;
        largest = std::max(largest, std::fabs(static_cast<double>(whole[n][i]) - onDemand[i]));
      }
      EXPECT_EQ(firstDifference, onDemand.size())
          << "first different sample at frame " << firstDifference / 2 << ", largest difference " << largest;
    }
  }
  if (fonts == 0) GTEST_SKIP() << "no SoundFont installed";
}

// A song whose stream opens while the SoundFont still loads in the background, as the
// title's does at start-up, waits unplayed until its instruments are read, then sounds
// from its beginning as it does with the SoundFont loaded first; the audio thread reads
// nothing meanwhile.
TEST_F(SoundFontLoadingTest, ASongOpenedDuringTheBackgroundLoadStartsWhole) {
  WriteTestFile("demo.mid", MakeDemoSong());
  constexpr int kFrames = kMixRate * 2;
  int fonts = 0;
  for (const char* soundFont : kSoundFonts) {
    if (!std::filesystem::exists(soundFont)) continue;
    ++fonts;
    SCOPED_TRACE(soundFont);
    SetMidiSoundFontPath(soundFont);
    const std::vector<float> loadedFirst = RenderFromFirstSound("demo.mid", kFrames);
    ReleaseIdleMidiSynth();
    const std::uint64_t readsBefore = MidiSoundFontReadsWhilePlaying();
    PreloadMidiSynth();
    const std::vector<float> duringLoad = RenderFromFirstSound("demo.mid", kFrames);
    EXPECT_EQ(MidiSoundFontReadsWhilePlaying(), readsBefore);
    ASSERT_EQ(loadedFirst.size(), duringLoad.size()) << "the song is never heard";
    std::size_t firstDifference = duringLoad.size();
    for (std::size_t i = 0; i < duringLoad.size(); ++i) {
      if (duringLoad[i] != loadedFirst[i]) {
        firstDifference = i;
        break;
      }
    }
    EXPECT_EQ(firstDifference, duringLoad.size()) << "first different sample at frame " << firstDifference / 2;
  }
  if (fonts == 0) GTEST_SKIP() << "no SoundFont installed";
}

// The count above sees a read when one happens: a stream that did not name the program it
// selects makes the audio thread read the instrument.
TEST_F(SoundFontLoadingTest, AProgramTheStreamDidNotNameIsReadOnTheAudioThread) {
  const char* soundFont = kSoundFonts[0];
  if (!std::filesystem::exists(soundFont)) GTEST_SKIP() << soundFont << " is not installed";
  SetMidiSoundFontPath(soundFont);
  cMidiCallbackQueue callbacks;
  HMIDISTRM stream = nullptr;
  UINT device = static_cast<UINT>(-1);
  ASSERT_EQ(midiStreamOpen(&stream, &device, 1, &callbacks, cMidiPrograms()), MMSYSERR_NOERROR);
  const DWORD events[] = {0, 0, (static_cast<DWORD>(MEVT_SHORTMSG) << 24) | 40u << 8 | 0xC0,  // violin
                          0, 0, (static_cast<DWORD>(MEVT_SHORTMSG) << 24) | 100u << 16 | 60u << 8 | 0x90};
  BYTE data[sizeof events];
  std::memcpy(data, events, sizeof events);
  MIDIHDR hdr;
  hdr.lpData = data;
  hdr.dwBufferLength = sizeof data;
  hdr.dwBytesRecorded = sizeof data;
  ASSERT_EQ(midiOutPrepareHeader(stream, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  ASSERT_EQ(midiStreamOut(stream, &hdr, sizeof hdr), MMSYSERR_NOERROR);
  ASSERT_EQ(midiStreamRestart(stream), MMSYSERR_NOERROR);
  const std::uint64_t readsBefore = MidiSoundFontReadsWhilePlaying();
  Pull(kMixBlockFrames);
  EXPECT_GT(MidiSoundFontReadsWhilePlaying(), readsBefore);
  EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
}

}  // namespace
