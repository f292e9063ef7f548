// The state guard puts back, when it goes, every part of the program's state a test may
// change: a change made while a guard lives is gone afterwards, so that the tests of one
// process (a shuffled run, a sanitizer shard) never meet what another left.
#include "tests/support/state_guard.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "app/main_window_handle.h"
#include "app/system_ini.h"
#include "app/test_play_flag.h"
#include "data/database/database.h"
#include "data/option/option_data.h"
#include "data/record/data_record.h"
#include "data/save/progress.h"
#include "data/save/slot_list.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "platform/message_queue.h"

namespace {

constexpr const char* kVariable = "TOVREL_STATE_GUARD_TEST";

struct Case {
  const char* what;
  std::function<void()> change;
  // What the state reads as: the same before the change and after the guard.
  std::function<std::string()> read;
};

TEST(StateGuardTest, WhatATestChangesIsPutBack) {
  const Case cases[] = {
      {"system data", [] { g_SystemData.m_strTitle = "changed"; }, [] { return g_SystemData.m_strTitle; }},
      {"stage", [] { g_StageData.m_nWidth = 77; }, [] { return std::to_string(g_StageData.m_nWidth); }},
      {"stage as loaded", [] { g_StageDataOrg.m_nWidth = 78; }, [] { return std::to_string(g_StageDataOrg.m_nWidth); }},
      {"database", [] { g_Database.m_Anime.resize(33); }, [] { return std::to_string(g_Database.m_Anime.size()); }},
      {"progress", [] { g_Progress.m_nLives = 9; }, [] { return std::to_string(g_Progress.m_nLives); }},
      {"world map", [] { g_WorldMap.m_nStartX = 5; }, [] { return std::to_string(g_WorldMap.m_nStartX); }},
      {"slots", [] { g_SlotList.resize(g_SlotList.size() + 2); }, [] { return std::to_string(g_SlotList.size()); }},
      {"options", [] { g_OptionData.m_bBgm = 0; }, [] { return std::to_string(g_OptionData.m_bBgm); }},
      {"start-up settings", [] { g_SystemIni.m_nDirect3D = 5; }, [] { return std::to_string(g_SystemIni.m_nDirect3D); }},
      {"file version", [] { g_nFileVersion = 123; }, [] { return std::to_string(g_nFileVersion); }},
      {"test play", [] { g_bTestPlay = 1; }, [] { return std::to_string(g_bTestPlay); }},
      {"main window handle", [] { g_hWnd = reinterpret_cast<HWND>(0x1234); },
       [] { return std::to_string(reinterpret_cast<std::uintptr_t>(g_hWnd)); }},
      {"posted messages", [] { PostMessageA(nullptr, WM_USER + 7, 0, 0); },
       [] { return std::to_string(CountPostedMessages(WM_USER + 7)); }},
      {"shutdown", [] { BeginShutdown(); }, [] { return std::to_string(IsShutdownBegun()); }},
      {"environment", [] { setenv(kVariable, "set", 1); },
       [] { return std::string(getenv(kVariable) != nullptr ? getenv(kVariable) : "(none)"); }},
      {"current folder", [] { std::filesystem::current_path(std::filesystem::temp_directory_path()); },
       [] { return std::filesystem::current_path().string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = c.read();
    {
      cStateGuard guard;
      c.change();
      ASSERT_NE(c.read(), before) << "the case changes nothing";
    }
    EXPECT_EQ(c.read(), before);
  }
}

}  // namespace
