#include "media/sound/vox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "tests/support/ogg_encoder.h"
#include "tests/sound/sound_test_support.h"

namespace {

class OggPlayerTest : public cSoundTest {
 protected:
  // Renders in blocks, each once the decoder thread has it ready (as it is in real time).
  static std::vector<float> PullOgg(const cOggPlayer& player, int frames) {
    std::vector<float> all;
    const int block = 512;
    while (frames > 0) {
      const int n = frames < block ? frames : block;
      while (player.BufferedFrames() < n && !player.DecoderFinished() && player.IsPlaying()) std::this_thread::yield();
      std::vector<float> out = Pull(n);
      all.insert(all.end(), out.begin(), out.end());
      frames -= n;
    }
    return all;
  }
  // Frames (from the start) up to the last one that is not silent.
  static int SoundingFrames(const std::vector<float>& mix) {
    for (std::size_t i = mix.size(); i >= 2; i -= 2)
      if (mix[i - 2] != 0.0f || mix[i - 1] != 0.0f) return static_cast<int>(i / 2);
    return 0;
  }
  static float LargestStep(const std::vector<float>& mix, int from, int to, int channel = 0) {
    float largest = 0;
    for (int i = from; i + 1 < to; ++i)
      largest = std::max(largest, std::fabs(mix[2 * (i + 1) + channel] - mix[2 * i + channel]));
    return largest;
  }
  // The loudest sample of one channel in frames [from, to).
  static float Peak(const std::vector<float>& mix, int from, int to, int channel) {
    float peak = 0;
    for (int i = from; i < to; ++i) peak = std::max(peak, std::fabs(mix[2 * i + channel]));
    return peak;
  }
  // The tone's frequency in frames [from, to) of the left channel, from its rising zero
  // crossings.
  static double Frequency(const std::vector<float>& mix, int from, int to) {
    int first = -1, last = -1, rises = 0;
    for (int i = from; i + 1 < to; ++i) {
      if (mix[2 * i] < 0 && mix[2 * (i + 1)] >= 0) {
        if (first < 0) first = i;
        last = i;
        ++rises;
      }
    }
    return rises < 2 ? 0.0 : (rises - 1) * static_cast<double>(kMixRate) / (last - first);
  }
  static cOggTone Tone(int rate, int channels, int frames, std::vector<double> gains = {}) {
    cOggTone tone;
    tone.nRate = rate;
    tone.nChannels = channels;
    tone.nFrames = frames;
    tone.vGains = std::move(gains);
    return tone;
  }
};

TEST_F(OggPlayerTest, PlaysOnceOrLoopsWithoutAGap) {
  // 220 whole cycles of 440 Hz: a gapless loop continues the sine without a step.
  ASSERT_TRUE(WriteOggTone("tone.ogg", 44100, 1, 22050));
  struct {
    int loop;
    int sounding;  // frames heard in 3 seconds
    bool playingAfter;
  } const cases[] = {{0, 22050, false}, {2, 3 * 22050, false}, {cOggPlayer::kLoopForever, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop);
    cOggPlayer player;
    ASSERT_TRUE(player.Load("tone.ogg"));
    EXPECT_EQ(player.SampleRate(), 44100);
    player.SetLoop(c.loop);
    player.Play();
    const auto mix = PullOgg(player, 3 * 44100);
    if (c.sounding != 0) {
      // Within a frame or two: the first sample of the sine is 0.
      EXPECT_NEAR(SoundingFrames(mix), c.sounding, 2);
    } else {
      EXPECT_EQ(SoundingFrames(mix), 3 * 44100);
    }
    EXPECT_EQ(player.IsPlaying(), c.playingAfter);
    if (c.loop != 0) {
      EXPECT_LT(LargestStep(mix, 22050 - 100, 22050 + 100), 0.08f);
    }
    // The left channel of a mono file is on both sides.
    EXPECT_FLOAT_EQ(mix[2 * 1000], mix[2 * 1000 + 1]);
  }
}

TEST_F(OggPlayerTest, OtherRatesAndStereoConvertToTheMix) {
  ASSERT_TRUE(WriteOggTone("tone.ogg", 22050, 2, 11025, 220.0));
  cOggPlayer player;
  ASSERT_TRUE(player.Load("tone.ogg"));
  EXPECT_EQ(player.SampleRate(), 22050);
  player.Play();
  const auto mix = PullOgg(player, 44100);
  EXPECT_NEAR(SoundingFrames(mix), 22050, 3);
  // The right channel was encoded at half the left's amplitude.
  float left = 0, right = 0;
  for (int i = 0; i < 20000; ++i) {
    left = std::max(left, std::fabs(mix[2 * i]));
    right = std::max(right, std::fabs(mix[2 * i + 1]));
  }
  EXPECT_NEAR(left, 0.5f, 0.05f);
  EXPECT_NEAR(right, 0.25f, 0.05f);
  EXPECT_LT(LargestStep(mix, 0, 22000), 0.05f);
}

TEST_F(OggPlayerTest, ChainedStreamsPlayEachAtItsOwnRateAndChannels) {
  // Two half-second streams of 220 whole cycles of 440 Hz joined as `cat a.ogg b.ogg`
  // joins them, played twice: every quarter sounds at 440 Hz, the stereo stream with its
  // right channel at half the left's level, the mono one on both sides, with no step at
  // the join nor at the loop back to the first stream.
  const cOggTone stereo = Tone(44100, 2, 22050);
  const cOggTone mono = Tone(22050, 1, 11025);
  // Streams joined from one encoder may share a serial number; they are two streams all the same.
  struct {
    const char* name;
    std::vector<cOggTone> links;
    bool sameSerial;
  } const cases[] = {{"stereo 44100 then mono 22050", {stereo, mono}, false},
                     {"mono 22050 then stereo 44100", {mono, stereo}, false},
                     {"stereo 44100 then mono 22050, one serial number", {stereo, mono}, true},
                     {"mono 22050 then stereo 44100, one serial number", {mono, stereo}, true}};
  constexpr int kHalf = 22050;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteOggChain("chain.ogg", c.links, c.sameSerial));
    cOggPlayer player;
    ASSERT_TRUE(player.Load("chain.ogg"));
    EXPECT_EQ(player.SampleRate(), c.links[0].nRate);
    player.SetLoop(1);
    player.Play();
    const auto mix = PullOgg(player, 5 * kHalf);
    EXPECT_NEAR(SoundingFrames(mix), 4 * kHalf, 3);
    EXPECT_FALSE(player.IsPlaying());
    for (int quarter = 0; quarter < 4; ++quarter) {
      SCOPED_TRACE(quarter);
      const cOggTone& link = c.links[static_cast<std::size_t>(quarter % 2)];
      const int from = quarter * kHalf + 1000, to = (quarter + 1) * kHalf - 1000;
      EXPECT_NEAR(Frequency(mix, from, to), 440.0, 2.0);
      EXPECT_NEAR(Peak(mix, from, to, 0), 0.5f, 0.05f);
      EXPECT_NEAR(Peak(mix, from, to, 1), link.nChannels == 2 ? 0.25f : 0.5f, 0.05f);
    }
    // A sine of 440 Hz at 0.5 moves at most 0.032 from one mixed frame to the next; a
    // frame lost at a join would double that.
    for (const int join : {kHalf, 2 * kHalf, 3 * kHalf}) {
      SCOPED_TRACE(join);
      EXPECT_LT(LargestStep(mix, join - 100, join + 100, 0), 0.045f);
      EXPECT_LT(LargestStep(mix, join - 100, join + 100, 1), 0.045f);
    }
  }
}

// Six channels are encoded at 32000 Hz: at 44100 and 48000 Hz the encoder library's
// set-up for them leaks a block, which the sanitizer build reports.
TEST_F(OggPlayerTest, EveryStreamLayoutPlaysToItsEnd) {
  // Each stream of 0.25 s: the song lasts as long as its streams together, whatever their
  // rates and channels, and the player ends when it does.
  const auto quarter = [](int rate, int channels) { return Tone(rate, channels, rate / 4); };
  std::vector<cOggTone> many;
  const int rates[] = {8000, 11025, 22050, 32000, 44100, 48000, 96000};
  for (int i = 0; i < 40; ++i) many.push_back(quarter(rates[i % 7], 1 + i % 3 * (i % 4)));
  struct {
    const char* name;
    std::vector<cOggTone> links;
    bool sameSerial;
  } const cases[] = {
      {"8000 Hz mono", {quarter(8000, 1)}, false},
      {"96000 Hz stereo", {quarter(96000, 2)}, false},
      {"odd rate", {quarter(12345, 2)}, false},
      {"three channels", {quarter(44100, 3)}, false},
      {"5.1", {quarter(32000, 6)}, false},
      {"7.1 then mono", {quarter(48000, 8), quarter(11025, 1)}, false},
      {"ten channels", {quarter(44100, 10)}, false},
      {"mono then six channels then stereo", {quarter(22050, 1), quarter(32000, 6), quarter(48000, 2)}, false},
      {"forty streams", many, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteOggChain("layout.ogg", c.links, c.sameSerial));
    cOggPlayer player;
    ASSERT_TRUE(player.Load("layout.ogg"));
    player.Play();
    // Each stream within a decoded frame (the last one's time after it stays silent).
    double expected = 0, slack = 0;
    for (const cOggTone& link : c.links) {
      expected += static_cast<double>(link.nFrames) * kMixRate / link.nRate;
      slack += static_cast<double>(kMixRate) / link.nRate + 1.0;
    }
    const auto mix = PullOgg(player, static_cast<int>(expected) + kMixRate / 2);
    EXPECT_NEAR(SoundingFrames(mix), expected, slack);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(Frequency(mix, 200, kMixRate / 4 - 200), 440.0, 4.0);
  }
}

TEST_F(OggPlayerTest, SurroundChannelsFoldToTheirSide) {
  // The tone in one channel of a surround stream, in the Vorbis channel order.
  struct {
    const char* name;
    int channels;
    std::vector<double> gains;
    bool left, right;
  } const cases[] = {
      {"centre of three", 3, {0, 1, 0}, true, true},
      {"right of three", 3, {0, 0, 1}, false, true},
      {"rear left of four", 4, {0, 0, 1, 0}, true, false},
      {"centre of five", 5, {0, 1, 0, 0, 0}, true, true},
      {"rear left of five", 5, {0, 0, 0, 1, 0}, true, false},
      {"rear right of five", 5, {0, 0, 0, 0, 1}, false, true},
      {"front left of 5.1", 6, {1, 0, 0, 0, 0, 0}, true, false},
      {"rear right of 5.1", 6, {0, 0, 0, 0, 1, 0}, false, true},
      {"low frequencies of 5.1", 6, {0, 0, 0, 0, 0, 1}, false, false},
      {"rear centre of 6.1", 7, {0, 0, 0, 0, 0, 1, 0}, true, true},
      {"right rear of 7.1", 8, {0, 0, 0, 0, 0, 0, 1, 0}, false, true},
      {"second of ten", 10, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteOggChain("surround.ogg", {Tone(32000, c.channels, 8000, c.gains)}));
    cOggPlayer player;
    ASSERT_TRUE(player.Load("surround.ogg"));
    player.Play();
    const auto mix = PullOgg(player, 11025);
    const float left = Peak(mix, 1000, 10000, 0), right = Peak(mix, 1000, 10000, 1);
    EXPECT_EQ(left > 0.05f, c.left) << left;
    EXPECT_EQ(right > 0.05f, c.right) << right;
    // Never louder than the channel itself.
    EXPECT_LT(std::max(left, right), 0.55f);
    if (c.left && c.right) {
      EXPECT_NEAR(left, right, 0.01f);
    }
  }
}

TEST_F(OggPlayerTest, ASongWithoutSoundIsSilenceThatEnds) {
  // An encoder given no samples writes a song of headers and an empty last page; a
  // damaged song whose sound pages all fail their checksums decodes to nothing as well.
  // Played once or looped, each pass ends at once: the decoder must not keep seeking back
  // to the start (Play would never return), and the song ends in silence.
  const std::string empty = OggToneBytes(Tone(44100, 2, 0));
  ASSERT_FALSE(empty.empty());
  MakeFile("empty.ogg", empty);
  const std::string tone = OggToneBytes(Tone(44100, 1, 44100));
  // Every page after the two of the headers gets a wrong byte in its body.
  std::string damaged = tone;
  int pages = 0;
  for (std::size_t pos = 0; pos + 27 <= damaged.size(); ++pages) {
    const std::size_t segments = static_cast<unsigned char>(damaged[pos + 26]);
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(damaged[pos + 27 + i]);
    if (pages >= 2) damaged[pos + 27 + segments] = static_cast<char>(damaged[pos + 27 + segments] ^ 0x5A);
    pos += size;
  }
  ASSERT_GE(pages, 3);
  MakeFile("no sound left.ogg", damaged);
  for (const char* name : {"empty.ogg", "no sound left.ogg"}) {
    for (const int loop : {0, 2, cOggPlayer::kLoopForever}) {
      SCOPED_TRACE(std::string(name) + " loop " + std::to_string(loop));
      // Played on a thread of its own, so that a player that never ends fails the test
      // instead of holding it until the test runner gives up. What the thread uses is its
      // own: a thread that does not end is left to run, and keeps it.
      struct cRun {
        cOggPlayer player;
        std::string strName;
        int nLoop = 0;
        bool bLoaded = false;
        int nSounding = -1;
        bool bPlayingAfter = true;
        bool bDecoderFinished = false;
        std::promise<void> done;
      };
      auto run = std::make_shared<cRun>();
      run->strName = name;
      run->nLoop = loop;
      std::future<void> ended = run->done.get_future();
      std::thread([run] {
        run->bLoaded = run->player.Load(run->strName.c_str());
        if (run->bLoaded) {
          run->player.SetLoop(run->nLoop);
          run->player.Play();
          run->nSounding = SoundingFrames(PullOgg(run->player, 4096));
          run->bPlayingAfter = run->player.IsPlaying();
          run->bDecoderFinished = run->player.DecoderFinished();
          run->player.Close();
        }
        run->done.set_value();
      }).detach();
      // A bound against a hang, far above what the song takes (no time is measured).
      if (ended.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the song never ended: its player is still decoding";
        return;
      }
      ASSERT_TRUE(run->bLoaded);
      EXPECT_EQ(run->nSounding, 0);
      EXPECT_FALSE(run->bPlayingAfter);
      EXPECT_TRUE(run->bDecoderFinished);
    }
  }
}

TEST_F(OggPlayerTest, PlayStartsAgainAndStopSilences) {
  ASSERT_TRUE(WriteOggTone("tone.ogg", 44100, 1, 44100));
  cOggPlayer player;
  ASSERT_TRUE(player.Load("tone.ogg"));
  player.Play();
  const auto first = PullOgg(player, 4096);
  player.Play();
  const auto again = PullOgg(player, 4096);
  EXPECT_EQ(first, again);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(SoundingFrames(Pull(1024)), 0);
  player.Close();
  player.Play();  // nothing loaded: nothing plays
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(OggPlayerTest, FilesThatAreNotOggDoNotLoad) {
  ASSERT_TRUE(WriteOggTone("tone.ogg", 44100, 1, 44100));
  const std::string good = ReadBytes("tone.ogg");
  MakeFile("empty.ogg", "");
  MakeFile("text.ogg", "not an ogg file at all");
  MakeFile("head.ogg", good.substr(0, 60));
  std::string damaged = good;
  for (std::size_t i = 200; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  MakeFile("damaged.ogg", damaged);
  for (const char* name : {"missing.ogg", "empty.ogg", "text.ogg", "head.ogg"}) {
    SCOPED_TRACE(name);
    cOggPlayer player;
    EXPECT_FALSE(player.Load(name));
  }
  // Damage past the headers loads; whatever decodes plays, and the song ends.
  cOggPlayer player;
  if (player.Load("damaged.ogg")) {
    player.Play();
    PullOgg(player, 3 * 44100);
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST_F(OggPlayerTest, ASongOfMoreStreamsThanAnySongHasIsRefusedBeforeItIsOpened) {
  // A song is one stream or a chain of a few; a file that begins hundreds of thousands of
  // them would take the decoder library many seconds to open. It is refused from its page
  // headers, and says how many it began; a chain of as many streams as a song may have
  // plays.
  const auto links = [](int count) {
    return std::vector<cOggTone>(static_cast<std::size_t>(count), Tone(22050, 1, 64));
  };
  constexpr int kMost = static_cast<int>(cOggPlayer::kMostStreamBeginnings);
  struct {
    const char* name;
    std::function<bool()> write;
    bool loads;
  } const cases[] = {
      {"a chain of the most streams", [&] { return WriteOggChain("song.ogg", links(kMost)); }, true},
      {"a chain of one more", [&] { return WriteOggChain("song.ogg", links(kMost + 1)); }, false},
      {"320,000 empty stream beginnings",
       [] {
         MakeFile("song.ogg", OggStreamBeginningPages(320000));
         return true;
       },
       false},
      {"a song followed by 320,000 empty stream beginnings",
       [] {
         MakeFile("song.ogg", OggToneBytes(Tone(44100, 1, 4410), 400000) + OggStreamBeginningPages(320000));
         return true;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.write());
    cOggPlayer player;
    cOggPlayer::cLoadFailure failure;
    EXPECT_EQ(player.Load("song.ogg", &failure), c.loads);
    EXPECT_EQ(failure.eNotAFile, HOSTFILE_NONE);
    if (c.loads) {
      EXPECT_EQ(failure.nStreamBeginnings, 0u);
    } else {
      EXPECT_GT(failure.nStreamBeginnings, cOggPlayer::kMostStreamBeginnings);
    }
  }
}

TEST_F(OggPlayerTest, VoxPlaysOneChannelAtATime) {
  ASSERT_TRUE(WriteOggTone("a.ogg", 44100, 1, 44100));
  cVox vox;
  ASSERT_EQ(vox.Init(), 1);
  ASSERT_EQ(vox.Create(2), 1);
  EXPECT_EQ(vox.Play(0, "", 1), 0);
  EXPECT_EQ(vox.Play(0, nullptr, 1), 0);
  EXPECT_EQ(vox.Play(0, "a.ogg", 1), 1);
  EXPECT_EQ(vox.m_nCurrent, 0);
  EXPECT_TRUE(vox.Player(0)->IsPlaying());
  EXPECT_EQ(vox.Play(1, "a.ogg", 0), 1);
  EXPECT_FALSE(vox.Player(0)->IsPlaying());  // the one started before is stopped
  EXPECT_EQ(vox.Play(1, "missing.ogg", 0), 0);
  EXPECT_EQ(vox.m_nCurrent, -1);
  EXPECT_FALSE(vox.Player(1)->IsPlaying());
  vox.Release();
  EXPECT_EQ(vox.Player(0), nullptr);
}

}  // namespace
