// A sound or song file that is there but cannot be played leaves the report line a missing
// one leaves, whatever the player (sound effects, the music manager's OGG and MIDI players):
// play goes on silent, and the report is where a person finds out which file it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "media/sound/bgm.h"
#include "tests/sound/midi_test_support.h"
#include "tests/support/ogg_encoder.h"
#include "tests/support/wave_builder.h"

namespace {

class UnplayableFilesReportTest : public cMidiTest {
 protected:
  void SetUp() override {
    cMidiTest::SetUp();
    std::memcpy(m_Ogg, g_szBgmOggName, sizeof m_Ogg);
    std::memcpy(m_Midi, g_szBgmMidiName, sizeof m_Midi);
    ASSERT_EQ(m_Bgm.Init(1, m_Ogg, m_Midi, BGMSLOT_NUM), 1);
  }
  void TearDown() override {
    m_Bgm.Release();
    cMidiTest::TearDown();
  }

  BGMOGGNAME m_Ogg[BGMSLOT_NUM];
  BGMMIDINAME m_Midi[BGMSLOT_NUM];
  cBgm m_Bgm;
};

std::string Bytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(UnplayableFilesReportTest, ADamagedFileGetsTheLineOfAMissingOne) {
  cWaveLayout threeChannels;  // PCM, which the reader takes; no buffer plays three channels
  threeChannels.nChannels = 3;
  threeChannels.vSamples = std::vector<std::uint8_t>(30, 0x80);
  cWaveLayout whole;
  whole.vSamples = std::vector<std::uint8_t>(100, 0x80);
  cWaveLayout noData;
  const std::string tone = OggToneBytes(cOggTone{});
  ASSERT_FALSE(tone.empty());
  cMidiLayout song;
  song.vTracks.push_back(std::move(cMidiTrack().NoteOn(0, 0, 60, 100).End(960)));
  const std::string midi = Bytes(BuildMidi(song));
  // A sound header, then a track that claims 65,535 bytes and holds one.
  cMidiLayout oneByte;
  oneByte.vTracks.push_back(std::move(cMidiTrack().Raw(0, {})));
  oneByte.nTrackLengthClaim = 65535;
  cMidiLayout endOnly;
  endOnly.vTracks.push_back(std::move(cMidiTrack().End(960)));
  // The first note, then the data end inside the second.
  cMidiLayout cutAfterANote;
  cutAfterANote.vTracks.push_back(std::move(cMidiTrack().NoteOn(0, 0, 60, 100).Raw(480, {0x90, 62})));
  cutAfterANote.nTrackLengthClaim = 65535;
  // A note and its release, the track's data as long as its chunk says, and no end marker.
  cMidiLayout withoutEndMarker;
  withoutEndMarker.vTracks.push_back(std::move(cMidiTrack().NoteOn(0, 0, 60, 100).Raw(480, {0x80, 60, 0})));

  struct Kind {
    const char* name;
    const char* file;
    // True when the file played (a sound made, a song started).
    std::function<bool(cBgm&, const char*)> play;
  };
  const auto playSong = [](cBgm& bgm, const char* file) {
    bgm.SetFile(BGMSLOT_STAGE, file);
    return bgm.Play(0, BGMSLOT_STAGE, 1, 1) != 0;
  };
  const Kind sound = {"WAVE sound", "hit.wav", [](cBgm&, const char* file) {
                        cSound made;
                        const bool loaded = DSLoadSound(&made, file, 2, 0);
                        DSReleaseSound(&made);
                        return loaded;
                      }};
  const Kind midiSong = {"MIDI song", "song.mid", playSong};
  const Kind oggSong = {"OGG song", "song.ogg", playSong};
  struct Case {
    const Kind& kind;
    const char* what;
    std::string bytes;  // the file's bytes
    bool exists;
  };
  const std::vector<Case> cases = {
      {sound, "missing", "", false},
      {sound, "text", "not a sound at all", true},
      {sound, "three channels", Bytes(BuildWave(threeChannels)), true},
      {sound, "no samples", Bytes(BuildWave(noData)), true},
      {midiSong, "missing", "", false},
      {midiSong, "text", "not a song at all", true},
      {midiSong, "cut inside its header", midi.substr(0, 16), true},
      {midiSong, "a track cut short to one byte", Bytes(BuildMidi(oneByte)), true},
      {midiSong, "a track without an event", Bytes(BuildMidi(endOnly)), true},
      {oggSong, "missing", "", false},
      {oggSong, "text", "not a song at all", true},
      {oggSong, "cut inside its headers", tone.substr(0, 200), true},
      {oggSong, "empty", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind.name) + ", " + c.what);
    std::filesystem::remove(c.kind.file);
    if (c.exists) MakeFile(c.kind.file, c.bytes);
    ResetReport();
    EXPECT_FALSE(c.kind.play(m_Bgm, c.kind.file));
    const std::string line = std::string(c.kind.file) + " の読み込みに失敗しました！";
    EXPECT_NE(Report().find(line), std::string::npos) << Report();
  }
  // The same files whole play, and leave no such line.
  for (const Case& c : {Case{sound, "whole", Bytes(BuildWave(whole)), true}, Case{midiSong, "whole", midi, true},
                        Case{oggSong, "whole", tone, true}}) {
    SCOPED_TRACE(std::string(c.kind.name) + ", " + c.what);
    MakeFile(c.kind.file, c.bytes);
    ResetReport();
    EXPECT_TRUE(c.kind.play(m_Bgm, c.kind.file));
    EXPECT_EQ(Report().find("の読み込みに失敗"), std::string::npos) << Report();
  }
  // A song cut short plays what comes before the damage, and its line says so, not that it
  // failed; one that lacks only its end marker lacks nothing, and gets no line.
  const struct {
    const char* what;
    std::string bytes;
    std::string report;
  } playing[] = {
      {"cut short", Bytes(BuildMidi(cutAfterANote)),
       "Midi song.mid Init トラック1が途中で切れているため、そこまでを再生します\r\n"},
      {"without its end marker", Bytes(BuildMidi(withoutEndMarker)), ""},
  };
  for (const auto& c : playing) {
    SCOPED_TRACE(std::string("MIDI song, ") + c.what);
    MakeFile(midiSong.file, c.bytes);
    ResetReport();
    EXPECT_TRUE(midiSong.play(m_Bgm, midiSong.file));
    EXPECT_EQ(Report(), c.report);
  }
}

}  // namespace
