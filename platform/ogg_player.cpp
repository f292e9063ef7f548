#include "platform/ogg_player.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "platform/host_files.h"
#include "platform/ogg_pages.h"

// The song's bytes as the decoder reads them. Outside the anonymous namespace: the decoder,
// a member class of the player, holds one.
struct cOggMemoryFile {
  const std::vector<unsigned char>* pBytes;
  std::size_t nPos;
};

namespace {

// A song file larger than this is not a song.
constexpr long kMaxOggFileBytes = 256L * 1024 * 1024;

std::size_t ReadMemory(void* dst, std::size_t size, std::size_t count, void* source) {
  auto* file = static_cast<cOggMemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t left = file->pBytes->size() - file->nPos;
  std::size_t n = size * count;
  if (n > left) n = left - left % size;
  std::memcpy(dst, file->pBytes->data() + file->nPos, n);
  file->nPos += n;
  return n / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<cOggMemoryFile*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->nPos);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file->pBytes->size());
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(file->pBytes->size())) return -1;
  file->nPos = static_cast<std::size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<cOggMemoryFile*>(source)->nPos); }

// The rates a stream may have: below the lowest, one decoded frame would fill dozens of
// mixed frames; above the highest, it is not music.
constexpr long kLowestRate = 1000;
constexpr long kHighestRate = 200000;

// Surround streams folded into two channels, in the channel order the Vorbis format fixes
// for three to eight channels: front sides on their own side, centres on both at -3 dB,
// side and rear channels on their own side at -3 dB, a rear centre on both at -6 dB, the
// low-frequency channel left out (it carries no part of the tune). Each side's weights
// are scaled to add up to 1, so that a surround song is never louder than its stereo
// mix could be.
constexpr float kCentre = 0.70710678f;
constexpr float kRearCentre = 0.5f;
struct cFold {
  float fLeft[8];
  float fRight[8];
};
constexpr cFold kSurroundFolds[6] = {
    // L C R
    {{1, kCentre, 0}, {0, kCentre, 1}},
    // FL FR RL RR
    {{1, 0, kCentre, 0}, {0, 1, 0, kCentre}},
    // FL C FR RL RR
    {{1, kCentre, 0, kCentre, 0}, {0, kCentre, 1, 0, kCentre}},
    // FL C FR RL RR LFE
    {{1, kCentre, 0, kCentre, 0, 0}, {0, kCentre, 1, 0, kCentre, 0}},
    // FL C FR SL SR RC LFE
    {{1, kCentre, 0, kCentre, 0, kRearCentre, 0}, {0, kCentre, 1, 0, kCentre, kRearCentre, 0}},
    // FL C FR SL SR RL RR LFE
    {{1, kCentre, 0, kCentre, 0, kCentre, 0, 0}, {0, kCentre, 1, 0, kCentre, 0, kCentre, 0}},
};

}  // namespace

// One logical stream of the file: a chain (streams joined one after another, as `cat`
// joins two files) changes rate and channel count from stream to stream.
struct cOggStream {
  int nRate = 0;
  int nChannels = 0;
  // For three to eight channels, each channel's share of the left and right mix.
  float fLeft[8] = {};
  float fRight[8] = {};
};

struct cOggPlayer::cDecoder {
  std::vector<unsigned char> vBytes;
  cOggMemoryFile memory{nullptr, 0};
  OggVorbis_File vorbis{};
  std::vector<cOggStream> vStreams;
  // The lowest rate of any stream: the ring's room is counted in its terms, since the
  // next packet may belong to any stream.
  int nSlowestRate = 0;
  ~cDecoder() { ov_clear(&vorbis); }
};

cOggPlayer::cOggPlayer(cAudioMixer& mixer) : m_Mixer(mixer), m_vRing(static_cast<std::size_t>(kRingFrames) * 2, 0.0f) {}

cOggPlayer::~cOggPlayer() { Close(); }

bool cOggPlayer::Load(const char* path, cLoadFailure* failure) {
  Close();
  cLoadFailure why;
  if (failure == nullptr) failure = &why;
  *failure = cLoadFailure{};
  FILE* file = path != nullptr ? OpenFile(path, "rb", &failure->eNotAFile) : nullptr;
  if (file == nullptr) return false;
  auto decoder = std::make_unique<cDecoder>();
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  bool read = size > 0 && size <= kMaxOggFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    decoder->vBytes.resize(static_cast<std::size_t>(size));
    read = std::fread(decoder->vBytes.data(), 1, decoder->vBytes.size(), file) == decoder->vBytes.size();
  }
  std::fclose(file);
  if (!read) return false;
  const std::size_t beginnings = CountStreamBeginnings(decoder->vBytes, kMostStreamBeginnings);
  if (beginnings > kMostStreamBeginnings) {
    failure->nStreamBeginnings = beginnings;
    return false;
  }
  SeparateRepeatedSerialNumbers(decoder->vBytes);
  decoder->memory = cOggMemoryFile{&decoder->vBytes, 0};
  const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&decoder->memory, &decoder->vorbis, nullptr, 0, callbacks) != 0) {
    // ov_clear on a file that did not open is harmless: it was zeroed by the failure.
    return false;
  }
  // Every stream of a chain is looked at before anything plays. A chain holding a stream
  // that cannot play is refused whole: a song with a hole in it is not the song.
  const long streams = ov_streams(&decoder->vorbis);
  if (streams < 1) return false;
  decoder->vStreams.resize(static_cast<std::size_t>(streams));
  for (long i = 0; i < streams; ++i) {
    const vorbis_info* info = ov_info(&decoder->vorbis, static_cast<int>(i));
    if (info == nullptr || info->channels < 1 || info->rate < kLowestRate || info->rate > kHighestRate) return false;
    cOggStream& stream = decoder->vStreams[static_cast<std::size_t>(i)];
    stream.nRate = static_cast<int>(info->rate);
    stream.nChannels = info->channels;
    if (stream.nChannels >= 3 && stream.nChannels <= 8) {
      const cFold& fold = kSurroundFolds[stream.nChannels - 3];
      float left = 0, right = 0;
      for (int c = 0; c < stream.nChannels; ++c) {
        left += fold.fLeft[c];
        right += fold.fRight[c];
      }
      for (int c = 0; c < stream.nChannels; ++c) {
        stream.fLeft[c] = fold.fLeft[c] / left;
        stream.fRight[c] = fold.fRight[c] / right;
      }
    }
    if (decoder->nSlowestRate == 0 || stream.nRate < decoder->nSlowestRate) decoder->nSlowestRate = stream.nRate;
  }
  m_nRate = decoder->vStreams[0].nRate;
  m_pDecoder = std::move(decoder);
  return true;
}

void cOggPlayer::SetLoop(int count) { m_nLoop = count < 0 ? 0 : count; }

void cOggPlayer::Play() {
  Stop();
  if (!m_pDecoder) return;
  if (ov_raw_seek(&m_pDecoder->vorbis, 0) != 0) return;
  m_nWritten.store(0, std::memory_order_relaxed);
  m_nRead.store(0, std::memory_order_relaxed);
  m_bDecoderDone.store(false, std::memory_order_relaxed);
  m_dPhase = 0.0;
  m_bHavePrev = false;
  m_nLoopsDone = 0;
  m_bPassDecoded = false;
  // The ring is filled before the audio thread sees the player, so the song starts
  // without waiting for the decoder thread.
  DecodeAhead();
  m_bSounding.store(true, std::memory_order_release);
  if (m_Mixer.Attach(this)) m_bAttached.store(true, std::memory_order_release);
  StartDecoder();
}

void cOggPlayer::Stop() {
  if (m_bAttached.exchange(false)) m_Mixer.Detach(this);
  m_bSounding.store(false, std::memory_order_release);
  StopDecoder();
}

void cOggPlayer::Close() {
  Stop();
  m_pDecoder.reset();
  m_nRate = 0;
}

bool cOggPlayer::IsPlaying() const { return m_bSounding.load(std::memory_order_acquire); }

int cOggPlayer::BufferedFrames() const {
  return static_cast<int>(m_nWritten.load(std::memory_order_acquire) - m_nRead.load(std::memory_order_acquire));
}

void cOggPlayer::StartDecoder() {
  {
    std::lock_guard<std::mutex> lock(m_WakeLock);
    m_bQuit = false;
  }
  m_Thread = std::thread([this] {
    for (;;) {
      if (!DecodeAhead()) return;
      std::unique_lock<std::mutex> lock(m_WakeLock);
      // The audio thread does not wake the decoder (it never touches a lock); a quarter
      // of the ring drains in about 190 ms, so a short nap keeps it well filled.
      m_Wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_bQuit; });
      if (m_bQuit) return;
    }
  });
}

void cOggPlayer::StopDecoder() {
  if (!m_Thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_WakeLock);
    m_bQuit = true;
  }
  m_Wake.notify_all();
  m_Thread.join();
}

void cOggPlayer::PushFrame(float left, float right) {
  const std::uint64_t written = m_nWritten.load(std::memory_order_relaxed);
  float* slot = &m_vRing[(written % kRingFrames) * 2];
  slot[0] = left;
  slot[1] = right;
  m_nWritten.store(written + 1, std::memory_order_release);
}

bool cOggPlayer::DecodeAhead() {
  if (!m_pDecoder || m_bDecoderDone.load(std::memory_order_relaxed)) return false;
  cDecoder& decoder = *m_pDecoder;
  const double slowestStep = static_cast<double>(decoder.nSlowestRate) / kMixRate;
  for (;;) {
    // Ask the decoder for no more than the free part of the ring can take once resampled,
    // so that nothing the audio thread has not read is overwritten. A read never crosses
    // from one stream of a chain into the next.
    const std::uint64_t used = m_nWritten.load(std::memory_order_relaxed) - m_nRead.load(std::memory_order_acquire);
    const double room = static_cast<double>(kRingFrames) - static_cast<double>(used) - 2.0;
    const double fits = room * slowestStep - 1.0;
    if (fits < 256.0) return true;
    const int ask = fits > 4096.0 ? 4096 : static_cast<int>(fits);
    float** pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&decoder.vorbis, &pcm, ask, &section);
    // A hole (a page lost to damage) is passed over: each one takes the read further into
    // the file, so a pass of holes comes to its end.
    if (frames == OV_HOLE) continue;
    if (frames <= 0 || section < 0 || static_cast<std::size_t>(section) >= decoder.vStreams.size()) {
      // The end of a pass (or a damaged stream, which ends it too). A pass that gave no
      // frame (a song of no samples, or one whose every page is damaged) would give none
      // the next time either: looping it would seek back to the start for ever, so it
      // ends the song as silence.
      if (frames == 0 && m_bPassDecoded && (m_nLoop == kLoopForever || m_nLoopsDone < m_nLoop) &&
          ov_raw_seek(&decoder.vorbis, 0) == 0) {
        if (m_nLoop != kLoopForever) ++m_nLoopsDone;
        m_bPassDecoded = false;
        continue;
      }
      m_bDecoderDone.store(true, std::memory_order_release);
      return false;
    }
    m_bPassDecoded = true;
    const cOggStream& stream = decoder.vStreams[static_cast<std::size_t>(section)];
    const double step = static_cast<double>(stream.nRate) / kMixRate;
    for (long i = 0; i < frames; ++i) {
      float l = pcm[0][i];
      float r = l;
      if (stream.nChannels >= 3 && stream.nChannels <= 8) {
        l = 0;
        r = 0;
        for (int c = 0; c < stream.nChannels; ++c) {
          l += pcm[c][i] * stream.fLeft[c];
          r += pcm[c][i] * stream.fRight[c];
        }
      } else if (stream.nChannels > 1) {
        // Stereo, or more channels than the format places: the first two are left and right.
        r = pcm[1][i];
      }
      ResampleFrame(l, r, step);
    }
  }
}

void cOggPlayer::ResampleFrame(float left, float right, double step) {
  if (!m_bHavePrev) {
    m_fPrev[0] = left;
    m_fPrev[1] = right;
    m_bHavePrev = true;
    PushFrame(left, right);
    m_dPhase = step;
    m_dPrevStep = step;
    return;
  }
  // Linear interpolation between the previous and this frame, across packets, streams
  // and loops alike. m_dPhase is where the next mixed frame falls after the previous
  // decoded one, counted in the previous frame's stream's frames: the time from a
  // stream's last frame to the next stream's first is that last frame's own. A mixed
  // frame that falls on this one takes it as it is, so a stream at the mixer's rate
  // passes through unchanged.
  while (m_dPhase <= 1.0) {
    if (m_dPhase == 1.0) {
      PushFrame(left, right);
    } else {
      const float t = static_cast<float>(m_dPhase);
      PushFrame(m_fPrev[0] + (left - m_fPrev[0]) * t, m_fPrev[1] + (right - m_fPrev[1]) * t);
    }
    m_dPhase += m_dPrevStep;
  }
  m_dPhase -= 1.0;
  // Past a join of two rates, the same time counted in the new stream's frames.
  if (step != m_dPrevStep) m_dPhase = m_dPhase * step / m_dPrevStep;
  m_dPrevStep = step;
  m_fPrev[0] = left;
  m_fPrev[1] = right;
}

void cOggPlayer::MixInto(float* mix, int frames) {
  if (!m_bSounding.load(std::memory_order_acquire)) return;
  const std::uint64_t read = m_nRead.load(std::memory_order_relaxed);
  const std::uint64_t written = m_nWritten.load(std::memory_order_acquire);
  const std::uint64_t available = written - read;
  const int n = available < static_cast<std::uint64_t>(frames) ? static_cast<int>(available) : frames;
  for (int i = 0; i < n; ++i) {
    const float* slot = &m_vRing[((read + static_cast<std::uint64_t>(i)) % kRingFrames) * 2];
    mix[2 * i] += slot[0];
    mix[2 * i + 1] += slot[1];
  }
  m_nRead.store(read + static_cast<std::uint64_t>(n), std::memory_order_release);
  // Past the last decoded frame of the last pass, the song is over. (A shortfall while the
  // decoder goes on is an underrun: silence for the rest of this block.)
  if (n < frames && m_bDecoderDone.load(std::memory_order_acquire) &&
      m_nWritten.load(std::memory_order_acquire) == read + static_cast<std::uint64_t>(n))
    m_bSounding.store(false, std::memory_order_release);
}
