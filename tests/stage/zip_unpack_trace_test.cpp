// The demo game with Japanese names, zipped as a zip tool on Japanese Windows zips it
// (names as CP932 bytes, not marked as UTF-8, made on FAT) and unpacked with Debian's
// unzip, which writes every byte of a name above 0x7F through its own OEM-to-ISO table:
// the game still finds its stages, its picture, its sounds and its song by their names. A
// new story plays the meadow, then walks the map to the hills, which show their name board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/option/option_data.h"
#include "demo/demo_art.h"
#include "demo/demo_game.h"
#include "demo/demo_stage.h"
#include "demo/demo_stages_more.h"
#include "platform/bitmap_file.h"
#include "platform/cp932.h"
#include "platform/host_files.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kDecide = kButton1;
constexpr int kSignFrame = 30;  // play frames into the hills, well inside the board's three seconds

// The game's names (this file is built as CP932, so the literals are CP932 bytes). 表 ends
// in 0x5C; unzip writes 原 as it writes 元 and other kanji.
const std::string kTopFolder = "デモ";
const std::string kMeadow = "草原";
const std::string kHills = "表の丘";
const std::string kSign = "bmp\\看板.bmp";
const std::string kSong = "bgm\\タイトル曲.mid";
const std::string kDecideSound = "se\\決定.wav";
const std::string kCursorSound = "se\\カーソル.wav";

std::string StageFile(const std::string& name) { return name + ".stg4_811"; }

// The demo game with the names above, written into the current folder.
void WriteJapaneseDemoGame() {
  ASSERT_EQ(WriteDemoGame(), 1);
  cGameContent game = DemoGameContent();
  const std::string meadow = DemoMeadowStage().strName;
  const std::string hills = DemoFirstStage().strName;
  for (cGameStage& stage : game.Stages) {
    if (stage.strName == meadow) stage.strName = kMeadow;
    if (stage.strName == hills) stage.strName = kHills;
  }
  for (cWorld& world : game.WorldMap.m_vWorld)
    for (cWorldStage& stage : world.m_vStage) {
      if (stage.m_strStageFile == StageFile(meadow)) stage.m_strStageFile = StageFile(kMeadow);
      if (stage.m_strStageFile == StageFile(hills)) stage.m_strStageFile = StageFile(kHills);
    }
  game.Database.m_Picture[kDemoHillsSignPicture].m_strFile = kSign;
  const std::string oldSong = game.Database.m_Bgm[1].m_strFile;
  game.Database.m_Bgm[1].m_strFile = kSong;
  for (std::string& sound : game.System.m_SystemSounds) {
    if (sound == "se\\decide.wav") sound = kDecideSound;
    if (sound == "se\\cursor.wav") sound = kCursorSound;
  }
  // Results are ranked at the clear under a fixed name: no name box to answer.
  cOptionData options;
  options.m_nRankRegMode = RANKREG_AUTO_FIXED_NAME;
  options.m_strRankName = "DEMO";
  game.Options = options;
  ASSERT_EQ(WriteGame(game), 1);
  for (const std::string& name : {meadow, hills}) ASSERT_EQ(RemoveFile(GameStagePath(name)), 1);
  ASSERT_EQ(RenameFileOver(kDemoHillsSignPath, kSign), 1);
  ASSERT_EQ(RenameFileOver(oldSong, kSong), 1);
  ASSERT_EQ(RenameFileOver("se\\decide.wav", kDecideSound), 1);
  ASSERT_EQ(RenameFileOver("se\\cursor.wav", kCursorSound), 1);
}

// Every file below `folder` (host path), named in the zip as `top` and its path, in CP932.
std::vector<cZipEntry> ZipEntries(const std::string& folder, const std::string& top) {
  std::vector<cZipEntry> entries;
  for (const auto& file : fs::recursive_directory_iterator(folder)) {
    if (!file.is_regular_file()) continue;
    const std::string relative = fs::relative(file.path(), folder).string();
    std::string name;
    EXPECT_TRUE(Utf8ToCp932(relative, name)) << relative;
    std::ifstream in(file.path(), std::ios::binary);
    entries.push_back({top + "/" + name, std::string(std::istreambuf_iterator<char>(in), {})});
  }
  std::sort(entries.begin(), entries.end(), [](const cZipEntry& a, const cZipEntry& b) { return a.strName < b.strName; });
  return entries;
}

// The script: the title's new game; the map starts the meadow at once; right all the way,
// jumping up the steps and out of the ditch, to the flag; the clear banner and the ranking
// left with the decision button; then along the map's path to the hills and into them.
std::vector<cInputSpan> MeadowThenHills(int& frames) {
  std::vector<cInputSpan> script;
  auto wait = [&](int n) { script.push_back({n, 0, 0}); };
  auto press = [&](std::uint16_t dir, std::uint16_t button, int thenWait) {
    script.push_back({1, dir, button});
    wait(1 + thenWait);
  };
  wait(60);
  press(0, kDecide, 120);
  for (int i = 0; i < 10; ++i) {
    script.push_back({20, kDirRight, kDecide});
    script.push_back({20, kDirRight, 0});
  }
  for (int i = 0; i < 12; ++i) press(0, kDecide, 8);
  wait(60);
  for (int i = 0; i < 5; ++i) press(kDirRight, 0, 8);
  wait(10);
  press(kDirUp, 0, 5);  // the prompt opens on "stop"
  press(0, kDecide, 200);
  frames = 0;
  for (const cInputSpan& span : script) frames += span.nCount;
  return script;
}

// Index in the trace of the first frame of each play (state 0 after any other state).
std::vector<std::size_t> PlayStarts(const cPlayResult& run) {
  std::vector<std::size_t> starts;
  int previous = -1;
  for (std::size_t i = 0; i < run.vFrames.size(); ++i) {
    if (starts.empty() || (run.vFrames[i].nState == 0 && previous != 0)) starts.push_back(i);
    previous = run.vFrames[i].nState;
  }
  return starts;
}

// True when the picture stands somewhere on the screen (a binary PPM), pixel for pixel.
bool ScreenShows(const std::string& ppm, const cBitmapImage& picture) {
  int width = 0, height = 0, maxValue = 0, headerLength = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &headerLength) != 3) return false;
  const std::size_t start = static_cast<std::size_t>(headerLength) + 1;
  if (ppm.size() < start + static_cast<std::size_t>(width) * height * 3) return false;
  auto at = [&](int x, int y) {
    const std::size_t i = start + (static_cast<std::size_t>(y) * width + x) * 3;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(ppm[i])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(ppm[i + 1])) << 8 |
           static_cast<unsigned char>(ppm[i + 2]);
  };
  for (int y = 0; y + picture.nHeight <= height; ++y)
    for (int x = 0; x + picture.nWidth <= width; ++x) {
      bool same = true;
      for (int py = 0; same && py < picture.nHeight; ++py)
        for (int px = 0; same && px < picture.nWidth; ++px) same = at(x + px, y + py) == picture.Rgb(px, py);
      if (same) return true;
    }
  return false;
}

class ZipUnpackTraceTest : public cTempDirTest {
 protected:
  // Runs the player in `folder` (a host path), coming back to the test's folder after.
  static cPlayResult PlayIn(const std::string& folder, const cPlayRequest& request) {
    const fs::path back = fs::current_path();
    fs::current_path(folder);
    cPlayResult run = RunPlayer(request);
    fs::current_path(back);
    return run;
  }
};

TEST_F(ZipUnpackTraceTest, AGameZippedOnJapaneseWindowsAndUnpackedWithUnzipPlays) {
  // The game, written as the author had it, and the board as the game draws it.
  fs::create_directory("source");
  fs::current_path("source");
  ForgetDirectoryListings();
  WriteJapaneseDemoGame();
  cBitmapImage sign;
  ASSERT_EQ(LoadBitmapFile(kSign, sign), 1);
  fs::current_path(Dir());
  ForgetDirectoryListings();
  if (HasFatalFailure()) return;

  const std::string zip = ZipArchive(ZipEntries(Dir() + "/source", kTopFolder));
  std::ofstream(Dir() + "/game.zip", std::ios::binary) << zip;
  const std::string command = "cd '" + Dir() + "' && unzip -q game.zip -d unpacked > unzip.txt 2>&1";
  const int unzipped = std::system(command.c_str());
  ASSERT_EQ(unzipped, 0) << "unzip (installed by scripts/setup.sh) failed: " << ReadBytes(Dir() + "/unzip.txt");

  // unzip wrote the names through its table: デモ and 草原 as these bytes.
  const std::string game = Dir() + "/unpacked/\xE2\x66\xE2\xE9";
  ASSERT_TRUE(Exists(game + "/data/stg4/\xE6\xC9\xEE\xA6.stg4_811")) << "unzip wrote other names than expected";
  ASSERT_FALSE(Exists(game + "/" + Cp932ToUtf8("data\\stg4\\" + StageFile(kMeadow))));

  cPlayRequest request;
  request.strStagePath = "";  // the title
  request.vInput = MeadowThenHills(request.nFrames);
  request.vEnv = {{"TOVREL_SEED", "7"}};
  const cPlayResult run = PlayIn(game, request);
  ASSERT_FALSE(run.bTimedOut) << run.strOutput;
  ASSERT_TRUE(run.strTraceError.empty()) << run.strTraceError;
  EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
  const std::string report = ReadBytes(game + "/Report_Game.txt");
  for (const char* failure : {"見つかりません", "読み込みに失敗", "開けません", "読み込み失敗"})
    EXPECT_EQ(report.find(failure), std::string::npos) << Cp932ToUtf8(report);

  // Two plays: the meadow, cleared; the hills, played.
  const std::vector<std::size_t> starts = PlayStarts(run);
  ASSERT_EQ(starts.size(), 2u) << run.strOutput << Cp932ToUtf8(report);
  const auto reaches = [&](std::size_t from, std::size_t to, int state) {
    return std::any_of(run.vFrames.begin() + static_cast<std::ptrdiff_t>(from),
                       run.vFrames.begin() + static_cast<std::ptrdiff_t>(to),
                       [state](const cTraceFrame& f) { return f.nState == state; });
  };
  EXPECT_TRUE(reaches(starts[0], starts[1], 4)) << "the meadow was never cleared";
  ASSERT_TRUE(reaches(starts[1], run.vFrames.size(), 2)) << "the hills were never played";
  const auto hillsPlay = std::find_if(run.vFrames.begin() + static_cast<std::ptrdiff_t>(starts[1]), run.vFrames.end(),
                                      [](const cTraceFrame& f) { return f.nState == 2; });
  const auto signFrame = static_cast<std::size_t>(hillsPlay - run.vFrames.begin()) + kSignFrame;
  ASSERT_LT(signFrame, run.vFrames.size());

  // The same run again, with the picture of a frame of the hills: their board is on it.
  request.vEnv.push_back({"TOVREL_SCREENS", std::to_string(signFrame)});
  const cPlayResult again = PlayIn(game, request);
  EXPECT_EQ(again.nExitCode, 0) << again.strOutput;
  const std::string screen = ReadBytes(game + "/screen_" + std::to_string(signFrame) + ".ppm");
  ASSERT_FALSE(screen.empty()) << again.strOutput;
  EXPECT_TRUE(ScreenShows(screen, sign)) << "the hills' board is not on the screen";
}

}  // namespace
