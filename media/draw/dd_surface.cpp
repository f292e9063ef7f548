/*
 * Loads bitmap files into surfaces and creates blank ones, either as software DirectDraw surfaces
 * (no texture container) or as textures (lpDTCon set). DDLoadSurfaces walks rows of a definition
 * table, built at static initialisation or supplied through g_lpFixedSurfaceDef, releases each
 * surface and then loads or creates it. A load goes through LoadBitmapFile and then
 * CopyBitmapImage in DirectDraw mode, or FillTextureFromImage in texture mode. Texture-backed
 * surfaces are tracked in g_SurfaceList so they can be restored. Alias rows share another row's
 * texture, so DDDeleteSurface frees a texture only for a surface that is not an alias.
 */
#include "media/draw/dd_surface.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "app/checked_access.h"
#include "app/main_window_handle.h"
#include "app/message_boxes.h"
#include "app/bounded_format.h"
#include "app/report_log.h"
#include "data/record/data_file.h"
#include "data/system/system_data.h"
#include "media/draw/dd_blit.h"
#include "media/draw/dd_colour.h"
#include "media/draw/dd_display.h"
#include "media/draw/dd_fill.h"
#include "media/draw/unread_bitmap_report.h"
#include "platform/bitmap_file.h"
#include "platform/message_queue.h"

// Fixed surfaces, indexed by the same row numbers as g_FixedSurfaceDef (see DDLoadSurfaces and
// DDSetSurfaceAliases).
DDSURFACEDATA g_FixedSurface[kFixedSurfaceCount];
DDSURFACEDEF g_FixedSurfaceDef[kFixedSurfaceCount];
DDSURFACEDEF g_ExtraSurfaceDef[kExtraSurfaceCount];
// Texture surfaces to restore: each is appended when created without bRestore and removed when
// recreated or deleted. The list holds raw pointers, so records that move must be followed (see
// DDAddSurface).
std::vector<DDSURFACEDATA*> g_SurfaceList;

namespace {

// At most MAX_PATH - 1 bytes are copied, so the terminator always fits; a null text gives an empty
// string.
void CopyText(char (&dest)[MAX_PATH], const char* text) {
  if (text == nullptr) text = "";
  // Cut to the buffer, never inside a double-byte character.
  const std::size_t length = WholeCharLength(text, strnlen(text, MAX_PATH - 1));
  std::memcpy(dest, text, length);
  dest[length] = '\0';
}

// A row with this name has no file: DDLoadSurfaces gives it a blank surface of nBlankW x nBlankH,
// and DDCreateSurface stores the same name as the file of an offscreen surface.
bool IsBlankName(const char* file) { return std::strcmp(file, "E") == 0; }

// The pointer is nulled so that a later call on the same field (CopyBitmapImage, then
// DDDeleteSurface) frees nothing twice.
void FreeIndex(BYTE*& index) {
  delete[] index;
  index = nullptr;
}

// The texture goes back through the device when one exists and is deleted directly otherwise.
// lpSurface is cleared too, because it points at the texture's own pixels.
void ReleaseTexture(DTTEXTUREDATA* dt) {
  if (dt->lpTexture != nullptr) {
    if (lpDevice != nullptr)
      lpDevice->ReleaseTexture(dt->lpTexture);
    else
      delete dt->lpTexture;
  }
  dt->lpTexture = nullptr;
  dt->lpSurface = nullptr;
}

// Without a texture container the format falls back to A8R8G8B8.
ePixelFormat TextureFormat() {
  return lpDTCon != nullptr ? PixelFormatOf(lpDTCon->nTexFormat) : ePixelFormat::kA8R8G8B8;
}

// The error box of a failed texture creation, then an orderly close.
void TextureErrorBox() {
  // The box appears only when the container holds an error text; the window is asked to close in
  // every case.
  if (lpDTCon != nullptr && !lpDTCon->strError.empty()) ErrMesBoxf("%s", lpDTCon->strError.c_str());
  PostMessageA(g_hWnd, WM_CLOSE, 0, 0);
}

// The fixed table at static initialisation.
struct cFixedTableInit {
  // Runs before main because g_FixedTableInit is a namespace-scope object. It relies on
  // g_FixedSurfaceDef and g_ExtraSurfaceDef being defined earlier in this file, since objects of
  // one file are initialised in order of definition. The arguments of Set are, in order: file,
  // colour key, DirectDraw memory type, texture memory type, alias, index data, quiet, mirror
  // width, mirror height, blank width and blank height. Rows never set keep the zeros of the
  // DDSURFACEDEF constructor.
  cFixedTableInit() {
    DDSURFACEDEF* d = g_FixedSurfaceDef;
    d[0].Set("bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    d[1].Set("bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[2].Set("bmp\\Block.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[3].Set("bmp\\Block.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
    d[4].Set("bmp\\Character1.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[5].Set("bmp\\Character1.bmp", 1, 0, 0, 1, 0, 0, 32, 0, 0, 0);
    char name[MAX_PATH];
    // Each character k fills four rows: a plain row and an alias mirrored in 32-wide cells, plus
    // two alias rows with memory type 1. For k = 3 these are rows 8, 9, 26 and 27.
    for (int k = 2; k <= 8; ++k) {
      std::snprintf(name, sizeof name, "bmp\\Character%d.bmp", k);
      const int row = 6 + (k - 2) * 2;
      d[row].Set(name, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
      d[row + 1].Set(name, 1, 0, 0, 1, 0, 1, 32, 0, 0, 0);
      d[24 + (k - 2) * 2].Set(name, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0);
      d[25 + (k - 2) * 2].Set(name, 1, 1, 0, 1, 0, 1, 32, 0, 0, 0);
    }
    d[20].Set("bmp\\Shot.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[21].Set("bmp\\Shot.bmp", 1, 0, 0, 1, 0, 0, 16, 0, 0, 0);
    d[22].Set("bmp\\Character1.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
    d[23].Set("bmp\\Character1.bmp", 1, 1, 0, 1, 0, 0, 32, 0, 0, 0);
    d[38].Set("bmp\\Shot.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
    d[39].Set("bmp\\Shot.bmp", 1, 1, 0, 1, 0, 0, 16, 0, 0, 0);
    d[40].Set("bmp\\Item.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[41].Set("bmp\\Item.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
    d[42].Set("bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[43].Set("bmp\\Mark.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[44].Set("bmp\\Mark.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0);
    d[45].Set("bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[46].Set("bmp\\StatusWindow.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[47].Set("bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[48].Set("bmp\\GameMode.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    d[49].Set("bmp\\Accessory.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[50].Set("bmp\\Symbol.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[51].Set("bmp\\Word.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[52].Set("bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    d[53].Set("bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    d[54].Set("bmp\\WorldBack.bmp", 0, 1, 0, 0, 0, 1, 0, 0, 0, 0);
    // The background rows are 55 to 62 for k = 1 to 8; row 54 comes just before them.
    for (int k = 1; k <= 8; ++k) {
      std::snprintf(name, sizeof name, "背景その%d.bmp", k);
      d[54 + k].Set(name, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    }
    // These rows are blank: no file, only a size. Rows 69 and 70 also differ in their texture
    // memory type (2 and 1).
    d[63].Set("E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960);
    d[64].Set("E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960);
    d[65].Set("E", 1, 1, 0, 0, 0, 0, 0, 0, 640, 480);
    d[66].Set("E", 0, 1, 0, 0, 0, 0, 0, 0, 640, 480);
    d[67].Set("E", 1, 0, 0, 0, 0, 0, 0, 0, 640, 480);
    d[68].Set("E", 1, 1, 0, 1, 0, 0, 0, 0, 640, 480);
    d[69].Set("E", 1, 0, 2, 0, 0, 0, 0, 0, 1024, 1024);
    d[70].Set("E", 1, 1, 1, 0, 0, 0, 0, 0, 1024, 1024);
    InitExtraSurfaceTable();
  }
};
const cFixedTableInit g_FixedTableInit;

// Texture pixels of a loaded picture: the picture at the top left, key-coloured pixels and
// the rest of the texture transparent black.
void FillTextureFromImage(cPixelBuffer& pixels, const cBitmapImage& image, std::uint32_t keyRgb) {
  // Zeroed first so that padding added by DDAdjustTextureSize outside the picture stays
  // transparent black. The picture itself is clipped to the texture.
  std::fill(pixels.bytes.begin(), pixels.bytes.end(), 0);
  for (int y = 0; y < image.nHeight && y < pixels.nHeight; ++y)
    for (int x = 0; x < image.nWidth && x < pixels.nWidth; ++x) {
      const std::uint32_t rgb = image.Rgb(x, y);
      pixels.Put(x, y, rgb == keyRgb ? 0u : ArgbToPixel(pixels.format, 0xFF000000u | rgb));
    }
}

// The palette numbers true-colour pixels get on an 8-bit display: the key colour becomes
// the key's number; every other colour the nearest entry of the game palette (the lowest
// number among equals) other than the key, so that no opaque pixel turns transparent.
class cNearestPaletteIndex {
 public:
  // The key number is the low byte of g_dwTransmit. Its RGB comes from the system data's key
  // colour in full-colour mode and from the palette entry at that number otherwise.
  cNearestPaletteIndex() {
    const DWORD key = g_dwTransmit & 255;
    m_byKey = static_cast<BYTE>(key);
    const cSystemData& sys = g_SystemData;
    if (sys.m_bFullColor != 0) {
      m_dwKeyRgb = (static_cast<std::uint32_t>(sys.m_byKeyRed) << 16) | (sys.m_byKeyGreen << 8) | sys.m_byKeyBlue;
    } else {
      const PALETTEENTRY& e = g_Palette[key];
      m_dwKeyRgb = (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
    }
  }
  // The alpha byte is dropped before any comparison. The search takes squared RGB distance and
  // skips the key entry; the strict < keeps the lowest number on a tie. For example, with entries
  // 3 and 7 both at distance 12, the result is 3. The largest distance, 3 x 255², fits in an int.
  BYTE operator()(std::uint32_t rgb) {
    rgb &= 0xFFFFFFu;
    if (rgb == m_dwKeyRgb) return m_byKey;
    const auto found = m_Known.find(rgb);
    if (found != m_Known.end()) return found->second;
    const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 255), b = static_cast<int>(rgb & 255);
    // This starting value is a non-key entry, although the loop replaces it at the first entry it
    // checks.
    int best = m_byKey == 0 ? 1 : 0;
    int bestDistance = -1;
    for (int n = 0; n < 256; ++n) {
      if (n == m_byKey) continue;
      const PALETTEENTRY& e = g_Palette[n];
      const int dr = r - e.peRed, dg = g - e.peGreen, db = b - e.peBlue;
      const int distance = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || distance < bestDistance) {
        best = n;
        bestDistance = distance;
      }
    }
    m_Known.emplace(rgb, static_cast<BYTE>(best));
    return static_cast<BYTE>(best);
  }

 private:
  BYTE m_byKey = 0;
  std::uint32_t m_dwKeyRgb = 0;
  // A picture has few colours but many pixels: each colour is searched once.
  std::unordered_map<std::uint32_t, BYTE> m_Known;
};

// Mirrored position of v within cells of size c (c 0: unchanged).
inline int MirrorPos(int v, int c) { return c > 0 ? c * (v / c + 1) - (v % c) - 1 : v; }

// The copy of a loaded picture into a DirectDraw surface, by depth.
bool CopyBitmapImage(DDSURFACEDATA* lpSD, const cBitmapImage& image, const char* lpFile, int nBpp, int bIndexData,
                     int nMirrorW, int nMirrorH) {
  // Only the DirectDraw path is handled here. Without a surface nothing is written and false is
  // returned.
  if (lpSD->lpDDData == nullptr || lpSD->lpDDData->lpDDS == nullptr) return false;
  cSoftDDSurface* dds = lpSD->lpDDData->lpDDS;
  DDSURFACEDESC2 desc{};
  if (dds->Lock(&desc) != DD_OK) return false;
  cPixelBuffer& px = dds->pixels;
  const int bw = image.nWidth, bh = image.nHeight;
  // A direct copy needs an 8-bit surface for a palettised picture, or a 16-bit one for a
  // true-colour picture. Every other pairing goes through the colour conversion below.
  const bool bDirect = image.IsPalettised() ? nBpp == 8 : nBpp == 16;
  if (bDirect) {
    // A size mismatch is only logged. The size, mirror and file fields are still recorded below,
    // and true is returned unless the index build fails.
    if (px.nWidth != bw || px.nHeight != bh) {
      WriteECf("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", lpFile, px.nWidth, px.nHeight, bw, bh);
    } else {
      const RGBTRIPLE key16 = lpDDCon != nullptr ? lpDDCon->rgbTransmit16 : RGBTRIPLE{};
      const std::uint32_t keyRgb = (static_cast<std::uint32_t>(key16.rgbtRed) << 16) | (key16.rgbtGreen << 8) |
                                   key16.rgbtBlue;
      const DDPIXELMASKS& m = g_TexMasks;
      // Source rows bottom-up, as the picture stores them.
      for (int sy = bh - 1; sy >= 0; --sy) {
        const int dy = MirrorPos(sy, nMirrorH);
        // The loops stop at the first source position that MirrorPos sends past the picture.
        if (dy >= bh) break;
        for (int sx = 0; sx < bw; ++sx) {
          const int dx = MirrorPos(sx, nMirrorW);
          if (dx >= bw) break;
          // On an 8-bit surface the picture's palette numbers are stored unchanged.
          if (nBpp == 8) {
            px.Put(dx, dy, image.indices[static_cast<std::size_t>(sy) * bw + sx]);
            continue;
          }
          const std::uint32_t rgb = image.pixels[static_cast<std::size_t>(sy) * bw + sx];
          std::uint32_t v;
          if (rgb == keyRgb) {
            v = g_dwTransmit;
          } else {
            // Each channel is scaled to its mask range and then shifted. With nRMax = 31, red 255
            // gives 31 and red 128 gives 128 x 31 / 255 = 15.
            const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 255, b = rgb & 255;
            v = ((r * m.nRMax / 255) << m.nRShift) | ((g * m.nGMax / 255) << m.nGShift) |
                ((b * m.nBMax / 255) << m.nBShift);
            v &= 0xFFFF;
            // No opaque pixel may turn into the key.
            if (v == g_dwTransmit) {
              // The value moves by one in a direction chosen by whether blue is at its maximum, so
              // it no longer equals the key.
              if (static_cast<int>((v >> m.nBShift) & m.nBMax) == m.nBMax)
                --v;
              else
                ++v;
            }
          }
          px.Put(dx, dy, v);
        }
      }
    }
  } else {
    // What the system's bitmap copy does: colours narrowed into the surface's format;
    // with cells, each whole cell mirrored in place and the partial ones left out.
    const bool bCells = nMirrorW > 0 || nMirrorH > 0;
    const int cw = nMirrorW > 0 ? nMirrorW : bw;
    const int ch = nMirrorH > 0 ? nMirrorH : bh;
    // With cells, only whole cells are copied. For example, with bw = 100 and cw = 32 the limit is
    // 96, and the last four columns keep whatever the surface held.
    const int limitW = bCells ? (bw / cw) * cw : bw;
    const int limitH = bCells ? (bh / ch) * ch : bh;
    // A true-colour picture on an 8-bit display takes the nearest colours of the palette.
    cNearestPaletteIndex nearest;
    for (int y = 0; y < limitH && y < px.nHeight; ++y)
      for (int x = 0; x < limitW && x < px.nWidth; ++x) {
        const int sx = nMirrorW > 0 ? MirrorPos(x, nMirrorW) : x;
        const int sy = nMirrorH > 0 ? MirrorPos(y, nMirrorH) : y;
        const std::uint32_t rgb = image.Rgb(sx, sy);
        std::uint32_t v;
        // For R5G6B5 the top 5, 6 and 5 bits are kept: 0xFF8040 becomes red 31, green 32 and blue
        // 8. On P8 the nearest palette number is used, and any other format takes the RGB as it
        // is.
        if (px.format == ePixelFormat::kR5G6B5)
          v = (((rgb >> 16) >> 3) << 11) | ((((rgb >> 8) & 255) >> 2) << 5) | ((rgb & 255) >> 3);
        else if (px.format == ePixelFormat::kP8)
          v = nearest(rgb);
        else
          v = rgb;
        px.Put(x, y, v);
      }
  }
  dds->Unlock(nullptr);
  lpSD->nWidth = bw;
  lpSD->nHeight = bh;
  lpSD->nMirrorW = nMirrorW;
  lpSD->nMirrorH = nMirrorH;
  // The copy is skipped when the caller passes the surface's own szFile, because the source and
  // destination would be the same buffer.
  if (lpFile != lpSD->szFile) CopyText(lpSD->szFile, lpFile);
  // The index data is built only for depths other than 8. Otherwise any index left from an earlier
  // load is freed, so it never describes older pixels.
  if (bIndexData && nBpp != 8) {
    if (!DDBuildIndexData(&lpSD->lpDDData->lpIndex, lpSD)) return false;
  } else {
    FreeIndex(lpSD->lpDDData->lpIndex);
  }
  return true;
}

}  // namespace

// Every pointer starts null, which the ownership tests throughout this file rely on.
DDSURFACEDATA::DDSURFACEDATA() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

DDSURFACEDEF::DDSURFACEDEF() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void DDSURFACEDEF::Set(const char* file, int colorKey, int ddMemType, int dtMemType, int alias, int indexData, int quiet,
                       int mirrorW, int mirrorH, int blankW, int blankH) {
  CopyText(szFile, file);
  bColorKey = colorKey;
  nDDMemType = ddMemType;
  nDTMemType = dtMemType;
  bAlias = alias;
  bIndexData = indexData;
  bQuiet = quiet;
  nMirrorW = mirrorW;
  nMirrorH = mirrorH;
  nBlankW = blankW;
  nBlankH = blankH;
}

void InitExtraSurfaceTable() {
  // Each extra row starts with an empty name and the colour key on; all other settings are zero.
  for (DDSURFACEDEF& def : g_ExtraSurfaceDef) def.Set("", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Only the holder that matches the current mode is created, and an existing one is kept.
void DDAllocSurfaceData(DDSURFACEDATA* lpSD) {
  if (g_bDirect3D) {
    if (lpSD->lpDT == nullptr) lpSD->lpDT = new DTTEXTUREDATA{};
  } else {
    if (lpSD->lpDDData == nullptr) lpSD->lpDDData = new DDRAWDATA{};
  }
}

cPixelBuffer* DDSurfacePixels(DDSURFACEDATA* lpSD) {
  if (lpSD == nullptr) return nullptr;
  // Aliases are followed only in texture mode. The texture's pixels come before the DirectDraw
  // pixels, and null is returned when neither exists.
  if (lpSD->lpAlias != nullptr && lpDTCon != nullptr) lpSD = lpSD->lpAlias;
  if (lpSD->lpDT != nullptr) return lpSD->lpDT->lpSurface;
  if (lpSD->lpDDData != nullptr && lpSD->lpDDData->lpDDS != nullptr) return &lpSD->lpDDData->lpDDS->pixels;
  return nullptr;
}

BYTE* DDSurfaceIndex(const DDSURFACEDATA* lpSD) {
  if (lpSD == nullptr) return nullptr;
  // Unlike DDSurfacePixels, this does not follow an alias, so an alias row returns its own index.
  if (lpSD->lpDT != nullptr) return lpSD->lpDT->lpIndex;
  if (lpSD->lpDDData != nullptr) return lpSD->lpDDData->lpIndex;
  return nullptr;
}

void DDAdjustTextureSize(int* lpWidth, int* lpHeight) {
  if (lpDTCon == nullptr) return;
  // Each side that is not a power of two is raised to the next one. For example, 100 has its
  // highest bit at k = 6 and becomes 128, while 64 stays 64. A zero side becomes 2; a side with
  // bit 30 or 31 set, which includes every negative value, becomes kMaxSurfaceSide * 2.
  if (lpDTCon->bPow2) {
    for (int* side : {lpWidth, lpHeight}) {
      const unsigned v = static_cast<unsigned>(*side);
      if (*side > 0 && (v & (v - 1)) == 0) continue;
      int result = 2;
      for (int k = 31; k >= 0; --k)
        if (v & (1u << k)) {
          result = k >= 30 ? kMaxSurfaceSide * 2 : (1 << (k + 1));
          break;
        }
      *side = result;
    }
  }
  // Both sides then take the larger value, so 100 x 40 becomes 128 x 64 and then 128 x 128.
  if (lpDTCon->bSquareOnly) {
    const int larger = std::max(*lpWidth, *lpHeight);
    *lpWidth = *lpHeight = larger;
  }
}

int DDCheckTextureSize(int nWidth, int nHeight) {
  // Returns 1 when the size fits the device's caps, or when there is no container. Otherwise it
  // writes a report and returns 0; height is checked only after width passes.
  if (lpDTCon == nullptr) return 1;
  if (nWidth > lpDTCon->caps.nMaxTextureWidth) {
    WriteReport("このビデオカードでは横幅%dを超える画像はサポートされていません！", lpDTCon->caps.nMaxTextureWidth);
    return 0;
  }
  if (nHeight > lpDTCon->caps.nMaxTextureHeight) {
    WriteReport("このビデオカードでは縦幅%dを超える画像はサポートされていません！", lpDTCon->caps.nMaxTextureHeight);
    return 0;
  }
  return 1;
}

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType, int nDTMemType,
                     int bAlias, int bRestore) {
  if (lpSD == nullptr) return false;
  // DirectDraw mode. The old surface is released before a new one is made, so a failure here
  // leaves lpDDS null.
  if (lpDTCon == nullptr) {
    if (lpDD == nullptr) return false;
    if (lpSD->lpDDData == nullptr) lpSD->lpDDData = new DDRAWDATA{};
    if (lpSD->lpDDData->lpDDS != nullptr) lpSD->lpDDData->lpDDS->Release();
    lpSD->lpDDData->lpDDS = nullptr;
    cSoftDDSurface* dds = nullptr;
    int memType = nDDMemType;
    // Memory type 1 asks for system memory. Any other type that fails is retried once in system
    // memory, and the type actually used is then recorded.
    if (lpDD->CreateSurface(nWidth, nHeight, memType == 1, &dds) != DD_OK) {
      if (memType == 1) {
        WriteECText("CreateSurface System Err");
        return false;
      }
      memType = 1;
      if (lpDD->CreateSurface(nWidth, nHeight, true, &dds) != DD_OK) {
        WriteECText("CreateSurface Video -> System Err");
        return false;
      }
    }
    lpSD->lpDDData->lpDDS = dds;
    // A failure to set the key is only logged; the surface is still returned.
    if (bColorKey == 1 && dds->SetColorKey(g_dwTransmit) != DD_OK) WriteECText("SetColorKey Err");
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nDDMemType = memType;
    DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
    return true;
  }

  DTCONTAINER& con = *lpDTCon;
  if (lpSD->lpDT == nullptr) lpSD->lpDT = new DTTEXTUREDATA{};
  DTTEXTUREDATA* dt = lpSD->lpDT;
  // A fresh creation resets the names, drops the old texture and the restore-list entry, and takes
  // a new texture key unless the surface is an alias. A restore keeps all of these, and the
  // surface keeps its place in the list.
  if (!bRestore) {
    CopyText(lpSD->szName, "OffScreen");
    CopyText(lpSD->szFile, "E");
    ReleaseTexture(dt);
    g_SurfaceList.erase(std::remove(g_SurfaceList.begin(), g_SurfaceList.end(), lpSD), g_SurfaceList.end());
    dt->nMemType = nDTMemType;
    dt->bColorKey = bColorKey == 1 ? 1 : 0;
    dt->bRenderTarget = 0;
    if (!bAlias) dt->nKey = con.nTextureKey++;
  }
  // An alias gets no texture of its own, only its sizes; its pixels come from lpAlias (see
  // DDSurfacePixels).
  if (bAlias) {
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nDDMemType = nDDMemType;
    return true;
  }
  int texW = nWidth, texH = nHeight;
  DDAdjustTextureSize(&texW, &texH);
  // A failed size check only adds a report line, and creation goes on.
  if (!DDCheckTextureSize(texW, texH)) WriteReport("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
  // VIDEO_NORT is handled as VIDEO_RT.
  int mem = dt->nMemType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : dt->nMemType;
  cSoftTexture* texture = nullptr;
  if (mem == DTMEMORYTYPE_VIDEO_RT) {
    dt->bRenderTarget = 1;
    const HRESULT hr = lpDevice->CreateTexture(texW, texH, TextureFormat(), true, &texture);
    // Running out of video memory falls back to a system-memory texture. Any other error returns
    // false without the error box.
    if (hr == D3DERR_OUTOFVIDEOMEMORY) {
      WriteReport("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
      mem = DTMEMORYTYPE_SYSTEM;
    } else if (hr != D3D_OK) {
      return false;
    }
  }
  // The texture == nullptr test keeps this call from running when the render-target creation above
  // succeeded.
  if (mem == DTMEMORYTYPE_SYSTEM && texture == nullptr) {
    dt->bRenderTarget = 0;
    const HRESULT hr = lpDevice->CreateTexture(texW, texH, TextureFormat(), false, &texture);
    if (hr != D3D_OK) {
      WriteReport("D3DXCreateTexture Err hr = %x", static_cast<unsigned>(hr));
      TextureErrorBox();
      return false;
    }
  }
  dt->nMemType = mem;
  dt->lpTexture = texture;
  dt->lpSurface = &texture->pixels;
  dt->desc = {D3DFormatOf(texture->pixels.format), texture->pixels.nWidth, texture->pixels.nHeight};
  // nWidth and nHeight are the requested size, while nTexWidth and nTexHeight are the texture's
  // actual, possibly padded, size.
  lpSD->nWidth = nWidth;
  lpSD->nHeight = nHeight;
  lpSD->nTexWidth = texture->pixels.nWidth;
  lpSD->nTexHeight = texture->pixels.nHeight;
  // Render targets start filled with the key colour.
  if (dt->bRenderTarget) ClearRect(texture->pixels, RECT{0, 0, texW, texH}, con.argbTransmit);
  if (!bRestore) g_SurfaceList.push_back(lpSD);
  return true;
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFile, int bColorKey, int nBpp, int nDDMemType,
                            int nDTMemType, int bAlias, int bIndexData, int nMirrorW, int nMirrorH, int bRestore) {
  // The result is 0 on success, 8 for a load or name failure, 4 when the DirectDraw surface cannot
  // be made and 1 when mirroring fails. A failed texture creation returns its HRESULT instead.
  // DDCheckSurfaceResult treats 4, 8 and 9 as failures.
  if (lpSD == nullptr || lpFile == nullptr) return 8;
  // A name from game data longer than a path is no file of ours.
  char file[MAX_PATH];
  // The length is checked before strcpy, so the copy always fits in file.
  if (std::strlen(lpFile) >= MAX_PATH) {
    WriteECText("LoadImage Err (name too long)");
    return 8;
  }
  std::strcpy(file, lpFile);
  if (lpDTCon == nullptr) {
    cBitmapImage image;
    cBitmapFailure why;
    if (!LoadBitmapFile(file, image, &why)) {
      WriteECText(file);
      // A missing picture stays in the error-check log: whether it may be missing is the
      // caller's to know (a quiet row).
      ReportUnreadBitmap(file, why, eMissingBitmap::kQuiet);
      return 8;
    }
    // The surface is made at the picture's size, so the direct copy in CopyBitmapImage finds
    // matching sizes.
    if (!DDCreateSurface(lpSD, image.nWidth, image.nHeight, bColorKey, nDDMemType, 0, 0, 0)) return 4;
    if (!CopyBitmapImage(lpSD, image, file, nBpp, bIndexData, nMirrorW, nMirrorH)) return 8;
    lpSD->nMirrorW = nMirrorW;
    lpSD->nMirrorH = nMirrorH;
    lpSD->nWidth = lpSD->nTexWidth = image.nWidth;
    lpSD->nHeight = lpSD->nTexHeight = image.nHeight;
    CopyText(lpSD->szFile, file);
    lpSD->nDDMemType = nDDMemType;
    return 0;
  }

  DTCONTAINER& con = *lpDTCon;
  if (lpSD->lpDT == nullptr) lpSD->lpDT = new DTTEXTUREDATA{};
  DTTEXTUREDATA* dt = lpSD->lpDT;
  if (!bRestore) {
    CopyText(lpSD->szName, "OffScreenFromFile");
    CopyText(lpSD->szFile, file);
    ReleaseTexture(dt);
    g_SurfaceList.erase(std::remove(g_SurfaceList.begin(), g_SurfaceList.end(), lpSD), g_SurfaceList.end());
    dt->nMemType = nDTMemType;
    dt->bColorKey = bColorKey == 1 ? 1 : 0;
    dt->bRenderTarget = 0;
    if (!bAlias) dt->nKey = con.nTextureKey++;
  }
  cBitmapImage image;
  cBitmapFailure why;
  if (!LoadBitmapFile(file, image, &why)) {
    if (file[0] != '\0') WriteECf("LoadImage Err %s", file);
    ReportUnreadBitmap(file, why, eMissingBitmap::kQuiet);
    return 8;
  }
  if (!bAlias) {
    int texW = image.nWidth, texH = image.nHeight;
    DDAdjustTextureSize(&texW, &texH);
    if (!DDCheckTextureSize(texW, texH))
      WriteReport("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", file);
    // The key colour depends on the display depth: the 16-bit key is used on a 16-bit display.
    const RGBTRIPLE key = g_nBpp == 16 ? con.rgbTransmit16 : con.rgbTransmit;
    const std::uint32_t keyRgb = (static_cast<std::uint32_t>(key.rgbtRed) << 16) | (key.rgbtGreen << 8) | key.rgbtBlue;
    int mem = dt->nMemType;
    if (mem == DTMEMORYTYPE_VIDEO_NORT) {
      WriteECText("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
                  "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
      mem = DTMEMORYTYPE_VIDEO_RT;
    }
    cSoftTexture* texture = nullptr;
    if (mem == DTMEMORYTYPE_VIDEO_RT) {
      const HRESULT hr = lpDevice->CreateTexture(texW, texH, TextureFormat(), false, &texture);
      if (hr == D3DERR_OUTOFVIDEOMEMORY) {
        WriteReport("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", file);
        mem = DTMEMORYTYPE_SYSTEM;
      } else if (hr != D3D_OK) {
        WriteReport("テクスチャの作成に失敗。(%s)", file);
        return hr;
      }
    }
    if (mem == DTMEMORYTYPE_SYSTEM && texture == nullptr) {
      const HRESULT hr = lpDevice->CreateTexture(texW, texH, TextureFormat(), false, &texture);
      if (hr != D3D_OK) {
        WriteReport("D3DXCreateTextureFromFileEx Err %x %s", static_cast<unsigned>(hr), file);
        TextureErrorBox();
        return hr;
      }
    }
    // On a restore the earlier texture is still held at this point. It is released only once the
    // new one exists, and the new texture is filled straight afterwards.
    ReleaseTexture(dt);
    FillTextureFromImage(texture->pixels, image, keyRgb);
    dt->nMemType = mem;
    dt->bRenderTarget = 0;
    dt->lpTexture = texture;
    dt->lpSurface = &texture->pixels;
    dt->desc = {D3DFormatOf(texture->pixels.format), texture->pixels.nWidth, texture->pixels.nHeight};
    lpSD->nWidth = image.nWidth;
    lpSD->nHeight = image.nHeight;
    lpSD->nTexWidth = texture->pixels.nWidth;
    lpSD->nTexHeight = texture->pixels.nHeight;
    // A temporary, unmirrored, non-alias surface is loaded from the same file, and CreateMirror
    // draws its cells reversed into this texture. The temporary surface enters g_SurfaceList under
    // its own key, and DDDeleteSurface removes it whether or not mirroring succeeded.
    if (nMirrorW != 0 || nMirrorH != 0) {
      DDSURFACEDATA temporary;
      const int code = DDCreateSurfaceFromFile(&temporary, file, bColorKey, nBpp, nDDMemType, nDTMemType, 0, bIndexData,
                                               0, 0, 0);
      const bool mirrored = code == 0 && CreateMirror(lpSD, &temporary, nMirrorW, nMirrorH);
      DDDeleteSurface(&temporary);
      if (!mirrored) {
        WriteECText("CreateMirror Err");
        return 1;
      }
    }
    if (!bRestore) g_SurfaceList.push_back(lpSD);
  } else {
    // An alias only takes the picture's size; it draws from the texture of its lpAlias.
    lpSD->nWidth = lpSD->nTexWidth = image.nWidth;
    lpSD->nHeight = lpSD->nTexHeight = image.nHeight;
  }
  lpSD->nMirrorW = nMirrorW;
  lpSD->nMirrorH = nMirrorH;
  lpSD->nDDMemType = nDDMemType;
  // The index is always freed first. It is rebuilt only for a non-alias surface on a display that
  // is not 8-bit, and the result of the rebuild is not checked.
  FreeIndex(dt->lpIndex);
  if (bIndexData && g_nBpp != 8 && !bAlias) DDBuildIndexData(&dt->lpIndex, lpSD);
  return 0;
}

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFile, int nBpp, int bIndexData, int nMirrorW, int nMirrorH) {
  if (lpSD == nullptr || lpFile == nullptr) return false;
  cBitmapImage image;
  cBitmapFailure why;
  if (!LoadBitmapFile(lpFile, image, &why)) {
    // A reload: the surface was made from this file before, so whatever stands there now
    // (nothing included) is news to the user.
    ReportUnreadBitmap(lpFile, why, eMissingBitmap::kReport);
    return false;
  }
  char file[MAX_PATH];
  // The name is copied into a local buffer cut to MAX_PATH, so it is never the surface's own
  // szFile and CopyBitmapImage stores it.
  CopyText(file, lpFile);
  return CopyBitmapImage(lpSD, image, file, nBpp, bIndexData, nMirrorW, nMirrorH);
}

bool CreateMirror(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nMirrorW, int nMirrorH) {
  // Only texture mode with horizontal-only mirroring draws anything. Every other case returns true
  // at once.
  if (lpDTCon == nullptr || nMirrorW == 0 || nMirrorH != 0) return true;
  // A render-target destination is cleared to the key colour first, so areas no cell covers stay
  // transparent.
  if (lpDst->lpDT != nullptr && lpDst->lpDT->bRenderTarget && lpDst->lpDT->lpSurface != nullptr)
    ClearRect(*lpDst->lpDT->lpSurface, RECT{0, 0, lpDst->nTexWidth, lpDst->nTexHeight}, lpDTCon->dwTransmit);
  // Only whole cells are drawn. For a width of 100 and cells 32 wide there are 3 cells; cell i is
  // drawn with a source width of -32, starting at the cell's right edge (i + 1) x 32.
  const int cells = lpSrc->nWidth / nMirrorW;
  for (int i = 0; i < cells; ++i)
    DDStretchBlt(lpDst, i * nMirrorW, 0, nMirrorW, lpSrc->nHeight, lpSrc, (i + 1) * nMirrorW, 0, -nMirrorW,
                 lpSrc->nHeight, 0);
  return true;
}

bool DDReloadSurface(DDSURFACEDATA* lpSD, int nBpp) {
  // In texture mode there is nothing to reload here. In DirectDraw mode the stored file is read
  // again, and the index is rebuilt only if the surface had one.
  if (lpDTCon != nullptr) return true;
  if (lpSD == nullptr || lpSD->lpDDData == nullptr) return false;
  char file[MAX_PATH];
  CopyText(file, lpSD->szFile);
  return CopyBitmap(lpSD, file, nBpp, lpSD->lpDDData->lpIndex != nullptr ? 1 : 0, lpSD->nMirrorW, lpSD->nMirrorH);
}

bool DDLoadSurfaces(DDSURFACEDATA* lpSurfaces, const int* lpIndices, int nCount) {
  // A table supplied through g_lpFixedSurfaceDef, with its own row count, replaces the built-in
  // one. Row numbers index lpSurfaces as well.
  DDSURFACEDEF* defs = g_lpFixedSurfaceDef != nullptr ? g_lpFixedSurfaceDef : g_FixedSurfaceDef;
  const int rows = g_lpFixedSurfaceDef != nullptr ? g_nFixedSurfaceCount : kFixedSurfaceCount;
  for (int k = 0; k < nCount; ++k) {
    const int r = lpIndices[k];
    // A bad row stops the whole load. Rows handled before it stay loaded.
    if (r < 0 || r >= rows) {
      WriteECf("DDLoadSurfaces Err row %d", r);
      return false;
    }
    const DDSURFACEDEF& def = defs[r];
    DDSURFACEDATA* sd = &lpSurfaces[r];
    DDReleaseSurface(sd);
    if (!IsBlankName(def.szFile)) {
      const int code = DDCreateSurfaceFromFile(sd, def.szFile, def.bColorKey, g_nBpp, def.nDDMemType, def.nDTMemType,
                                               def.bAlias, def.bIndexData, def.nMirrorW, def.nMirrorH, 0);
      // A failure stops the load only for a row that is not quiet; a quiet row's failure is passed
      // over.
      if (!DDCheckSurfaceResult(code) && !def.bQuiet) {
        ReportMissingBitmap(def.szFile);
        ErrMesBoxf("%s の読み込みに失敗！", def.szFile);
        return false;
      }
    } else if (!DDCreateSurface(sd, def.nBlankW, def.nBlankH, def.bColorKey, def.nDDMemType, def.nDTMemType, def.bAlias,
                                0) &&
               !def.bQuiet) {
      MemErrMesBox();
      return false;
    }
  }
  return true;
}

void DDSetSurfaceAliases() {
  DDSURFACEDATA* s = g_FixedSurface;
  // The odd rows 3 to 21 each alias the row just before them.
  for (int row = 3; row <= 21; row += 2) s[row].lpAlias = &s[row - 1];
  // Rows 22 to 39 alias, in pairs, row 4 + 2 x ((row - 22) / 2). For example, rows 22 and 23 map
  // to 4, and rows 26 and 27 map to 8.
  for (int row = 22; row <= 39; ++row) s[row].lpAlias = &s[4 + ((row - 22) / 2) * 2];
  s[41].lpAlias = &s[40];
  s[44].lpAlias = &s[43];
  s[68].lpAlias = &s[67];
}

void DDUseAlias(DDSURFACEDATA** lplpSD) {
  // The alias is followed only in texture mode, because DirectDraw mode gives each row its own
  // surface.
  if (lpDTCon == nullptr || *lplpSD == nullptr) return;
  if ((*lplpSD)->lpAlias != nullptr) *lplpSD = (*lplpSD)->lpAlias;
}

bool DDAddSurface(std::vector<DDSURFACEDATA>* lpVec, std::vector<DDSURFACEDEF>* lpDefVec, int nWidth, int nHeight,
                  int bColorKey, int nDDMemType, int nDTMemType, int bAlias) {
  // Growing the vector moves its records: the restore list must follow them, or it would
  // point into freed memory.
  DDSURFACEDATA* oldBegin = lpVec->data();
  DDSURFACEDATA* oldEnd = oldBegin + lpVec->size();
  lpVec->emplace_back();
  if (lpVec->data() != oldBegin)
    for (DDSURFACEDATA*& entry : g_SurfaceList)
      if (entry >= oldBegin && entry < oldEnd) entry = lpVec->data() + (entry - oldBegin);
  // A definition is appended so the definition vector stays parallel to the surface vector. The
  // record stays in the vector even if creation fails.
  DDSURFACEDEF def;
  def.Set("", bColorKey, nDDMemType, nDTMemType, bAlias, 0, 0, 0, 0, 0, 0);
  lpDefVec->push_back(def);
  return DDCreateSurface(&lpVec->back(), nWidth, nHeight, bColorKey, nDDMemType, nDTMemType, bAlias, 0);
}

bool DDAddSurfaceToList(std::list<DDSURFACEDATA>* lpList, std::list<DDSURFACEDEF>* lpDefList, int nWidth, int nHeight,
                        int bColorKey, int nDDMemType, int nDTMemType, int bAlias) {
  return DDInsertSurfaceToList(lpList, lpDefList, static_cast<int>(lpList->size()), nWidth, nHeight, bColorKey,
                               nDDMemType, nDTMemType, bAlias);
}

bool DDInsertSurfaceToList(std::list<DDSURFACEDATA>* lpList, std::list<DDSURFACEDEF>* lpDefList, int nIndex, int nWidth,
                           int nHeight, int bColorKey, int nDDMemType, int nDTMemType, int bAlias) {
  // A negative index inserts at the front, and an index past the end appends. The definition is
  // inserted at the same position, or at the end of a shorter definition list.
  if (nIndex < 0) nIndex = 0;
  auto it = lpList->begin();
  auto defIt = lpDefList->begin();
  for (int i = 0; i < nIndex && it != lpList->end(); ++i) {
    ++it;
    if (defIt != lpDefList->end()) ++defIt;
  }
  auto inserted = lpList->emplace(it);
  DDSURFACEDEF def;
  def.Set("", bColorKey, nDDMemType, nDTMemType, bAlias, 0, 0, 0, 0, 0, 0);
  lpDefList->insert(defIt, def);
  return DDCreateSurface(&*inserted, nWidth, nHeight, bColorKey, nDDMemType, nDTMemType, bAlias, 0);
}

int DDRemoveSurfaceFromList(std::list<DDSURFACEDATA>* lpList, std::list<DDSURFACEDEF>* lpDefList, DDSURFACEDATA* lpSD) {
  // Both lists are walked in step, so the definition at the surface's position is the one erased.
  // The result is 1 when lpSD was found and 0 otherwise.
  auto defIt = lpDefList->begin();
  for (auto it = lpList->begin(); it != lpList->end(); ++it) {
    if (&*it == lpSD) {
      DDReleaseSurface(lpSD);
      lpList->erase(it);
      if (defIt != lpDefList->end()) lpDefList->erase(defIt);
      return 1;
    }
    if (defIt != lpDefList->end()) ++defIt;
  }
  return 0;
}

bool DDCheckSurfaceResult(int nCode) {
  // Codes 4, 8 and 9 are logged and count as failures; every other code, 0 included, counts as
  // success.
  switch (nCode) {
    case 4: WriteECText("CREATESURFACE_ERR"); return false;
    case 8: WriteECText("LOADIMAGE_ERR"); return false;
    case 9: WriteECText("SETCOLORKEY_ERR"); return false;
    default: return true;
  }
}

int DDIsBitmapLarger(int* lpResult, const char* lpFile, int nWidth, int nHeight) {
  // In texture mode this returns 1 at once and leaves *lpResult unchanged.
  if (lpDTCon != nullptr) return 1;
  cBitmapImage image;
  cBitmapFailure why;
  if (lpFile == nullptr || std::strlen(lpFile) >= MAX_PATH || !LoadBitmapFile(lpFile, image, &why)) {
    // A stage background named but not there fails the quiet background row later without
    // a word: say it here. A slot without a picture (a blank name) stays quiet.
    ReportUnreadBitmap(lpFile, why, eMissingBitmap::kReport);
    *lpResult = 0;
    return 0;
  }
  *lpResult = (image.nWidth > nWidth || image.nHeight > nHeight) ? 1 : 0;
  return 1;
}

void DDReleaseSurface(DDSURFACEDATA* lpSD) { DDDeleteSurface(lpSD); }

void DDDeleteSurface(DDSURFACEDATA* lpSD) {
  if (lpSD == nullptr) return;
  // An alias shares its target's texture. Only a non-alias surface releases the texture, drops
  // every restore-list entry with its pointer or its texture key, and frees the index; the alias's
  // own holder is still deleted.
  if (lpSD->lpDT != nullptr) {
    DTTEXTUREDATA* dt = lpSD->lpDT;
    if (lpSD->lpAlias == nullptr) {
      ReleaseTexture(dt);
      const int key = dt->nKey;
      g_SurfaceList.erase(std::remove_if(g_SurfaceList.begin(), g_SurfaceList.end(),
                                         [key, lpSD](DDSURFACEDATA* entry) {
                                           return entry == lpSD || (entry->lpDT != nullptr && entry->lpDT->nKey == key);
                                         }),
                          g_SurfaceList.end());
      FreeIndex(dt->lpIndex);
    }
    delete dt;
    lpSD->lpDT = nullptr;
  }
  // The DirectDraw holder is freed in either mode, so a surface holding both kinds of data loses
  // both.
  if (lpSD->lpDDData != nullptr) {
    if (lpSD->lpDDData->lpDDS != nullptr) lpSD->lpDDData->lpDDS->Release();
    FreeIndex(lpSD->lpDDData->lpIndex);
    delete lpSD->lpDDData;
    lpSD->lpDDData = nullptr;
  }
}

void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>* lpVec) {
  // Each element is released in place and the vector keeps its size; records stay zeroed holders
  // that can be created again.
  for (int i = 0; i < static_cast<int>(lpVec->size()); ++i) DDReleaseSurface(&CheckedAt(*lpVec, i));
}

void DDReleaseSurfaceList(std::list<DDSURFACEDATA>* lpList) {
  // Each element is reached by its position, so the list must not change while the loop runs.
  for (int i = 0; i < static_cast<int>(lpList->size()); ++i) DDReleaseSurface(&CheckedListAt(*lpList, i));
}
