#include "platform/unpacked_names.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace tovrel_platform {

namespace {

// Debian's unzip 6.0, a zip made on FAT: the byte it writes for each byte 0x80-0xFF of a
// name. Found by unpacking a zip with all 128 bytes as names and reading the names back;
// 0x98 is left out of the name altogether (written here as 0).
constexpr std::uint8_t kUnzipOemToIso[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0x00, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,  // 90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  // A0
    0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xC1, 0xC2, 0xC0, 0xA9, 0xA6, 0xA6, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B,  // B0
    0x2B, 0x2D, 0x2D, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3, 0x2B, 0x2B, 0x2D, 0x2D, 0xA6, 0x2D, 0x2B, 0xA4,  // C0
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x69, 0xCD, 0xCE, 0xCF, 0x2B, 0x2B, 0xA6, 0x5F, 0xA6, 0xCC, 0xAF,  // D0
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,  // E0
    0xAD, 0xB1, 0x3D, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0xA6, 0xA0,  // F0
};

// CP437, bytes 0x80-0xFF (0x00-0x7F read as ASCII).
constexpr char16_t kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 80
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 90
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F0
};

std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

// The bytes unzip writes for one byte of a name: none, or one.
void AppendUnzipByte(std::string& out, std::uint8_t b) {
  if (b < 0x80) {
    out += static_cast<char>(b);
  } else if (kUnzipOemToIso[b - 0x80] != 0) {
    out += static_cast<char>(kUnzipOemToIso[b - 0x80]);
  }
}

// For each byte unzip writes, the bytes it may have come from, ASCII first, then in order.
const std::array<std::vector<std::uint8_t>, 256>& UnzipSources() {
  static const std::array<std::vector<std::uint8_t>, 256> sources = [] {
    std::array<std::vector<std::uint8_t>, 256> table;
    for (int b = 0; b < 0x80; ++b) table[static_cast<std::size_t>(b)].push_back(static_cast<std::uint8_t>(b));
    for (int b = 0x80; b < 0x100; ++b) {
      const std::uint8_t to = kUnzipOemToIso[b - 0x80];
      if (to != 0) table[to].push_back(static_cast<std::uint8_t>(b));
    }
    return table;
  }();
  return sources;
}

bool IsAsciiLetter(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
std::uint8_t LowerAscii(std::uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 0x20) : b; }

bool HasHighByte(std::string_view text) {
  for (const char c : text)
    if (Byte(c) >= 0x80) return true;
  return false;
}

bool IsCp932Text(std::string_view bytes) {
  std::string ignored;
  return Cp932ToUtf8(bytes, ignored);
}

// Names of the program found on disk in unzip's form, by the name on disk. A game has a
// few thousand files at most; past that the memory starts over rather than grow.
constexpr std::size_t kMaxRememberedNames = 8192;
std::mutex g_rememberedLock;
std::unordered_map<std::string, std::string> g_remembered;

bool RememberedName(const std::string& onDisk, std::string& cp932) {
  std::lock_guard<std::mutex> lock(g_rememberedLock);
  const auto it = g_remembered.find(onDisk);
  if (it == g_remembered.end()) return false;
  cp932 = it->second;
  return true;
}

}  // namespace

std::string UnzipOemName(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size());
  for (const char c : cp932) AppendUnzipByte(out, Byte(c));
  return out;
}

std::string Cp437Utf8Name(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 2);
  for (const char c : cp932) {
    const std::uint8_t b = Byte(c);
    if (b < 0x80) out += c;
    else AppendUtf8(out, kCp437[b - 0x80]);
  }
  return out;
}

bool BytesOfCp437Name(std::string_view utf8, std::string& bytes) {
  static const std::unordered_map<char32_t, char> reverse = [] {
    std::unordered_map<char32_t, char> table;
    for (int b = 0x80; b < 0x100; ++b) table.emplace(kCp437[b - 0x80], static_cast<char>(b));
    return table;
  }();
  bytes.clear();
  if (!IsValidUtf8(utf8)) return false;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = DecodeUtf8(utf8, pos);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    const auto it = reverse.find(c);
    if (it == reverse.end()) return false;
    bytes += it->second;
  }
  return true;
}

bool Cp932NameOfUnzipName(std::string_view onDisk, std::string& cp932) {
  cp932.clear();
  const auto& sources = UnzipSources();
  const std::size_t n = onDisk.size();
  // Whether the rest of the name from each position reads as whole CP932 characters. A
  // byte unzip leaves out (0x98) is never put back: a name that needs one has no reading.
  std::vector<char> readable(n + 1, 0);
  readable[n] = 1;
  auto doubleByte = [&](std::size_t i, std::uint8_t& lead, std::uint8_t& trail) {
    if (i + 1 >= n || !readable[i + 2]) return false;
    for (const std::uint8_t l : sources[Byte(onDisk[i])]) {
      if (!IsCp932LeadByte(l)) continue;
      for (const std::uint8_t t : sources[Byte(onDisk[i + 1])]) {
        if (IsCp932TrailByte(t) && Cp932CodeToUnicode(static_cast<std::uint16_t>(l << 8 | t)) != 0) {
          lead = l;
          trail = t;
          return true;
        }
      }
    }
    return false;
  };
  auto singleByte = [&](std::size_t i, std::uint8_t& single) {
    if (!readable[i + 1]) return false;
    for (const std::uint8_t b : sources[Byte(onDisk[i])]) {
      // ASCII, or a half-width katakana (0xA1-0xDF).
      if (b != 0 && (b < 0x80 || (b >= 0xA1 && b <= 0xDF))) {
        single = b;
        return true;
      }
    }
    return false;
  };
  for (std::size_t i = n; i-- > 0;) {
    std::uint8_t a = 0, b = 0;
    readable[i] = static_cast<char>(singleByte(i, a) || doubleByte(i, a, b));
  }
  if (!readable[0]) return false;
  // Forwards: an ASCII byte on disk is taken as itself where that leaves a reading, any
  // other byte as the first byte of a double-byte character where it can be one (names
  // of Japanese text are mostly those), else as a half-width katakana.
  std::size_t i = 0;
  while (i < n) {
    std::uint8_t a = 0, b = 0;
    const bool ascii = Byte(onDisk[i]) < 0x80;
    if (ascii && singleByte(i, a) && a == Byte(onDisk[i])) {
      cp932 += static_cast<char>(a);
      ++i;
    } else if (doubleByte(i, a, b)) {
      cp932 += static_cast<char>(a);
      cp932 += static_cast<char>(b);
      i += 2;
    } else if (singleByte(i, a)) {
      cp932 += static_cast<char>(a);
      ++i;
    } else {
      cp932.clear();
      return false;
    }
  }
  return true;
}

bool UnzipNameMatches(std::string_view cp932, std::string_view onDisk) {
  std::string expected;
  std::size_t at = 0;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const std::uint8_t b = Byte(cp932[i]);
    const bool pair = IsCp932LeadByte(b) && i + 1 < cp932.size();
    expected.clear();
    AppendUnzipByte(expected, b);
    if (pair) AppendUnzipByte(expected, Byte(cp932[i + 1]));
    if (onDisk.size() - at < expected.size()) return false;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const std::uint8_t want = Byte(expected[k]);
      const std::uint8_t have = Byte(onDisk[at + k]);
      const bool foldable = !pair && IsAsciiLetter(b);
      if (foldable ? LowerAscii(want) != LowerAscii(have) : want != have) return false;
    }
    at += expected.size();
    i += pair ? 2 : 1;
  }
  return at == onDisk.size();
}

std::string AsciiFoldKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) c = static_cast<char>(LowerAscii(Byte(c)));
  return key;
}

void RememberUnzipName(const std::string& onDisk, std::string_view cp932) {
  std::lock_guard<std::mutex> lock(g_rememberedLock);
  const auto it = g_remembered.find(onDisk);
  if (it != g_remembered.end()) {
    if (it->second != cp932) it->second.assign(cp932);
    return;
  }
  if (g_remembered.size() >= kMaxRememberedNames) g_remembered.clear();
  g_remembered.emplace(onDisk, std::string(cp932));
}

void ForgetUnzipNames() {
  std::lock_guard<std::mutex> lock(g_rememberedLock);
  g_remembered.clear();
}

bool ProgramNameOfHostName(std::string_view onDisk, std::string& cp932) {
  cp932.clear();
  if (RememberedName(std::string(onDisk), cp932)) return true;
  if (IsValidUtf8(onDisk)) {
    if (Utf8ToCp932(onDisk, cp932)) return true;
    // A name CP932 cannot hold: the CP437 reading of a Japanese name, when undoing it
    // gives CP932 text. A name of Latin letters with accents (a real name in UTF-8) mostly
    // does not, and stays refused as before.
    std::string bytes;
    if (BytesOfCp437Name(onDisk, bytes) && HasHighByte(bytes) && IsCp932Text(bytes)) {
      cp932 = bytes;
      return true;
    }
    cp932.clear();
    return false;
  }
  // Not UTF-8: the raw CP932 bytes, or unzip's translation of them. Both often read as
  // CP932, so the bytes decide: nearly every Japanese name in CP932 has a byte 0x80-0x9F
  // (hiragana, katakana, the common kanji and the punctuation all start there), while
  // unzip writes none of them but 0x83, and that only for the rare kanji of lead byte
  // 0x9F (0x83 is also the lead byte of every katakana, so it counts for the raw bytes).
  const bool raw = IsCp932Text(onDisk);
  bool rawMarks = false;
  for (const char c : onDisk) rawMarks = rawMarks || (Byte(c) >= 0x80 && Byte(c) <= 0x9F);
  if (raw && rawMarks) {
    cp932.assign(onDisk);
    return true;
  }
  if (Cp932NameOfUnzipName(onDisk, cp932)) return true;
  if (raw) {
    cp932.assign(onDisk);
    return true;
  }
  cp932.clear();
  return false;
}

}  // namespace tovrel_platform
