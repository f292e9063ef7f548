/*
 * Turns a play target's raw input into its script text and file parts, and back, and holds the
 * scripts the seeds are built from. SplitPlayInput reads the layout JoinPlayInput writes: a line
 * count, two bytes per line, then length-prefixed parts.
 */
#include "fuzz/play_input.h"

namespace fuzz {
namespace {

// Reads four bytes low byte first: 10 00 00 00 gives 16. The caller checks that four bytes remain.
std::uint32_t PlayPartLength(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

cPlayInput SplitPlayInput(const std::uint8_t* data, std::size_t size, int nParts) {
  cPlayInput input;
  input.vParts.resize(static_cast<std::size_t>(nParts));
  std::size_t at = 0;
  // An empty input still has nParts empty parts, so callers may index every part whatever the
  // size.
  if (size == 0) return input;
  const std::size_t lines = data[at++];
  // Stops at the count or when fewer than two bytes remain. Example: bytes 1, 30, 0x12 give the
  // line "30 2 1".
  for (std::size_t i = 0; i < lines && at + 2 <= size; ++i, at += 2) {
    const unsigned dir = data[at + 1] & 0x0Fu;
    const unsigned buttons = data[at + 1] >> 4;
    input.strScript += std::to_string(data[at]) + ' ' + std::to_string(dir) + ' ' + std::to_string(buttons) + '\n';
  }
  for (auto& part : input.vParts) {
    if (at + 4 > size) break;
    const std::size_t length = PlayPartLength(data + at);
    at += 4;
    // A length past the end is cut to the bytes left; the parts after it stay empty.
    const std::size_t taken = length < size - at ? length : size - at;
    part.assign(data + at, data + at + taken);
    at += taken;
  }
  return input;
}

std::vector<std::uint8_t> JoinPlayInput(const std::vector<cScriptLine>& script,
                                        const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> bytes;
  bytes.push_back(static_cast<std::uint8_t>(script.size()));
  for (const cScriptLine& line : script) {
    bytes.push_back(line.nFrames);
    bytes.push_back(static_cast<std::uint8_t>((line.nDir & 0x0F) | (line.nButtons << 4)));
  }
  for (const auto& part : parts) {
    const auto length = static_cast<std::uint32_t>(part.size());
    // Low byte first, as PlayPartLength reads it.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

// Each triple is frames, direction, buttons: {3, 2, 1} holds right with button 1 for three frames.
const std::vector<cScriptLine> kWalkScript = {{40, 0, 0}, {80, 2, 0}, {3, 2, 1}, {30, 2, 0}, {3, 0, 1}, {40, 1, 2}};
const std::vector<cScriptLine> kNewGameScript = {{30, 0, 0}, {2, 0, 1}, {60, 0, 0}, {40, 2, 0}, {2, 0, 2}, {20, 0, 0},
                                                 {2, 8, 0},  {2, 0, 1}, {30, 0, 0}, {2, 0, 1}, {60, 0, 0}};

}  // namespace fuzz
