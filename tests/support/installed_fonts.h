#pragma once
// The IPA faces the player draws Japanese text with (IPAGothic, IPAPGothic: the package
// fonts-ipafont-gothic; IPAMincho, IPAPMincho: fonts-ipafont-mincho). A test that compares
// what such a face draws checks first that the face is installed: without it fontconfig
// stands another face in (DejaVu, which has no Japanese glyphs), every picture differs,
// and the failure would say nothing of the code.
#include <gtest/gtest.h>

#include <string>

// Empty when the family is installed; else the one line a test fails with, naming the
// package that brings it and scripts/setup.sh.
std::string MissingFontLine(const std::string& family);

// The four families every face name of the game data comes out as.
inline constexpr const char* kIpaFamilies[] = {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"};

// Ends the test (or SetUp) with that line when the family is not installed.
#define ASSERT_FONT_INSTALLED(family)                                          \
  do {                                                                         \
    const std::string missingFontLine_ = MissingFontLine(family);              \
    if (!missingFontLine_.empty()) GTEST_FAIL() << missingFontLine_;           \
  } while (0)

// The same for each of the four families: for pictures of a game whose text may be in any.
#define ASSERT_IPA_FONTS_INSTALLED()                                           \
  do {                                                                         \
    for (const char* ipaFamily_ : kIpaFamilies) ASSERT_FONT_INSTALLED(ipaFamily_); \
  } while (0)
