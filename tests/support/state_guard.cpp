#include "tests/support/state_guard.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include <stdlib.h>

#include "app/frame_timing.h"
#include "app/main_window_handle.h"
#include "app/report_log.h"
#include "app/system_ini.h"
#include "app/test_play_flag.h"
#include "app/thread.h"
#include "app/ui/dialog.h"
#include "app/ui/file_boxes.h"
#include "data/boot/boot_data.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/option/option_data.h"
#include "data/palette/palette.h"
#include "data/record/data_record.h"
#include "data/save/progress.h"
#include "data/save/slot_list.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "platform/audio_device.h"
#include "platform/display_window.h"
#include "platform/host_files.h"
#include "platform/input_snapshot.h"
#include "platform/message_queue.h"
#include "platform/midi_synth.h"
#include "platform/simulated_disk.h"
#include "platform/single_instance.h"
#include "platform/unpacked_names.h"
#include "platform/win_time.h"
#include "platform/win_window.h"

extern char** environ;

namespace {

struct cPart {
  eStateLayer layer;
  StatePart save;
};

std::vector<cPart>& Parts() {
  static std::vector<cPart> parts;
  return parts;
}

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t eq = text.find('=');
    if (eq != std::string::npos) entries[text.substr(0, eq)] = text.substr(eq + 1);
  }
  return entries;
}

// The process: the environment, the current folder, the main thread's queue and the main
// window, the threads of the game, the seams tests inject into the platform layer.
std::function<void()> SaveProcess() {
  std::error_code ignored;
  return [environment = Environment(), folder = std::filesystem::current_path(ignored),
          mainWindow = GetMainWindowHandle(), hWnd = g_hWnd, log = IsECLogEnabled()] {
    // A window the test made (a run that ended without its close sequence leaves its main
    // window) went first (EndRunning).
    CloseDisplayWindow();
    SetMainWindowHandle(mainWindow);
    SetMainWindowProc(nullptr);
    g_hWnd = hWnd;
    ClearPostedMessages();
    ResetShutdown();
    cHook::Unhook();
    SetFileBoxDisplayHooks(FileBoxDisplayHooks{});
    OverrideWindowMetrics(nullptr);
    OverrideCursorPos(nullptr);
    SetTimeSource(nullptr);
    SetFrameTimingDirect3DQuery(nullptr);
    ResetFrameTiming();
    SetInstanceLockFolder(nullptr);
    EndDiskSpaceSimulation();
    tovrel_platform::ForgetUnzipNames();
    UseNullAudioOutput(false);
    SetMidiSynthOverride(nullptr);
    PublishInputFrame({});
    if (IsECLogEnabled() != log) SetECLog(log, "EC_Game.txt");
    const std::map<std::string, std::string> current = Environment();
    for (const auto& [key, value] : current)
      if (environment.count(key) == 0) unsetenv(key.c_str());
    for (const auto& [key, value] : environment) {
      const auto at = current.find(key);
      if (at == current.end() || at->second != value) setenv(key.c_str(), value.c_str(), 1);
    }
    std::error_code error;
    if (!folder.empty() && std::filesystem::current_path(error) != folder) std::filesystem::current_path(folder, error);
    ForgetDirectoryListings();
  };
}

// The game's records and the settings read at start-up.
std::function<void()> SaveRecords() {
  struct cRecords {
    cSystemIni ini = g_SystemIni;
    int bTestPlay = g_bTestPlay;
    cSystemData system = g_SystemData;
    cStageData stage = g_StageData;
    cStageData stageOrg = g_StageDataOrg;
    cDatabase database = g_Database;
    std::vector<FRAMELIST> animeTables = g_AnimeTables;
    std::vector<FRAMELIST> effectTables = g_EffectTables;
    cPalette commonPalette = g_CommonPalette;
    cBootData boot = g_BootData;
    cWorldMap worldMap = g_WorldMap;
    cProgress progress = g_Progress;
    std::vector<cSlotInfo> slots = g_SlotList;
    cOptionData options = g_OptionData;
    int nFileVersion = g_nFileVersion;
    int bFileTooNew = g_bFileTooNew;
    int bStripCR = g_bStripCR;
  };
  return [saved = std::make_shared<cRecords>()] {
    g_SystemIni = saved->ini;
    g_bTestPlay = saved->bTestPlay;
    g_SystemData = saved->system;
    g_StageData = saved->stage;
    g_StageDataOrg = saved->stageOrg;
    g_Database = saved->database;
    g_AnimeTables = saved->animeTables;
    g_EffectTables = saved->effectTables;
    g_CommonPalette = saved->commonPalette;
    g_BootData = saved->boot;
    g_WorldMap = saved->worldMap;
    g_Progress = saved->progress;
    g_SlotList = saved->slots;
    g_OptionData.CopyFrom(saved->options);
    g_nFileVersion = saved->nFileVersion;
    g_bFileTooNew = saved->bFileTooNew;
    g_bStripCR = saved->bStripCR;
  };
}

const bool kProcessPart = AddStatePart(eStateLayer::kData, SaveProcess);
const bool kRecordsPart = AddStatePart(eStateLayer::kData, SaveRecords);

}  // namespace

bool AddStatePart(eStateLayer layer, StatePart part) {
  std::vector<cPart>& parts = Parts();
  // Kept in layer order; within a layer in the order added.
  const auto at = std::upper_bound(parts.begin(), parts.end(), layer,
                                   [](eStateLayer l, const cPart& p) { return l < p.layer; });
  parts.insert(at, cPart{layer, part});
  return true;
}

namespace {

// What runs goes before any part is put back: the game's threads (which read the records
// and draw), then a main window the test made, whose procedure still sees the state of
// the test as it receives WM_DESTROY.
void EndRunning(HWND mainWindow) {
  for (cThread* thread : {&thGame, &thPause, &thRanking, &thLoad}) thread->Exit();
  const HWND now = GetMainWindowHandle();
  if (now != nullptr && now != mainWindow && IsWindow(now)) DestroyWindow(now);
}

}  // namespace

cStateGuard::cStateGuard() : m_MainWindow(GetMainWindowHandle()) {
  // The parts of this source are linked with the guard; naming them keeps them so.
  static_cast<void>(kProcessPart);
  static_cast<void>(kRecordsPart);
  for (const cPart& part : Parts()) m_Restores.push_back(part.save());
}

cStateGuard::~cStateGuard() {
  EndRunning(m_MainWindow);
  for (auto restore = m_Restores.rbegin(); restore != m_Restores.rend(); ++restore) (*restore)();
}
