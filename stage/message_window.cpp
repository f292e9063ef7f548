// Message windows of stage play: see message_window.h.
#include "stage/message_window.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "app/main_window_handle.h"
#include "media/draw/dd_blit.h"
#include "media/draw/dd_display.h"
#include "media/draw/dd_fill.h"
#include "media/draw/display_report.h"
#include "media/draw/font.h"
#include "objects/chara_base.h"
#include "objects/part_graphic.h"
#include "objects/trunc.h"
#include "platform/message_queue.h"
#include "stage/scene_game.h"
#include "stage/text_macro.h"

namespace {

// Icon windows take this as both their width and height, and icons are drawn at this size.
constexpr int kIconSize = 16;
constexpr int kIconFrames = 30;           // an icon rises over these frames
constexpr int kStatusIconX = 0;           // the extra-life icon on the accessory sheet
constexpr int kStatusIconY = 48;
constexpr DWORD kMessageWindowColorKey = 1;
// Used for centring windows and for keeping them on screen; positions here are in screen pixels.
constexpr int kMessageWindowScreenW = 640;
constexpr int kMessageWindowScreenH = 480;
constexpr int kStatusBarH = 20;           // kept-on-screen windows stay below the status bar
// A percentage of total video memory, compared in WindowMemoryType.
constexpr DWORD kMessageWindowLowVideoMemoryPercent = 20;

// Every measurement and every drawing of window text goes through this one font, so a surface's
// size matches the text drawn on it.
cFont& MessageFont() { return g_Font[1]; }

// Positions from data (offsets and blocks of any size, set by bindings too) are worked out
// in 64 bits and held far off the screen, where the keep-on-screen arithmetic and the
// anchoring stay within int.
constexpr std::int64_t kMessageWindowMaxSpread = 1 << 20;
// Clamps the 64-bit sum to ±2^20. For example, a = 2,000,000 and b = 100 give 1,048,576, and a =
// -5 and b = 300 give 295.
std::int32_t HeldSum(std::int64_t a, std::int64_t b) {
  const std::int64_t sum = a + b;
  return static_cast<std::int32_t>(sum < -kMessageWindowMaxSpread ? -kMessageWindowMaxSpread : (sum > kMessageWindowMaxSpread ? kMessageWindowMaxSpread : sum));
}

// DirectDraw keeps video memory for the stage's pictures: a window goes to system memory
// when less than a fifth of it is free.
int WindowMemoryType() {
  // With no DirectDraw object there is nothing to query, so the window asks for memory type 0.
  if (lpDDCon == nullptr) return 0;
  DWORD total = 0;
  DWORD free = 0;
  GetVideoMemory(&total, &free);
  // With total 1000 and free 150: 15000 < 20000 gives 1. With free 200: 20000 is not below 20000,
  // which gives 0.
  return free * 100 < total * kMessageWindowLowVideoMemoryPercent ? 1 : 0;
}

// Index of a surface in the scene's message surface list, -1 when it is not there.
int SurfaceIndex(const cSceneGame& scene, const DDSURFACEDATA* lpSurface) {
  // A std::list has no index, so elements are counted while their addresses are compared. Refresh
  // uses this to put a replacement surface back at the same position.
  int i = 0;
  for (const DDSURFACEDATA& s : scene.m_lstMessageSurface) {
    if (&s == lpSurface) return i;
    ++i;
  }
  return -1;
}

}  // namespace

// A timed icon of a part that stays, fixed on screen, above player nPlayerId for kIconFrames
// frames.
cMessageSetup ItemIconMessage(std::int32_t nPartKind, std::int32_t nGraphic, std::int32_t nPattern,
                              std::int32_t nPlayerId) {
  cMessageSetup setup;
  setup.nKind = MSGKIND_PART_ICON;
  setup.nIconKind = nPartKind;
  setup.nIconGraphic = nGraphic;
  setup.nIconPattern = nPattern;
  setup.nPosMode = MSGPOS_HERO_ABOVE;
  setup.bScreenFixed = 1;
  setup.nDispMode = MSGDISP_TIME;
  setup.nFrames = kIconFrames;
  setup.nSubjectId = nPlayerId;
  return setup;
}

// Like ItemIconMessage but shows the fixed status icon, so no part fields are set.
cMessageSetup ExtraLifeMessage(std::int32_t nPlayerId) {
  cMessageSetup setup;
  setup.nKind = MSGKIND_STATUS_ICON;
  setup.nPosMode = MSGPOS_HERO_ABOVE;
  setup.bScreenFixed = 1;
  setup.nDispMode = MSGDISP_TIME;
  setup.nFrames = kIconFrames;
  setup.bCountWhilePaused = 1;  // it rises while the notice holds the game
  setup.nSubjectId = nPlayerId;
  return setup;
}

// A window that draws nothing: Draw returns before placing a wait window, so no position mode is
// needed. It only counts nFrames down, even while paused.
cMessageSetup GameWaitMessage(std::int32_t nFrames) {
  cMessageSetup setup;
  setup.nKind = MSGKIND_WAIT;
  setup.bScreenFixed = 1;
  setup.nDispMode = MSGDISP_TIME;
  setup.nFrames = nFrames;
  setup.bCountWhilePaused = 1;
  return setup;
}

// Text is replaced only when lpText is given; otherwise the previous text stays. m_strRawText
// keeps the unexpanded text so Refresh can expand macros again later. Wait windows keep their
// earlier width and height.
void cMessage::Set(const cMessageSetup& setup) {
  m_nKind = setup.nKind;
  if (setup.lpText != nullptr) {
    m_strText = setup.lpText;
    m_strRawText = setup.lpText;
  }
  m_nIconKind = setup.nIconKind;
  m_nIconGraphic = setup.nIconGraphic;
  m_nIconPattern = setup.nIconPattern;
  m_nPosMode = setup.nPosMode;
  m_nBlockX = setup.nBlockX;
  m_nBlockY = setup.nBlockY;
  m_nOffsetX = setup.nOffsetX;
  m_nOffsetY = setup.nOffsetY;
  m_bKeepOnScreen = setup.bKeepOnScreen;
  m_bScreenFixed = setup.bScreenFixed;
  m_nDispMode = setup.nDispMode;
  // A time below 0 (a damaged command's) ends the window at its first drawing, as 0 does,
  // and leaves the count clear of the int range's end it is counted down towards.
  m_nFramesLeft = std::max(setup.nFrames, 0);
  m_bCountWhilePaused = setup.bCountWhilePaused;
  m_nSubjectId = setup.nSubjectId;
  m_bMacro = setup.bMacro;
  m_bRefresh = setup.bRefresh;
  m_nRefreshInterval = setup.nRefreshInterval;
  m_bFramed = setup.bFramed;
  m_bHasId = setup.bHasId;
  m_nId = setup.nId;
  // Makes Place take and store the position again on the next draw.
  m_bPosStored = 0;

  if (m_bMacro != 0) ExpandTextMacro(m_strText);
  if (m_nKind == MSGKIND_TEXT) {
    GetTextSize(&m_nWidth, &m_nHeight, m_strText);
  } else if (m_nKind == MSGKIND_PART_ICON || m_nKind == MSGKIND_STATUS_ICON) {
    m_nWidth = kIconSize;
    m_nHeight = kIconSize;
  }
  // The opening animation plays only for key-wait windows that do not continue an earlier one.
  m_bOpening = m_nDispMode == MSGDISP_KEY && setup.bContinued == 0 ? 1 : 0;
  m_dOpening = 0;
  // Only text windows own a surface in the scene's list.
  if (m_nKind != MSGKIND_TEXT) return;
  // With bKeepSurface set and a surface held, the text is redrawn onto that surface where it
  // stands in the list; otherwise a new surface is appended.
  if (setup.bKeepSurface == 0 || m_pSurface == nullptr) CreateSurface(-1);
  if (m_pSurface != nullptr) DrawText(m_pSurface);
}

// Fonts with a non-zero pitch are measured with GetTextExtent, others with MeasureText. The +2
// leaves one pixel on each side, since text is drawn at (1, 1); a 100 x 16 text gives 102 x 18.
void cMessage::GetTextSize(std::int32_t* pWidth, std::int32_t* pHeight, const std::string& text) {
  const cFont& font = MessageFont();
  const SIZE size = font.m_nPitch != 0 ? font.GetTextExtent(text.c_str()) : font.MeasureText(text.c_str());
  *pWidth = static_cast<std::int32_t>(size.cx) + 2;
  *pHeight = static_cast<std::int32_t>(size.cy) + 2;
}

// An index within the list inserts there; any other index (such as -1) appends. With 3 surfaces
// and nIndex -1, nAt is 3 and the new one is the 4th. Pointers into std::list stay valid when
// other elements are added or removed.
void cMessage::CreateSurface(int nIndex) {
  m_pSurface = nullptr;
  m_pSurfaceDef = nullptr;
  cSceneGame* scene = GameScene();
  if (scene == nullptr) return;
  std::list<DDSURFACEDATA>& surfaces = scene->m_lstMessageSurface;
  std::list<DDSURFACEDEF>& defs = scene->m_lstMessageDef;
  const int nCount = static_cast<int>(surfaces.size());
  const bool bInside = nIndex >= 0 && nIndex < nCount;
  const int nAt = bInside ? nIndex : nCount;
  const int nMemType = WindowMemoryType();
  const bool bMade = bInside ? DDInsertSurfaceToList(&surfaces, &defs, nAt, m_nWidth, m_nHeight, 1, nMemType, 0, 0)
                             : DDAddSurfaceToList(&surfaces, &defs, m_nWidth, m_nHeight, 1, nMemType, 0, 0);
  // The list holds the new record even when its surface could not be made, so that the
  // window and the list stay in step; the program closes.
  if (!bMade) PostMessageA(g_hWnd, WM_CLOSE, 0, 0);
  // The checks guard against a list that did not grow; the pointers then stay null.
  if (nAt < static_cast<int>(surfaces.size())) m_pSurface = &*std::next(surfaces.begin(), nAt);
  if (nAt < static_cast<int>(defs.size())) m_pSurfaceDef = &*std::next(defs.begin(), nAt);
}

// Removes the surface and its definition from the scene lists. The pointers are cleared even when
// there is no scene.
void cMessage::ReleaseSurface() {
  cSceneGame* scene = GameScene();
  if (scene != nullptr && m_pSurface != nullptr)
    DDRemoveSurfaceFromList(&scene->m_lstMessageSurface, &scene->m_lstMessageDef, m_pSurface);
  m_pSurface = nullptr;
  m_pSurfaceDef = nullptr;
}

// A framed box covers the whole surface. Unframed text is drawn on a surface filled with 0 first,
// so no earlier text shows through.
void cMessage::DrawText(DDSURFACEDATA* lpSurface) {
  if (m_bFramed != 0) {
    MessageFont().DrawTextBox(lpSurface, 1, 1, 0, 0, m_strText.c_str());
    return;
  }
  DDFillSurface(lpSurface, 0);
  MessageFont().DrawText(lpSurface, 1, 1, m_strText.c_str());
}

// Expands the raw text again; an unchanged result leaves the surface alone. A new size gets a new
// surface at the old list position, which keeps the window order.
void cMessage::Refresh() {
  std::string text = m_strRawText;
  ExpandTextMacro(text);
  if (text == m_strText) return;
  m_strText = std::move(text);
  std::int32_t w = 0;
  std::int32_t h = 0;
  GetTextSize(&w, &h, m_strText);
  if (w != m_nWidth || h != m_nHeight || m_pSurface == nullptr) {
    m_nWidth = w;
    m_nHeight = h;
    const cSceneGame* scene = GameScene();
    // The index is taken before ReleaseSurface, which removes the element.
    const int nIndex = scene != nullptr ? SurfaceIndex(*scene, m_pSurface) : -1;
    ReleaseSurface();
    CreateSurface(nIndex);
  }
  if (m_pSurface != nullptr) DrawText(m_pSurface);
}

// Works out the window's screen position. It returns false only when the subject object can no
// longer be found.
bool cMessage::Place(std::int32_t* pX, std::int32_t* pY) {
  const cSceneGame& scene = *GameScene();
  const double sx = scene.m_ScrollX.m_dPos;
  const double sy = scene.m_ScrollY.m_dPos;
  const std::int32_t w = m_nWidth;
  const std::int32_t h = m_nHeight;
  std::int32_t x = 0;
  std::int32_t y = 0;
  switch (m_nPosMode) {
    case MSGPOS_CENTRE:
      // Example: w = 102 with no offset gives x = -51 + 320 = 269.
      x = HeldSum(m_nOffsetX, -(w / 2) + kMessageWindowScreenW / 2);
      y = HeldSum(m_nOffsetY, -(h / 2) + kMessageWindowScreenH / 2);
      break;
    case MSGPOS_SELF_ABOVE:
    case MSGPOS_SELF_BELOW:
    case MSGPOS_SELF_CENTRE:
    case MSGPOS_HERO_ABOVE:
    case MSGPOS_HERO_BELOW:
    case MSGPOS_HERO_CENTRE: {
      // Both the SELF and the HERO modes place over the object with id m_nSubjectId.
      const cCharaBase* subject = FindObjectById(m_nSubjectId);
      if (subject == nullptr) return false;
      const std::int32_t ox = TruncToInt(subject->m_dX - sx);
      const std::int32_t oy = TruncToInt(subject->m_dY - sy);
      // Centres the window on the subject's cell, less its box offset, relative to the scroll.
      x = HeldSum(m_nOffsetX, std::int64_t{ox} + subject->m_nCellW / 2 - w / 2 - subject->m_nBoxOffX);
      // The mode's distance from MSGPOS_SELF_ABOVE, taken mod 3, chooses the vertical placement
      // for both groups.
      const std::int32_t nPlace = (m_nPosMode - MSGPOS_SELF_ABOVE) % 3;  // 0 above, 1 below, 2 centre
      if (nPlace == 0) {
        y = HeldSum(m_nOffsetY, std::int64_t{oy} - subject->m_nBoxOffY - h);
      } else if (nPlace == 1) {
        y = HeldSum(m_nOffsetY, std::int64_t{oy} + subject->m_nCellH - subject->m_nBoxOffY + 1);
      } else {
        y = HeldSum(m_nOffsetY, std::int64_t{oy} + subject->m_nCellH / 2 - h / 2 - subject->m_nBoxOffY);
      }
      break;
    }
    case MSGPOS_SCREEN:
      // Blocks are 32 pixels: block 3 with offset 5 gives 101.
      x = HeldSum(m_nOffsetX, std::int64_t{m_nBlockX} * 32);
      y = HeldSum(m_nOffsetY, std::int64_t{m_nBlockY} * 32);
      break;
    case MSGPOS_STAGE:
      // Block plus scroll margin, times 32, less the scroll, is worked out in double and then held
      // by HeldSum.
      x = HeldSum(TruncToInt((static_cast<double>(m_nBlockX) + scene.m_ScrollX.m_nMargin) * 32.0 + m_nOffsetX - sx), 0);
      y = HeldSum(TruncToInt((static_cast<double>(m_nBlockY) + scene.m_ScrollY.m_nMargin) * 32.0 + m_nOffsetY - sy), 0);
      break;
    default:
      break;
  }
  const bool bScreenMode = m_nPosMode == MSGPOS_CENTRE || m_nPosMode == MSGPOS_SCREEN;
  // A subject-placed, screen-fixed window stores its first screen position and ignores later moves
  // of the subject.
  if (m_bScreenFixed != 0 && !bScreenMode) {
    // It stays where it first appeared on screen.
    if (m_bPosStored == 0) {
      m_bPosStored = 1;
      m_nStoredX = x;
      m_nStoredY = y;
    }
    x = m_nStoredX;
    y = m_nStoredY;
  } else if (m_bScreenFixed == 0 && bScreenMode) {
    // It keeps the stage point it first appeared over and scrolls with the stage.
    if (m_bPosStored == 0) {
      m_bPosStored = 1;
      m_nStoredX = TruncToInt(x + sx);
      m_nStoredY = TruncToInt(y + sy);
    }
    x = TruncToInt(m_nStoredX - sx);
    y = TruncToInt(m_nStoredY - sy);
  }
  // Example: x = 600, w = 50: 650 >= 639, so x becomes 590. A y above the status bar becomes 20.
  if (m_bKeepOnScreen != 0) {
    if (x < 0) {
      x = 0;
    } else if (std::int64_t{x} + w >= kMessageWindowScreenW - 1) {
      x = kMessageWindowScreenW - w;
    }
    if (y < kStatusBarH) {
      y = kStatusBarH;
    } else if (std::int64_t{y} + h >= kMessageWindowScreenH - 1) {
      y = kMessageWindowScreenH - h;
    }
  }
  *pX = x;
  *pY = y;
  return true;
}

// Returns 1 when the window has ended (timed out or lost its subject), otherwise 0.
std::int32_t cMessage::Draw(DDSURFACEDATA* lpDst, std::int32_t bPaused) {
  const cSceneGame* scene = GameScene();
  if (scene == nullptr) return 0;
  if (m_nDispMode == MSGDISP_TIME) {
    // While paused, time passes only for windows that count while paused. nFrames 30 ends at the
    // 31st counted draw, and 0 ends at the first.
    if (bPaused == 0 || m_bCountWhilePaused != 0) --m_nFramesLeft;
    if (m_nFramesLeft < 0) {
      if (m_nKind == MSGKIND_TEXT) ReleaseSurface();
      return 1;
    }
  }
  // Refreshes every m_nRefreshInterval scene frames; the interval > 0 test keeps the modulo from
  // dividing by zero.
  if (m_bRefresh != 0 && m_nRefreshInterval > 0 && scene->m_nFrameCount % m_nRefreshInterval == 0 &&
      m_nKind == MSGKIND_TEXT && m_bMacro != 0)
    Refresh();
  // A wait window only counts down.
  if (m_nKind == MSGKIND_WAIT) return 0;

  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!Place(&x, &y)) {
    // Its character has left the stage: nothing to stand over any more.
    ReleaseSurface();
    return 1;
  }
  // Icons rise one pixel every 4 frames: with 20 frames left, (30 - 20) >> 2 gives 2.
  const std::int32_t nRise = (kIconFrames - m_nFramesLeft) >> 2;
  switch (m_nKind) {
    case MSGKIND_TEXT: {
      if (m_pSurface == nullptr) return 0;
      // A lost surface has lost its pixels, so the text is drawn on it again.
      if (m_pSurface->bLost != 0) {
        DrawText(m_pSurface);
        m_pSurface->bLost = 0;
      }
      if (m_strText.empty()) return 0;
      // During the opening, framed windows draw a growing frame of 0.1 x m_dOpening of full size,
      // centred. At m_dOpening 5 with width 200, bw is 100. The text itself is blitted only once
      // the opening ends.
      if (m_bOpening != 0) {
        m_dOpening += 1;
        if (m_dOpening < kMessageOpeningFrames) {
          if (m_bFramed != 0) {
            const std::int32_t bw = TruncToInt(0.1 * m_dOpening * m_nWidth);
            const std::int32_t bh = TruncToInt(0.1 * m_dOpening * m_nHeight);
            MessageFont().DrawWindow(lpDst, x + m_nWidth / 2 - bw / 2, y + m_nHeight / 2 - bh / 2, bw, bh);
          }
          return 0;
        }
        m_bOpening = 0;
      }
      DDBlt(lpDst, x, y, m_nWidth, m_nHeight, m_pSurface, 0, 0, kMessageWindowColorKey);
      break;
    }
    case MSGKIND_PART_ICON:
      DrawPartIcon(lpDst, x, y - nRise, m_nIconKind, m_nIconGraphic, m_nIconPattern);
      break;
    case MSGKIND_STATUS_ICON:
      // The status icon is taken from the fixed accessory sheet at (kStatusIconX, kStatusIconY).
      DDBlt(lpDst, x, y - nRise, kIconSize, kIconSize, &g_FixedSurface[kAccessorySheetRow], kStatusIconX,
            kStatusIconY, kMessageWindowColorKey);
      break;
    default:
      break;
  }
  return 0;
}
