// Streams joined into one OGG file must have serial numbers of their own for the decoder
// to tell them apart; the player gives a stream that repeats one a new number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ogg_pages.h"
#include "tests/support/ogg_encoder.h"

namespace {

std::vector<unsigned char> Join(const std::vector<std::string>& files) {
  std::vector<unsigned char> bytes;
  for (const std::string& file : files) bytes.insert(bytes.end(), file.begin(), file.end());
  return bytes;
}

struct cPageAt {
  std::size_t nPos;
  std::size_t nSize;
  std::uint32_t nSerial;
};

// The pages in file order (the test files have no damage).
std::vector<cPageAt> Pages(const std::vector<unsigned char>& bytes) {
  std::vector<cPageAt> pages;
  std::size_t pos = 0;
  while (pos + 27 <= bytes.size()) {
    const unsigned char* p = bytes.data() + pos;
    std::size_t size = 27 + p[26];
    for (std::size_t i = 0; i < p[26]; ++i) size += p[27 + i];
    pages.push_back({pos, size, static_cast<std::uint32_t>(p[14] | p[15] << 8 | p[16] << 16 | p[17] << 24)});
    pos += size;
  }
  return pages;
}

// The pages of a file, each as its own bytes.
std::vector<std::string> Split(const std::string& file) {
  std::vector<std::string> pages;
  const std::vector<unsigned char> bytes(file.begin(), file.end());
  for (const cPageAt& page : Pages(bytes)) pages.push_back(file.substr(page.nPos, page.nSize));
  return pages;
}

TEST(OggPagesTest, OnlyARepeatedSerialNumberChanges) {
  cOggTone mono;
  mono.nRate = 22050;
  mono.nFrames = 2205;
  cOggTone stereo;
  stereo.nChannels = 2;
  stereo.nFrames = 4410;
  const std::string a = OggToneBytes(mono, 7), b = OggToneBytes(stereo, 9), aAgain = OggToneBytes(stereo, 7);
  ASSERT_FALSE(a.empty() || b.empty() || aAgain.empty());
  // A stream's beginning page alone, and the rest of its pages.
  const std::string aAgainFirst = Split(aAgain).front(), aAgainRest = aAgain.substr(aAgainFirst.size());

  // Per file, the slices it is joined from; a slice whose pages are to get a number of
  // their own names it (1, 2 ...: slices with the same name share it), 0 keeps its number.
  struct cSlice {
    std::string sBytes;
    int nFresh;
  };
  struct {
    const char* name;
    std::vector<cSlice> slices;
  } const cases[] = {
      {"one stream", {{a, 0}}},
      {"two numbers", {{a, 0}, {b, 0}}},
      // The third stream repeats the first one's number: its pages, and only they, change.
      {"the first number again in a third link", {{a, 0}, {b, 0}, {aAgain, 1}}},
      // Two streams begin in one group with one number: the second begins another stream,
      // and the pages after its beginning belong to it.
      {"a number twice in one group of beginnings", {{Split(a).front(), 0}, {aAgainFirst, 1}, {aAgainRest, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string joined;
    std::vector<int> fresh;  // per page
    std::vector<std::uint32_t> numbers;
    for (const cSlice& slice : c.slices) {
      joined += slice.sBytes;
      const std::vector<unsigned char> bytes(slice.sBytes.begin(), slice.sBytes.end());
      for (const cPageAt& page : Pages(bytes)) {
        fresh.push_back(slice.nFresh);
        numbers.push_back(page.nSerial);
      }
    }
    const std::vector<unsigned char> kept(joined.begin(), joined.end());
    std::vector<unsigned char> bytes = kept;
    SeparateRepeatedSerialNumbers(bytes);
    if (std::all_of(fresh.begin(), fresh.end(), [](int f) { return f == 0; })) {
      EXPECT_EQ(bytes, kept);
      continue;
    }
    const std::vector<cPageAt> before = Pages(kept), after = Pages(bytes);
    ASSERT_EQ(after.size(), fresh.size());
    std::map<int, std::uint32_t> given;  // the new number of each fresh name
    for (std::size_t i = 0; i < after.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(after[i].nSize, before[i].nSize);
      if (fresh[i] == 0) {
        EXPECT_EQ(after[i].nSerial, before[i].nSerial);
        continue;
      }
      EXPECT_EQ(std::count(numbers.begin(), numbers.end(), after[i].nSerial), 0);
      EXPECT_EQ(given.emplace(fresh[i], after[i].nSerial).first->second, after[i].nSerial);
    }
    // A second pass changes nothing.
    const std::vector<unsigned char> separated = bytes;
    SeparateRepeatedSerialNumbers(bytes);
    EXPECT_EQ(bytes, separated);
  }

  // A page whose checksum is wrong is damage: it is left as it is (the decoder passes it
  // over), the rest of its stream renamed.
  std::vector<unsigned char> damaged = Join({a, aAgain});
  const std::vector<cPageAt> pages = Pages(damaged);
  const std::size_t firstOfSecond = Pages(Join({a})).size();
  ASSERT_GE(pages.size(), firstOfSecond + 3);
  const cPageAt hit = pages[firstOfSecond + 2];
  damaged[hit.nPos + hit.nSize - 1] ^= 0x5A;
  const std::vector<unsigned char> before = damaged;
  SeparateRepeatedSerialNumbers(damaged);
  const std::vector<cPageAt> after = Pages(damaged);
  for (std::size_t i = firstOfSecond; i < after.size(); ++i) EXPECT_EQ(after[i].nSerial == 7u, i == firstOfSecond + 2) << i;
  EXPECT_TRUE(std::equal(before.begin() + static_cast<std::ptrdiff_t>(hit.nPos),
                         before.begin() + static_cast<std::ptrdiff_t>(hit.nPos + hit.nSize),
                         damaged.begin() + static_cast<std::ptrdiff_t>(hit.nPos)));
}

}  // namespace
