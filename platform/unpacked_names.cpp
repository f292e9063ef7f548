#include "platform/unpacked_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cp932.h"
#include "platform/host_files.h"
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

// The byte unzip leaves out of a name.
constexpr std::uint8_t kDroppedByte = 0x98;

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

// One character of a reading of unzip's form, at a position of the name on disk.
struct cReadStep {
  std::uint8_t bytes[2];
  std::uint8_t count;     // bytes of the character, 1 or 2
  std::uint8_t consumed;  // bytes of the name on disk it stands for, 1 or 2
  bool inserted;          // one of its bytes is a 0x98 that unzip left out
  std::uint8_t fromAscii = 0;  // ASCII bytes on disk it reads as bytes above ASCII
};

// How many of `read`, the bytes a character takes for `disk`, turn an ASCII byte into
// another.
std::uint8_t AsciiTurned(std::uint8_t disk, std::uint8_t read) { return disk < 0x80 && read != disk ? 1 : 0; }

bool IsAssigned(std::uint8_t lead, std::uint8_t trail) {
  return IsCp932LeadByte(lead) && IsCp932TrailByte(trail) &&
         Cp932CodeToUnicode(static_cast<std::uint16_t>(lead << 8 | trail)) != 0;
}

// Calls `take` for each character a reading may take at `onDisk[i]`, in the order of
// preference among equals: an ASCII byte as itself (when `asciiAlone`); a double-byte
// character from this byte and the next, the bytes each may have come from in order; a
// half-width katakana; a double-byte character one of whose bytes was a 0x98, which unzip
// leaves out of the name (利 is 97 98, and the second byte of 和 is "a"; a 0x98 is only
// put back beside a byte above ASCII, or every letter could stand for a kanji). `take`
// returns false to stop.
template <typename Take>
void ForEachReadStep(std::string_view onDisk, std::size_t i, bool asciiAlone, Take take) {
  const auto& sources = UnzipSources();
  const std::uint8_t here = Byte(onDisk[i]);
  if (asciiAlone && here < 0x80 && !take(cReadStep{{here, 0}, 1, 1, false})) return;
  if (i + 1 < onDisk.size()) {
    const std::uint8_t next = Byte(onDisk[i + 1]);
    for (const std::uint8_t lead : sources[here]) {
      if (!IsCp932LeadByte(lead)) continue;
      for (const std::uint8_t trail : sources[next]) {
        const auto turned = static_cast<std::uint8_t>(AsciiTurned(here, lead) + AsciiTurned(next, trail));
        if (IsAssigned(lead, trail) && !take(cReadStep{{lead, trail}, 2, 2, false, turned})) return;
      }
    }
  }
  for (const std::uint8_t b : sources[here])
    if (b >= 0xA1 && b <= 0xDF && !take(cReadStep{{b, 0}, 1, 1, false, AsciiTurned(here, b)})) return;
  if (here < 0x80) return;
  for (const std::uint8_t b : sources[here]) {
    if (IsAssigned(b, kDroppedByte) && !take(cReadStep{{b, kDroppedByte}, 2, 1, true})) return;
    if (IsAssigned(kDroppedByte, b) && !take(cReadStep{{kDroppedByte, b}, 2, 1, true})) return;
  }
}

// How unlikely a character is in a file name: kana, punctuation and the first level of
// kanji cost nothing; the second level, NEC's special characters and the half-width
// katakana a little, and as much each 0x98 put back and each ASCII byte on disk read as
// another (unzip writes a few bytes as "+", "-", "i", "_" or "="); the extensions and the
// user-defined area more.
int StepCost(const cReadStep& step) {
  int cost = (step.inserted ? 1 : 0) + step.fromAscii;
  if (step.count == 1) return cost + (step.bytes[0] >= 0x80 ? 1 : 0);
  const unsigned code = static_cast<unsigned>(step.bytes[0]) << 8 | step.bytes[1];
  if (code >= 0xED40) cost += 2;
  else if (code >= 0x989F || (code >= 0x8740 && code < 0x889F)) cost += 1;
  return cost;
}

constexpr int kUnreadable = 1 << 24;

// The cost of reading a name as the CP932 bytes it stands in; kUnreadable when it is no
// CP932 text.
int RawReadingCost(std::string_view bytes) {
  int cost = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = Byte(bytes[i]);
    if (b < 0x80) {
      ++i;
    } else if (b >= 0xA1 && b <= 0xDF) {
      cost += 1;
      ++i;
    } else if (i + 1 < bytes.size() && IsAssigned(b, Byte(bytes[i + 1]))) {
      cost += StepCost(cReadStep{{b, Byte(bytes[i + 1])}, 2, 2, false});
      i += 2;
    } else {
      return kUnreadable;
    }
  }
  return cost;
}

// A name other than `run` (characters above ASCII, no ASCII character of its own) that
// unzip writes as it writes `run`, with as many 0x98 bytes left out; false when there is
// none. The readings are counted from each position and number of 0x98 bytes left to put
// back, up to two, so that the search never walks into a dead end.
bool OtherReadingOfRun(std::string_view run, std::string& other) {
  const std::string form = UnzipOemName(run);
  const std::size_t n = form.size();
  const std::size_t dropped = static_cast<std::size_t>(std::count(run.begin(), run.end(), static_cast<char>(kDroppedByte)));
  // Each 0x98 put back stands beside a byte of the form: more cannot be put back.
  if (dropped > n) return false;
  // Readings from (position, 0x98 bytes still to put back), counted up to 2.
  std::vector<std::uint8_t> count((n + 1) * (dropped + 1), 0);
  auto at = [&](std::size_t i, std::size_t left) -> std::uint8_t& { return count[i * (dropped + 1) + left]; };
  at(n, 0) = 1;
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t left = 0; left <= dropped; ++left) {
      int total = 0;
      ForEachReadStep(form, i, false, [&](const cReadStep& step) {
        if (step.inserted && left == 0) return true;
        total += at(i + step.consumed, step.inserted ? left - 1 : left);
        return total < 2;
      });
      at(i, left) = static_cast<std::uint8_t>(std::min(total, 2));
    }
  }
  // Depth first, the first two readings: at least one of them is not `run` when any is.
  std::vector<std::string> found;
  std::string reading;
  auto walk = [&](auto& self, std::size_t i, std::size_t left) -> void {
    if (found.size() >= 2) return;
    if (i == n) {
      found.push_back(reading);
      return;
    }
    ForEachReadStep(form, i, false, [&](const cReadStep& step) {
      if (step.inserted && left == 0) return true;
      const std::size_t rest = step.inserted ? left - 1 : left;
      if (at(i + step.consumed, rest) == 0) return true;
      const std::size_t size = reading.size();
      reading.append(reinterpret_cast<const char*>(step.bytes), step.count);
      self(self, i + step.consumed, rest);
      reading.resize(size);
      return found.size() < 2;
    });
  };
  if (at(0, dropped) != 0) walk(walk, 0, dropped);
  for (const std::string& name : found) {
    if (name != run) {
      other = name;
      return true;
    }
  }
  return false;
}

// Names of the program found on disk in unzip's form, by the name on disk. A game has a
// few thousand files at most; past that the memory starts over rather than grow.
constexpr std::size_t kMaxRememberedNames = 8192;
std::mutex g_rememberedLock;
std::unordered_map<std::string, std::string> g_remembered;

// Program paths found under unzip's form of a name, each looked at once for other names
// of the same form; bounded like the memory above.
std::unordered_set<std::string> g_reported;
SharedUnzipNameReport g_report = nullptr;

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

namespace {

// The least costly reading of unzip's form (see StepCost); returns its cost, kUnreadable
// (and nothing in `cp932`) when there is none.
int ReadUnzipName(std::string_view onDisk, std::string& cp932) {
  cp932.clear();
  const std::size_t n = onDisk.size();
  // The least cost of a reading of the rest of the name from each position.
  std::vector<int> best(n + 1, kUnreadable);
  best[n] = 0;
  for (std::size_t i = n; i-- > 0;) {
    ForEachReadStep(onDisk, i, true, [&](const cReadStep& step) {
      if (best[i + step.consumed] == kUnreadable) return true;
      best[i] = std::min(best[i], StepCost(step) + best[i + step.consumed]);
      return true;
    });
  }
  if (best[0] == kUnreadable) return kUnreadable;
  // Forwards, the first step in the order of ForEachReadStep that keeps the least cost.
  std::size_t i = 0;
  while (i < n) {
    const std::size_t from = i;
    ForEachReadStep(onDisk, i, true, [&](const cReadStep& step) {
      const int rest = best[i + step.consumed];
      if (rest == kUnreadable || StepCost(step) + rest != best[i]) return true;
      cp932.append(reinterpret_cast<const char*>(step.bytes), step.count);
      i += step.consumed;
      return false;
    });
    if (i == from) {  // cannot be: the steps and costs are those counted above
      cp932.clear();
      return kUnreadable;
    }
  }
  return best[0];
}

}  // namespace

bool Cp932NameOfUnzipName(std::string_view onDisk, std::string& cp932) {
  return ReadUnzipName(onDisk, cp932) != kUnreadable;
}

bool NameSharingUnzipForm(std::string_view cp932, std::string& other) {
  other.clear();
  // The name taken apart into runs of characters above ASCII; the ASCII characters
  // between them stay in every name looked for.
  std::size_t i = 0;
  while (i < cp932.size()) {
    if (Byte(cp932[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t runStart = i;
    while (i < cp932.size() && Byte(cp932[i]) >= 0x80) i += IsCp932LeadByte(Byte(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
    const std::string_view run = cp932.substr(runStart, i - runStart);
    std::string reading;
    if (OtherReadingOfRun(run, reading)) {
      other.assign(cp932.substr(0, runStart));
      other += reading;
      other.append(cp932.substr(i));
      return true;
    }
  }
  return false;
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
  g_reported.clear();
}

void NoteFoundByUnzipForm(std::string_view programPath, std::string_view asked) {
  SharedUnzipNameReport report = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_rememberedLock);
    if (g_report == nullptr || g_reported.count(std::string(programPath)) != 0) return;
    if (g_reported.size() >= kMaxRememberedNames) g_reported.clear();
    g_reported.emplace(programPath);
    report = g_report;
  }
  std::string other;
  // Outside the lock: the report opens its file through the same mapping.
  if (NameSharingUnzipForm(asked, other))
    report(std::string(programPath).c_str(), std::string(asked).c_str(), other.c_str());
}

bool ProgramNameOfHostName(std::string_view onDisk, std::string& cp932) {
  cp932.clear();
  if (RememberedName(std::string(onDisk), cp932)) return true;
  std::string unzipped;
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
    // unzip's form of a name can be UTF-8 too: 次 (8E 9F) is written C4 83, the UTF-8 of
    // "ă". It is taken when it reads as common Japanese alone; the accented letters of
    // real UTF-8 names read as half-width katakana or rare characters, and stay refused.
    if (ReadUnzipName(onDisk, unzipped) == 0) {
      cp932 = unzipped;
      return true;
    }
    cp932.clear();
    return false;
  }
  // Not UTF-8: the raw CP932 bytes, or unzip's translation of them. Both often read as
  // CP932, so the likelier reading wins: a raw name of hiragana, katakana or common kanji
  // has bytes 0x80-0x9F, which unzip never writes but 0x83 (for the trail byte 0x9F of
  // 亜, 次, 勝 ...), so unzip's reading of it needs rare characters; unzip's form of such
  // a name read as raw bytes gives rare kanji and half-width katakana. Equal costs keep
  // the raw bytes, as they stand on disk.
  const int rawCost = RawReadingCost(onDisk);
  if (ReadUnzipName(onDisk, unzipped) < rawCost) {
    cp932 = unzipped;
    return true;
  }
  if (rawCost != kUnreadable) {
    cp932.assign(onDisk);
    return true;
  }
  return false;
}

}  // namespace tovrel_platform

void SetSharedUnzipNameReport(SharedUnzipNameReport report) {
  std::lock_guard<std::mutex> lock(tovrel_platform::g_rememberedLock);
  tovrel_platform::g_report = report;
}

void ForgetUnpackedNames() { tovrel_platform::ForgetUnzipNames(); }
