#include "shell/win_main.h"

#include <atomic>
#include <cstring>

#include "app/main_window_handle.h"
#include "app/message_boxes.h"
#include "app/own_texts.h"
#include "app/path_helpers.h"
#include "app/report_log.h"
#include "app/system_report.h"
#include "app/test_play_flag.h"
#include "app/thread.h"
#include "app/ui/dialog.h"
#include "media/draw/dd_display.h"
#include "media/draw/display_state.h"
#include "media/draw/font.h"
#include "media/sound/bgm.h"
#include "media/sound/sound.h"
#include "platform/cp932.h"
#include "platform/host_files.h"
#include "platform/main_loop.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/midi_synth.h"
#include "platform/single_instance.h"
#include "platform/win_time.h"
#include "platform/window_class.h"
#include "platform/x11_window.h"
#include "shell/frame_limit.h"
#include "shell/game_init.h"
#include "shell/game_mgr.h"
#include "shell/main_wnd.h"
#include "shell/test_play_notice.h"

namespace {

// The instance WinMain was given; set there on the main thread.
HINSTANCE g_hInstance = nullptr;

constexpr const char* kReportLogName = "Report_Game.txt";
constexpr const char* kECLogName = "EC_Game.txt";
constexpr const char* kDataVersionText = "811";
constexpr const char* kInstanceName = "ゲーム";
constexpr const char* kInstanceCaption = "二重起動";
constexpr const char* kWindowClassName = "Tovrelkit4";
constexpr int kProgramIcon = 101;

// The main window: a 640 x 480 client area with a caption, the system menu and the
// minimise and maximise boxes; at most that size and at least 100 x 100.
constexpr DWORD kMainWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr int kMinClientSize = 100;
constexpr int kWindowX = 100;
constexpr int kWindowY = 100;

// Posted to the new game thread until a post succeeds; the thread drops it.
constexpr UINT kThreadQueueProbe = WM_APP;
// The longest the message loop waits in one turn when nothing wakes it earlier.
constexpr int kIdleWaitMs = 100;

// Keeps the player to one instance. False when this process is to end: the user chose
// not to replace the running player, or it could not be ended.
bool KeepSingleInstance(cInstanceLock& lock) {
  switch (lock.Acquire(kInstanceName)) {
    case eInstanceLock::kTaken:
      return true;
    case eInstanceLock::kFailed:
      // No lock file can be had at all: the player runs without the guard, as it would
      // where the system could make no mutex.
      WriteReport("二重起動の確認ができません (ロックファイルを開けません)");
      return true;
    case eInstanceLock::kHeldByAnother:
      break;
  }
  // The person decides; with no display to ask on, the running game is left alone.
  const int answer = MessageBoxUnattendedA(nullptr,
                                           "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\n"
                                           "Running this program now. Restart?",
                                           kInstanceCaption, MB_YESNO, IDNO);
  if (answer != IDYES) return false;
  switch (lock.TakeOver(500)) {
    case eTakeOver::kCannotEnd:
    case eTakeOver::kStillHeld:
      // The running player keeps its game: it could not be ended, or its lock outlived the
      // wait. Two players on one game would each write its saves over the other's.
      WriteReport("二重起動 : 実行中のプレイヤー (プロセス %ld) を終了できません", lock.HolderProcess());
      MessageBoxA(nullptr, "プログラムの終了に失敗しました。", kInstanceCaption, MB_OK);
      return false;
    case eTakeOver::kNotAPlayer:
      // The lock file names a process that is no player holding the lock: it is left
      // alone, and this player runs beside whatever holds the lock.
      WriteReport("二重起動 : ロックファイルのプロセス %ld は実行中のプレイヤーではないため終了しません",
                  lock.HolderProcess());
      break;
    case eTakeOver::kTaken:
    case eTakeOver::kNoProcess:  // the other player has no window yet: both run
      break;
  }
  return true;
}

bool RegisterMainWindowClass(HINSTANCE hInstance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = hInstance;
  windowClass.hIcon = LoadIconA(hInstance, kProgramIcon);
  windowClass.hCursor = LoadArrowCursor();
  windowClass.hbrBackground = GetStockBrush(LTGRAY_BRUSH);
  windowClass.lpszClassName = kWindowClassName;
  windowClass.hIconSm = LoadIconA(hInstance, kProgramIcon);
  return RegisterClassExA(&windowClass) != 0;
}

bool CreateMainWindow() {
  g_MainWnd.SetFrame(kClientWidth, kClientHeight, kMinClientSize, kMinClientSize, kClientWidth, kClientHeight,
                     kMainWindowStyle, 0, 0, 0, 0, 0);
  if (!g_MainWnd.Create("", kWindowX, kWindowY, MainWndProc)) return false;
  g_MainWnd.Center();
  return true;
}

// The X server went away under the running player: the line is the last the log gets.
void ReportDisplayLost() { WriteReport("Xサーバとの接続が切れました！プログラムを終了します。"); }

// A request to end the program (a signal to end, or a box's close by one) that came
// before the game runs ends the start-up there, with nothing written but the log.
bool EndAskedBeforeTheGame() {
  if (!TerminationRequested()) return false;
  WriteReport("終了の要求を受けたため、ゲームを始めずに終了します");
  return true;
}

// A WM_QUIT that did not come through the close sequence leaves threads running; they
// must not draw into a display that GameEnd releases.
void EndWorkerThreads() {
  ExitThreadWithin(thLoad, "thLoad");
  ExitThreadWithin(thPause, "thPause");
  ExitThreadWithin(thRanking, "thRanking");
  ExitThreadWithin(thGame, "thGame");
}

}  // namespace

unsigned GameLoop(void*) {
  RestartFrameCount();
  for (;;) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        WriteEC("GameLoop WM_QUIT!");
        return 1;
      }
      continue;  // the queue probe and anything else: dropped
    }
    // No frame runs past the count while the close sequence comes.
    if (!g_bActive.load() || FrameLimitReached()) {
      Sleep(1);
      continue;
    }
    if (!g_GameMgr.Frame()) {
      PostMessageA(g_hWnd, WM_CLOSE, 0, 0);
      return 1;
    }
    CountFrameRun();
  }
}

bool StartGameThread() {
  if (!thGame.Start(GameLoop, nullptr)) return false;
  // A post that succeeds proves the thread's queue exists, so the WM_QUIT of a later Exit
  // cannot be lost. A thread that has already ended (its first frame closed the program)
  // has no queue left to prove.
  while (!PostThreadMessageA(thGame.ThreadId(), kThreadQueueProbe, 0, 0)) {
    if (!thGame.IsRunning()) break;
    Sleep(1);
  }
  return true;
}

int RunMessageLoop() {
  MSG msg{};
  for (;;) {
    PumpMainWindowEvents(0);
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    PumpMainWindowEvents(kIdleWaitMs);
  }
}

void GameEnd() {
  if (lpDTCon != nullptr || lpDDCon != nullptr) {
    if (g_Font[0].m_lpFastFont_FullAdd) WriteReport("Font10 : %d", g_Font[0].m_lpFastFont_FullAdd->m_nCount);
    if (g_Font[1].m_lpFastFont_FullAdd) WriteReport("Font16 : %d", g_Font[1].m_lpFastFont_FullAdd->m_nCount);
  }
  timeEndPeriod(1);
  DSRelease();
  g_Bgm.Release();
  g_GameMgr.DeleteAllScenes();
  for (cFont& font : g_Font) font.Release();
  for (DDSURFACEDATA& strip : g_FontDigitSurface) DDReleaseSurface(&strip);
  if (g_bWindow) DDRelease();
  else DDEnd();
  cHook::Unhook();
}

int WinMain(HINSTANCE hInstance, HINSTANCE, const char* lpCmdLine, int nCmdShow) {
  SetECLog(0, kECLogName);
  char reportPath[MAX_PATH];
  std::strcpy(reportPath, kReportLogName);
  // A folder too deep for an absolute name: the name alone still names the file there.
  if (!MakeFullPath(reportPath)) std::strcpy(reportPath, kReportLogName);
  if (!OpenReportLog(reportPath)) {
    // The player does not run without its report log; a game folder it cannot write (a
    // read-only medium, another user's folder) would otherwise end it without a word. The
    // folder is the person's, not the game's: it is named as the system names it, with its
    // own separators, so that it can be found and its rights mended.
    ErrMesBox(OwnText(eOwnText::kReportLogNotCreated, {Utf8ToCp932(HostPath(reportPath))}).c_str());
    return 0;
  }
  WriteReport("App : ver %s", kDataVersionText);
  WriteSystemReport();
  if (EndAskedBeforeTheGame()) return 0;

  g_bTestPlay = nCmdShow == kTestPlayShowCommand ? 1 : 0;
  // Held until the end of WinMain; released on every way out.
  cInstanceLock instance;
  if (!KeepSingleInstance(instance) || EndAskedBeforeTheGame()) return 0;

  g_hInstance = hInstance;
  EndProgramOnDisplayLoss(ReportDisplayLost);
  if (!RegisterMainWindowClass(hInstance)) return 0;
  if (!CreateMainWindow()) {
    ErrMesBox("ウインドウが生成出来ません！");
    return 0;
  }
  // The MIDI synthesiser and its SoundFont load on a thread of their own while the game
  // starts, so that the first song does not wait for them (the start-up frees them again
  // when the music is off). Not before the window: the display's start forks a child (the
  // desktop bus's launcher) that allocates before it runs the launcher, and a thread
  // allocating at the moment of the fork leaves the child waiting for a lock nobody
  // releases in it, the player with it (AddressSanitizer's allocator has no guard at fork).
  PreloadMidiSynth();
  // From now on a second player can end this one.
  instance.RecordProcess();
  if (g_bTestPlay) NotifyTestPlayStart(g_MainWnd.GetHandle());

  if (EndAskedBeforeTheGame() || !GameInit(lpCmdLine != nullptr ? lpCmdLine : "", nCmdShow) ||
      EndAskedBeforeTheGame()) {
    GameEnd();
    if (g_bTestPlay) NotifyTestPlayEnd(g_MainWnd.GetHandle(), 0);
    return 0;
  }

  g_bGameRunning.store(1);
  if (!StartGameThread()) {
    // Nothing would ever draw or end the program: say so and end in order.
    g_bGameRunning.store(0);
    WriteReportBox("%s", OwnText(eOwnText::kGameThread));
    GameEnd();
    if (g_bTestPlay) NotifyTestPlayEnd(g_MainWnd.GetHandle(), 0);
    return 0;
  }

  BeginMainLoop();
  const int exitCode = RunMessageLoop();
  EndMainLoop();
  EndWorkerThreads();
  GameEnd();
  return exitCode;
}
