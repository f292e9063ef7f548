// The ranking window in a game whose 16-dot font draws the letters a-z as icons: the names
// and the English title are drawn as letters, and once the window is drawn the font's
// icons are on again for every text the game draws after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/system_ini.h"
#include "data/system/system_data.h"
#include "media/draw/dd_colour.h"
#include "media/draw/dd_pixels.h"
#include "media/draw/font.h"
#include "media/draw/glyph_ink.h"
#include "stage/ranking.h"
#include "tests/media/draw_test_util.h"
#include "tests/support/box_glyph_source.h"

namespace {

constexpr int kBackColour = 16;
constexpr int kTextColour = 5;
constexpr int kIconColour = 90;
constexpr int kCell = 16;
// Where the test draws a text of its own, below the window.
constexpr int kAfterY = 400;

class RankingWindowTest : public cDisplayTest {
 protected:
  void TearDown() override {
    g_Font[1].Release();
    DDReleaseSurface(&m_Icons);
    SetFontGlyphSource(nullptr);
    cDisplayTest::TearDown();
  }

  // The display, and the 16-dot font with an icon picture of one colour, its icons
  // switched as start-up switches them from the game's font flag.
  bool Bring(int bFontFlag) {
    if (!cDisplayTest::Bring(kAllConfigs[5])) return false;
    SetFontGlyphSource(&m_Glyphs);
    if (!DDCreateSurface(&m_Icons, kCell * 26, kCell, 1, 0, 0, 0, 0)) return false;
    DDFillSurface(&m_Icons, kIconColour);
    if (g_Font[1].Init("x", 0, kCell, kCell, kCell, kTextColour, nullptr, 1, 0, &m_Icons, 1) != 1) return false;
    g_SystemData.m_bFontFlag = bFontFlag;
    g_Font[1].m_bIcon = bFontFlag;
    DDFillSurface(&g_BackBuffer, kBackColour);
    return true;
  }

  static std::uint32_t Rgb(int x, int y) {
    const cPixelBuffer& px = Pixels(&g_BackBuffer);
    return PixelToArgb(px.format, px.Get(x, y)) & 0xFFFFFF;
  }

  // The pixels of a row of cells in the colour of a palette entry.
  static int Count(int x, int y, int cells, int colour) {
    int n = 0;
    for (int row = y; row < y + kCell; ++row)
      for (int col = x; col < x + cells * kCell; ++col) n += Rgb(col, row) == TestPaletteColour(colour) ? 1 : 0;
    return n;
  }

  // What the font draws for "abc" below the window, as raw pixels.
  static std::vector<std::uint32_t> TextBelow() {
    DDFillRect(&g_BackBuffer, 0, kAfterY, 3 * kCell, kCell, kBackColour);
    g_Font[1].DrawText(&g_BackBuffer, 0, kAfterY, "abc");
    std::vector<std::uint32_t> pixels;
    const cPixelBuffer& px = Pixels(&g_BackBuffer);
    for (int y = kAfterY; y < kAfterY + kCell; ++y)
      for (int x = 0; x < 3 * kCell; ++x) pixels.push_back(px.Get(x, y));
    return pixels;
  }

  cBoxGlyphSource m_Glyphs;
  DDSURFACEDATA m_Icons;
};

TEST_F(RankingWindowTest, NamesAreLettersAndTheFontsIconsAreOnAgainAfterTheWindow) {
  struct Case {
    const char* what;
    int bFontFlag;
    int bEnglish;
  } const cases[] = {
      {"icon letters, Japanese title", 1, 0},
      {"icon letters, English title", 1, 1},
      // A game that draws its letters as letters: the window switches nothing on.
      {"plain letters", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Bring(c.bFontFlag));
    g_SystemIni.m_bEnglish = c.bEnglish;
    const std::vector<std::uint32_t> before = TextBelow();
    EXPECT_EQ(Count(0, kAfterY, 3, kIconColour) > 0, c.bFontFlag != 0) << DumpPixels("before", Pixels(&g_BackBuffer));

    cRanking ranking;
    ranking.m_bHigherBetter = 1;
    ranking.Insert("abc", 300);
    ranking.Insert("xyz", 200);
    ranking.Draw(&g_BackBuffer, 0, 0, 0, -1);
    const auto frame = [&] { return DumpPixels(std::string("ranking_") + std::to_string(c.bFontFlag) + std::to_string(c.bEnglish), Pixels(&g_BackBuffer)); };
    // The names at x + 64 on the rows below the title, and the English title, in letters.
    for (const int row : {kCell, 2 * kCell}) {
      EXPECT_EQ(Count(64, row, 3, kIconColour), 0) << frame();
      EXPECT_GT(Count(64, row, 3, kTextColour), 0) << frame();
    }
    if (c.bEnglish != 0) {
      EXPECT_EQ(Count(0, 0, 16, kIconColour), 0) << frame();
    }

    // What the game draws after the window: as before it.
    EXPECT_EQ(g_Font[1].m_bIcon, c.bFontFlag);
    EXPECT_EQ(TextBelow(), before) << DumpPixels("after", Pixels(&g_BackBuffer));
    TearDown();
    RestoreState();
    SetUp();
  }
}

}  // namespace
