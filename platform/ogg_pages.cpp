#include "platform/ogg_pages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kHeaderBytes = 27;
constexpr unsigned char kBeginsStream = 0x02;

// The page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting at 0.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

std::uint32_t ReadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The checksum of a page, counted with its own checksum field as zeros.
std::uint32_t PageCrc(const unsigned char* page, std::size_t size) {
  const auto& table = CrcTable();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

struct cPage {
  std::size_t nPos;
  std::size_t nSize;
  std::uint32_t nSerial;
  bool bBegins;
};

// Calls `visit` with each whole page, in file order, until it returns false; with
// `checked`, only pages with a right checksum. Bytes between pages (damage) are passed
// over to the next capture pattern, as the decoder does.
template <typename Visit>
void ForEachPage(const std::vector<unsigned char>& bytes, bool checked, Visit visit) {
  std::size_t pos = 0;
  while (pos + kHeaderBytes <= bytes.size()) {
    const unsigned char* p = bytes.data() + pos;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) {
      ++pos;
      continue;
    }
    const std::size_t segments = p[26];
    std::size_t size = kHeaderBytes + segments;
    if (pos + size > bytes.size()) break;
    for (std::size_t i = 0; i < segments; ++i) size += p[kHeaderBytes + i];
    if (pos + size > bytes.size() || (checked && PageCrc(p, size) != ReadU32(p + 22))) {
      ++pos;
      continue;
    }
    if (!visit(cPage{pos, size, ReadU32(p + 14), (p[5] & kBeginsStream) != 0})) return;
    pos += size;
  }
}

// The whole pages, in file order (see ForEachPage).
std::vector<cPage> Pages(const std::vector<unsigned char>& bytes, bool checked) {
  std::vector<cPage> pages;
  ForEachPage(bytes, checked, [&](const cPage& page) {
    pages.push_back(page);
    return true;
  });
  return pages;
}

// Gives the streams that repeat an earlier stream's serial number numbers of their own
// (with `rename`), or only says whether there are any. Each number is looked up by its
// place among the file's numbers, so that a file of many streams costs no more than
// sorting them.
bool RenameRepeats(std::vector<unsigned char>& bytes, const std::vector<cPage>& pages, bool rename) {
  std::vector<std::uint32_t> used;
  used.reserve(pages.size());
  for (const cPage& page : pages) used.push_back(page.nSerial);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  const auto place = [&](std::uint32_t serial) {
    return static_cast<std::size_t>(std::lower_bound(used.begin(), used.end(), serial) - used.begin());
  };
  std::uint32_t nextFree = 0;
  const auto freeSerial = [&] {
    while (std::binary_search(used.begin(), used.end(), nextFree)) ++nextFree;
    return nextFree++;
  };

  // A link of the chain starts with its group of stream-beginning pages (one for a plain
  // Vorbis file). Per number: whether a stream began with it before, and its new number
  // in the link where it was last renamed (links counted from 1; 0 is none).
  std::vector<bool> begun(used.size(), false);
  std::vector<std::size_t> renamedIn(used.size(), 0);
  std::vector<std::uint32_t> renamedTo(used.size(), 0);
  std::size_t link = 0;
  bool previousBegins = false;
  bool any = false;
  for (const cPage& page : pages) {
    const std::size_t at = place(page.nSerial);
    if (page.bBegins) {
      if (!previousBegins) ++link;
      if (begun[at]) {
        if (!rename) return true;
        // The last renaming of a number holds (a number repeated inside one group of
        // beginnings starts another stream of its own).
        renamedIn[at] = link;
        renamedTo[at] = freeSerial();
        any = true;
      }
      begun[at] = true;
    }
    previousBegins = page.bBegins;
    if (renamedIn[at] == link && link != 0) {
      unsigned char* p = bytes.data() + page.nPos;
      WriteU32(p + 14, renamedTo[at]);
      WriteU32(p + 22, PageCrc(p, page.nSize));
    }
  }
  return any;
}

}  // namespace

void SeparateRepeatedSerialNumbers(std::vector<unsigned char>& bytes) {
  // Nearly every file repeats no number, which the page headers alone show; the checksums
  // of a song of a few megabytes would take milliseconds of the thread that loads it.
  if (!RenameRepeats(bytes, Pages(bytes, false), false)) return;
  RenameRepeats(bytes, Pages(bytes, true), true);
}

std::size_t CountStreamBeginnings(const std::vector<unsigned char>& bytes, std::size_t stopAfter) {
  std::size_t count = 0;
  ForEachPage(bytes, false, [&](const cPage& page) {
    if (page.bBegins) ++count;
    return count <= stopAfter;
  });
  return count;
}
