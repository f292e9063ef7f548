// Where a part's picture is read from: sheets, cells, the dedicated bitmaps with custom
// cells, and the numbers from damaged data that must neither read another sheet nor stop
// the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/database/bmp_chara_exc_data.h"
#include "data/database/database.h"
#include "media/draw/dd_display.h"
#include "media/draw/dd_surface.h"
#include "objects/chara.h"
#include "objects/chara_effect_draw.h"
#include "objects/part_graphic.h"
#include "shell/game_mgr.h"
#include "stage/scene_game.h"
#include "tests/support/state_guard.h"

namespace {

// Checks how a part's drawing source is chosen from its use, kind, graphic number, pattern and
// owner: which sheet or dedicated surface each of the two source slots points at, which cell is
// read, and when no picture exists at all. The fixture makes every fixed sheet 640 x 480 and gives
// the scene four 512 x 2048 dedicated surfaces, so cell positions can be compared as plain
// numbers. RowOf and DedicatedIndexOf turn the chosen surface pointers back into indexes. TearDown
// undoes the global sheet sizes and the scene pointer so later tests see the game's state.
class PartGraphicTest : public cGuardedTest {
 protected:
  // Sizes are saved before being overwritten, so TearDown can put each sheet back exactly as it
  // found it.
  void SetUp() override {
    for (int row = 0; row < kFixedSurfaceCount; ++row) {
      m_SavedSize.push_back({g_FixedSurface[row].nWidth, g_FixedSurface[row].nHeight});
      // Every sheet as large as the game's: 640 x 480.
      g_FixedSurface[row].nWidth = 640;
      g_FixedSurface[row].nHeight = 480;
    }
    // The scene is also published through the global pointer, because the dedicated bitmaps are
    // looked up through that pointer and not through the test.
    m_pScene = new cSceneGame();
    g_lpSceneGame = m_pScene;
    // One dedicated bitmap (entry 1): four surfaces.
    m_pScene->m_vCharaExcSurface.resize(4);
    for (DDSURFACEDATA& sd : m_pScene->m_vCharaExcSurface) {
      sd.nWidth = 512;
      sd.nHeight = 2048;
    }
    // Two database entries, so graphic 1 is a loaded dedicated bitmap and graphic 2 is past the
    // end.
    g_Database.m_BmpCharaExc.assign(2, cBmpCharaExcData());
  }
  void TearDown() override {
    // The global pointer is cleared before the scene is deleted, so it never points at freed
    // memory.
    g_lpSceneGame = nullptr;
    delete m_pScene;
    for (int row = 0; row < kFixedSurfaceCount; ++row) {
      g_FixedSurface[row].nWidth = m_SavedSize[static_cast<std::size_t>(row)].first;
      g_FixedSurface[row].nHeight = m_SavedSize[static_cast<std::size_t>(row)].second;
    }
  }
  // Pointer difference gives the index into g_FixedSurface; -1 marks a part with no source, so a
  // missing picture fails the comparison instead of crashing.
  static int RowOf(const DDSURFACEDATA* sd) { return sd == nullptr ? -1 : static_cast<int>(sd - g_FixedSurface); }
  // Valid only while m_vCharaExcSurface is not resized, because it subtracts the vector's current
  // data address.
  int DedicatedIndexOf(const DDSURFACEDATA* sd) const {
    return sd == nullptr ? -1 : static_cast<int>(sd - m_pScene->m_vCharaExcSurface.data());
  }

  cSceneGame* m_pScene = nullptr;

 private:
  std::vector<std::pair<int, int>> m_SavedSize;
};

TEST_F(PartGraphicTest, SheetsAndCellsOfEachKind) {
  struct Case {
    const char* name;
    std::int32_t use;
    std::int32_t kind;
    std::int32_t graphic;
    std::int32_t pattern;
    std::int32_t extra;
    std::int32_t facing;
    int rowThis;
    int rowOther;
    std::int32_t cellX;
    std::int32_t cellY;
  };
  // Each row gives the inputs and the expected sheet for each facing plus the cell; damaged
  // graphics and patterns must fall back to cell 0, 0 rather than read another sheet.
  const Case cases[] = {
      {"block", PARTUSE_PLAIN, PARTKIND_BLOCK, 17, 0, 0, 0, 2, 2, 32, 64},
      {"character facing left", PARTUSE_CHARA, PARTKIND_CHARA, 16, 2, 1, 0, 6, 7, 96, 32},
      {"character facing right", PARTUSE_CHARA, PARTKIND_CHARA, 16, 2, 1, 1, 7, 6, 96, 32},
      {"character icon past pattern 19: the mirrored sheet", PARTUSE_PLAIN, PARTKIND_CHARA, 3, 25, 0, 0, 5, 4, 160, 96},
      {"character past the eighth sheet: first cell", PARTUSE_CHARA, PARTKIND_CHARA, 120, 1, 0, 0, 4, 5, 0, 0},
      {"negative character graphic: first cell", PARTUSE_CHARA, PARTKIND_CHARA, -3, 1, 0, 1, 4, 5, 0, 0},
      {"character cell past its sheet: first cell", PARTUSE_CHARA, PARTKIND_CHARA, 2, 15, 10, 1, 4, 5, 0, 0},
      {"item frame", PARTUSE_ITEM, PARTKIND_ITEM, 16, 0, 1, 0, 40, 40, 96, 32},
      {"shot facing right", PARTUSE_CHARA, PARTKIND_SHOT, 31, 0, 0, 1, 64, 63, 64, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cChara obj;
    obj.m_nFacing = c.facing;
    cPartGraphic part;
    // The owner is passed so the facing can pick which sheet goes into slot 0 and which goes into
    // slot 1.
    part.Set(c.use, c.kind, c.graphic, c.pattern, &obj, c.extra);
    ASSERT_TRUE(part.HasPicture());
    EXPECT_EQ(RowOf(part.m_pSrc[0]), c.rowThis);
    EXPECT_EQ(RowOf(part.m_pSrc[1]), c.rowOther);
    EXPECT_EQ(part.m_nCellX, c.cellX);
    EXPECT_EQ(part.m_nCellY, c.cellY);
    // Fixed sheets never use custom cells, whatever the kind.
    EXPECT_EQ(part.m_bCustomCell, 0);
  }
}

TEST_F(PartGraphicTest, DedicatedBitmapsWithCustomCellsOfAnySize) {
  struct Case {
    const char* name;
    std::int32_t large;
    std::int32_t factor;
    std::int32_t pattern;
    std::int32_t cellSize;
    std::int32_t cellX;
    std::int32_t cellY;
  };
  // Cells are 32 dots times the cell size, laid out 512 dots wide. Size 2 gives 8 cells a row, so
  // pattern 9 is column 1, row 1, which is 64, 64. Size 40 is cut to 16 (512 / 32), one cell a
  // row, so pattern 3 sits at 3 x 512 = 1536.
  const Case cases[] = {
      {"plain cells, 16 a row", 0, 0, 17, 1, 32, 32},
      {"cells of two blocks, 8 a row", 1, 2, 9, 2, 64, 64},
      {"size 0 would divide by zero: one block", 1, 0, 17, 1, 32, 32},
      {"negative size: one block", 1, -4, 3, 1, 96, 0},
      {"size past a row would leave none: one cell a row", 1, 40, 3, 16, 0, 1536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only entry 1's flags change between cases; the surfaces stay the same.
    g_Database.m_BmpCharaExc[1].m_bLarge = c.large;
    g_Database.m_BmpCharaExc[1].m_nLargeFactor = c.factor;
    cChara obj;
    obj.m_nFacing = 1;
    cPartGraphic part;
    part.Set(PARTUSE_CHARA, PARTKIND_DEDICATED, 1, c.pattern, &obj, 0);
    ASSERT_TRUE(part.HasPicture());
    EXPECT_EQ(DedicatedIndexOf(part.m_pSrc[0]), 1);  // the mirrored one for facing right
    EXPECT_EQ(DedicatedIndexOf(part.m_pSrc[1]), 0);
    EXPECT_EQ(DedicatedIndexOf(part.m_pCompanion[0]), 3);
    // The custom-cell flag follows the entry's large flag, even when the size was corrected.
    EXPECT_EQ(part.m_bCustomCell, c.large);
    EXPECT_EQ(part.m_nCellSize, c.cellSize);
    EXPECT_EQ(part.m_nCellX, c.cellX);
    EXPECT_EQ(part.m_nCellY, c.cellY);
  }
}

TEST_F(PartGraphicTest, PartsWithoutAPictureDrawNothing) {
  struct Case {
    const char* name;
    std::int32_t kind;
    std::int32_t graphic;
  };
  // Graphic 0, graphics past the loaded entries, negative numbers and an unknown kind must all
  // leave the part without a source.
  const Case cases[] = {
      {"dedicated bitmap 0", PARTKIND_DEDICATED, 0},
      {"dedicated bitmap not loaded", PARTKIND_DEDICATED, 2},
      {"negative dedicated bitmap", PARTKIND_DEDICATED, -7},
      {"negative block", PARTKIND_BLOCK, -1},
      {"unknown kind", 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cChara obj;
    cPartGraphic part;
    part.Set(PARTUSE_CHARA, c.kind, c.graphic, 0, &obj, 0);
    EXPECT_FALSE(part.HasPicture());
    // Drawing it does nothing and does not crash.
    DrawPartIcon(&g_BackBuffer, 0, 0, c.kind, c.graphic, 0);
  }
  // Without a stage scene there are no dedicated bitmaps.
  g_lpSceneGame = nullptr;
  // The global scene pointer is cleared here, so even a valid dedicated number 1 finds no bitmaps.
  cPartGraphic part;
  part.Set(PARTUSE_PLAIN, PARTKIND_DEDICATED, 1, 0, nullptr, 0);
  EXPECT_FALSE(part.HasPicture());
  // Restored so the global and the fixture's scene agree again before TearDown.
  g_lpSceneGame = m_pScene;
}

TEST_F(PartGraphicTest, SpritesAreScaledOnlyWhenTheirSizeDiffersFromTheCell) {
  struct Case {
    const char* name;
    std::int32_t giant;
    std::int32_t large;
    std::int32_t factor;
    bool scaled;
  };
  // Scaling is expected exactly when the character's size and the cell size differ. A plain cell
  // counts as size 1, so giant 2 on a plain cell scales, and giant 2 on a custom cell of 2 does
  // not.
  const Case cases[] = {
      {"giant 1, plain cell", 1, 0, 0, false},
      {"giant 2, plain cell", 2, 0, 0, true},
      {"giant 2, custom cell of 2", 2, 1, 2, false},
      {"giant 1, custom cell of 2", 1, 1, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Database.m_BmpCharaExc[1].m_bLarge = c.large;
    g_Database.m_BmpCharaExc[1].m_nLargeFactor = c.factor;
    cChara chara;
    // The giant size field is an 8-bit value, so the case value is narrowed on purpose.
    chara.m_Def.m_nSize = static_cast<std::int8_t>(c.giant);
    cPartGraphic part;
    part.Set(PARTUSE_CHARA, PARTKIND_DEDICATED, 1, 0, &chara, 0);
    EXPECT_EQ(CharaSpriteScaled(chara, part), c.scaled);
  }
}

}  // namespace
