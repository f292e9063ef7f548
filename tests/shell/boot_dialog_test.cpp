// The start-up dialog, answered by scripts: what it shows, what it keeps in Boot.dat and
// how the start-up goes on after it.
#include "shell/boot_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/report_log.h"
#include "app/system_ini.h"
#include "app/ui/dialog_resources.h"
#include "data/boot/boot_data.h"
#include "data/system/system_data.h"
#include "platform/dialog_script.h"
#include "platform/host_files.h"
#include "platform/virtual_keys.h"
#include "platform/win_window.h"
#include "tests/support/byte_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using A = DialogAction;
using Bytes = std::vector<std::uint8_t>;

// Boot.dat as five 32-bit words: 811, 2, the drawing mode, the do-not-ask flag and 0. The cases
// pair mode 1 with m_nDirect3D 1 afterwards (Direct3D) and mode 0 with 0 (DirectDraw). A noAsk of
// 1 makes RunBootDialog take the stored mode without showing the dialog. Files are compared whole,
// so the bytes the dialog writes must match this layout exactly.
Bytes BootFile(std::int32_t mode, std::int32_t noAsk) {
  return cByteBuilder().I32(811).I32(2).I32(mode).I32(noAsk).I32(0).Get();
}

// Returns a pointer into the snapshot for the control with this id, or null when no control has
// it; the pointer is good only while the vector lives.
const DialogControlState* Control(const std::vector<DialogControlState>& controls, WORD id) {
  for (const DialogControlState& c : controls)
    if (c.nId == id) return &c;
  return nullptr;
}

class BootDialogTest : public cTempDirTest {
 protected:
  // Every test starts with an open, empty report log and a user_data folder for Boot.dat. The
  // title is the caption the dialog must show, m_nDirect3D 2 is the value for which the dialog is
  // asked, texts are Japanese and g_BootData is fresh. The cursor is pointed at m_Cursor, so
  // GetCursorPos in the language test reads back where the dialog put the mouse.
  void SetUp() override {
    cTempDirTest::SetUp();
    ASSERT_EQ(OpenReportLog("Report_Game.txt"), 1);
    ASSERT_EQ(MakeDirectory("user_data"), 1);
    g_SystemData.m_strTitle = "Test Game";
    g_SystemIni.m_nDirect3D = 2;
    g_SystemIni.m_bEnglish = 0;
    g_BootData = cBootData();
    OverrideCursorPos(&m_Cursor);
  }
  std::string Report() { return ReadBytes("Report_Game.txt"); }

  cDialogScript script;
  // Starts at (-1, -1), so a dialog that never moves the mouse fails the check.
  POINT m_Cursor{-1, -1};
};

// The cases use these ids: 1000 Start, 1001 Cancel, 1002 Direct3D, 1003 DirectDraw and 1004
// do-not-ask. Clicking 1003, 1004 and 1000 returns 1, sets m_nDirect3D to 0 and writes BootFile(0,
// 1). Clicking 1002 and 1004 and then 1001 returns 0, leaves m_nDirect3D at 2 and leaves the old
// file as it was.
TEST_F(BootDialogTest, ChoiceGoesToDirect3DAndBootDat) {
  struct Case {
    const char* name;
    int direct3d;                      // System.ini's value
    std::optional<Bytes> bootFile;     // user_data\Boot.dat before
    std::optional<std::vector<A>> actions;  // none: no script for the dialog
    bool shown;
    int result;
    int direct3dAfter;
    std::optional<Bytes> bootFileAfter;  // none: no file
    bool reported;
  } const cases[] = {
      {"Direct3D chosen in System.ini asks nothing", 1, {}, {}, false, 1, 1, {}, false},
      {"DirectDraw chosen in System.ini asks nothing", 0, {}, {}, false, 1, 0, {}, false},
      {"Start as it is", 2, {}, std::vector<A>{A::Click(1000)}, true, 1, 1, BootFile(1, 0), false},
      {"DirectDraw and do not ask again", 2, {}, std::vector<A>{A::Click(1003), A::Click(1004), A::Click(1000)},
       true, 1, 0, BootFile(0, 1), false},
      {"Enter starts", 2, BootFile(0, 0), std::vector<A>{A::Key(VK_RETURN)}, true, 1, 0, BootFile(0, 0), false},
      {"Cancel ends the start-up and leaves Boot.dat", 2, BootFile(0, 0),
       std::vector<A>{A::Click(1002), A::Click(1004), A::Click(1001)}, true, 0, 2, BootFile(0, 0), false},
      {"closing the dialog is a cancel", 2, {}, std::vector<A>{A::Click(1003), A::Close()}, true, 0, 2, {}, false},
      {"a dialog that cannot run is no Start", 2, {}, {}, false, 0, 2, {}, true},
      {"do not ask: the stored choice", 3, BootFile(0, 1), {}, false, 1, 0, BootFile(0, 1), false},
      {"damaged Boot.dat asks with the defaults", 2, Bytes{1, 2, 3, 4, 5}, std::vector<A>{A::Click(1000)}, true, 1,
       1, BootFile(1, 0), true},
  };
  // Each case reopens the log and puts back Boot.dat, m_nDirect3D and g_BootData, so nothing
  // carries over. The script's list of shown dialogs grows across the cases, so whether this case
  // showed one is read as the growth from shownBefore.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(OpenReportLog("Report_Game.txt"), 1);
    std::filesystem::remove("user_data/Boot.dat");
    if (c.bootFile) WriteTestFile("user_data/Boot.dat", *c.bootFile);
    ForgetDirectoryListings();
    g_SystemIni.m_nDirect3D = c.direct3d;
    g_BootData = cBootData();
    const std::size_t shownBefore = script.dialogs.size();
    if (c.actions) script.AddDialog(IDD_BOOT, *c.actions);
    // 1 lets start-up go on and 0 ends it. Cancel, closing the dialog and a dialog with no script
    // queued all give 0 and leave m_nDirect3D at 2.
    EXPECT_EQ(RunBootDialog(nullptr, nullptr), c.result);
    EXPECT_EQ(script.dialogs.size() - shownBefore, c.shown ? 1u : 0u);
    EXPECT_EQ(g_SystemIni.m_nDirect3D, c.direct3dAfter);
    if (c.bootFileAfter) {
      EXPECT_EQ(ReadTestFile("user_data/Boot.dat"), *c.bootFileAfter);
    } else {
      EXPECT_FALSE(Exists("user_data/Boot.dat"));
    }
    // Only the dialog that cannot run and the damaged Boot.dat write a report line. The damaged
    // file is then replaced by the defaults' choice, mode 1.
    EXPECT_EQ(Report() != "", c.reported) << Report();
  }
}

// Boot.dat holds DirectDraw without do-not-ask, so the dialog opens with 1003 checked and 1002 and
// 1004 clear. Each language's run is cancelled with 1001, so RunBootDialog gives 0.
TEST_F(BootDialogTest, ShowsTheStoredChoiceUnderTheGameTitleInEitherLanguage) {
  WriteTestFile("user_data/Boot.dat", BootFile(0, 0));
  struct Case {
    int english;
    const char* start;
    const char* cancel;
    const char* group;
    const char* note;
    const char* noAsk;
  } const cases[] = {
      {0, "ゲーム開始", "ゲーム中止", "描画モード", "詳細な設定は環境設定ファイル「System.ini」で行って下さい。",
       "次回からこのダイアログを表示しない"},
      {1, "Start", "Cancel", "Drawing mode", "Configure the detail settings at \"System.ini\".",
       "Do not ask this dialog again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    g_SystemIni.m_nDirect3D = 2;
    g_SystemIni.m_bEnglish = c.english;
    script.AddDialog(IDD_BOOT, {A::Click(1001)});
    EXPECT_EQ(RunBootDialog(nullptr, nullptr), 0);
    ASSERT_FALSE(script.dialogs.empty());
    const ShownDialog& shown = script.dialogs.back();
    EXPECT_EQ(shown.caption, "Test Game");
    const std::vector<DialogControlState>& at = shown.atStart;
    ASSERT_TRUE(Control(at, 1002) && Control(at, 1003) && Control(at, 1004));
    EXPECT_EQ(Control(at, 1002)->nCheck, 0);
    EXPECT_EQ(Control(at, 1003)->nCheck, 1);
    EXPECT_EQ(Control(at, 1004)->nCheck, 0);
    EXPECT_EQ(Control(at, 1000)->text, c.start);
    EXPECT_EQ(Control(at, 1001)->text, c.cancel);
    EXPECT_EQ(Control(at, 1006)->text, c.group);
    EXPECT_EQ(Control(at, 1005)->text, c.note);
    EXPECT_EQ(Control(at, 1004)->text, c.noAsk);
  }
  // The mouse goes onto the Start button: the dialog's corner at (133, 104) from the
  // main window's, plus (181.9, 198.9) cut to whole pixels.
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 133 + 181);
  EXPECT_EQ(cursor.y, 104 + 198);
}

}  // namespace
