// Streams joined into one OGG file must have serial numbers of their own for the decoder
// to tell them apart; the player gives a stream that repeats one a new number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

TEST(OggPagesTest, OnlyARepeatedSerialNumberChanges) {
  cOggTone mono;
  mono.nRate = 22050;
  mono.nFrames = 2205;
  cOggTone stereo;
  stereo.nChannels = 2;
  stereo.nFrames = 4410;
  const std::string a = OggToneBytes(mono, 7), b = OggToneBytes(stereo, 9), aAgain = OggToneBytes(stereo, 7);
  ASSERT_FALSE(a.empty() || b.empty() || aAgain.empty());

  for (const auto& kept : {Join({a}), Join({a, b}), Join({a, b, a})}) {
    std::vector<unsigned char> bytes = kept;
    SeparateRepeatedSerialNumbers(bytes);
    if (kept.size() != a.size() + b.size() + a.size()) {
      EXPECT_EQ(bytes, kept);
      continue;
    }
    // The third stream repeats the first one's number: its pages, and only they, get a
    // number of their own.
    const std::vector<cPageAt> before = Pages(kept), after = Pages(bytes);
    ASSERT_EQ(before.size(), after.size());
    const std::size_t firstTwo = Pages(Join({a, b})).size();
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (i < firstTwo) {
        EXPECT_EQ(after[i].nSerial, before[i].nSerial);
      } else {
        EXPECT_NE(after[i].nSerial, 7u);
        EXPECT_NE(after[i].nSerial, 9u);
        EXPECT_EQ(after[i].nSerial, after.back().nSerial);
      }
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
