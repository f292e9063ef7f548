// The pictures stage play loads for itself: the two shot sheets with every shot image in
// a 32x32 cell of its own (so shots need no conversion while drawn), and the dedicated
// character bitmaps, sword pictures and effect pictures of the databases.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/report_log.h"
#include "data/database/database.h"
#include "media/draw/dd_blit.h"
#include "media/draw/dd_display.h"
#include "media/draw/dd_fill.h"
#include "media/draw/dd_surface.h"
#include "media/draw/unread_bitmap_report.h"
#include "stage/scene_game.h"

namespace {

// Fills the two shot sheets from fixed surfaces 20 and 21, then rebuilds the three surface vectors
// from their database tables, each through ResetVectors and then AddFromFile once per surface.
// Every entry adds its definitions and surfaces in a fixed order even when a file fails, so an
// entry's surfaces keep their place, four (or two) per entry. The later surfaces of an entry alias
// its first one only while lpDTCon exists; a failing entry is written to the error-check log and
// its file reported.
constexpr int kShotRow = 20;
constexpr int kMirroredShotRow = 21;
constexpr int kPlainShotSheetRow = 63;
constexpr int kMirroredShotSheetRow = 64;
constexpr int kShotRows = 30;
constexpr int kShotColumnPairs = 4;
constexpr DWORD kStageBitmapsColorKey = 1;

bool IsDirect3D() { return lpDTCon != nullptr; }

// Surfaces and definitions emptied and room made for n, so that aliases into the vector
// stay valid while it fills.
void ResetVectors(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEDEF>& defs, std::size_t n) {
  DDReleaseSurfaceVector(&surfaces);
  surfaces.clear();
  defs.clear();
  // Callers pass the exact count they will push (four or two per entry), so the vector never
  // reallocates and pointers to earlier elements stay good.
  surfaces.reserve(n);
  defs.reserve(n);
}

// One surface from its definition; false (and nothing drawn later) when the file cannot
// be loaded.
bool AddFromFile(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEDEF>& defs, const std::string& file,
                 int nDDMemType, int bAlias, int nMirrorW, int bQuiet, DDSURFACEDATA* lpAlias) {
  DDSURFACEDEF def;
  def.Set(file.c_str(), 1, nDDMemType, nDDMemType, bAlias, 0, bQuiet, nMirrorW, 0, 0, 0);
  defs.push_back(def);
  // The surface slot is added before the file name is checked, so an empty name still takes its
  // place in the vector.
  surfaces.emplace_back();
  DDSURFACEDATA& sd = surfaces.back();
  if (file.empty()) return false;
  const int result =
      DDCreateSurfaceFromFile(&sd, def.szFile, def.bColorKey, g_nBpp, def.nDDMemType, def.nDTMemType, def.bAlias,
                              def.bIndexData, def.nMirrorW, def.nMirrorH, 0);
  if (!DDCheckSurfaceResult(result)) return false;
  // The alias is kept only after a successful load and only when aliasing was asked for.
  if (lpAlias != nullptr && bAlias != 0) sd.lpAlias = lpAlias;
  return true;
}

}  // namespace

// Each source row holds two 16x16 images per 32-pixel column pair; each image is centred in its
// own 32x32 cell with an 8-pixel margin. For c=1, d=2 the images at (64,16) and (80,16) land at
// (136,40) and (168,40).
void cSceneGame::BuildShotSheet() {
  DDSURFACEDATA* plain = &g_FixedSurface[kPlainShotSheetRow];
  DDSURFACEDATA* mirrored = &g_FixedSurface[kMirroredShotSheetRow];
  // Cleared to 0 so the margins around each image stay empty.
  DDFillSurface(plain, 0);
  DDFillSurface(mirrored, 0);
  for (int c = 0; c < kShotRows; ++c) {
    for (int d = 0; d < kShotColumnPairs; ++d) {
      const int sx = 32 * d;
      const int sy = 16 * c;
      const int dy = 8 + 32 * c;
      DDBlt(plain, 8 + 64 * d, dy, 16, 16, &g_FixedSurface[kShotRow], sx, sy, 0);
      DDBlt(plain, 40 + 64 * d, dy, 16, 16, &g_FixedSurface[kShotRow], sx + 16, sy, 0);
      DDBlt(mirrored, 8 + 64 * d, dy, 16, 16, &g_FixedSurface[kMirroredShotRow], sx, sy, 0);
      DDBlt(mirrored, 40 + 64 * d, dy, 16, 16, &g_FixedSurface[kMirroredShotRow], sx + 16, sy, 0);
    }
  }
}

void cSceneGame::LoadStageBitmaps() {
  const std::vector<cBmpCharaExcData>& entries = g_Database.m_BmpCharaExc;
  // Entry 0 is skipped; an empty table gives 0 rather than wrapping below zero.
  const std::size_t n = entries.size() > 1 ? entries.size() - 1 : 0;
  ResetVectors(m_vCharaExcSurface, m_vCharaExcSurfaceDef, n * 4);
  const int bAlias = IsDirect3D() ? 1 : 0;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const cBmpCharaExcData& entry = entries[i];
    // A custom cell mirrors in cells of its own size, held to 1..16 blocks as the part
    // graphics read it.
    const int mirrorW = entry.m_bLarge != 0 ? std::clamp<std::int32_t>(entry.m_nLargeFactor, 1, 16) * 32 : 32;
    const std::size_t first = m_vCharaExcSurface.size();
    bool bOk = AddFromFile(m_vCharaExcSurface, m_vCharaExcSurfaceDef, entry.m_strFile, 0, 0, 0, 0, nullptr);
    // Taken after the first push; the reservation keeps this pointer valid while the other three
    // are added.
    DDSURFACEDATA* base = &m_vCharaExcSurface[first];
    // AddFromFile is called before the && with bOk, so every surface is tried even after an
    // earlier one failed.
    bOk = AddFromFile(m_vCharaExcSurface, m_vCharaExcSurfaceDef, entry.m_strFile, 0, bAlias, mirrorW, 0, base) && bOk;
    bOk = AddFromFile(m_vCharaExcSurface, m_vCharaExcSurfaceDef, entry.m_strFile, 1, bAlias, 0, 0, base) && bOk;
    bOk = AddFromFile(m_vCharaExcSurface, m_vCharaExcSurfaceDef, entry.m_strFile, 1, bAlias, mirrorW, 0, base) && bOk;
    if (!bOk) {
      WriteECf("専用bmp %s 読み込み失敗！", entry.m_strFile.c_str());
      ReportMissingBitmap(entry.m_strFile.c_str());
    }
  }
}

void cSceneGame::LoadSwordBitmaps() {
  const std::vector<cSwordTypeData>& entries = g_Database.m_SwordType;
  // Unlike the other tables, entry 0 is loaded too, so four surfaces are reserved per entry of the
  // whole table.
  ResetVectors(m_vSwordSurface, m_vSwordSurfaceDef, entries.size() * 4);
  const int bAlias = IsDirect3D() ? 1 : 0;
  for (const cSwordTypeData& entry : entries) {
    const std::size_t first = m_vSwordSurface.size();
    bool bOk = AddFromFile(m_vSwordSurface, m_vSwordSurfaceDef, entry.m_strFile, 0, 0, 0, 0, nullptr);
    bOk = AddFromFile(m_vSwordSurface, m_vSwordSurfaceDef, entry.m_strFile2, 0, 0, 0, 0, nullptr) && bOk;
    // Each system-memory copy aliases its own video-memory file, the first or second surface of
    // the entry.
    bOk = AddFromFile(m_vSwordSurface, m_vSwordSurfaceDef, entry.m_strFile, 1, bAlias, 0, 0,
                      &m_vSwordSurface[first]) && bOk;
    bOk = AddFromFile(m_vSwordSurface, m_vSwordSurfaceDef, entry.m_strFile2, 1, bAlias, 0, 0,
                      &m_vSwordSurface[first + 1]) && bOk;
    if (!bOk) {
      WriteECf("ソード %s 読み込み失敗！", entry.m_strFile.c_str());
      ReportMissingBitmap(entry.m_strFile.c_str());
      ReportMissingBitmap(entry.m_strFile2.c_str());
    }
  }
}

void cSceneGame::LoadEffectBitmaps() {
  const std::vector<cEffectData>& entries = g_Database.m_Effect;
  const std::size_t n = entries.size() > 1 ? entries.size() - 1 : 0;
  ResetVectors(m_vEffectSurface, m_vEffectSurfaceDef, n * 2);
  const int bAlias = IsDirect3D() ? 1 : 0;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const cEffectData& entry = entries[i];
    const std::size_t first = m_vEffectSurface.size();
    // The video-memory load passes bQuiet as 1; the system-memory copy does not.
    bool bOk = AddFromFile(m_vEffectSurface, m_vEffectSurfaceDef, entry.m_strFile, 0, 0, 0, 1, nullptr);
    bOk = AddFromFile(m_vEffectSurface, m_vEffectSurfaceDef, entry.m_strFile, 1, bAlias, 0, 0,
                      &m_vEffectSurface[first]) && bOk;
    if (!bOk) {
      WriteECf("エフェクト %s 読み込み失敗！", entry.m_strFile.c_str());
      ReportMissingBitmap(entry.m_strFile.c_str());
    }
  }
}
