// The boxes in a real window on an X server of the test's own: keys a person typed while a
// box was being opened, before it first drew itself, reach its text field. Skipped where
// Xvfb or xdotool is missing (scripts/setup.sh installs them).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/dialog_host.h"
#include "platform/display_window.h"
#include "platform/display_window_sdl.h"
#include "platform/file_browser.h"
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"

namespace {

constexpr WORD kEditId = 100;
const DialogItemTemplate kNameItems[] = {
    {kEditId, eDialogItemKind::kEdit, "", 8, 8, 60, 12, 0},
    {IDOK, eDialogItemKind::kDefPushButton, "OK", 8, 26, 40, 14, 0},
};
const DialogTemplate kNameDialog = {900, "name", 80, 48, true, kNameItems, 2};
std::string g_Named;

// A name entry: the field takes the focus as the dialog opens; OK keeps its text.
INT_PTR NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetFocus(GetDlgItem(dialog, kEditId));
    return 0;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    char text[64];
    GetDlgItemTextA(dialog, kEditId, text, sizeof text);
    g_Named = text;
    EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
    return 1;
  }
  if (message == WM_CLOSE) EndDialog(dialog, 0);
  return 0;
}

void EndVideo() {
  while (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

class BoxesOnScreenTest : public cTempDirTest {
 protected:
  void SetUp() override {
    cTempDirTest::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    // The X client libraries keep allocations past the video's end that LeakSanitizer
    // reports without a stack that could name them; the plain build runs this test.
    GTEST_SKIP() << "a real X window in an AddressSanitizer build";
#endif
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!ToolInstalled(tool)) GTEST_SKIP() << tool << " is needed (scripts/setup.sh installs it)";
    m_Server.emplace(Dir() + "/xvfb.txt");
    ASSERT_FALSE(m_Server->Display().empty()) << ReadBytes(Dir() + "/xvfb.txt");
    setenv("DISPLAY", m_Server->Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    MarkMainThread();
    // Video started by an earlier test of this process (another driver) starts afresh: it
    // may have been started more than once, and each start holds it until its own quit.
    // Started here, it is counted, so that the test's end quits it whole.
    CloseDisplayWindow();
    EndVideo();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(OpenDisplayWindow(DisplayWindowOptions()), 1) << DisplayWindowError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_ShowWindow(DisplaySdlWindow());
    const std::string search = "DISPLAY=" + m_Server->Display() + " xdotool search --onlyvisible --pid " +
                               std::to_string(getpid()) + " 2>/dev/null | tail -n 1";
    for (int tries = 0; tries < 300 && m_Window.empty(); ++tries) {
      SDL_PumpEvents();
      m_Window = CommandOutput(search);
      while (!m_Window.empty() && m_Window.back() == '\n') m_Window.pop_back();
      if (m_Window.empty()) usleep(100000);
    }
    ASSERT_FALSE(m_Window.empty());
  }
  void TearDown() override {
    if (m_Server) {
      CloseDisplayWindow();
      EndVideo();
      m_Server.reset();
    }
    cTempDirTest::TearDown();
  }

  // Types the keys into the window while this process reads none of them: they wait for the
  // box that opens next, as keys typed while a box is being opened do.
  void TypeAhead(const std::string& text, bool textInputOn) {
    SDL_PumpEvents();
    if (textInputOn) SDL_StartTextInput();
    else SDL_StopTextInput();
    const std::string display = "DISPLAY=" + m_Server->Display();
    CommandOutput(display + " xdotool windowfocus --sync " + m_Window + " 2>&1");
    CommandOutput(display + " xdotool type --delay 20 " + text + " 2>&1");
    CommandOutput(display + " xdotool key Return 2>&1");
  }

  std::optional<cXServer> m_Server;
  std::string m_Window;
};

// A box that never took the keys is cancelled in the end, so that the test fails rather
// than waits for ever.
class cCancelInTheEnd {
 public:
  cCancelInTheEnd()
      : m_Thread([this] {
          for (int tenth = 0; !m_bDone.load(); ++tenth) {
            if (tenth >= 300 && tenth % 10 == 0) QueueHostKeyPress(VK_ESCAPE);
            usleep(100000);
          }
        }) {}
  ~cCancelInTheEnd() {
    m_bDone = true;
    m_Thread.join();
  }

 private:
  std::atomic<bool> m_bDone{false};
  std::thread m_Thread;
};

TEST_F(BoxesOnScreenTest, KeysTypedBeforeABoxFirstDrawsReachItsTextField) {
  // Text input is on after the display starts and off once a box without a text field
  // has closed: either way the keys count.
  for (const bool textInputOn : {false, true}) {
    SCOPED_TRACE(textInputOn ? "text input on before" : "text input off before");
    TypeAhead("abc", textInputOn);
    FileBrowserRequest save;
    save.bSave = true;
    save.bMustExist = false;
    save.title = "save";
    FileBrowserResult result;
    {
      cCancelInTheEnd bound;
      EXPECT_EQ(RunFileBrowser(save, result), 1);
    }
    EXPECT_EQ(result.hostPaths, std::vector<std::string>{Dir() + "/abc"});

    TypeAhead("JRN", textInputOn);
    g_Named.clear();
    {
      cCancelInTheEnd bound;
      EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &NameProc, 0), 1);
    }
    EXPECT_EQ(g_Named, "JRN");
  }
}

}  // namespace
