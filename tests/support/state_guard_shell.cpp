// The game manager, its scenes and services and the main window's flags of the shell, for
// the guard of the programs that link it (tests/support/state_guard.h).
#include <memory>

#include "shell/fps_display.h"
#include "shell/frame_limit.h"
#include "shell/game_init.h"
#include "shell/game_mgr.h"
#include "shell/main_wnd.h"
#include "shell/play_services.h"
#include "shell/scene_factory.h"
#include "shell/startup_services.h"
#include "shell/window_data.h"
#include "tests/support/state_guard.h"

namespace {

// Saves only the game manager's numbered fields, the shell flags, the restore groups and the
// window data. g_lpSceneGame is kept as a pointer, without copying its scene.
std::function<void()> SaveShell() {
  struct cShell {
    std::int32_t nScene = g_GameMgr.m_nScene;
    std::int32_t nNextScene = g_GameMgr.m_nNextScene;
    std::int32_t nPrevScene = g_GameMgr.m_nPrevScene;
    std::int32_t nTitleSel = g_GameMgr.m_nTitleSel;
    std::int32_t nPlayMode = g_GameMgr.m_nPlayMode;
    std::int32_t nChallengeSel = g_GameMgr.m_nChallengeSel;
    std::int32_t nChallengeTop = g_GameMgr.m_nChallengeTop;
    std::int32_t bRanking = g_GameMgr.m_bRanking;
    std::int32_t nFps = g_GameMgr.m_nFps;
    std::int32_t nFadeSpeed = g_GameMgr.m_nFadeSpeed;
    std::int32_t nBgm = g_GameMgr.m_nBgm;
    cScene* lpSceneGame = g_lpSceneGame;
    int bActive = g_bActive;
    int bGameRunning = g_bGameRunning;
    int bNameEntryDone = g_bNameEntryDone;
    int bRequestDone = g_bRequestDone;
    int bRequestResult = g_bRequestResult;
    int bCopyPresent = g_bCopyPresent;
    cRestoreGroups restoreGroups = g_RestoreGroups;
    int bStartStage = g_bStartStage;
    cWindowData windowData = g_WindowData;
  };
  // Scenes are deleted first. The scene creator, services, frame limit and FPS display are then
  // set to fixed values rather than the ones saved, before the saved fields are written back.
  return [saved = std::make_shared<cShell>()] {
    g_GameMgr.DeleteAllScenes();
    SetSceneCreator(nullptr);
    SetPlayServices(cPlayServices{});
    SetStartupServices(cStartupServices{});
    SetFrameLimit(0);
    SetShowFps(0);
    // These writes come after DeleteAllScenes, so whatever the deletion leaves in these fields is
    // replaced.
    g_GameMgr.m_nScene = saved->nScene;
    g_GameMgr.m_nNextScene = saved->nNextScene;
    g_GameMgr.m_nPrevScene = saved->nPrevScene;
    g_GameMgr.m_nTitleSel = saved->nTitleSel;
    g_GameMgr.m_nPlayMode = saved->nPlayMode;
    g_GameMgr.m_nChallengeSel = saved->nChallengeSel;
    g_GameMgr.m_nChallengeTop = saved->nChallengeTop;
    g_GameMgr.m_bRanking = saved->bRanking;
    g_GameMgr.m_nFps = saved->nFps;
    g_GameMgr.m_nFadeSpeed = saved->nFadeSpeed;
    g_GameMgr.m_nBgm = saved->nBgm;
    g_lpSceneGame = saved->lpSceneGame;
    g_bActive = saved->bActive;
    g_bGameRunning = saved->bGameRunning;
    g_bNameEntryDone = saved->bNameEntryDone;
    g_bRequestDone = saved->bRequestDone;
    g_bRequestResult = saved->bRequestResult;
    g_bCopyPresent = saved->bCopyPresent;
    g_RestoreGroups = saved->restoreGroups;
    g_bStartStage = saved->bStartStage;
    g_WindowData = saved->windowData;
  };
}

// As a kShell part, it is put back after the game and front end parts and before the media and
// data parts.
[[maybe_unused]] const bool kShellPart = AddStatePart(eStateLayer::kShell, SaveShell);

}  // namespace
