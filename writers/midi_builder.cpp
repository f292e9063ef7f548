/*
 * Encodes MIDI events into track byte streams and assembles the whole file. Each track method
 * appends a variable-length delta, then the event bytes, to the track's own builder. BuildMidi
 * writes the MThd header, then one MTrk chunk per track, and the layout's claims may override the
 * real track count and chunk lengths.
 */
#include "writers/midi_builder.h"

cMidiTrack& cMidiTrack::Raw(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
  return Raw(delta, std::vector<std::uint8_t>(bytes));
}

cMidiTrack& cMidiTrack::Raw(std::uint32_t delta, const std::vector<std::uint8_t>& bytes) {
  m_Bytes.VarLen(delta).Bytes(bytes);
  return *this;
}

cMidiTrack& cMidiTrack::Meta(std::uint32_t delta, std::uint8_t type, const std::vector<std::uint8_t>& body) {
  m_Bytes.VarLen(delta).U8(0xFF).U8(type).VarLen(static_cast<std::uint32_t>(body.size())).Bytes(body);
  return *this;
}

cMidiTrack& cMidiTrack::SysEx(std::uint32_t delta, const std::vector<std::uint8_t>& body) {
  m_Bytes.VarLen(delta).U8(0xF0).VarLen(static_cast<std::uint32_t>(body.size())).Bytes(body);
  return *this;
}

std::vector<std::uint8_t> BuildMidi(const cMidiLayout& layout) {
  cByteBuilder file;
  file.Tag("MThd").U32BE(layout.nHeaderLength).U16BE(layout.nFormat);
  // A negative claim means the real number of tracks. The cast keeps only the low 16 bits of any
  // claim.
  file.U16BE(static_cast<std::uint16_t>(layout.nTrackCountClaim >= 0 ? layout.nTrackCountClaim : static_cast<int>(layout.vTracks.size())));
  file.U16BE(layout.nDivision);
  // When a length claim is set, every chunk gets that same length, whatever it holds.
  for (const cMidiTrack& track : layout.vTracks)
    file.Tag("MTrk")
        .U32BE(static_cast<std::uint32_t>(layout.nTrackLengthClaim >= 0 ? layout.nTrackLengthClaim : track.Bytes().size()))
        .Bytes(track.Bytes());
  return file.Get();
}
