#pragma once
// OGG Vorbis music: the whole file is held in memory and decoded by a thread of the
// player's own into a ring of mixed-format frames a little ahead of the audio thread,
// which only copies from the ring. Loops seek back to the first sample inside the
// decoder, so a loop has no gap. A chained file (streams joined one after another) plays
// each stream at its own rate and channel count, without a gap at the joins.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/host_files.h"

class cOggPlayer final : public cAudioSource {
 public:
  // The loop count that never ends.
  static constexpr int kLoopForever = 2147483647;
  static constexpr int kRingFrames = 32768;

  explicit cOggPlayer(cAudioMixer& mixer = GetAudioMixer());
  ~cOggPlayer() override;
  cOggPlayer(const cOggPlayer&) = delete;
  cOggPlayer& operator=(const cOggPlayer&) = delete;

  // The most stream beginnings a song may have. A song is one stream, or a few joined into
  // a chain; the decoder library, opening a file, reads the headers of every stream and
  // looks each serial number up among all it has seen, so a damaged or hostile file of
  // hundreds of thousands of them would hold the thread that loads it (the main thread,
  // while the frames wait) for many seconds. Such a file is refused, from a count taken
  // from the page headers before the library opens it, rather than opened off the frames'
  // path: the music manager decides at once whether the song plays or the MIDI one is
  // tried, as it does for any file that cannot be played, and nothing waits on a song that
  // is still opening. A hundred streams open in a few tens of milliseconds.
  static constexpr std::size_t kMostStreamBeginnings = 100;

  // Why a file was not loaded, where something more than "missing or not OGG Vorbis" can
  // be said.
  struct cLoadFailure {
    // What stood at the path instead of a regular file; HOSTFILE_NONE otherwise.
    HOSTFILEKIND eNotAFile = HOSTFILE_NONE;
    // For a file refused for beginning more streams than kMostStreamBeginnings: the count
    // (counting stops just past the limit). 0 otherwise.
    std::size_t nStreamBeginnings = 0;
  };

  // Reads a whole OGG Vorbis file (a program path); false when it cannot be played, with
  // `failure`, when given, saying why where it can.
  bool Load(const char* path, cLoadFailure* failure = nullptr);
  // Plays from the first sample.
  void Play();
  void Stop();
  // Forgets the loaded file.
  void Close();
  // Repeats after the first pass: 0 once, kLoopForever endless.
  void SetLoop(int count);

  // True from Play until the last pass has been heard or Stop.
  bool IsPlaying() const;
  // Frames decoded ahead of the audio thread, and whether the decoder has reached the
  // end of its last pass (tests pulling the mixer wait on these).
  int BufferedFrames() const;
  bool DecoderFinished() const { return m_bDecoderDone.load(std::memory_order_acquire); }
  // The rate of the file's first stream (a chain may change it from stream to stream).
  int SampleRate() const { return m_nRate; }

  void MixInto(float* mix, int frames) override;

 private:
  struct cDecoder;
  void StartDecoder();
  void StopDecoder();
  // Decodes into the free part of the ring; false once the last pass has ended.
  bool DecodeAhead();
  // Brings one decoded frame of a stream at `step` decoded frames per mixed frame to the
  // mixer's rate.
  void ResampleFrame(float left, float right, double step);
  void PushFrame(float left, float right);

  cAudioMixer& m_Mixer;
  std::unique_ptr<cDecoder> m_pDecoder;
  int m_nRate = 0;
  int m_nLoop = 0;

  std::vector<float> m_vRing;
  std::atomic<std::uint64_t> m_nWritten{0};
  std::atomic<std::uint64_t> m_nRead{0};
  std::atomic<bool> m_bDecoderDone{false};
  std::atomic<bool> m_bAttached{false};
  std::atomic<bool> m_bSounding{false};

  // Resampling state of the decoder (used by the decoder only).
  double m_dPhase = 0.0;
  float m_fPrev[2] = {0.0f, 0.0f};
  bool m_bHavePrev = false;
  // Decoded frames per mixed frame in the stream the previous frame came from.
  double m_dPrevStep = 1.0;
  int m_nLoopsDone = 0;
  // Whether the current pass has decoded a frame yet.
  bool m_bPassDecoded = false;

  std::thread m_Thread;
  std::mutex m_WakeLock;
  std::condition_variable m_Wake;
  bool m_bQuit = false;
};
