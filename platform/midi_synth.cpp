#include "platform/midi_synth.h"

#include <fluidsynth.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"

namespace {

// Set while a thread is inside one of the synthesiser's audio-thread calls; a file access
// then is counted, since the audio thread must never wait on the disk.
thread_local bool t_bInPlayingCall = false;
std::atomic<std::uint64_t> g_nReadsWhilePlaying{0};

class cPlayingCall {
 public:
  cPlayingCall() { t_bInPlayingCall = true; }
  ~cPlayingCall() { t_bInPlayingCall = false; }
  cPlayingCall(const cPlayingCall&) = delete;
  cPlayingCall& operator=(const cPlayingCall&) = delete;
};

void NoteFileAccess() {
  if (t_bInPlayingCall) g_nReadsWhilePlaying.fetch_add(1, std::memory_order_relaxed);
}

// The SoundFont file as FluidSynth reads it: plain stdio, as its own reader does, with
// each access noted.
void* OpenFont(const char* path) {
  NoteFileAccess();
  return std::fopen(path, "rb");
}
int ReadFont(void* buffer, fluid_long_long_t count, void* handle) {
  NoteFileAccess();
  if (count < 0) return FLUID_FAILED;
  const auto n = static_cast<std::size_t>(count);
  return std::fread(buffer, 1, n, static_cast<FILE*>(handle)) == n ? FLUID_OK : FLUID_FAILED;
}
int SeekFont(void* handle, fluid_long_long_t offset, int origin) {
  return fseeko(static_cast<FILE*>(handle), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t TellFont(void* handle) { return static_cast<fluid_long_long_t>(ftello(static_cast<FILE*>(handle))); }
int CloseFont(void* handle) { return std::fclose(static_cast<FILE*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED; }

class cFluidSynth final : public cMidiSynth {
 public:
  // The first part of the load: the SoundFont's headers (and in whole mode every sample).
  // Until FinishLoading has run on the same thread, the synthesiser is not Loaded.
  bool Load(const std::string& soundFont, bool whole, std::string* why) {
    if (!LoadHeaders(soundFont, whole, why)) {
      SignalFinished(m_pFinished);
      return false;
    }
    return true;
  }

  // The rest of the load: program 0 on every channel (the drum kit on the drum channel), as
  // a reset selects, then the instruments Ready asked for meanwhile. Kept apart from the
  // headers so that a stream can open while the instruments are read off its thread.
  void FinishLoading() {
    fluid_synth_program_reset(m_pSynth);
    cMidiPrograms programs;  // none asked for yet: the instruments of a reset alone
    for (;;) {
      KeepInstruments(programs);
      std::lock_guard<std::mutex> lock(m_RequestLock);
      if (!m_bRequested) {
        m_bLoaded.store(true, std::memory_order_release);
        break;
      }
      programs = m_Requested;
      m_bRequested = false;
    }
    // A waiting destructor may run as soon as the signal is given, so the signal is held
    // by a reference of this thread's own, never through this object.
    const std::shared_ptr<cFinished> finished = m_pFinished;
    SignalFinished(finished);
  }

  bool Loaded() const override { return m_bLoaded.load(std::memory_order_acquire); }
  // Until the loading thread has left this object for good (Loaded alone comes a little
  // earlier, while the thread still unlocks the requests' lock).
  void WaitLoaded() override {
    std::unique_lock<std::mutex> lock(m_pFinished->lock);
    m_pFinished->changed.wait(lock, [this] { return m_pFinished->bFinished; });
  }

  // Reads and keeps the instruments of `programs` (see KeepInstruments): at once when the
  // load is finished, else by the loading thread before the synthesiser becomes Loaded.
  void Ready(const cMidiPrograms& programs) {
    {
      std::lock_guard<std::mutex> lock(m_RequestLock);
      if (!m_bLoaded.load(std::memory_order_relaxed)) {
        m_Requested = programs;
        m_bRequested = true;
        return;
      }
    }
    KeepInstruments(programs);
  }

  ~cFluidSynth() override {
    WaitLoaded();
    if (m_pSynth != nullptr) delete_fluid_synth(m_pSynth);
    if (m_pSettings != nullptr) delete_fluid_settings(m_pSettings);
  }

 private:
  bool LoadHeaders(const std::string& soundFont, bool whole, std::string* why) {
    m_bWhole = whole;
    m_pSettings = new_fluid_settings();
    if (m_pSettings == nullptr) return Fail(why, "no FluidSynth settings");
    fluid_settings_setnum(m_pSettings, "synth.sample-rate", kMixRate);
    // Only the audio thread calls the synthesiser, so its own locking is not needed.
    fluid_settings_setint(m_pSettings, "synth.threadsafe-api", 0);
    // Samples are read when an instrument that uses them is selected or kept (Ready);
    // the rest of the file stays on disk.
    fluid_settings_setint(m_pSettings, "synth.dynamic-sample-loading", whole ? 0 : 1);
    m_pSynth = new_fluid_synth(m_pSettings);
    if (m_pSynth == nullptr) return Fail(why, "no FluidSynth synthesiser");
    fluid_sfloader_t* loader = new_fluid_defsfloader(m_pSettings);
    if (loader == nullptr) return Fail(why, "no FluidSynth SoundFont loader");
    fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
    // The synthesiser owns the loader from here on, and tries it before its built-in one.
    fluid_synth_add_sfloader(m_pSynth, loader);
    // The channels' programs are selected by FinishLoading, which reads their instruments.
    m_nFont = fluid_synth_sfload(m_pSynth, soundFont.c_str(), 0);
    if (m_nFont == FLUID_FAILED) return Fail(why, "cannot load the SoundFont " + soundFont);
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(m_pSynth, m_nFont);
    if (font == nullptr) return Fail(why, "cannot load the SoundFont " + soundFont);
    fluid_sfont_iteration_start(font);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(font)) {
      const int program = fluid_preset_get_num(preset);
      if (program >= 0 && program < static_cast<int>(m_vBanks.size()))
        m_vBanks[static_cast<std::size_t>(program)].push_back(fluid_preset_get_banknum(preset));
    }
    m_vScratch.assign(static_cast<std::size_t>(kMixBlockFrames) * kMixChannels, 0.0f);
    return true;
  }

  // Reads and keeps every instrument a song with these program changes can select while
  // it plays: each of the programs in every bank (a bank select can name any bank, and a
  // channel can become a drum channel), and program 0 in every bank, which a reset and
  // FluidSynth's fallback for a missing instrument select. What the song before kept and
  // this one does not need is let go (the instruments the channels select stay), so that
  // a song played again reads nothing. Not while the audio thread holds the synthesiser.
  void KeepInstruments(const cMidiPrograms& programs) {
    if (m_bWhole) return;
    cMidiPrograms wanted = programs;
    wanted.set(0);
    for (std::size_t program = 0; program < wanted.size(); ++program) {
      if (!wanted.test(program) || m_Kept.test(program)) continue;
      for (const int bank : m_vBanks[program]) fluid_synth_pin_preset(m_pSynth, m_nFont, bank, static_cast<int>(program));
    }
    for (std::size_t program = 0; program < wanted.size(); ++program) {
      if (wanted.test(program) || !m_Kept.test(program)) continue;
      for (const int bank : m_vBanks[program]) fluid_synth_unpin_preset(m_pSynth, m_nFont, bank, static_cast<int>(program));
    }
    m_Kept = wanted;
  }

 public:
  void ShortMessage(std::uint32_t message) override {
    const cPlayingCall playing;
    const int status = static_cast<int>(message & 0xFF);
    const int channel = status & 0x0F;
    const int d1 = static_cast<int>((message >> 8) & 0x7F);
    const int d2 = static_cast<int>((message >> 16) & 0x7F);
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(m_pSynth, channel, d1); break;
      case 0x90: fluid_synth_noteon(m_pSynth, channel, d1, d2); break;
      case 0xA0: fluid_synth_key_pressure(m_pSynth, channel, d1, d2); break;
      case 0xB0: fluid_synth_cc(m_pSynth, channel, d1, d2); break;
      case 0xC0: fluid_synth_program_change(m_pSynth, channel, d1); break;
      case 0xD0: fluid_synth_channel_pressure(m_pSynth, channel, d1); break;
      case 0xE0: fluid_synth_pitch_bend(m_pSynth, channel, d1 | d2 << 7); break;
      default: break;  // system messages mean nothing to the synthesiser
    }
  }

  void LongMessage(const std::uint8_t* bytes, std::size_t count) override {
    const cPlayingCall playing;
    // FluidSynth takes the body without the F0 and the closing F7.
    if (count < 2 || bytes[0] != 0xF0) return;
    std::size_t n = count - 1;
    if (bytes[count - 1] == 0xF7) --n;
    fluid_synth_sysex(m_pSynth, reinterpret_cast<const char*>(bytes + 1), static_cast<int>(n), nullptr, nullptr,
                      nullptr, 0);
  }

  void Silence(bool resetControllers) override {
    const cPlayingCall playing;
    if (resetControllers)
      fluid_synth_system_reset(m_pSynth);
    else
      fluid_synth_all_notes_off(m_pSynth, -1);
  }

  void Render(float* mix, int frames) override {
    const cPlayingCall playing;
    float* scratch = m_vScratch.data();
    fluid_synth_write_float(m_pSynth, frames, scratch, 0, 2, scratch, 1, 2);
    for (int i = 0; i < frames * 2; ++i) mix[i] += scratch[i];
  }

 private:
  static bool Fail(std::string* why, const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
  }

  fluid_settings_t* m_pSettings = nullptr;
  fluid_synth_t* m_pSynth = nullptr;
  int m_nFont = FLUID_FAILED;
  bool m_bWhole = false;
  // The banks that hold an instrument of each program number.
  std::vector<std::vector<int>> m_vBanks = std::vector<std::vector<int>>(128);
  // The programs whose instruments KeepInstruments keeps in every bank.
  cMidiPrograms m_Kept;
  // Given once the load has ended, loaded or failed; shared with the loading thread, which
  // may still be giving it when the destructor, woken by it, deletes this object.
  struct cFinished {
    std::mutex lock;
    std::condition_variable changed;
    bool bFinished = false;
  };
  static void SignalFinished(const std::shared_ptr<cFinished>& finished) {
    {
      const std::lock_guard<std::mutex> lock(finished->lock);
      finished->bFinished = true;
    }
    finished->changed.notify_all();
  }
  const std::shared_ptr<cFinished> m_pFinished = std::make_shared<cFinished>();
  std::atomic<bool> m_bLoaded{false};
  // What Ready asked for while the load was not finished.
  std::mutex m_RequestLock;
  cMidiPrograms m_Requested;
  bool m_bRequested = false;
  std::vector<float> m_vScratch;
};

std::mutex g_SynthLock;
cFluidSynth* g_pFluid = nullptr;
bool g_bFluidFailed = false;
std::string g_strFluidFailure;
std::string g_strSoundFont = DefaultMidiSoundFontPath();
bool g_bReadWhole = false;
cMidiSynth* g_pOverride = nullptr;
cMidiSynth* g_pInUse = nullptr;

void QuietFluidLog(int, const char*, void*) {}

// Loads the synthesiser unless it is loaded; false (g_strFluidFailure says why) when the
// SoundFont cannot be loaded, now or at an earlier try with the same file. With `finish`
// false, a synthesiser loaded here is left for the caller to finish (FinishLoading) once it
// has let go of the lock, and is returned in `unfinished`.
bool LoadSynthLocked(bool finish = true, cFluidSynth** unfinished = nullptr) {
  if (g_pFluid != nullptr) return true;
  if (g_bFluidFailed) return false;
  // FluidSynth writes its own warnings to the terminal; the caller logs what matters.
  fluid_set_log_function(FLUID_WARN, QuietFluidLog, nullptr);
  fluid_set_log_function(FLUID_INFO, QuietFluidLog, nullptr);
  fluid_set_log_function(FLUID_DBG, QuietFluidLog, nullptr);
  auto* synth = new cFluidSynth;
  if (!synth->Load(g_strSoundFont, g_bReadWhole, &g_strFluidFailure)) {
    delete synth;
    g_bFluidFailed = true;
    return false;
  }
  g_pFluid = synth;
  if (finish)
    synth->FinishLoading();
  else
    *unfinished = synth;
  return true;
}

// The load in the background: the thread holds the synthesiser's lock while it reads the
// headers, so a stream that opens meanwhile waits for them rather than loading a second
// time; the instruments are read after (FinishLoading), while the stream opens and its
// song waits for them. Joined before the next start and at the end of the program.
class cPreloadThread {
 public:
  ~cPreloadThread() { Join(); }
  void Start() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Thread.joinable()) m_Thread.join();
    try {
      m_Thread = std::thread([] {
        cFluidSynth* unfinished = nullptr;
        {
          std::lock_guard<std::mutex> synthLock(g_SynthLock);
          LoadSynthLocked(false, &unfinished);
        }
        // Nothing deletes the synthesiser before it is finished (its destructor waits).
        if (unfinished != nullptr) unfinished->FinishLoading();
      });
    } catch (const std::system_error&) {
      // No thread to be had: the first song loads the synthesiser instead.
    }
  }
  void Join() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Thread.joinable()) m_Thread.join();
  }

 private:
  std::mutex m_Lock;
  std::thread m_Thread;
};
// Declared after everything its thread uses, so that it is joined before they go.
cPreloadThread g_Preload;

// Drops the loaded synthesiser unless a stream holds it, and lets the next use try again.
void ForgetLoadedSynthLocked() {
  g_bFluidFailed = false;
  if (g_pFluid != nullptr && g_pInUse != g_pFluid) {
    delete g_pFluid;
    g_pFluid = nullptr;
  }
}

}  // namespace

const char* DefaultMidiSoundFontPath() { return "/usr/share/sounds/sf2/default-GM.sf2"; }

cMidiSynth* AcquireMidiSynth(const cMidiPrograms& programs, std::string* why) {
  std::lock_guard<std::mutex> lock(g_SynthLock);
  if (g_pInUse != nullptr) {
    if (why != nullptr) *why = "the synthesiser is in use by another stream";
    return nullptr;
  }
  if (g_pOverride != nullptr) return g_pInUse = g_pOverride;
  if (!LoadSynthLocked()) {
    if (why != nullptr) *why = g_strFluidFailure;
    return nullptr;
  }
  g_pFluid->Ready(programs);
  return g_pInUse = g_pFluid;
}

void PreloadMidiSynth() { g_Preload.Start(); }

void ReleaseIdleMidiSynth() {
  g_Preload.Join();
  std::lock_guard<std::mutex> lock(g_SynthLock);
  ForgetLoadedSynthLocked();
}

void ReleaseMidiSynth(cMidiSynth* synth) {
  std::lock_guard<std::mutex> lock(g_SynthLock);
  if (synth == nullptr || synth != g_pInUse) return;
  g_pInUse = nullptr;
}

void SetMidiSoundFontPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_SynthLock);
  if (path == g_strSoundFont) return;
  g_strSoundFont = path;
  ForgetLoadedSynthLocked();
}

void SetMidiSoundFontReadWhole(bool whole) {
  std::lock_guard<std::mutex> lock(g_SynthLock);
  if (whole == g_bReadWhole) return;
  g_bReadWhole = whole;
  ForgetLoadedSynthLocked();
}

void SetMidiSynthOverride(cMidiSynth* synth) {
  std::lock_guard<std::mutex> lock(g_SynthLock);
  g_pOverride = synth;
  g_pInUse = nullptr;
}

std::uint64_t MidiSoundFontReadsWhilePlaying() { return g_nReadsWhilePlaying.load(std::memory_order_relaxed); }
