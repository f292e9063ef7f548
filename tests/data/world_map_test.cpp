// The world map: its file layout, old entry layouts, the grid and its re-laying, the
// repairs made on reading, the stage look-up, and maps that are damaged.
#include "data/worldmap/world_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/record/data_file.h"
#include "tests/data/record_test_support.h"
#include "tests/support/byte_builder.h"
#include "tests/support/temp_dir.h"

namespace {

// The body of a world-map entry of version 811.
struct cStageImage {
  // Fourteen integers in the order an 811 entry stores them. The read tests take the third as
  // m_nStageNo, the tenth as m_nReqOp, the eleventh as m_nReqScore, the thirteenth as
  // m_nRankSuffixA and the last as m_nRankSuffixB. The 1 in the thirteenth place is what a new
  // entry holds, so a default image equals a new entry's bytes.
  std::int32_t values[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  std::string name;
  std::string file;

  // Each group carries its own count first: 14 before the integers, then 2 before the two texts,
  // the name ahead of the file.
  void Put(cByteBuilder& b) const {
    b.I32(14);
    for (std::int32_t v : values) b.I32(v);
    b.I32(2).Text(name).Text(file);
  }
};

struct cWorldImage {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string name;
  std::vector<cStageImage> stages = {cStageImage()};

  // A world is stored as two integers (its column and row), one text (its name), then its stage
  // entries behind their own count.
  void Put(cByteBuilder& b) const {
    b.I32(2).I32(x).I32(y).I32(1).Text(name).Count(static_cast<std::int32_t>(stages.size()));
    for (const cStageImage& s : stages) s.Put(b);
  }
};

// A whole map body as the file stores it; a new map unless changed.
struct cMapImage {
  // Width, height, pitch, pitch shift, start column, start row, then two more; the seventh reads
  // back as m_nBackColour. These are a new cWorldMap's values, which the first test checks byte
  // for byte.
  std::int32_t members[8] = {20, 15, 32, 5, 9, 7, 16, 0};
  std::string name = "ワールド";
  std::string picture;
  std::int32_t chips = 10;
  // 480 cells are 15 rows of the 32-entry pitch, not of the 20-wide width: the file stores the
  // whole padded grid.
  std::vector<std::int32_t> cells = std::vector<std::int32_t>(480, 0);
  std::vector<cWorldImage> worlds;
  // A new map carries one extra world at (0, 0) with one default entry, so clearing this list
  // makes the image differ from a new map.
  std::vector<cWorldImage> extra = {cWorldImage{0, 0, "デフォルト", {cStageImage()}}};
  // Counts written in place of the true ones (damaged files).
  std::optional<std::int32_t> chipCount;
  // With chipCount or cellCount set, Body writes that count but still the true number of items, so
  // the file's count disagrees with its data.
  std::optional<std::int32_t> cellCount;

  // Lays the parts out in file order: the member count 8 and the members, two texts, the chips,
  // the cells, the worlds, then the extra worlds, each list behind its own count.
  Bytes Body() const {
    cByteBuilder b;
    b.I32(8);
    for (std::int32_t v : members) b.I32(v);
    b.I32(2).Text(name).Text(picture);
    b.Count(chipCount.value_or(chips));
    // Each chip is three integers and two texts. The first five get a 1 in the second integer and
    // the impassable name; the others get 0 and the passable name. The third integer is the chip's
    // own index.
    for (std::int32_t i = 0; i < chips; ++i)
      b.I32(3).I32(0).I32(i < 5 ? 1 : 0).I32(i).I32(2).Text("").Text(i < 5 ? "通行不可" : "通行可");
    b.Count(cellCount.value_or(static_cast<std::int32_t>(cells.size())));
    for (std::int32_t c : cells) b.I32(c);
    b.Count(static_cast<std::int32_t>(worlds.size()));
    for (const cWorldImage& w : worlds) w.Put(b);
    b.Count(static_cast<std::int32_t>(extra.size()));
    for (const cWorldImage& w : extra) w.Put(b);
    return b.Get();
  }
};

// Builds one world-stage entry for the look-up tests. The defaults A = 1 and B = 0 are a new
// entry's, so an entry made without a suffix still holds A = 1.
cWorldStage Entrance(const std::string& file, int kind = WORLDSTAGE_STAGE, int suffix = 0, int a = 1, int b = 0) {
  cWorldStage s;
  s.m_nKind = kind;
  s.m_strStageFile = file;
  s.m_bRankSuffix = suffix;
  s.m_nRankSuffixA = a;
  s.m_nRankSuffixB = b;
  return s;
}

class WorldMapTest : public cRecordReadTest {};

TEST_F(WorldMapTest, NewMapWritesItsDefaultsInFileLayout) {
  cWorldMap map;
  EXPECT_EQ(map.m_nMapW, 20);
  EXPECT_EQ(map.m_nMapH, 15);
  EXPECT_EQ(map.m_nPitch, 32);
  EXPECT_EQ(map.m_nPitchShift, 5);
  EXPECT_EQ(map.m_vCell.size(), 480u);
  EXPECT_TRUE(map.m_vWorld.empty());
  ASSERT_EQ(map.m_vExtraWorld.size(), 1u);
  ASSERT_EQ(map.m_vExtraWorld[0].m_vStage.size(), 1u);
  EXPECT_EQ(Written(map), cMapImage().Body());
}

TEST_F(WorldMapTest, FileOfEveryFieldReadsAndWritesBackTheSameBytes) {
  cMapImage image;
  // Width 12 takes pitch 16 and shift 4 (2^4 = 16). The start (11, 2) sits on the last column and
  // row of the 12 x 3 grid, so nothing is pulled in and the bytes can round-trip.
  std::copy_n(std::begin({12, 3, 16, 4, 11, 2, 200, 1}), 8, image.members);
  image.name = "島";
  image.picture = "map.bmp";
  image.chips = 2;
  // Three rows of the 16-entry pitch. The cells alternate 0 and 1, both valid for two chips, so no
  // value is clamped.
  image.cells.assign(3 * 16, 0);
  for (std::size_t i = 0; i < image.cells.size(); ++i) image.cells[i] = static_cast<std::int32_t>(i % 2);
  cStageImage entry;
  std::copy_n(std::begin({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), 14, entry.values);
  entry.name = "橋";
  entry.file = "bridge-1.stg4_811";
  // World B on (11, 2) is on the last column and row and stays. Its empty stage list and the empty
  // extra list check that zero counts read back as empty.
  image.worlds = {cWorldImage{3, 1, "A", {entry, cStageImage()}}, cWorldImage{11, 2, "B", {}}};
  image.extra = {};
  const Bytes body = image.Body();

  cWorldMap map;
  ReadAt(map, 811, body);
  ASSERT_FALSE(m_bDamaged);
  EXPECT_EQ(m_nLeft, 0u);
  EXPECT_EQ(map.m_nMapW, 12);
  EXPECT_EQ(map.m_nBackColour, 200);
  EXPECT_EQ(map.m_strMapPicture, "map.bmp");
  ASSERT_EQ(map.m_vChip.size(), 2u);
  EXPECT_EQ(map.m_vChip[1].m_strChipName, "通行不可");
  ASSERT_EQ(map.m_vWorld.size(), 2u);
  ASSERT_EQ(map.m_vWorld[0].m_vStage.size(), 2u);
  const cWorldStage& s = map.m_vWorld[0].m_vStage[0];
  EXPECT_EQ(s.m_nStageNo, 3);
  EXPECT_EQ(s.m_nReqOp, 10);
  EXPECT_EQ(s.m_nReqScore, 11);
  EXPECT_EQ(s.m_nRankSuffixB, 14);
  EXPECT_EQ(s.m_strStageFile, "bridge-1.stg4_811");
  EXPECT_TRUE(map.m_vWorld[1].m_vStage.empty());
  EXPECT_TRUE(map.m_vExtraWorld.empty());
  EXPECT_EQ(Written(map), body);
}

// Each case writes its version's count of members numbered 1 to n, so a value shows which stored
// slot it came from. m_nReqOp reads 10 in every layout, the score is the eleventh member from 209
// on, and suffix A is the thirteenth only from 758.
TEST_F(WorldMapTest, OldEntryLayoutsLackTheScoreAndTheSuffix) {
  struct Case {
    int version;
    int members;  // stored by that version
    std::int32_t reqScore;
    std::int32_t suffixA;
  } const cases[] = {
      {208, 10, 0, 1},    // no score requirement, suffix of a new entry
      {209, 11, 11, 1},
      {757, 11, 11, 1},
      {758, 14, 11, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    cByteBuilder b;
    b.I32(c.members);
    for (int i = 1; i <= c.members; ++i) b.I32(i);
    b.I32(2).Text("").Text("s.stg4");
    cWorldStage entry;
    entry.m_nReqScore = 77;  // a reader below 209 clears it
    ReadAt(entry, c.version, b.Get());
    EXPECT_FALSE(m_bDamaged);
    EXPECT_EQ(m_nLeft, 0u);
    EXPECT_EQ(entry.m_nReqOp, 10);
    EXPECT_EQ(entry.m_nReqScore, c.reqScore);
    EXPECT_EQ(entry.m_nRankSuffixA, c.suffixA);
    EXPECT_EQ(entry.m_strStageFile, "s.stg4");
    // After an old layout is read, the entry reports g_nDataVersion, not the version it was read
    // at.
    EXPECT_EQ(entry.RegisteredVersion(), g_nDataVersion);
  }
}

// The pitch is the smallest power of two not below the width, and the shift is its base-two
// logarithm. Width 20 gives 32 and 5, width 33 passes 32 and gives 64 and 6, and width 1 gives 1
// and 0.
TEST_F(WorldMapTest, SetSizeLaysThePitchByTheWidth) {
  struct Case {
    int width;
    std::int32_t pitch;
    std::int32_t shift;
  } const cases[] = {{20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {1, 1, 0}, {2, 2, 1}, {40, 64, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    cWorldMap map;
    ASSERT_EQ(map.SetSize(c.width, 3), 1);
    EXPECT_EQ(map.m_nPitch, c.pitch);
    EXPECT_EQ(map.m_nPitchShift, c.shift);
    EXPECT_EQ(map.m_vCell.size(), static_cast<std::size_t>(3 * c.pitch));
  }
}

TEST_F(WorldMapTest, SetSizeKeepsTheCellsInsideBothSizes) {
  cWorldMap map;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) map.m_vCell[static_cast<std::size_t>(y * 32 + x)] = y * 100 + x;
  // Growing to 40 x 10 moves the pitch to 64: cell (x, y) moves from y * 32 + x to y * 64 + x.
  // Columns 20 to 63 come in as zero, and rows 10 to 14 are dropped.
  ASSERT_EQ(map.SetSize(40, 10), 1);
  EXPECT_EQ(map.m_nPitch, 64);
  EXPECT_EQ(map.m_nPitchShift, 6);
  ASSERT_EQ(map.m_vCell.size(), 640u);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::int32_t want = x < 20 ? y * 100 + x : 0;
      ASSERT_EQ(map.m_vCell[static_cast<std::size_t>(y * 64 + x)], want) << x << "," << y;
    }
  }
  // Shrinking keeps the top-left corner.
  ASSERT_EQ(map.SetSize(3, 2), 1);
  // Width 3 gives pitch 4, so two rows of four. The fourth entry of each row is 0 although columns
  // 3 held 3 and 103 before, so the entries between width and pitch are cleared, not copied.
  EXPECT_EQ(map.m_vCell, (std::vector<std::int32_t>{0, 1, 2, 0, 100, 101, 102, 0}));
}

TEST_F(WorldMapTest, SetSizeRefusesSizesBelowOne) {
  // (1 << 30) + 1 is positive, but its pitch would be 2^31, beyond std::int32_t, so it is refused
  // like a size below one. Each refusal returns 0 and leaves the size, the cell count and the
  // marked cell 7 as they were.
  const std::pair<int, int> sizes[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {(1 << 30) + 1, 1}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    cWorldMap map;
    map.m_vCell[7] = 3;
    EXPECT_EQ(map.SetSize(w, h), 0);
    EXPECT_EQ(map.m_nMapW, 20);
    EXPECT_EQ(map.m_nMapH, 15);
    EXPECT_EQ(map.m_vCell.size(), 480u);
    EXPECT_EQ(map.m_vCell[7], 3);
  }
}

// A start or a world at a column of the width or a row of the height is already off the
// 20 x 15 map; one on the last column or row is on it.
TEST_F(WorldMapTest, ReadingPullsTheStartInsideAndDropsWorldsOutside) {
  struct Case {
    const char* what;
    std::int32_t startX, startY;
    std::int32_t expectX, expectY;
    std::vector<cWorldImage> worlds;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"far off the map",
       25,
       15,
       19,
       14,
       {cWorldImage{25, 0, "off right", {}}, cWorldImage{1, 1, "kept 1", {}}, cWorldImage{0, 15, "off bottom", {}},
        cWorldImage{19, 14, "kept 2", {}}, cWorldImage{-1, 0, "left of the map", {}}},
       {"kept 1", "kept 2", "left of the map"}},  // no lower bound: a negative column stays
      {"start column at the width", 20, 3, 19, 3, {}, {}},
      {"start row at the height", 4, 15, 4, 14, {}, {}},
      {"start on the last column and row", 19, 14, 19, 14, {}, {}},
      {"worlds at the width and at the height",
       0,
       0,
       0,
       0,
       {cWorldImage{20, 0, "at the width", {}}, cWorldImage{19, 0, "last column", {}},
        cWorldImage{0, 15, "at the height", {}}, cWorldImage{0, 14, "last row", {}},
        cWorldImage{20, 15, "at both", {}}},
       {"last column", "last row"}},
  };
  // The start is members[4] and members[5]. A start beyond the map becomes width - 1 or height -
  // 1, so 25 and 15 become 19 and 14 on 20 x 15. Worlds on column 20, row 15 or beyond are
  // removed, and the rest keep their order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cMapImage image;
    image.members[4] = c.startX;
    image.members[5] = c.startY;
    image.worlds = c.worlds;
    cWorldMap map;
    ReadAt(map, 811, image.Body());
    ASSERT_FALSE(m_bDamaged);
    EXPECT_EQ(map.m_nStartX, c.expectX);
    EXPECT_EQ(map.m_nStartY, c.expectY);
    std::vector<std::string> kept;
    for (const cWorld& world : map.m_vWorld) kept.push_back(world.m_strWorldName);
    EXPECT_EQ(kept, c.kept);
  }
}

// A map being written may hold any size (one read is at least 1 x 1): a start beyond the
// smallest width and height is pulled to their last column and row without overflowing.
TEST_F(WorldMapTest, WritingAMapOfTheSmallestSizePullsTheStartWithoutOverflow) {
  // A width and height of INT32_MIN leave the default start (9, 7) beyond both. The start ends at
  // INT32_MIN, not at INT32_MIN - 1, which std::int32_t cannot hold.
  cWorldMap map;
  map.m_nMapW = map.m_nMapH = INT32_MIN;
  // The bytes go unchecked here: writing alone pulls the start on the map object itself, which the
  // next lines read.
  Written(map);
  EXPECT_EQ(map.m_nStartX, INT32_MIN);
  EXPECT_EQ(map.m_nStartY, INT32_MIN);
}

TEST_F(WorldMapTest, WorldLookUpFindsTheFirstWorldOnACell) {
  cWorldMap map;
  map.m_vWorld.resize(3);
  map.m_vWorld[0].m_nWorldX = 4;
  map.m_vWorld[0].m_nWorldY = 2;
  map.m_vWorld[1].m_nWorldX = 5;
  map.m_vWorld[1].m_nWorldY = 6;
  map.m_vWorld[2].m_nWorldX = 5;
  map.m_vWorld[2].m_nWorldY = 6;
  // Worlds 1 and 2 share (5, 6), and the look-up returns world 1, the earlier one. GetWorldAtPos
  // takes the same point as a pair.
  EXPECT_EQ(map.GetWorldAt(4, 2), &map.m_vWorld[0]);
  EXPECT_EQ(map.GetWorldAtPos({5, 6}), &map.m_vWorld[1]);
  // The arguments are column, then row: (2, 4) swaps world 0's (4, 2) and finds nothing.
  EXPECT_EQ(map.GetWorldAt(2, 4), nullptr);
  EXPECT_EQ(map.GetWorldAtPos({6, 5}), nullptr);
}

TEST_F(WorldMapTest, EntryFilesStandForStageNames) {
  struct Case {
    const char* file;
    const char* key;
  } const cases[] = {
      {"stage05-1.stg4_811", "stage05."},
      {"castle.stg4_811", "castle."},
      {"a-1-1.stg4", "a-1."},       // only the last "-1" counts
      {"a-12.stg4", "a."},          // "-1" followed by more digits
      {"noext", "noext."},
      {"x-1", "x."},
      {"", "."},
      {"城-1.stg4_811", "城."},
  };
  // The key drops the extension, then one "-1" if it ends the name, and appends a dot. So
  // "a-1-1.stg4" loses only its last "-1", "a-12" keeps its digits, and an empty name gives ".".
  for (const Case& c : cases) EXPECT_EQ(WorldStageFileKey(c.file), c.key) << c.file;
}

TEST_F(WorldMapTest, HasStageCountsStageEntrancesWithTheirSuffix) {
  cWorldMap map;
  map.m_vWorld.resize(2);
  map.m_vWorld[0].m_vStage = {Entrance("road.stg4", WORLDSTAGE_ROAD), Entrance("wall.stg4", WORLDSTAGE_WALL),
                              Entrance("plain-1.stg4_811")};
  map.m_vWorld[1].m_vStage = {Entrance("preset.stg4_811", WORLDSTAGE_STAGE, 1, 7, 12)};
  struct Case {
    const char* name;
    int suffix, a, b;
    int want;
  } const cases[] = {
      {"plain.", 0, 0, 0, 1},
      {"plain.", 1, 1, 0, 0},     // the entry has no suffix
      {"plain", 0, 0, 0, 0},      // the whole name, dot included
      {"Plain.", 0, 0, 0, 0},     // letter case counts
      {"preset.", 1, 7, 12, 1},
      {"preset.", 1, 7, 11, 0},
      {"preset.", 1, 8, 12, 0},
      {"preset.", 0, 7, 12, 0},   // an entry with a suffix needs one
      {"road.", 0, 0, 0, 0},      // roads and walls are no entrances
      {"wall.", 0, 0, 0, 0},
  };
  // Names are compared exactly, case and dot included, and only against entries of the stage kind.
  // For an entry without a suffix, A and B are ignored: "plain." with 0, 0, 0 matches an entry
  // holding A = 1. An entry with a suffix needs the flag, A and B all equal.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.suffix << " " << c.a << " " << c.b);
    EXPECT_EQ(map.HasStage(c.name, c.suffix, c.a, c.b), c.want);
  }
}

TEST_F(WorldMapTest, DamagedMapLeavesTheRecordAsItWas) {
  const auto changed = [](const std::function<void(cMapImage&)>& change) {
    cMapImage image;
    change(image);
    return image.Body();
  };
  struct Case {
    const char* what;
    Bytes body;
  } const cases[] = {
      {"pitch not the width's", changed([](cMapImage& m) { m.members[2] = 16; })},
      {"shift not the pitch's", changed([](cMapImage& m) { m.members[3] = 4; })},
      {"huge shift", changed([](cMapImage& m) { m.members[3] = 40; })},
      {"width beyond any pitch", changed([](cMapImage& m) { m.members[0] = 0x7FFFFFFF, m.members[2] = 0, m.members[3] = 31; })},
      {"zero width", changed([](cMapImage& m) { m.members[0] = 0, m.members[2] = 1, m.members[3] = 0; })},
      {"negative height", changed([](cMapImage& m) { m.members[1] = -15; })},
      {"cell list shorter than the grid", changed([](cMapImage& m) { m.cells.resize(479); })},
      {"cell count beyond the data", changed([](cMapImage& m) { m.cellCount = 0x7FFFFFF0; })},
      {"negative cell count", changed([](cMapImage& m) { m.cellCount = -1; })},
      {"chip count beyond the data", changed([](cMapImage& m) { m.chipCount = 0x10000000; })},
      {"negative chip count", changed([](cMapImage& m) { m.chipCount = -1; })},
  };
  // Each body breaks one rule the reader checks. Pitch 16 is too small for width 20, shift 4 does
  // not give pitch 32, shift 40 exceeds 32 bits, width 0x7FFFFFFF has no power-of-two pitch, and
  // 479 cells fall one short of 15 rows of 32.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cWorldMap map;
    map.m_strMapName = "before";
    map.m_vWorld.resize(1);
    // The map first gets a name and a world, so any change made before the read fails would show
    // in the bytes compared after it.
    const Bytes before = WrittenCopy(map);
    ReadAt(map, 811, c.body);
    EXPECT_TRUE(m_bDamaged);
    EXPECT_EQ(WrittenCopy(map), before);
  }
}

TEST_F(WorldMapTest, MapCutAnywhereLeavesTheRecordAsItWas) {
  cMapImage image;
  image.worlds = {cWorldImage{1, 1, "w", {cStageImage(), cStageImage()}}};
  const Bytes body = image.Body();
  cWorldMap map;
  const Bytes before = WrittenCopy(map);
  // Each cut of a valid body must count as damaged and leave the new map's bytes untouched, so the
  // reader may change nothing until the whole body has been read.
  ReadEveryPrefix(body, [&](const Bytes& cut) {
    ReadAt(map, 811, cut);
    EXPECT_TRUE(m_bDamaged);
    EXPECT_EQ(WrittenCopy(map), before);
  });
}

class WorldMapFileTest : public cTempDirTest {};

TEST_F(WorldMapFileTest, SavedMapLoadsBackAndANewerOneIsRefused) {
  cWorldMap saved;
  ASSERT_EQ(saved.SetSize(33, 4), 1);
  // SetSize(33, 4) gives pitch 64, so entry 64 + 32 is row 1, column 32, the last column. The
  // world at column 32 is also on the last column and survives the load.
  saved.m_vCell[64 + 32] = 6;
  saved.m_vWorld.resize(1);
  saved.m_vWorld[0].m_nWorldX = 32;
  saved.m_vWorld[0].m_vStage[0].m_strStageFile = "far.stg4_811";
  ASSERT_EQ(saved.SaveToFile("WorldMap.dat"), 1);
  const Bytes file = ReadTestFile(Dir() + "/WorldMap.dat");
  ASSERT_GE(file.size(), 4u);
  // The file starts with its version word 811 in little-endian order (0x032B).
  EXPECT_EQ(FirstBytes(file, 4), (Bytes{0x2B, 0x03, 0x00, 0x00}));

  cWorldMap loaded;
  ASSERT_EQ(loaded.LoadFromFile("WorldMap.dat"), 1);
  EXPECT_EQ(WrittenCopy(loaded), WrittenCopy(saved));
  EXPECT_EQ(loaded.m_vCell[64 + 32], 6);

  Bytes newer = file;
  // The load of version 812 returns 0, sets g_bFileTooNew and leaves the map equal to a new one.
  newer[0] = 0x2C;  // 812
  WriteTestFile(Dir() + "/Newer.dat", newer);
  cWorldMap untouched;
  EXPECT_EQ(untouched.LoadFromFile("Newer.dat"), 0);
  EXPECT_EQ(g_bFileTooNew, 1);
  EXPECT_EQ(WrittenCopy(untouched), WrittenCopy(cWorldMap()));
}

}  // namespace
