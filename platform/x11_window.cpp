/*
 * Connects the SDL display window to X11: it sets the window's WM_CLASS, replaces Xlib's I/O error
 * handler so that a lost server connection ends the process through _exit, and turns raw X events
 * that SDL passes on into key notices. The calls that use SDL's window-manager info do nothing
 * unless SDL reports X11.
 */
#include "platform/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

std::atomic<void (*)()> g_DisplayLostReport{nullptr};

// Uses only write and _exit, so neither stdio nor the global destructors run. The report, when one
// is set, runs before the exit. The handler never returns.
int OnDisplayConnectionLost(Display*) {
  static const char kNotice[] = "the connection to the X server was lost: the player ends\n";
  const ssize_t written = write(STDERR_FILENO, kNotice, sizeof kNotice - 1);
  static_cast<void>(written);
  if (void (*report)() = g_DisplayLostReport.load()) report();
  _exit(kDisplayLostExitCode);
}

}  // namespace

void SetX11WindowClass(SDL_Window* window, const std::string& className) {
  if (window == nullptr || className.empty()) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // XClassHint takes non-const strings, so the name is copied into a writable, terminated buffer.
  // The same name serves as both the instance name and the class.
  std::vector<char> name(className.begin(), className.end());
  name.push_back('\0');
  XClassHint hint;
  hint.res_name = name.data();
  hint.res_class = name.data();
  XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
  XFlush(info.info.x11.display);
}

void EndProgramOnDisplayLoss(void (*report)()) {
  // The report is stored before the handler is installed, so a loss reported at once already sees
  // it.
  g_DisplayLostReport.store(report);
  WatchDisplayConnection();
}

void WatchDisplayConnection() { XSetIOErrorHandler(OnDisplayConnectionLost); }

cDisplayKeyNotice DisplayKeyNoticeOf(const SDL_Event& event) {
  cDisplayKeyNotice notice;
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return notice;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  switch (x.type) {
    case FocusIn:
      notice.kind = cDisplayKeyNotice::eKind::kFocused;
      break;
    // Keycode k is bit k % 8 of byte k / 8, so keycode 38 is bit 6 of byte 4.
    case KeymapNotify:
      notice.kind = cDisplayKeyNotice::eKind::kKeysDown;
      // The first byte (keycodes 0 to 7, which name no key) is not part of the report.
      for (int code = 8; code < 256; ++code)
        if ((static_cast<unsigned char>(x.xkeymap.key_vector[code / 8]) & (1u << (code % 8))) != 0)
          notice.keys.set(static_cast<std::size_t>(code));
      break;
    case KeyPress:
    case KeyRelease:
      notice.kind = x.type == KeyPress ? cDisplayKeyNotice::eKind::kKeyDown : cDisplayKeyNotice::eKind::kKeyUp;
      notice.code = static_cast<int>(x.xkey.keycode);
      break;
    default:
      break;
  }
  return notice;
}
