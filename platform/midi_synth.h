#pragma once
// The synthesiser that MIDI streams play into: FluidSynth with the General MIDI SoundFont
// that Debian installs. Only the audio thread plays notes and renders. The SoundFont is
// loaded in the background while the player starts (PreloadMidiSynth), or else when the
// first stream opens.
//
// The SoundFont's samples are read as instruments need them, not all at once: a large
// SoundFont (Debian's FluidR3 is 148 MB) would otherwise cost most of a second and its
// whole size in memory before the first note. The audio thread must never read a file,
// so a stream names, when it opens, every program its song selects; their instruments in
// every bank, and the instruments a reset selects, are read then, on the opening thread,
// and kept until a stream for another song opens. When the stream opens during the
// background load, the opening thread waits only for the SoundFont's headers; the loading
// thread reads the instruments, and the stream's song starts once they are in memory.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>

class cMidiSynth {
 public:
  virtual ~cMidiSynth() = default;
  // Audio thread only. A channel message: status | data1 << 8 | data2 << 16.
  virtual void ShortMessage(std::uint32_t message) = 0;
  // Audio thread only. A system-exclusive message as it stands in the file (F0 ... F7).
  virtual void LongMessage(const std::uint8_t* bytes, std::size_t count) = 0;
  // Audio thread only. Every note off at once (stop and pause), or a full reset of the
  // channels' controllers and programs as well (reset).
  virtual void Silence(bool resetControllers) = 0;
  // Audio thread only. Adds `frames` stereo frames (at most kMixBlockFrames) into `mix`.
  virtual void Render(float* mix, int frames) = 0;
  // Any thread. False while the instruments of a reset and of the stream's song are still
  // being read; until then no other call may be made (the stream's song waits).
  virtual bool Loaded() const { return true; }
  // Any thread but the audio thread: returns once Loaded is true.
  virtual void WaitLoaded() {}
};

// The program numbers (0-127) of a song's program changes: bit n stands for program n.
using cMidiPrograms = std::bitset<128>;

// The one synthesiser, for one stream at a time (like a MIDI device, a second open stream
// is refused until the first is closed). Loads the SoundFont on first use, then reads the
// instruments of `programs` (see above); null with `why` when it cannot be loaded or is in
// use. Any thread but the audio thread.
cMidiSynth* AcquireMidiSynth(const cMidiPrograms& programs, std::string* why);
// The synthesiser must be silent and out of the audio thread's hands.
void ReleaseMidiSynth(cMidiSynth* synth);

// Starts loading the synthesiser on a thread of its own, unless it is loaded; a stream
// that opens meanwhile waits for the SoundFont's headers, and its song for the
// instruments (see above).
void PreloadMidiSynth();
// Frees the loaded synthesiser unless a stream holds it (the music is off); a later
// stream loads it again.
void ReleaseIdleMidiSynth();

// The SoundFont file to load (a host path); tests point it elsewhere.
void SetMidiSoundFontPath(const std::string& path);
const char* DefaultMidiSoundFontPath();
// Tests: a synthesiser that stands in for FluidSynth; null restores FluidSynth.
void SetMidiSynthOverride(cMidiSynth* synth);
// Tests: read every sample of the SoundFont when it loads (true) instead of as instruments
// need them, so that renders of both ways can be compared. A change drops a loaded
// synthesiser that no stream holds.
void SetMidiSoundFontReadWhole(bool whole);
// Tests: how many times the synthesiser opened or read its SoundFont file inside a call
// of the audio thread's (messages, silence, render) since the program started.
std::uint64_t MidiSoundFontReadsWhilePlaying();
