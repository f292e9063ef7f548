// The boxes in a real window on an X server of the test's own: keys a person typed while a
// box was being opened, before it first drew itself, reach its text field. Skipped where
// Xvfb or xdotool is missing (scripts/setup.sh installs them).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog_host.h"
#include "platform/display_window.h"
#include "platform/display_window_sdl.h"
#include "platform/file_browser.h"
#include "platform/key_state.h"
#include "platform/main_loop.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "platform/win_window.h"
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

// The game's name entry: it opens on "aaa", all of it selected, the field with the
// keyboard; it takes OK only, so that Esc (IDCANCEL) is left to the dialog manager.
INT_PTR GameNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    const HWND field = GetDlgItem(dialog, kEditId);
    SetDlgItemTextA(dialog, kEditId, "aaa");
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, 0x7FFFFFFF);
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    char text[64];
    GetDlgItemTextA(dialog, kEditId, text, sizeof text);
    g_Named = text;
    EndDialog(dialog, 1);
    return 1;
  }
  if (message == WM_CLOSE) EndDialog(dialog, 0);
  return 0;
}

void EndVideo() {
  while (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The save box as a replay's save asks for it: a new file's name, the question before
// replacing one.
FileBrowserRequest SaveBoxAsking(const char* proposedName) {
  FileBrowserRequest save;
  save.bSave = true;
  save.bMustExist = false;
  save.bOverwritePrompt = true;
  save.title = "save";
  save.proposedName = proposedName;
  return save;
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
    // A request to end a test made is not left to the tests after it.
    if (TerminationRequested()) EndMainLoop();
    if (m_Server) {
      // SDL keeps its queue of events across the video's end: the repeats of a key this
      // test's X server had down (a Return held through a box), not yet read, would reach
      // the next test's boxes.
      CloseDisplayWindow();
      EndVideo();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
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

  // The same with keys named as xdotool names them, one at a time, and Return.
  void KeysAhead(const std::vector<std::string>& keys) {
    SDL_PumpEvents();
    SDL_StartTextInput();
    const std::string display = "DISPLAY=" + m_Server->Display();
    CommandOutput(display + " xdotool windowfocus --sync " + m_Window + " 2>&1");
    for (const std::string& key : keys) CommandOutput(display + " xdotool key --delay 20 " + key + " 2>&1");
    CommandOutput(display + " xdotool key Return 2>&1");
  }

  // Puts a key down (or up) in the window as a person holding it does; held past the X
  // server's delay, it repeats.
  void Hold(const std::string& key, bool down) {
    const std::string display = "DISPLAY=" + m_Server->Display();
    if (down) CommandOutput(display + " xdotool windowfocus --sync " + m_Window + " 2>&1");
    CommandOutput(display + " xdotool " + (down ? "keydown " : "keyup ") + key + " 2>&1");
    // The keyboard's state knows it before a box opens, as it does when a box opens on a
    // key the game read.
    for (int tries = 0; tries < 50; ++tries) {
      SDL_PumpEvents();
      const bool isDown = SDL_GetKeyboardState(nullptr)[SDL_GetScancodeFromName(key.c_str())] != 0;
      if (isDown == down) return;
      usleep(20000);
    }
    ADD_FAILURE() << key << " did not go " << (down ? "down" : "up");
  }

  // On a thread of its own, while a box runs: lets `key` go after `seconds` of repeats, and
  // then presses `then` (xdotool key names, one press each).
  std::thread ReleaseLater(std::string key, double seconds, std::vector<std::string> then) {
    const std::string display = "DISPLAY=" + m_Server->Display();
    return std::thread([display, key, seconds, then] {
      usleep(static_cast<useconds_t>(seconds * 1e6));
      CommandOutput(display + " xdotool keyup " + key + " 2>&1");
      for (const std::string& next : then) {
        usleep(300000);
        CommandOutput(display + " xdotool key " + next + " 2>&1");
      }
    });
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

// A box that waits for a key where it should have answered at once is answered with `vk`
// in the end, and the test hears that a key was needed. A box that does not even read
// the key (its loop spinning) ends the program, so that the test fails rather than hangs.
class cKeyInTheEnd {
 public:
  explicit cKeyInTheEnd(int vk)
      : m_Thread([this, vk] {
          for (int tenth = 0; !m_bDone.load(); ++tenth) {
            if (tenth >= 200 && tenth % 10 == 0) {
              m_bPressed = true;
              QueueHostKeyPress(vk);
            }
            if (tenth >= 600) {
              std::fputs("a box never answered, not even a key\n", stderr);
              std::_Exit(1);
            }
            usleep(100000);
          }
        }) {}
  ~cKeyInTheEnd() {
    m_bDone = true;
    m_Thread.join();
  }
  bool Pressed() const { return m_bPressed.load(); }

 private:
  std::atomic<bool> m_bDone{false};
  std::atomic<bool> m_bPressed{false};
  std::thread m_Thread;
};

// Stands in front of the boxes on screen: each box shown through it asks the program to
// end just before it shows, as a SIGTERM arriving then would.
class cEndingBeforeEachBox : public cMessageBoxProvider {
 public:
  cEndingBeforeEachBox() : m_pPrevious(SetMessageBoxProvider(this)) {}
  ~cEndingBeforeEachBox() override { SetMessageBoxProvider(m_pPrevious); }
  int Show(const MessageBoxRecord& box) override {
    RequestTermination();
    const int answer = ShowMessageBoxWith(m_pPrevious, box);
    answers.push_back(answer);
    return answer;
  }
  std::vector<int> answers;

 private:
  cMessageBoxProvider* m_pPrevious;
};

// Once the program was asked to end (SIGTERM, SIGINT, the desktop's request), every box
// opened next gives its cancel answer without a key: nobody is there to answer it.
TEST_F(BoxesOnScreenTest, AfterARequestToEndEveryBoxAnswersItsCancelAnswerWithoutAKey) {
  constexpr UINT kAbortRetryIgnore = 2;
  RequestTermination();
  struct Case {
    UINT type;
    int answer;
    int keyInTheEnd;  // a key that would give another answer than the one wanted
  } cases[] = {
      {MB_YESNO, IDNO, VK_RETURN},
      {MB_OKCANCEL, IDCANCEL, VK_RETURN},
      {MB_OK, IDOK, VK_RETURN},
      {kAbortRetryIgnore, 3, VK_RETURN},  // no cancelling button: Abort ends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    cKeyInTheEnd bound(c.keyInTheEnd);
    EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "question", c.type), c.answer);
    EXPECT_FALSE(bound.Pressed()) << "the box waited for a key";
  }
  {
    // The dialog's path: its close request, which the name entry takes as a cancel.
    cKeyInTheEnd bound(VK_RETURN);
    g_Named = "unset";
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &NameProc, 0), 0);
    EXPECT_FALSE(bound.Pressed()) << "the dialog waited for a key";
  }
  {
    FileBrowserRequest save;
    save.bSave = true;
    save.bMustExist = false;
    save.title = "save";
    FileBrowserResult result;
    cKeyInTheEnd bound(VK_RETURN);
    EXPECT_EQ(RunFileBrowser(save, result), 0);
    EXPECT_FALSE(bound.Pressed()) << "the file box waited for a key";
  }
  EndMainLoop();  // the run is over: the request is forgotten
  EXPECT_FALSE(TerminationRequested());
}

// A chain of boxes: the save box takes a name that exists, the question whether to replace
// the file opens, and the request to end arrives just then. The question answers No, and
// the save box under it then cancels, both without a key; the file stays as it was.
TEST_F(BoxesOnScreenTest, ARequestToEndDuringTheReplaceQuestionAnswersNoAndCancelsTheSaveBox) {
  MakeFile("abc", "earlier");
  TypeAhead("abc", false);
  const FileBrowserRequest save = SaveBoxAsking("");
  FileBrowserResult result;
  {
    cEndingBeforeEachBox ending;
    // Esc in the end: the test then ends with a failure, whichever box waited.
    cKeyInTheEnd bound(VK_ESCAPE);
    EXPECT_EQ(RunFileBrowser(save, result), 0);
    EXPECT_FALSE(bound.Pressed()) << "a box of the chain waited for a key";
    EXPECT_EQ(ending.answers, std::vector<int>{IDNO});
  }
  EXPECT_TRUE(result.hostPaths.empty());
  EXPECT_EQ(ReadBytes(Dir() + "/abc"), "earlier");
  EndMainLoop();
}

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

// The name box opened again and again in one run, as stage play asks for a name at each
// clear: each opens with its name selected, so that the name typed replaces it, whatever
// the box before held; and Esc, which the box does not take, leaves it as it was: the
// field keeps its text, its caret and the keyboard.
TEST_F(BoxesOnScreenTest, EachNameBoxOfARunOpensWithItsNameSelectedAndEscLeavesItAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    const char* named;
  } const cases[] = {
      {"the first box", {"shift+a", "n", "n"}, "Ann"},
      {"the second box", {"shift+c", "a", "t"}, "Cat"},
      {"Esc between the letters", {"shift+b", "Escape", "o", "b"}, "Bob"},
      {"Esc first", {"Escape", "shift+d", "o", "t"}, "Dot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysAhead(c.keys);
    g_Named.clear();
    {
      cCancelInTheEnd bound;
      EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &GameNameProc, 0), 1);
    }
    EXPECT_EQ(g_Named, c.named);
  }
}

// A Return held down as a box opens (the press that asked for it, held a little long)
// answers nothing there, its repeats neither; released and pressed again, it does.
TEST_F(BoxesOnScreenTest, AReturnHeldAsABoxOpensAnswersNothingUntilPressedAgain) {
  // The question: "n" after the release answers No, where the held Return would say Yes.
  {
    Hold("Return", true);
    std::thread person = ReleaseLater("Return", 1.5, {"n"});
    int answer = 0;
    {
      cCancelInTheEnd bound;
      answer = MessageBoxA(nullptr, "Replace?", "question", MB_YESNO);
    }
    person.join();
    EXPECT_EQ(answer, IDNO);
  }
  // A dialog with a name field: the held Return does not press OK on the empty name.
  {
    Hold("Return", true);
    std::thread person = ReleaseLater("Return", 1.5, {"J", "R", "N", "Return"});
    g_Named = "unset";
    INT_PTR result = -1;
    {
      cCancelInTheEnd bound;
      result = DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &NameProc, 0);
    }
    person.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_Named, "JRN");
  }
}

// A letter held down as a box with a name field opens (the game's action keys are
// letters: Z held as the ranking's name box opens, or as it decides FREE PLAY and the file
// box opens) types nothing into the field, its repeats neither: what is typed once the
// letter is released is the name.
TEST_F(BoxesOnScreenTest, ALetterHeldAsABoxWithANameFieldOpensTypesNothingIntoIt) {
  struct Case {
    const char* what;
    std::function<std::string()> run;  // opens the box and gives the name it took
  };
  const Case cases[] = {
      {"the name box, which opens on its name selected",
       [] {
         g_Named = "unset";
         const INT_PTR result = DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &GameNameProc, 0);
         return result == 1 ? g_Named : "not taken";
       }},
      {"the file box",
       [this] {
         FileBrowserRequest save;
         save.bSave = true;
         save.bMustExist = false;
         save.title = "save";
         FileBrowserResult result;
         if (RunFileBrowser(save, result) != 1 || result.hostPaths.size() != 1) return std::string("not taken");
         const std::string path = result.hostPaths.front();
         return path.rfind(Dir() + "/", 0) == 0 ? path.substr(Dir().size() + 1) : path;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold("z", true);
    std::thread person = ReleaseLater("z", 1.5, {"J", "R", "N", "Return"});
    std::string named;
    {
      cCancelInTheEnd bound;
      named = c.run();
    }
    person.join();
    EXPECT_EQ(named, "JRN");
  }
}

// The save box takes a name that exists with a Return held on past the keyboard's repeat
// delay: the question whether to replace the file opens under the held key and stays open;
// Esc answers it No, Esc again cancels the save box, and the file is as it was.
TEST_F(BoxesOnScreenTest, AReturnHeldThroughTheSaveBoxLeavesTheReplaceQuestionOpen) {
  MakeFile("abc", "earlier");
  const FileBrowserRequest save = SaveBoxAsking("abc");
  FileBrowserResult result;
  // Pressed once the box shows; the question opens at once under the held key.
  const std::string display = "DISPLAY=" + m_Server->Display();
  CommandOutput(display + " xdotool windowfocus --sync " + m_Window + " 2>&1");
  std::thread person([display] {
    usleep(1000000);
    CommandOutput(display + " xdotool keydown Return 2>&1");
  });
  std::thread release = ReleaseLater("Return", 3.5, {"Escape", "Escape"});
  int outcome = -1;
  {
    cCancelInTheEnd bound;
    outcome = RunFileBrowser(save, result);
  }
  person.join();
  release.join();
  EXPECT_EQ(outcome, 0);
  EXPECT_TRUE(result.hostPaths.empty());
  EXPECT_EQ(ReadBytes(Dir() + "/abc"), "earlier");
}

// The replace question answered "n", and a new name typed for the save box at once:
// the letter that answered the question is not typed into the save box's field, nor is a
// letter typed while the question was up, however fast the keys come (typed ahead before
// the box reads any of them, or as it runs); the new name is. Return then saves it.
TEST_F(BoxesOnScreenTest, TheLetterThatAnswersTheReplaceQuestionStaysOutOfTheSaveBox) {
  enum class eWay { kTypedAhead, kQuickly, kHeld };
  struct Case {
    const char* what;
    eWay way;
  } const cases[] = {
      {"typed ahead: Return, x, n, q, Return", eWay::kTypedAhead},
      {"typed quickly as the boxes run: Return, n, q, Return", eWay::kQuickly},
      {"n held on past the repeat delay, then q, Return", eWay::kHeld},
  };
  MakeFile("abc", "earlier");
  const std::string display = "DISPLAY=" + m_Server->Display();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileBrowserRequest save = SaveBoxAsking("abc");
    FileBrowserResult result;
    std::thread person;
    if (c.way == eWay::kTypedAhead) {
      KeysAhead({"Return", "x", "n", "q"});
      // All read from the display while text input is on, as the save box's field reads
      // keys typed in a burst: a loaded X server may hand some on only once the question
      // has turned text input off, and a key read then has no text to type.
      SDL_Event released[8];
      for (int tries = 0; tries < 250 && SDL_PeepEvents(released, 8, SDL_PEEKEVENT, SDL_KEYUP, SDL_KEYUP) < 5; ++tries) {
        usleep(20000);
        SDL_PumpEvents();
      }
    } else {
      CommandOutput(display + " xdotool windowfocus --sync " + m_Window + " 2>&1");
      const bool held = c.way == eWay::kHeld;
      person = std::thread([display, held] {
        usleep(1000000);
        CommandOutput(display + " xdotool key Return 2>&1");
        if (held) {
          usleep(300000);
          CommandOutput(display + " xdotool keydown n 2>&1");
          usleep(1500000);
          CommandOutput(display + " xdotool keyup n 2>&1");
        } else {
          usleep(30000);
          CommandOutput(display + " xdotool key n 2>&1");
        }
        usleep(300000);
        CommandOutput(display + " xdotool key q 2>&1");
        usleep(300000);
        CommandOutput(display + " xdotool key Return 2>&1");
      });
    }
    int outcome = -1;
    {
      cCancelInTheEnd bound;
      outcome = RunFileBrowser(save, result);
    }
    if (person.joinable()) person.join();
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(result.hostPaths, std::vector<std::string>{Dir() + "/q"});
    EXPECT_EQ(ReadBytes(Dir() + "/abc"), "earlier");
    std::remove((Dir() + "/q").c_str());
  }
}

// A Return put down while another window has the keyboard (the game a second player asks
// about) and held on as the box's window takes the keyboard's focus: the display's repeats
// reach the box as fresh presses, and answer nothing; released and followed by "n", the
// question answers No.
TEST_F(BoxesOnScreenTest, AReturnHeldInAnotherWindowAsTheFocusComesAnswersNothing) {
  const std::string display = "DISPLAY=" + m_Server->Display();
  std::string root = CommandOutput(display + " xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n 1");
  while (!root.empty() && root.back() == '\n') root.pop_back();
  ASSERT_FALSE(root.empty());
  // The root window has the keyboard (no client's window), the pointer off the box's
  // window, which would take the keys under it: the key goes down nowhere.
  CommandOutput(display + " xdotool mousemove 1020 760 windowfocus --sync " + root + " 2>&1");
  CommandOutput(display + " xdotool keydown Return 2>&1");
  SDL_PumpEvents();
  ASSERT_EQ(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_RETURN], 0) << "the window had the keyboard";
  const std::string window = m_Window;
  std::thread person([display, window] {
    usleep(500000);
    CommandOutput(display + " xdotool windowfocus --sync " + window + " 2>&1");
    usleep(1500000);
    CommandOutput(display + " xdotool keyup Return 2>&1");
    usleep(300000);
    CommandOutput(display + " xdotool key n 2>&1");
  });
  int answer = 0;
  {
    cCancelInTheEnd bound;
    answer = MessageBoxA(nullptr, "End the other player?", "question", MB_YESNO);
  }
  person.join();
  EXPECT_EQ(answer, IDNO);
}

std::vector<bool> g_EscReceived;  // per WM_KEYDOWN VK_ESCAPE: whether the key had come up since the box
std::atomic<bool> g_bEscUp{false};

LRESULT EscRecordingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) g_EscReceived.push_back(g_bEscUp.load());
  return 0;
}

// Esc pressed to cancel a box and held on past the repeat delay: the box closes on the
// press, and its repeats do not reach the main window, whose Esc ends the program; the game
// still reads the key as held. Released and pressed afresh, Esc reaches the main window.
TEST_F(BoxesOnScreenTest, AnEscHeldAsABoxClosesReachesTheMainWindowOnlyOncePressedAgain) {
  ASSERT_NE(CreateWindowExA(0, "", WS_POPUP | WS_CAPTION, 0, 0, 640, 480, nullptr, EscRecordingProc), nullptr);
  BeginMainLoop();
  g_EscReceived.clear();
  g_bEscUp = false;
  const std::string display = "DISPLAY=" + m_Server->Display();
  CommandOutput(display + " xdotool windowfocus --sync " + m_Window + " 2>&1");
  std::atomic<bool> done{false};
  std::thread person([display, &done] {
    usleep(1000000);
    CommandOutput(display + " xdotool keydown Escape 2>&1");
    usleep(1500000);
    g_bEscUp = true;
    CommandOutput(display + " xdotool keyup Escape 2>&1");
    usleep(300000);
    CommandOutput(display + " xdotool key Escape 2>&1");
    usleep(300000);
    done = true;
  });
  int answer = 0;
  {
    cCancelInTheEnd bound;
    answer = MessageBoxA(nullptr, "Go on?", "question", MB_YESNO);
  }
  bool heldForTheGame = false;
  while (!done.load()) {
    PumpMainWindowEvents(20);
    if (!g_bEscUp.load() && (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0) heldForTheGame = true;
  }
  person.join();
  for (int turn = 0; turn < 10; ++turn) PumpMainWindowEvents(20);
  EndMainLoop();
  DestroyWindow(GetMainWindowHandle());
  EXPECT_EQ(answer, IDNO);
  EXPECT_TRUE(heldForTheGame) << "the game did not read Esc as held";
  EXPECT_EQ(g_EscReceived, std::vector<bool>{true}) << "the main window heard Esc while it was held on";
}

}  // namespace

namespace {

// Keys pressed in the window one at a time, as xdotool names them, none of them read yet:
// they wait for the box that opens next.
void PressAhead(const std::string& display, const std::string& window, const std::vector<std::string>& keys) {
  SDL_PumpEvents();
  SDL_StartTextInput();
  CommandOutput("DISPLAY=" + display + " xdotool windowfocus --sync " + window + " 2>&1");
  for (const std::string& key : keys) CommandOutput("DISPLAY=" + display + " xdotool key --delay 20 " + key + " 2>&1");
}

// On a thread of its own, while a box runs: after `seconds`, each xdotool command in turn
// ("keydown ctrl", "key Return"), a fifth of a second apart, as a person types into the box
// once it shows.
std::thread TypeLater(const std::string& display, double seconds, std::vector<std::string> commands) {
  return std::thread([display, seconds, commands] {
    usleep(static_cast<useconds_t>(seconds * 1e6));
    for (const std::string& command : commands) {
      CommandOutput("DISPLAY=" + display + " xdotool " + command + " 2>&1");
      usleep(200000);
    }
  });
}

// The file's name in the save box's answer: "" for none.
std::string SavedName(const FileBrowserResult& result) {
  if (result.hostPaths.size() != 1) return "";
  const std::string& path = result.hostPaths.front();
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

// Nothing a box's field held reaches the box opened after it. The save box after a
// cancelled one opens on its own proposed name, selected, whatever was typed into the one
// before or refused there by No to the question whether to replace a file, and a name typed
// at once replaces it whole.
TEST_F(BoxesOnScreenTest, TheSaveBoxAfterACancelledOneOpensOnItsOwnNameSelected) {
  MakeFile("r1", "earlier");
  struct Case {
    const char* what;
    std::vector<std::string> first;       // typed ahead of the first box
    std::vector<std::string> firstLater;  // then typed into it as it shows: it ends cancelled
    std::vector<std::string> second;      // typed ahead of the second box
    const char* saved;
  } const cases[] = {
      {"a name typed, Esc; a name typed", {"z", "z", "Escape"}, {}, {"Q", "1", "Return"}, "Q1"},
      {"a name typed, Esc; Return", {"z", "z", "Escape"}, {}, {"Return"}, "second"},
      // The save box comes back with the focus in its field before the Esc.
      {"a file's name refused by No, Esc; Return", {"r", "1", "Return"}, {"key n", "key Escape"}, {"Return"}, "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileBrowserRequest save = SaveBoxAsking("first");
    FileBrowserResult result;
    PressAhead(m_Server->Display(), m_Window, c.first);
    std::thread person = TypeLater(m_Server->Display(), 1.5, c.firstLater);
    {
      cCancelInTheEnd bound;
      EXPECT_EQ(RunFileBrowser(save, result), 0);
    }
    person.join();
    save.proposedName = "second";
    PressAhead(m_Server->Display(), m_Window, c.second);
    {
      cCancelInTheEnd bound;
      EXPECT_EQ(RunFileBrowser(save, result), 1);
    }
    EXPECT_EQ(SavedName(result), c.saved);
  }
  EXPECT_EQ(ReadBytes(Dir() + "/r1"), "earlier");
}

// Nor does where a box's list was scrolled: the open box after one left at the end of a
// long list shows the list from its top, where a click on the first row takes the first
// file.
TEST_F(BoxesOnScreenTest, TheOpenBoxAfterOneScrolledToTheEndShowsItsListFromTheTop) {
  for (int i = 1; i <= 40; ++i) MakeFile("many/a" + std::to_string(10 + i));
  FileBrowserRequest open;
  open.bMustExist = true;
  open.title = "open";
  open.initialDir = "many";
  FileBrowserResult result;
  const std::string display = m_Server->Display();
  CommandOutput("DISPLAY=" + display + " xdotool windowfocus --sync " + m_Window + " 2>&1");
  std::thread person = TypeLater(display, 1.5, {"key shift+Tab", "key End", "key Escape"});
  {
    cCancelInTheEnd bound;
    EXPECT_EQ(RunFileBrowser(open, result), 0);
  }
  person.join();
  // The box is 600 x 420, centred in the window of 640 x 480; its list's first row starts
  // 50 pixels below the box's top.
  person = TypeLater(display, 1.5, {"mousemove --window " + m_Window + " 100 90", "click 1", "key Return"});
  {
    cCancelInTheEnd bound;
    EXPECT_EQ(RunFileBrowser(open, result), 1);
  }
  person.join();
  EXPECT_EQ(SavedName(result), "a11");
}

// Nor does the undo of a name box's field reach the next name box: Ctrl+Z there finds
// nothing to undo, and the name it opened on stays.
TEST_F(BoxesOnScreenTest, TheNameBoxAfterATakenOneHasNothingToUndo) {
  PressAhead(m_Server->Display(), m_Window, {"shift+a", "n", "n", "Return"});
  g_Named.clear();
  {
    cCancelInTheEnd bound;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &GameNameProc, 0), 1);
  }
  EXPECT_EQ(g_Named, "Ann");
  std::thread person = TypeLater(m_Server->Display(), 1.5, {"keydown ctrl", "keydown z", "keyup z", "keyup ctrl", "key Return"});
  g_Named.clear();
  {
    cCancelInTheEnd bound;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &GameNameProc, 0), 1);
  }
  person.join();
  EXPECT_EQ(g_Named, "aaa");
}

// Tab and Shift+Tab that bring the keyboard back to a name field select its text, so that
// a name typed next replaces it; without them the caret stays where typing left it. Typed
// at a person's pace once the box shows: a key read while the focus is off the field types
// no character, so keys typed ahead through a Tab would show nothing of this.
TEST_F(BoxesOnScreenTest, TabAndShiftTabBackIntoANameFieldSelectItsText) {
  struct Case {
    const char* what;
    bool fileBox;  // the save box, else a name box
    std::vector<std::string> keys;
    const char* named;
  } const cases[] = {
      {"name box: Tab and Shift+Tab", false, {"J", "o", "Tab", "shift+Tab", "K", "i", "m"}, "Kim"},
      {"name box: Shift+Tab and Tab", false, {"J", "o", "shift+Tab", "Tab", "K", "i", "m"}, "Kim"},
      {"name box: no Tab", false, {"J", "o", "K"}, "JoK"},
      // From the name field Shift+Tab goes to the list, and Tab back.
      {"save box: Shift+Tab and Tab", true, {"J", "o", "shift+Tab", "Tab", "K", "i", "m"}, "Kim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> commands;
    for (const std::string& key : c.keys) commands.push_back("key " + key);
    commands.push_back("key Return");
    CommandOutput("DISPLAY=" + m_Server->Display() + " xdotool windowfocus --sync " + m_Window + " 2>&1");
    std::thread person = TypeLater(m_Server->Display(), 1.5, commands);
    std::string named;
    {
      cCancelInTheEnd bound;
      if (c.fileBox) {
        FileBrowserRequest save;
        save.bSave = true;
        save.bMustExist = false;
        save.title = "save";
        FileBrowserResult result;
        EXPECT_EQ(RunFileBrowser(save, result), 1);
        named = SavedName(result);
      } else {
        g_Named.clear();
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kNameDialog, nullptr, &NameProc, 0), 1);
        named = g_Named;
      }
    }
    person.join();
    EXPECT_EQ(named, c.named);
  }
}
