/*
 * Tests for reading a standard MIDI file into one merged track. Each case writes bytes as song.mid
 * with WriteTestFile and constructs cMidiFile on that file. It then compares Image() with bytes
 * built by the local Image helper, or checks HasImage, CutShort and the report text that
 * ResetReport and Report capture. Damaged files are expected either to be refused with one report
 * line or to keep every event read before the damage.
 */
#include "media/sound/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/sound/sound_test_support.h"
#include "tests/support/midi_builder.h"

namespace {

using MidiFileTest = cSoundTest;

// The merged image for a list of event bytes (each with its delta already in front).
std::vector<std::uint8_t> Image(std::uint16_t division, const std::vector<std::uint8_t>& events) {
  cByteBuilder b;
  // The expected image always has a format 0 header with one track, whatever format the source
  // had. The MTrk length is the size of the events, so a test supplies only the events and the
  // division.
  b.Tag("MThd").U32BE(6).U16BE(0).U16BE(1).U16BE(division).Tag("MTrk").U32BE(static_cast<std::uint32_t>(events.size())).Bytes(events);
  return b.Get();
}

// Returns an empty vector when cMidiFile refuses the file, which the header tests rely on.
std::vector<std::uint8_t> LoadImage(const std::vector<std::uint8_t>& file) {
  WriteTestFile("song.mid", file);
  cMidiFile midi("song.mid");
  return midi.Image();
}

// The boundaries are where a quantity needs one more byte; 128 is 1×128+0, so it is written 0x81
// 0x00. 268435455 (2^28−1) is the largest value that fits in four bytes.
TEST_F(MidiFileTest, VariableLengthQuantitiesAtTheirBoundaries) {
  struct {
    DWORD value;
    std::vector<std::uint8_t> bytes;
  } const cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {2097151, {0xFF, 0xFF, 0x7F}},
      {2097152, {0x81, 0x80, 0x80, 0x00}},
      {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    BYTE out[4] = {};
    // PutVarLen returns the number of bytes it wrote, and the test checks exactly that many bytes
    // of out.
    ASSERT_EQ(cMidiFile::PutVarLen(c.value, out), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + c.bytes.size()), c.bytes);
    int count = 0;
    // ReadVarLen is given an end pointer and sets count to the bytes it used.
    EXPECT_EQ(cMidiFile::ReadVarLen(c.bytes.data(), c.bytes.data() + c.bytes.size(), &count), c.value);
    EXPECT_EQ(count, static_cast<int>(c.bytes.size()));
    // Cut short, it has no end.
    EXPECT_EQ(cMidiFile::ReadVarLen(c.bytes.data(), c.bytes.data() + c.bytes.size() - 1, &count), 0u);
    // A quantity whose last byte is missing reads as 0 and sets count to 0, so callers can tell
    // that it has no end.
    EXPECT_EQ(count, 0);
  }
  BYTE out[4];
  // 2^28 needs a fifth byte, so PutVarLen refuses it and returns 0.
  EXPECT_EQ(cMidiFile::PutVarLen(268435456, out), 0);
  const std::uint8_t five[] = {0x81, 0x80, 0x80, 0x80, 0x00};
  int count = 1;
  // Five bytes are more than a quantity may use, so ReadVarLen sets count to 0 even though the
  // bytes end properly.
  cMidiFile::ReadVarLen(five, five + 5, &count);
  EXPECT_EQ(count, 0);
}

// Each damaged file must give an empty image and exactly one report line, ending in CRLF, that
// names the file and the reason.
TEST_F(MidiFileTest, DamagedHeadersAreRefusedWithTheirReason) {
  auto good = [] {
    cMidiLayout layout;
    layout.vTracks.push_back(std::move(cMidiTrack().NoteOn(0, 0, 60, 100).End(0)));
    return layout;
  };
  struct cCase {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* log;
  };
  std::vector<cCase> cases;
  {
    cMidiLayout s = good();
    s.nFormat = 2;
    // Format 2 has its own message, distinct from the one for any other format outside 0 and 1.
    cases.push_back({"format 2", BuildMidi(s), "Midi song.mid Init 対応フォーマットが2でない"});
    s.nFormat = 3;
    cases.push_back({"format 3", BuildMidi(s), "Midi song.mid Init 対応フォーマットが0または1でない"});
  }
  {
    cMidiLayout s = good();
    s.nHeaderLength = 10;
    cases.push_back({"header length 10", BuildMidi(s), "Midi song.mid Init 標準MIDIでない(6)"});
  }
  {
    cMidiLayout s = good();
    s.nTrackCountClaim = 0;
    // A header that claims no tracks is reported with the same bracketed reason as a missing tag.
    cases.push_back({"no tracks", BuildMidi(s), "Midi song.mid Init 標準MIDIでない(4)"});
  }
  {
    auto bytes = BuildMidi(good());
    bytes[0] = 'X';
    cases.push_back({"no MThd", bytes, "Midi song.mid Init 標準MIDIでない(4)"});
    bytes = BuildMidi(good());
    // Offset 14 is the first byte of the MTrk tag, right after the 14-byte header chunk.
    bytes[14] = 'X';
    cases.push_back({"no MTrk", bytes, "Midi song.mid Init 標準MIDIでない(4)"});
    // Twenty-one bytes end inside the track's four length bytes (offsets 18 to 21), so the MTrk
    // tag is restored to show that a cut length alone is refused.
    bytes.resize(21);
    bytes[14] = 'M';
    cases.push_back({"21 bytes", bytes, "Midi song.mid Init 標準MIDIでない(4)"});
    cases.push_back({"4 bytes", {'M', 'T', 'h', 'd'}, "Midi song.mid Init 標準MIDIでない(4)"});
    cases.push_back({"empty", {}, "Midi song.mid Init 標準MIDIでない(4)"});
  }
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetReport();
    EXPECT_TRUE(LoadImage(c.file).empty());
    EXPECT_EQ(Report(), std::string(c.log) + "\r\n");
  }
  ResetReport();
  // A file that cannot be opened is reported by Create, not Init.
  cMidiFile missing("none.mid");
  EXPECT_FALSE(missing.HasImage());
  EXPECT_EQ(Report(), "Midi none.mid Create ファイルが開けません\r\n");
}

// Track 2's deltas 0, 5 and 5 place its notes at ticks 0, 5 and 10, and its end marker at 30.
// Track 1's events sit at ticks 0 and 10, so the merged deltas are 0, 0, 5, 5 and 0, then 20
// (0x14) to the end.
TEST_F(MidiFileTest, TracksMergeByTimeWithTheLowerTrackFirst) {
  cMidiLayout layout;
  layout.nDivision = 96;
  layout.vTracks.push_back(std::move(cMidiTrack().NoteOn(0, 0, 60, 100).NoteOn(10, 0, 62, 100).End(0)));
  layout.vTracks.push_back(std::move(cMidiTrack().NoteOn(0, 1, 64, 90).NoteOn(5, 1, 65, 90).NoteOn(5, 1, 67, 90).End(20)));
  const auto image = LoadImage(BuildMidi(layout));
  const std::vector<std::uint8_t> events = {
      0x00, 0x90, 60, 100,  // track 1 first on equal times
      0x00, 0x91, 64, 90,   //
      0x05, 0x91, 65, 90,   //
      0x05, 0x90, 62, 100,  // tick 10: track 1 before track 2
      0x00, 0x91, 67, 90,   //
      0x14, 0xFF, 0x2F, 0x00,  // the song ends where its longest track ends (tick 30)
  };
  EXPECT_EQ(image, Image(96, events));
}

// Every event in the merged image is written with its full status byte, even where the source used
// running status.
TEST_F(MidiFileTest, RunningStatusSystemExclusiveAndMetaEventsAreWrittenOut) {
  cMidiLayout layout;
  layout.nFormat = 0;
  cMidiTrack track;
  track.NoteOn(0, 0, 60, 100)
      .Raw(128, {62, 100})  // running status 90
      .Raw(0, {0xC3, 5})
      .Raw(16384, {6})  // running status C3, one data byte
      .SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .Meta(2097152, 0x05, {'l', 'a'})
      .Raw(0, {0x06, 0x01, 'x'})  // running status is remembered for meta events too
      .Tempo(1, 600000)
      .End(0);
  layout.vTracks.push_back(std::move(track));
  // 128 and 16384 come out as two- and three-byte deltas. Tempo 600000 is 0x0927C0 in three bytes.
  const auto image = LoadImage(BuildMidi(layout));
  const std::vector<std::uint8_t> events = {
      0x00, 0x90, 60, 100,                                 //
      0x81, 0x00, 0x90, 62, 100,                           //
      0x00, 0xC3, 5,                                       //
      0x81, 0x80, 0x00, 0xC3, 6,                           //
      0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,      //
      0x81, 0x80, 0x80, 0x00, 0xFF, 0x05, 0x02, 'l', 'a',  //
      0x00, 0xFF, 0x06, 0x01, 'x',                         //
      0x01, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,            //
      0x00, 0xFF, 0x2F, 0x00,
  };
  // BuildMidi's default division is 480, which is why the expected header uses it.
  EXPECT_EQ(image, Image(480, events));
}

// Note-off, note-on, aftertouch and controller events take two data bytes. Program change and
// channel pressure take one, and pitch bend takes two.
TEST_F(MidiFileTest, EachChannelStatusTakesItsOwnNumberOfDataBytes) {
  // One event of each channel status, each followed by a note: a status read with the
  // wrong number of data bytes takes the note's bytes with it.
  const std::vector<std::vector<std::uint8_t>> events = {
      {0x80, 60, 0}, {0x91, 60, 100}, {0xA2, 60, 50}, {0xB3, 7, 100}, {0xC4, 5}, {0xD5, 40}, {0xE6, 0, 64},
  };
  cMidiLayout layout;
  layout.nFormat = 0;
  cMidiTrack track;
  std::vector<std::uint8_t> expected;
  for (const auto& event : events) {
    // The note on channel 9 comes out with status 0x99.
    track.Raw(0, event).NoteOn(0, 9, 62, 100);
    expected.push_back(0x00);
    expected.insert(expected.end(), event.begin(), event.end());
    expected.insert(expected.end(), {0x00, 0x99, 62, 100});
  }
  track.End(0);
  layout.vTracks.push_back(std::move(track));
  expected.insert(expected.end(), {0x00, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(LoadImage(BuildMidi(layout)), Image(480, expected));
}

// Each tail is appended after the end of the built file. Where the tail is damaged, the image
// keeps the two complete head events. The end marker then follows at delta 0, so the tick of any
// partial event is dropped.
TEST_F(MidiFileTest, DamagedTracksEndWhereTheirDataEnds) {
  struct cCase {
    const char* name;
    std::vector<std::uint8_t> tail;  // bytes after a note-on at tick 0 and a note at tick 10
    std::vector<std::uint8_t> expectedTail;
  };
  const std::vector<std::uint8_t> headEvents = {0x00, 0x90, 60, 100, 0x0A, 0x80, 60, 0};
  const cCase cases[] = {
      {"note cut off", {0x05, 0x90, 64}, {0x00, 0xFF, 0x2F, 0x00}},
      {"delta cut off", {0x85}, {0x00, 0xFF, 0x2F, 0x00}},
      {"five-byte delta", {0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 1, 1}, {0x00, 0xFF, 0x2F, 0x00}},
      {"system exclusive longer than the file", {0x00, 0xF0, 0x7F, 1, 2}, {0x00, 0xFF, 0x2F, 0x00}},
      {"meta event whose length is cut off", {0x00, 0xFF, 0x01, 0x81}, {0x00, 0xFF, 0x2F, 0x00}},
      {"status F4", {0x03, 0xF4, 0x90, 1, 1}, {0x00, 0xFF, 0x2F, 0x00}},
      {"no end marker", {0x07, 0x90, 64, 1}, {0x07, 0x90, 64, 1, 0x00, 0xFF, 0x2F, 0x00}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    cMidiLayout layout;
    layout.nFormat = 0;
    cMidiTrack track;
    track.Raw(0, {0x90, 60, 100}).Raw(10, {0x80, 60, 0});
    layout.vTracks.push_back(std::move(track));
    auto file = BuildMidi(layout);
    // The tail lies past the chunk length BuildMidi wrote. The "no end marker" case shows that the
    // reader still takes complete events found there.
    file.insert(file.end(), c.tail.begin(), c.tail.end());
    std::vector<std::uint8_t> events = headEvents;
    events.insert(events.end(), c.expectedTail.begin(), c.expectedTail.end());
    EXPECT_EQ(LoadImage(file), Image(480, events));
  }
}

// A song damaged inside its tracks says so: one that holds no event is refused, one whose
// data end inside a track keeps what came before, is known as cut short and says that it
// plays that far. A track that lacks only its end marker (its data as long as its chunk
// says) lacks nothing.
TEST_F(MidiFileTest, ASongCutShortOrWithoutEventsSaysSo) {
  // image and cutShort are checked separately, because a song can be cut short and still have
  // something to play.
  struct cCase {
    const char* name;
    cMidiLayout layout;
    bool image;  // whether a song is left to play
    bool cutShort;
    std::string log;
  };
  // A claim of −1 leaves BuildMidi's own track length or count. Other values are written into the
  // header in place of the real one.
  const auto layout = [](std::vector<cMidiTrack> tracks, std::int64_t lengthClaim = -1, int countClaim = -1) {
    cMidiLayout l;
    l.vTracks = std::move(tracks);
    l.nTrackLengthClaim = lengthClaim;
    l.nTrackCountClaim = countClaim;
    return l;
  };
  const std::string cut = "Midi song.mid Init トラック1が終わりまで読めない\r\n";
  const std::string none = "Midi song.mid Init イベントがない\r\n";
  const auto playsCut = [](int track) {
    return "Midi song.mid Init トラック" + std::to_string(track) + "が途中で切れているため、そこまでを再生します\r\n";
  };
  // A track with one note and no end marker, used wherever only the marker is missing.
  const auto note = [] { return std::move(cMidiTrack().NoteOn(0, 0, 60, 100)); };
  const std::vector<cCase> cases = {
      // A track that claims 65,535 bytes and holds one (a delta).
      {"a track of one byte", layout({std::move(cMidiTrack().Raw(0, {}))}, 65535), false, false, cut + none},
      {"a track without its data", layout({cMidiTrack()}, 65535), false, false, cut + none},
      {"a track of its end marker only", layout({std::move(cMidiTrack().End(9600))}), false, false, none},
      // A meta event is an event, if not one that sounds.
      {"a track name and nothing else",
       layout({std::move(cMidiTrack().End(0)), std::move(cMidiTrack().Meta(0, 0x03, {'a'}).End(0))}), true, false, ""},
      {"two tracks without events", layout({std::move(cMidiTrack().End(0)), std::move(cMidiTrack().End(10))}), false,
       false, none},
      {"a note, then the data end", layout({std::move(cMidiTrack().NoteOn(0, 0, 60, 100).Raw(10, {0x80}))}, 65535), true,
       true, playsCut(1)},
      {"a note, then the data end where the chunk says more", layout({note()}, 65535), true, true, playsCut(1)},
      {"a note cut off where the chunk says it ends", layout({std::move(cMidiTrack().NoteOn(0, 0, 60, 100).Raw(10, {0x80}))}),
       true, true, playsCut(1)},
      {"a second track that is not there", layout({std::move(cMidiTrack().NoteOn(0, 0, 60, 100).End(0))}, -1, 2), true,
       true, playsCut(2)},
      {"a second track of its chunk head only", layout({std::move(note().End(0)), cMidiTrack()}, 65535), true, true,
       playsCut(2)},
      {"whole", layout({std::move(cMidiTrack().NoteOn(0, 0, 60, 100).End(0))}), true, false, ""},
      {"whole but for its end marker", layout({note()}), true, false, ""},
      {"whole but for the last track's end marker", layout({std::move(note().End(0)), note()}), true, false, ""},
      {"whole but for an end marker, the data past the chunk's length", layout({note()}, 2), true, false, ""},
      {"an empty track without its end marker", layout({cMidiTrack()}), false, false, none},
  };
  // The log must match exactly, so the intact cases also check that nothing at all was reported.
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTestFile("song.mid", BuildMidi(c.layout));
    ResetReport();
    const cMidiFile midi("song.mid");
    EXPECT_EQ(midi.HasImage(), c.image);
    EXPECT_EQ(midi.CutShort(), c.cutShort);
    EXPECT_EQ(Report(), c.log);
  }
}

// The second track is expected to start right after the first track's end marker, so its note at
// delta 100 (0x64) is read correctly.
TEST_F(MidiFileTest, ALaterTrackStartsAfterTheEndMarkerOfTheOneBefore) {
  // The first track's chunk length is wrong; the reader follows the end marker, not it.
  cMidiLayout layout;
  layout.vTracks.push_back(std::move(cMidiTrack().NoteOn(0, 0, 60, 100).End(9600)));
  layout.vTracks.push_back(std::move(cMidiTrack().NoteOn(100, 1, 50, 100).End(0)));
  auto file = BuildMidi(layout);
  // Offset 21 is the low byte of the first track's four-byte chunk length. Overwriting it makes
  // that length wrong.
  file[21] = 0x55;
  const auto image = LoadImage(file);
  // The end marker's delta 0xCA 0x1C reads as 74×128+28 = 9500, so the song ends at tick 100+9500
  // = 9600. That is where the first track's end marker lies, the later of the two tracks' ends.
  const std::vector<std::uint8_t> events = {0x00, 0x90, 60, 100, 0x64, 0x91, 50, 100, 0xCA, 0x1C, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(image, Image(480, events));

  // A header that claims more tracks than the file holds: the missing ones are empty.
  layout.nTrackCountClaim = 5;
  // The three tracks that are claimed but absent add no events, so the image is unchanged and
  // still comes out as one track.
  EXPECT_EQ(LoadImage(BuildMidi(layout)), Image(480, events));
}

}  // namespace
