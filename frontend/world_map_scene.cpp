/*
 * Runs the story world map as a four-state machine that RunFrontScene drives through m_pfnState,
 * indexed by m_nState. The states are fade in, walk, confirm and fade out. Init places the cursor
 * on the progress's map cell and derives the view from it. Walk steps the cursor once a frame and
 * takes the open entry under it, then either opens the confirmation (one pushed menu-cursor level)
 * or leaves for the map menu. Confirm loads the stage file before asking, and its yes starts the
 * stage and fades out to the game. The map picture lives in the work surface kRowMapWork and is
 * redrawn only when the view changes or the surface is lost; s_nDrawnViewX/Y record which view it
 * holds.
 */
#include "frontend/world_map_scene.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "app/checked_access.h"
#include "app/main_window_handle.h"
#include "app/message_boxes.h"
#include "app/report_log.h"
#include "app/sat_int.h"
#include "app/str_helpers.h"
#include "data/save/play_mode.h"
#include "data/save/progress.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_load.h"
#include "data/system/screen_texts.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "frontend/front_scene_steps.h"
#include "frontend/save_slots.h"
#include "frontend/world_map_rules.h"
#include "media/draw/dd_blit.h"
#include "media/draw/dd_colour.h"
#include "media/draw/dd_display.h"
#include "media/draw/dd_fill.h"
#include "media/draw/font.h"
#include "media/input/input.h"
#include "platform/message_queue.h"
#include "shell/game_mgr.h"
#include "shell/game_requests.h"
#include "stage/cmd_menu.h"
#include "stage/ranking.h"
#include "stage/ranking_kinds.h"
#include "stage/ranking_text.h"

namespace {

// Fixed surfaces of the scene.
constexpr int kRowWindow = 45;
constexpr int kRowAccessory = 49;
constexpr int kRowMapChip = 52;
constexpr int kRowWorldEvent = 53;
constexpr int kRowWorldBack = 54;
constexpr int kRowMapWork = 67;
// The rows Init loads and the destructor releases, all through the same table.
constexpr int kSceneRows[] = {kRowWorldBack, kRowMapChip, kRowWorldEvent, kRowAccessory, kRowWindow, kRowMapWork};
// The element count of kSceneRows, six here.
constexpr int kSceneRowCount = static_cast<int>(sizeof kSceneRows / sizeof kSceneRows[0]);

// The cursor cell is drawn at (288, 224): the view is the cursor less (9, 7) cells.
constexpr int kCell = 32;
constexpr int kCursorX = 288;
constexpr int kCursorY = 224;
constexpr int kViewOffsetX = 9;
constexpr int kViewOffsetY = 7;
// 20 by 15 cells of 32 pixels fill the 640 by 480 screen exactly.
constexpr int kViewCols = 20;
constexpr int kViewRows = 15;

// The yes/no prompt's top, the centre line of the stage name and best score, and the ranking
// panel's place on screen.
constexpr int kPromptY = 260;
constexpr int kInfoCentreX = 304;
constexpr int kPanelX = 367;
constexpr int kPanelY = 64;

// Bits of cInput::m_wButton: decision, cancel, and the ranking panel's buttons 3 and 4.
constexpr WORD kDecision = 1;
constexpr WORD kCancel = 2;
constexpr WORD kButton3 = 4;
constexpr WORD kButton4 = 8;
// Any of these bits means a step was tried, and MoveCursor then records where it came from.
constexpr WORD kAnyDir = kDirLeft | kDirRight | kDirUp | kDirDown;

// Facings of the cursor sprite.
constexpr int kFacingDown = 0;
// These values also go into progress.m_nRound, and Init reads them back with & 3.
constexpr int kFacingUp = 1;
constexpr int kFacingLeft = 2;
constexpr int kFacingRight = 3;

// The map work surface keeps its picture between scene entries: the view it shows.
int s_nDrawnViewX = -1;
int s_nDrawnViewY = -1;
// The walking sprite's two frames of 40 draws each.
int s_nSpriteCount = 0;

// The scene's fixed surface of a row, from the shared g_FixedSurface table.
DDSURFACEDATA* Surface(int row) { return &g_FixedSurface[row]; }

// Cells as pixels of the screen. A cursor from a damaged map or save may lie anywhere in
// the int range: the product is held to it rather than overflowing, and the drawing clips
// such a position away.
int WorldMapCellsToPixels(std::int64_t cells) { return SatInt32(cells * kCell); }

// The ranking panel: a ranking window drawn into a work surface of its size.
constexpr int kPanelW = 272;
constexpr int kPanelH = 352;

// Reads the story mode's ranking switch, whatever the current play mode.
bool StoryRankingOn() { return CheckedAt(g_SystemData.m_ModeRanking, PLAYMODE_STORY).m_bRankingOn != 0; }

// A picture number of the game data as a source offset on a sheet; null for one that lies
// off any sheet, which would overflow the offset.
bool SheetOffset(std::int32_t n, int perRow, int& sx, int& sy) {
  // The bound keeps (n / perRow) * 32 far inside int for any perRow of 1 or more.
  if (n < 0 || n > 0xFFFF) return false;
  // Example: picture 7 on a sheet 5 wide is column 2, row 1, so the offset is (64, 32).
  sx = (n % perRow) * kCell;
  sy = (n / perRow) * kCell;
  return true;
}

// The first player's input, or a default one when there is none, so the states read no key.
const cInput& MenuInput() {
  static const cInput none;
  return g_Input.empty() ? none : g_Input[0];
}

}  // namespace

// Accessors of the sprite counter that Draw advances.
int WorldMapSpriteCount() { return s_nSpriteCount; }
void SetWorldMapSpriteCount(int nCount) { s_nSpriteCount = nCount; }

// The table's order must match STATE's values 0 to 3.
cSceneWorldMap::cSceneWorldMap()
    : m_pfnState{&cSceneWorldMap::FadeIn, &cSceneWorldMap::Walk, &cSceneWorldMap::Confirm, &cSceneWorldMap::FadeOut} {
  m_nState = -1;
  // The panel is registered so that a surface loss restores it with the menus' work surfaces.
  g_RestoreGroups.lpMenuWork = &m_vPanel;
}

cSceneWorldMap::~cSceneWorldMap() {
  ReleaseFrontSurfaces(kSceneRows, kSceneRowCount);
  DDReleaseSurfaceVector(&m_vPanel);
  // The pointer is cleared only if it is still this scene's, so a registration made since stays.
  if (g_RestoreGroups.lpMenuWork == &m_vPanel) g_RestoreGroups.lpMenuWork = nullptr;
  // The work surface is released, so no view is held any more, and the next MoveCursor comparison
  // cannot match a stale one.
  s_nDrawnViewX = s_nDrawnViewY = -1;
}

void cSceneWorldMap::Run() { RunFrontScene(*this, m_pfnState, kAllMenuButtons); }

void cSceneWorldMap::Init() {
  RequestSceneBgm(1);
  // An empty picture name keeps the row's default file; a long one is cut to szFile's size.
  if (!g_WorldMap.m_strMapPicture.empty()) {
    DDSURFACEDEF& def = g_FixedSurfaceDef[kRowWorldBack];
    std::snprintf(def.szFile, sizeof def.szFile, "%s", g_WorldMap.m_strMapPicture.c_str());
  }
  LoadFrontSurfaces(kSceneRows, kSceneRowCount);
  g_MenuCursor.Reset();

  cProgress& progress = g_Progress;
  // The total must be current before TakeStageAtCursor, since an entry's openness tests the total
  // score.
  progress.RecalcTotal();
  CURSORPOS& cursor = *g_MenuCursor.m_pCur;
  cursor.nCol = progress.m_nMapX;
  cursor.nRow = progress.m_nMapY;
  cursor.x = kCursorX;
  cursor.y = kCursorY;
  // Example: a cursor at (3, 2) gives the view (-6, -5), so the map starts six cells right of the
  // screen's left. SatSub keeps extreme saved cursors from wrapping.
  m_nViewX = SatSub(cursor.nCol, kViewOffsetX);
  m_nViewY = SatSub(cursor.nRow, kViewOffsetY);
  // The progress keeps the facing in its round slot, which a new round also raises.
  m_nFacing = progress.m_nRound & 3;
  TakeStageAtCursor();
  // A first step that is refused returns the cursor here.
  m_PrevPos = cursor;

  DDReleaseSurfaceVector(&m_vPanel);
  m_vPanelDef.clear();
  // Without the panel's surface the window is closed.
  if (!DDAddSurface(&m_vPanel, &m_vPanelDef, kPanelW, kPanelH, 0, 0, 0, 0))
    PostMessageA(g_hWnd, WM_CLOSE, 0, 0);
  DrawRankingPanel();
  if (IsPlayableStage(m_pStage)) SelectStage();
  // Saves only when returning from stage play into a story slot with the auto save on.
  if (progress.m_bAutoSave != 0 && g_GameMgr.m_nPrevScene == SCENE_GAME && IsStorySlot(progress.m_nSaveSlot))
    SaveStorySlot(progress.m_nSaveSlot);
  DrawMap(Surface(kRowMapWork));
  m_nSubState = 0;
}

void cSceneWorldMap::FadeIn() {
  cProgress& progress = g_Progress;
  if (g_nBpp == 8) DrawRankingPanel();
  // Stage info stays hidden while the scene returns a player to the cell they stayed on.
  Draw(progress.m_bMapStay == 0);
  // Returns each frame until the fade has finished.
  if (!FrontFadeInStep()) return;
  if (IsPlayableStage(m_pStage)) {
    CURSORPOS& cursor = *g_MenuCursor.m_pCur;
    // Starts at once only on a fresh arrival: not staying, not back from the map menu, and an
    // entry that needs no key.
    if (progress.m_bMapStay == 0 && g_GameMgr.m_nPrevScene != SCENE_MAPMENU && !IsManualEntry(m_pStage, progress)) {
      // Started at once. A player who gives the stage up comes back to its cell (and to
      // its prompt, not to another start), also on a new story that never walked.
      if (!LoadStage()) {
        PostMessageA(g_hWnd, WM_CLOSE, 0, 0);
      } else {
        StartStage();
        progress.m_nMapStayX = cursor.nCol;
        progress.m_nMapStayY = cursor.nRow;
        g_GameMgr.m_nNextScene = SCENE_GAME;
        m_nState = STATE_FADEOUT;
        return;
      }
    } else if (progress.m_bMapStay != 0) {
      progress.m_bMapStay = 0;
      if (!IsStageCleared(m_pStage, progress) &&
          IsCellEnterable(g_WorldMap, progress.m_nMapStayX, progress.m_nMapStayY, progress)) {
        cursor.nCol = progress.m_nMapStayX;
        cursor.nRow = progress.m_nMapStayY;
        m_PrevPos = cursor;
      }
    }
  }
  m_nState = STATE_WALK;
}

void cSceneWorldMap::FadeOut() {
  Draw(1);
  if (!FrontFadeOutStep()) return;
  // The next scene starts from a filled back buffer.
  DDFillSurface(&g_BackBuffer, 16);
  g_MenuCursor.Reset();
  // The next scene's Init and FadeIn test where it came from.
  g_GameMgr.m_nPrevScene = SCENE_WORLDMAP;
  g_GameMgr.m_nScene = g_GameMgr.m_nNextScene;
}

void cSceneWorldMap::TakeStageAtCursor() {
  const CURSORPOS& cursor = *g_MenuCursor.m_pCur;
  m_pWorld = g_WorldMap.GetWorldAt(cursor.nCol, cursor.nRow);
  m_pStage = GetOpenStage(m_pWorld, g_Progress);
}

void cSceneWorldMap::MoveCursor(CURSORPOS& cursor, const cInput& input) {
  cProgress& progress = g_Progress;
  const WORD dir = input.m_wDir;
  // Both records are taken before the step, so a refusal and a later return both go to the cell
  // stood on.
  if ((dir & kAnyDir) != 0) {
    progress.m_nMapStayX = cursor.nCol;
    progress.m_nMapStayY = cursor.nRow;
    m_PrevPos = cursor;
  }
  // The else chain moves along one axis a frame, in the order left, right, up, down. At an edge
  // only the facing turns.
  if ((dir & kDirLeft) != 0) {
    m_nFacing = kFacingLeft;
    if (cursor.nCol > 0) --cursor.nCol;
  } else if ((dir & kDirRight) != 0) {
    m_nFacing = kFacingRight;
    if (cursor.nCol < g_WorldMap.m_nMapW - 1) ++cursor.nCol;
  } else if ((dir & kDirUp) != 0) {
    m_nFacing = kFacingUp;
    if (cursor.nRow > 0) --cursor.nRow;
  } else if ((dir & kDirDown) != 0) {
    m_nFacing = kFacingDown;
    if (cursor.nRow < g_WorldMap.m_nMapH - 1) ++cursor.nRow;
  }
  m_pWorld = g_WorldMap.GetWorldAt(cursor.nCol, cursor.nRow);
  m_pStage = GetOpenStage(m_pWorld, progress);

  // The test runs on frames without a step too. A cell that refuses sends the cursor back to
  // m_PrevPos.
  bool refused = false;
  if (m_pStage != nullptr) {
    refused = m_pStage->m_nKind == WORLDSTAGE_WALL;
  } else {
    const std::int32_t chip = CheckedAt(g_WorldMap.m_vCell, GetMapCellIndex(g_WorldMap, cursor.nCol, cursor.nRow));
    refused = CheckedAt(g_WorldMap.m_vChip, chip).m_bBlocked != 0;
  }
  if (refused) {
    cursor = m_PrevPos;
  } else {
    m_nViewX = SatSub(cursor.nCol, kViewOffsetX);
    m_nViewY = SatSub(cursor.nRow, kViewOffsetY);
    progress.m_nRound = m_nFacing;
    // The map is redrawn only when the view has moved off the one the work surface holds.
    if (m_nViewX != s_nDrawnViewX || m_nViewY != s_nDrawnViewY) DrawMap(Surface(kRowMapWork));
  }
  // The cursor's pixel place never changes: the map scrolls under it.
  cursor.x = kCursorX;
  cursor.y = kCursorY;
}

void cSceneWorldMap::Walk() {
  const cInput& input = MenuInput();
  cProgress& progress = g_Progress;
  CURSORPOS& cursor = *g_MenuCursor.m_pCur;
  MoveCursor(cursor, input);
  PlayCursorSE(input, 3, 0);
  TakeStageAtCursor();

  bool enter = false;
  if (IsPlayableStage(m_pStage)) {
    // The ranking is loaded once per arrival at a cell, not every frame.
    if (cursor.nCol != m_LastPos.nCol || cursor.nRow != m_LastPos.nRow) {
      SelectStage();
      m_LastPos = cursor;
    }
    // An entry that needs no key opens the prompt as soon as the cursor stands on it.
    if (!IsManualEntry(m_pStage, progress)) {
      enter = true;
    } else if ((input.m_wButton & kDecision) != 0) {
      // A cleared stage whose walk flag is 0 ignores the decision key.
      if (IsStageCleared(m_pStage, progress) && m_pStage->m_bWalkFlag == 0) return;
      enter = true;
    }
    HandleRankingKeys(input);
  }
  if (enter) {
    progress.m_nMapX = cursor.nCol;
    progress.m_nMapY = cursor.nRow;
    // The prompt gets its own cursor level, which StepBack pops.
    g_MenuCursor.Push(0);
    m_nSubState = 0;
    m_nState = STATE_CONFIRM;
    return;
  }
  // Cancel keeps the cell in the progress so that the map menu and the next entry start there.
  if ((input.m_wButton & kCancel) != 0) {
    PlaySE(4);
    progress.m_nMapX = cursor.nCol;
    progress.m_nMapY = cursor.nRow;
    g_GameMgr.m_nNextScene = SCENE_MAPMENU;
    m_nState = STATE_FADEOUT;
    return;
  }
  Draw(1);
}

void cSceneWorldMap::Confirm() {
  const cInput& input = MenuInput();
  if (m_nSubState == 0) {
    PlaySE(1);
    // Loaded once as the prompt opens. A failed load leaves only the way back, since yes then
    // needs m_bStageLoaded.
    m_bStageLoaded = LoadStage() ? 1 : 0;
    // The prompt opens on its second row.
    g_MenuCursor.m_pCur->nRow = 1;
    m_nSubState = 1;
  }
  const int x = GetCmdListX(kInfoCentreX, SCREENTEXT_ENTER_STAGE_YES, 2, 1);
  // A grid of one column and two rows, 16 pixels apart.
  g_MenuCursor.MoveGrid(input, x, kPromptY, 0, 16, 1, 2);
  PlayCursorSE(input, 2, 0);
  if ((input.m_wButton & kDecision) != 0) {
    PlaySE(1);
    if (g_MenuCursor.m_pCur->nRow == 0 && m_bStageLoaded != 0) {
      g_Progress.m_nRound = m_nFacing;
      StartStage();
      g_GameMgr.m_nNextScene = SCENE_GAME;
      m_nState = STATE_FADEOUT;
    } else {
      StepBack();
    }
    return;
  }
  if ((input.m_wButton & kCancel) != 0) {
    PlaySE(2);
    StepBack();
    return;
  }
  HandleRankingKeys(input);
  Draw(1);
  DrawCmdList(&g_BackBuffer, x, kPromptY, SCREENTEXT_ENTER_STAGE_YES, 2, 1);
  const CURSORPOS& cursor = *g_MenuCursor.m_pCur;
  DDBlt(&g_BackBuffer, cursor.x, cursor.y, 16, 16, Surface(kRowAccessory), 64, 0, 1);
}

void cSceneWorldMap::StepBack() {
  // The prompt's level goes first, so that a way back that is taken again and again
  // leaves the stack as deep as it was.
  g_MenuCursor.Pop(1);
  // For an entry entered by stepping on it, the cursor is put back on the previous cell; otherwise
  // the prompt would open again next frame.
  if (!IsManualEntry(m_pStage, g_Progress)) *g_MenuCursor.m_pCur = m_PrevPos;
  m_nSubState = 0;
  m_nState = STATE_WALK;
}

bool cSceneWorldMap::LoadStage() {
  if (m_pStage == nullptr) return false;
  const std::string path = WorldStageFilePath(*m_pStage);
  // The message names the entry's file as written, not the built path.
  if (LoadStageForPlay(path.c_str(), 1, &g_StageDataOrg)) return true;
  ErrMesBoxf("ステージファイル %s が読み込めません！", m_pStage->m_strStageFile.c_str());
  return false;
}

void cSceneWorldMap::SelectStage() {
  if (m_pStage == nullptr) return;
  cProgress& progress = g_Progress;
  // MakeStageName fills the rank key, name and suffix fields that the next lines read from the
  // progress.
  progress.MakeStageName(m_pStage->m_strStageFile, m_pStage->m_bRankSuffix, m_pStage->m_nRankSuffixA,
                         m_pStage->m_nRankSuffixB);
  m_nBestScore = progress.GetStageScore(progress.m_strRankKey);
  if (g_GameMgr.m_bRanking != 0) {
    cRankingSet::Load(g_RankingSet, g_GameMgr.m_nPlayMode, progress.m_strStageName, progress.m_bRankSuffix,
                      progress.m_nRankSuffixA, progress.m_nRankSuffixB);
    MoveCmdCursor(progress, g_GameMgr.m_nPlayMode, 0);
    // The panel may be missing when its surface could not be made.
    if (!m_vPanel.empty()) DrawRankingPanel();
  }
}

void cSceneWorldMap::StartStage() {
  if (m_pStage == nullptr) return;
  cProgress& progress = g_Progress;
  const cWorldStage& stage = *m_pStage;
  progress.m_pWorldStage = m_pStage;
  // The name comes from the loaded file's path, so the progress names the stage as its entry does.
  progress.MakeStageName(WorldStageNameOfPath(stage, g_StageData.m_strPath), stage.m_bRankSuffix,
                         stage.m_nRankSuffixA, stage.m_nRankSuffixB);
  progress.m_nStage = stage.m_nStageNo;
  progress.m_nSubStage = 1;
  // Lives are either reset to the story's count each stage, set to kInfiniteLives, or carried over
  // from the last stage.
  if (g_SystemData.m_bCarryLives == 0) {
    // Every stage starts with the story's lives; the infinite switch counts only where
    // the lives carry over.
    progress.m_nLivesAtStart = CheckedAt(g_SystemData.m_Lives, PLAYMODE_STORY);
  } else if (CheckedAt(g_SystemData.m_bInfiniteLives, PLAYMODE_STORY) != 0) {
    progress.m_nLivesAtStart = kInfiniteLives;
  } else {
    // The lives left and the life about to be played; a damaged save cannot wrap it.
    progress.m_nLivesAtStart = progress.m_nLives >= std::numeric_limits<std::int32_t>::max()
                                   ? progress.m_nLives
                                   : progress.m_nLives + 1;
  }
}

void cSceneWorldMap::HandleRankingKeys(const cInput& input) {
  const bool rankingOn = StoryRankingOn();
  cProgress& progress = g_Progress;
  if ((input.m_wButton & kButton3) != 0) {
    if (rankingOn) {
      PlaySE(6);
      progress.m_bRankPanel = progress.m_bRankPanel != 0 ? 0 : 1;
    } else {
      // With ranking off, button 3 only makes sure the panel is hidden.
      progress.m_bRankPanel = 0;
    }
    DrawRankingPanel();
  }
  // The ranking kind is cycled only when there is more than one to cycle through.
  if ((input.m_wButton & kButton4) != 0 && rankingOn && GetCmdCount(g_GameMgr.m_nPlayMode) > 1) {
    PlaySE(6);
    MoveCmdCursor(progress, g_GameMgr.m_nPlayMode, 1);
    DrawRankingPanel();
  }
}

void cSceneWorldMap::DrawRankingPanel() {
  if (m_vPanel.empty()) return;
  DDSURFACEDATA* panel = &m_vPanel[0];
  DDFillSurface(panel, 16);
  g_RankingSet.Draw(panel, 0, 0, g_Progress.m_nRankGenre, -1);
}

void cSceneWorldMap::Draw(int bInfo) {
  DDSURFACEDATA* work = Surface(kRowMapWork);
  // A lost work surface gets its view drawn again before it is copied.
  if (work->bLost != 0) {
    work->bLost = 0;
    DrawMap(work);
  }
  DDBlt(&g_BackBuffer, 0, 0, 640, 480, work, 0, 0, 0);

  int sx = 0;
  int sy = 64;
  // Sprite cells: down (0, 64), up (64, 64), left (64, 96), right (0, 96).
  switch (m_nFacing) {
    case kFacingUp: sx = 64; sy = 64; break;
    case kFacingLeft: sx = 64; sy = 96; break;
    case kFacingRight: sx = 0; sy = 96; break;
    default: break;
  }
  // The counter runs 0 to 79; above 40 the cell one to the right is drawn, the walk's second
  // frame.
  if (++s_nSpriteCount > 79) s_nSpriteCount = 0;
  if (s_nSpriteCount > 40) sx += kCell;
  DDBlt(&g_BackBuffer, kCursorX, kCursorY, kCell, kCell, Surface(kRowAccessory), sx, sy, 1);

  const cProgress& progress = g_Progress;
  if (g_SystemData.m_bMapLivesBox != 0) {
    const bool infinite = progress.m_nLives == kInfiniteLives;
    const int n = infinite ? 1 : GetDigitNum(progress.m_nLives);
    // Example: 12 lives gives n = 2, so a box 48 wide at x = 573: the icon, then the digits.
    const int x = 621 - (n + 1) * 16;
    g_Font[1].DrawWindow(&g_BackBuffer, x, 17, (n + 1) * 16, 20);
    DDBlt(&g_BackBuffer, x, 19, 16, 16, Surface(kRowAccessory), 0, 48, 1);
    if (infinite)
      g_Font[1].DrawText(&g_BackBuffer, x + 16, 19, "∞");
    else
      g_Font[1].DrawTextF(&g_BackBuffer, x + 16, 19, "%d", progress.m_nLives);
  }

  // The stage info needs bInfo and a stage entrance under the cursor.
  if (bInfo == 0 || !IsPlayableStage(m_pStage)) return;
  if (StoryRankingOn() && progress.m_bRankPanel != 0 && !m_vPanel.empty()) {
    if (m_vPanel[0].bLost != 0) {
      m_vPanel[0].bLost = 0;
      DrawRankingPanel();
    }
    DDBlt(&g_BackBuffer, kPanelX, kPanelY, kPanelW, kPanelH, &m_vPanel[0], 0, 0, 0);
  }
  const bool showBest = g_SystemData.m_bMapBestScore != 0 && m_nBestScore > 0;
  // Alone, the name sits 20 pixels lower; with the best score it moves up to leave room for it.
  const int y = showBest ? 184 : 204;
  const std::string& name = m_pStage->m_strStageName;
  if (!name.empty()) {
    const int chars = GetStrCharNum(name.c_str());
    // Centred on kInfoCentreX, counting 16 pixels a character.
    g_Font[1].DrawTextBox(&g_BackBuffer, kInfoCentreX - (chars * 16) / 2, y, chars * 16, 16, name.c_str());
  }
  if (showBest) {
    const std::string& label = CheckedAt(g_SystemData.m_Texts, SCREENTEXT_MAP_BEST_SCORE);
    const int w = (GetStrCharNum(label.c_str()) + GetDigitNum(m_nBestScore)) * 16;
    g_Font[1].DrawTextBoxF(&g_BackBuffer, kInfoCentreX - w / 2, y + 20, w, 16, "%s%d", label.c_str(), m_nBestScore);
  }
}

void cSceneWorldMap::DrawMap(DDSURFACEDATA* lpDst) {
  // Records the view that the work surface will now hold.
  s_nDrawnViewX = m_nViewX;
  s_nDrawnViewY = m_nViewY;
  const cWorldMap& map = g_WorldMap;
  DDFillSurface(lpDst, static_cast<DWORD>(map.m_nBackColour));
  if (map.m_bShowPicture != 0) {
    // Where the view lies left of or above the map, the picture moves right or down.
    const int px = m_nViewX < 0 ? WorldMapCellsToPixels(-std::int64_t{m_nViewX}) : 0;
    const int py = m_nViewY < 0 ? WorldMapCellsToPixels(-std::int64_t{m_nViewY}) : 0;
    const int sx = m_nViewX < 0 ? 0 : WorldMapCellsToPixels(m_nViewX);
    const int sy = m_nViewY < 0 ? 0 : WorldMapCellsToPixels(m_nViewY);
    DDBlt(lpDst, px, py, 640, 480, Surface(kRowWorldBack), sx, sy, 0);
  }

  DDBeginSpriteBatch(0);
  for (int row = 0; row < kViewRows; ++row) {
    const int y = SatAdd(m_nViewY, row);
    // Cells outside the map are left in the background colour.
    if (y < 0 || y >= map.m_nMapH) continue;
    for (int col = 0; col < kViewCols; ++col) {
      const int x = SatAdd(m_nViewX, col);
      if (x < 0 || x >= map.m_nMapW) continue;
      const std::int32_t chip = CheckedAt(map.m_vCell, GetMapCellIndex(map, x, y));
      int sx = 0;
      int sy = 0;
      // Chip pictures lie on a sheet five cells wide; a number off the sheet draws nothing.
      if (!SheetOffset(CheckedAt(map.m_vChip, chip).m_nChipGraphic, 5, sx, sy)) continue;
      DDBlt(lpDst, col * kCell, row * kCell, kCell, kCell, Surface(kRowMapChip), sx, sy, 1);
    }
  }
  // Each world shows its first open entry's icon. A world with none is skipped.
  for (const cWorld& world : map.m_vWorld) {
    const cWorldStage* stage = GetOpenStage(&world, g_Progress);
    if (stage == nullptr) continue;
    // The icon row is the entry's first authoring value.
    int unused = 0;
    int sy = 0;
    if (!SheetOffset(stage->m_nAuxA, 1, unused, sy)) continue;
    // The icon's right column marks a cleared stage.
    const int sx = IsStageCleared(stage, g_Progress) ? kCell : 0;
    // The difference is taken in 64 bits and then held to int, so far-off worlds clip away instead
    // of wrapping.
    DDBlt(lpDst, WorldMapCellsToPixels(std::int64_t{world.m_nWorldX} - m_nViewX),
          WorldMapCellsToPixels(std::int64_t{world.m_nWorldY} - m_nViewY), kCell, kCell, Surface(kRowWorldEvent), sx,
          sy, 1);
  }
  DDFlushSpriteBatch();
}
