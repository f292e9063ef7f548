/*
 * Shared helpers for the drawing tests. A static object picks SDL's dummy video driver before any
 * test runs, unless a real window is asked for. WriteTestArt lays down the palette picture and the
 * sheet that cDisplayTest::Bring and LoadSheet read. Bring brings the display up with that palette
 * and key, and TearDown undoes it in reverse. ExpectPixels builds an expected copy of a buffer
 * and, on a mismatch, writes both frames through DumpPixels.
 */
#include "tests/media/draw_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "media/draw/dd_colour.h"
#include "platform/display_window.h"
#include "platform/host_files.h"
#include "platform/win_time.h"
#include "tests/support/bmp_writer.h"

namespace {
// Before any test touches SDL: no screen needed unless a test asks for a real window.
struct cDummyVideo {
  // Runs during static initialisation, before main and any SDL call; the 1 lets setenv overwrite a
  // driver already set in the environment.
  cDummyVideo() {
    if (std::getenv("TOVREL_REAL_WINDOW") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
} g_DummyVideo;
}  // namespace

void PrintTo(const DisplayConfig& config, std::ostream* os) { *os << config.name; }

const DisplayConfig kAllConfigs[7] = {
    {"D3D32Window", 1, 32, 1}, {"D3D16Window", 1, 16, 1}, {"D3D16Full", 1, 16, 0}, {"DD8Full", 0, 8, 0},
    {"DD16Full", 0, 16, 0},    {"DD32Full", 0, 32, 0},    {"DD32Window", 0, 32, 1},
};

std::uint32_t TestPaletteColour(int n) {
  // Red comes from n % 8, green from (n / 8) % 8 and blue from n / 64. For example, n = 73 gives
  // red 32, green 32 and blue 64, that is 0x202040.
  if (n == 0) return 0xFF00FF;
  return (static_cast<std::uint32_t>((n % 8) * 32) << 16) | (static_cast<std::uint32_t>(((n / 8) % 8) * 32) << 8) |
         static_cast<std::uint32_t>((n / 64) * 64);
}

// Non-key values fall in 1..254. For example, (0, 0) gives 0 (the key), and (1, 0) gives 1 + 7 =
// 8.
int SheetIndex(int x, int y) { return (x + y) % 5 == 0 ? 0 : 1 + (x * 7 + y * 13) % 254; }

void WriteFile(const std::string& hostPath, const std::string& bytes) {
  const std::filesystem::path path(hostPath);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  ForgetDirectoryListings();
}

void WriteTestArt() {
  std::vector<std::uint32_t> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = TestPaletteColour(i);
  std::vector<std::uint8_t> block(16 * 24, 0);
  // Entry n goes to column n % 16, row 8 + n / 16. Rows 0-7 stay 0, so pixel (0, 0) is the key.
  for (int n = 0; n < 256; ++n) block[(8 + n / 16) * 16 + n % 16] = static_cast<std::uint8_t>(n);
  block[1] = 7;  // something other than the key beside it
  WriteFile("bmp/plt/Palette.bmp", MakeBmp8(16, 24, palette, block));
  std::vector<std::uint8_t> sheet(kSheetSize * kSheetSize);
  for (int y = 0; y < kSheetSize; ++y)
    for (int x = 0; x < kSheetSize; ++x) sheet[y * kSheetSize + x] = static_cast<std::uint8_t>(SheetIndex(x, y));
  WriteFile("sheet.bmp", MakeBmp8(kSheetSize, kSheetSize, palette, sheet));
}

void cDisplayTest::TearDown() {
  DDReleaseSurface(&m_Sheet);
  // The fixed surfaces DDInit filled are released before DDEnd. The temp-folder teardown runs
  // last, after every surface is gone.
  for (DDSURFACEDATA& sd : g_FixedSurface) DDReleaseSurface(&sd);
  DDEnd();
  cTempDirTest::TearDown();
}

bool cDisplayTest::Bring(const DisplayConfig& config, int nWidth, int nHeight) {
  WriteTestArt();
  // Cleared so that entries loaded by an earlier Bring in the same test cannot survive a failed
  // load.
  std::fill(std::begin(g_Palette), std::end(g_Palette), PALETTEENTRY{});
  if (!DDInit(config.bDirect3D, nullptr, nWidth, nHeight, config.nBpp, 0, config.bWindow, 1, 60, 0, g_FixedSurface,
              g_FixedSurfaceDef, kFixedSurfaceCount, 0))
    return false;
  // A palette that fails to load fails Bring only under Direct3D or at 8 bits; in the other modes
  // the result is ignored.
  if (lpDTCon != nullptr || g_nBpp == 8) {
    if (!DDLoadPaletteFromFile(g_Palette, "bmp\\plt\\Palette.bmp", g_bWindow)) return false;
  } else {
    DDLoadPaletteFromFile(g_Palette, "bmp\\plt\\Palette.bmp", g_bWindow);
  }
  // DumpPixels reads 8-bit pixels through g_DispPalette, so it starts as the loaded palette.
  std::copy(g_Palette, g_Palette + 256, g_DispPalette);
  return SetTrans("bmp\\plt\\Palette.bmp") == 1;
}

bool cDisplayTest::LoadSheet(DDSURFACEDATA* sd, int nDDMemType, int nDTMemType, int mirrorW) {
  return DDCreateSurfaceFromFile(sd, "sheet.bmp", 1, g_nBpp, nDDMemType, nDTMemType, 0, 0, mirrorW, 0, 0) == 0;
}

cPixelBuffer& Pixels(DDSURFACEDATA* sd) {
  // Handed back when the surface has no pixel buffer, so callers get a zero-sized buffer rather
  // than null. The one instance is shared by every such call.
  static cPixelBuffer empty;
  cPixelBuffer* p = DDSurfacePixels(sd);
  return p != nullptr ? *p : empty;
}

std::string DumpPixels(const std::string& name, const cPixelBuffer& pixels) {
  const std::string path = FailedFramePath(name + ".bmp");
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(pixels.nWidth) * pixels.nHeight);
  for (int y = 0; y < pixels.nHeight; ++y)
    for (int x = 0; x < pixels.nWidth; ++x) {
      const std::uint32_t p = pixels.Get(x, y);
      std::uint32_t c;
      if (pixels.format == ePixelFormat::kP8) {
        const PALETTEENTRY& e = g_DispPalette[p & 255];
        c = (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
      } else {
        c = PixelToArgb(pixels.format, p) & 0xFFFFFF;
      }
      rgb[static_cast<std::size_t>(y) * pixels.nWidth + x] = c;
    }
  std::ofstream(path, std::ios::binary) << MakeBmp24(pixels.nWidth, pixels.nHeight, rgb);
  return path;
}

void ExpectPixels(const std::string& name, const cPixelBuffer& actual,
                  const std::function<std::uint32_t(int, int)>& expected) {
  int mismatches = 0;
  std::string first;
  // Copied so that the expected frame has the actual one's size and format for DumpPixels.
  cPixelBuffer want = actual;
  for (int y = 0; y < actual.nHeight; ++y)
    for (int x = 0; x < actual.nWidth; ++x) {
      const std::uint32_t e = expected(x, y);
      want.Put(x, y, e);
      const std::uint32_t a = actual.Get(x, y);
      if (a != e) {
        // Only the first five mismatches are described, but every one is counted.
        if (mismatches < 5) {
          char line[96];
          std::snprintf(line, sizeof line, " (%d,%d) got %08x want %08x;", x, y, a, e);
          first += line;
        }
        ++mismatches;
      }
    }
  if (mismatches == 0) return;
  std::string safe = name;
  // Makes the test name usable as a file name; for example, "a/b c" becomes "a_b_c".
  for (char& c : safe)
    if (c == '/' || c == ' ') c = '_';
  const std::string got = DumpPixels(safe + "_actual", actual);
  DumpPixels(safe + "_expected", want);
  ADD_FAILURE() << name << ": " << mismatches << " pixels differ:" << first << " frame written to " << got;
}

void ShowBackBufferFor(unsigned ms) {
  const DWORD start = timeGetTime();
  // Unsigned subtraction keeps the elapsed time right even when the millisecond counter wraps.
  while (timeGetTime() - start < ms) {
    if (lpDTCon != nullptr) {
      DDPresent(60);
    } else {
      DDBlt(&g_PrimarySD, 0, 0, 640, 480, &g_BackBuffer, 0, 0, 0);
      DDShowPrimary();
    }
    Sleep(16);
  }
}
