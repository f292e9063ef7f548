// Set-up of stage characters, items and the player's flying state from their entries and
// the stage's size settings.
#include <gtest/gtest.h>

#include "objects/chara.h"
#include "objects/item.h"
#include "objects/player.h"
#include "tests/stage/object_world.h"

namespace {

// Sets each stage size setting explicitly, so the geometry these tests check never depends on
// `cStageData` defaults; the cell is 32 dots.
class ObjectSetupTest : public ObjectWorldTest {
 protected:
  void SetUp() override {
    ObjectWorldTest::SetUp();
    cStageData& sd = g_StageData;
    sd.m_nCharaWalkW = 16;
    sd.m_nCharaWalkH = 30;
    sd.m_bCharaWalkBottom = 1;
    sd.m_nCharaFlyW = 20;
    sd.m_nCharaFlyH = 20;
    sd.m_nCharaHitWalkW = 12;
    sd.m_nCharaHitWalkH = 20;
    sd.m_bCharaHitWalkBottom = 1;
    sd.m_nCharaHitKind1W = 10;
    sd.m_nCharaHitKind1H = 14;
    sd.m_nCharaHitKind2W = 8;
    sd.m_nCharaHitKind2H = 8;
    sd.m_nItemW = 20;
    sd.m_nItemH = 20;
  }
};

// Hit areas are measured from the box's corner. For example, with hitBox 1 the 10 x 14 kind-1 area
// centred in the cell sits at (11, 9), and subtracting the box corner (8, 2) gives (3, 7).
TEST_F(ObjectSetupTest, CharacterBoxAndHitAreasFollowTheEntry) {
  // `hitBox` 0 picks the walking hit size, 1 and 2 the two kinds, and 3 the whole 32 x 32 cell.
  // Area B uses kind 1 in every non-block case.
  const struct {
    int block;
    int flying;
    int hitBox;
    int boxOffY, boxW, boxH;
    int aOffX, aOffY, aW, aH;
    int bOffX, bOffY, bW, bH;
  } cases[] = {
      // walking, bottom-aligned 16 x 30 box at (8, 2); area A bottom-aligned 12 x 20
      {0, 0, 0, 2, 16, 30, 2, 10, 12, 20, 3, 7, 10, 14},
      {0, 0, 1, 2, 16, 30, 3, 7, 10, 14, 3, 7, 10, 14},
      {0, 0, 2, 2, 16, 30, 4, 10, 8, 8, 3, 7, 10, 14},
      {0, 0, 3, 2, 16, 30, -8, -2, 32, 32, 3, 7, 10, 14},
      // flying: centred 20 x 20 box at (6, 6)
      {0, 2, 3, 6, 20, 20, -6, -6, 32, 32, 5, 3, 10, 14},
      // a block character is the whole cell and hits only through area B
      {1, 0, 0, 0, 32, 32, 0, 0, 0, 0, 0, 0, 32, 32},
  };
  for (const auto& c : cases) {
    cPaletteChara def;
    def.m_bBlockChara = static_cast<std::int8_t>(c.block);
    def.m_nFlying = static_cast<std::int8_t>(c.flying);
    def.m_nHitBox = static_cast<std::int8_t>(c.hitBox);
    cChara chara;
    chara.Init(4, def, nullptr, 0, 0, 0);
    SCOPED_TRACE(testing::Message() << c.block << " " << c.flying << " " << c.hitBox);
    EXPECT_EQ(chara.m_nBoxOffY, c.boxOffY);
    EXPECT_EQ(chara.m_nBoxW, c.boxW);
    EXPECT_EQ(chara.m_nBoxH, c.boxH);
    EXPECT_EQ(chara.m_HitChara.m_nOffX, c.aOffX);
    EXPECT_EQ(chara.m_HitChara.m_nOffY, c.aOffY);
    EXPECT_EQ(chara.m_HitChara.m_nW, c.aW);
    EXPECT_EQ(chara.m_HitChara.m_nH, c.aH);
    EXPECT_EQ(chara.m_HitShot.m_nOffX, c.bOffX);
    EXPECT_EQ(chara.m_HitShot.m_nOffY, c.bOffY);
    EXPECT_EQ(chara.m_HitShot.m_nW, c.bW);
    EXPECT_EQ(chara.m_HitShot.m_nH, c.bH);
    EXPECT_EQ(chara.m_nObjId, 4);
    // A new character starts with the largest int as its life.
    EXPECT_EQ(chara.m_nLife, 2147483647);
  }
}

TEST_F(ObjectSetupTest, CharacterScaleRangeAndCarriedItem) {
  cPaletteChara def;
  // A size of 0 is invalid, and `Init` writes 1 back into the caller's entry.
  def.m_nSize = 0;
  // Screen range 2 turns off the range check on X only.
  def.m_nScreenRange = 2;
  cItem carried;
  carried.m_bCarried = 1;
  carried.m_nGraphic = 7;
  cChara chara;
  chara.Init(1, def, &carried, 0, 0, 0);
  EXPECT_EQ(def.m_nSize, 1);  // repaired in the entry itself
  EXPECT_EQ(chara.m_bRangeIgnoreX, 1);
  EXPECT_EQ(chara.m_bRangeIgnoreY, 0);
  EXPECT_EQ(chara.m_Item.m_nGraphic, 7);
  // The carried item is copied into the character, which then hands out its own copy rather than
  // the caller's object.
  EXPECT_EQ(chara.GetCarriedItem(), &chara.m_Item);

  def.m_nSize = 3;
  cChara giant;
  giant.Init(2, def, nullptr, 0, 0, 0);
  // Size 3 triples the sizes: the walking box goes from 16 to 48 and area A from 12 to 36.
  EXPECT_EQ(giant.m_nBoxW, 48);
  EXPECT_EQ(giant.m_HitChara.m_nW, 36);
  EXPECT_EQ(giant.m_Item.m_nGraphic, 0);
}

TEST_F(ObjectSetupTest, ItemsScaleOnTheStageOnlyAndKeepTheirFeet) {
  cPaletteItem entry;
  entry.m_nSize = 0;
  cItem item;
  // The third argument 0 means an item on the stage. It gets an offset of (32 - 20) / 2 = 6, no
  // gravity, no block hits, and stays inactive.
  item.Init(3, entry, 0);
  EXPECT_EQ(entry.m_nSize, 1);
  EXPECT_EQ(item.m_nBoxOffX, 6);
  EXPECT_EQ(item.m_bNoGravity, 1);
  EXPECT_EQ(item.m_nBlockHit, 0);
  EXPECT_EQ(item.m_bActive, 0);

  entry.m_nSize = 2;
  cItem carried;
  // A carried item ignores its size of 2, keeps the base 20 x 20 box and is active at once.
  carried.Init(4, entry, 1);
  EXPECT_EQ(carried.m_nBoxW, 20);
  EXPECT_EQ(carried.m_bActive, 1);

  cItem big;
  big.Init(5, entry, 0);
  // On the stage, size 2 doubles the 20-dot width to 40.
  EXPECT_EQ(big.m_nBoxW, 40);
  big.m_nBoxW = big.m_nBaseBoxW;  // place at scale 1 geometry, then grow again
  big.m_nBoxH = big.m_nBaseBoxH;
  // Block (5, 5) plus the 10-block margin gives cell 15 on each axis.
  big.PlaceAtBlock(5, 5);
  // x: block 15 + offset 6 + 0.5, then the centre kept: - (2 - 1) x 10
  EXPECT_EQ(big.m_dX, 15 * 32 + 6 + 0.5 - 10);
  // y: the bottom of the sprite cell kept: - (2 - 1) x (20 + 6)
  EXPECT_EQ(big.m_dY, 15 * 32 + 6 - 26);
}

// Halves round up: for a 25 x 7 box, (32 - 25) / 2 = 3.5 becomes 4 and (32 - 7) / 2 = 12.5 becomes
// 13.
TEST_F(ObjectSetupTest, AnItemBoxOfAnyShapeIsCentredInItsCell) {
  const struct {
    int w, h;
    int offX, offY;
  } cases[] = {{24, 10, 4, 11}, {10, 24, 11, 4}, {25, 7, 4, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    g_StageData.m_nItemW = c.w;
    g_StageData.m_nItemH = c.h;
    cPaletteItem entry;
    cItem item;
    item.Init(1, entry, 0);
    EXPECT_EQ(item.m_nBoxOffX, c.offX);
    EXPECT_EQ(item.m_nBoxOffY, c.offY);
    EXPECT_EQ(item.m_nBoxW, c.w);
    EXPECT_EQ(item.m_nBoxH, c.h);
  }
}

TEST_F(ObjectSetupTest, PlayerFlyingChangeGivesGraceAndStopsOnLanding) {
  g_StageData.m_nPlayerWalkW = 16;
  g_StageData.m_nPlayerWalkH = 24;
  g_StageData.m_nPlayerFlyW = 16;
  g_StageData.m_nPlayerFlyH = 16;
  g_vPlayer.resize(1);
  cPlayer& hero = g_vPlayer[0];
  cPaletteChara def;
  hero.Init(0, def, 0, 0);
  EXPECT_EQ(hero.m_nContactGrace, 0);
  // Switching from walking to flying gives 2 frames of contact grace and the 16-dot flying height.
  hero.SetFlying(2, 0);
  EXPECT_EQ(hero.m_nContactGrace, 2);
  EXPECT_EQ(hero.m_nBoxH, 16);
  EXPECT_EQ(hero.m_Def.m_nFlying, 2);
  // The grace is cleared and the speeds are set to 1, so the next calls show whether a change adds
  // grace or stops movement.
  hero.m_nContactGrace = 0;
  hero.m_dVx = hero.m_dVy = hero.m_dCmdVx = hero.m_dCmdVy = 1;
  hero.SetFlying(1, 0);  // still flying: no grace, the speeds stay
  EXPECT_EQ(hero.m_nContactGrace, 0);
  EXPECT_EQ(hero.m_dVx, 1);
  // Landing gives grace again and zeroes both the actual and the commanded speeds.
  hero.SetFlying(0, 0);
  EXPECT_EQ(hero.m_nContactGrace, 2);
  EXPECT_EQ(hero.m_dVx, 0);
  EXPECT_EQ(hero.m_dCmdVy, 0);
  EXPECT_EQ(hero.m_nBoxH, 24);
  hero.m_Def.m_nSize = 2;
  // With the second argument 1 the box is rebuilt even though the state stays walking. Size 2
  // doubles the height from 24 to 48 and the cell from 32 to 64.
  hero.SetFlying(0, 1);
  EXPECT_EQ(hero.m_nBoxH, 48);
  EXPECT_EQ(hero.m_nCellW, 64);
}

}  // namespace
