#pragma once
// Programs on an X server of their own, for tests that run the built player in a real
// window: processes started with an environment of the test's choosing, a private Xvfb,
// the top-level windows of a class as xwininfo lists them, screenshots read back as RGB
// pixels and keys pressed with xdotool as a person presses them.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// 1 when a program of that name is on the PATH.
bool ToolInstalled(const char* name);

// The command's standard output (run by the shell).
std::string CommandOutput(const std::string& command);

// A process started with `args` (looked up on the PATH) under this process's environment
// with `overrides` over it (an empty value removes the entry); its standard output and
// error go to `outputPath`. It is killed when this program ends, however it ends
// (ForkTiedToParent). With `signalAtStart`, that signal is sent to it before it runs the
// program, blocked so that it waits for the program to take it (as if it came in the
// program's first instant). The process id, or -1 when the fork failed.
pid_t StartProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& overrides,
                   const std::string& outputPath, int signalAtStart = 0);

// Waits up to `seconds` for the process; its wait status, or nothing when it had not ended
// in time (it is killed then).
std::optional<int> WaitForProcess(pid_t pid, int seconds);

// 1 while the process has not ended; an ended child is reaped.
bool ProcessRuns(pid_t pid);

// Set to 1, the X servers the tests start (cXServer, tests/support/with_xvfb.sh) have no
// GLX, so that the player draws with SDL's software renderer rather than OpenGL.
constexpr const char* kXServerWithoutGlx = "TOVREL_XVFB_NO_GLX";
bool XServerWithoutGlx();

// An Xvfb of 1024 x 768 at 24 bits on a display number it picks itself (without GLX when
// XServerWithoutGlx()).
class cXServer {
 public:
  // Starts the server; `logPath` takes its output. Display() is empty when it failed.
  explicit cXServer(const std::string& logPath);
  ~cXServer();
  cXServer(const cXServer&) = delete;
  cXServer& operator=(const cXServer&) = delete;

  // ":N".
  const std::string& Display() const { return m_Display; }
  // Kills the server at once (as when the display goes away) and waits for it.
  void Kill();

 private:
  pid_t m_Pid = -1;
  std::string m_Display;
};

// The ids ("0x...") of the top-level windows whose class is `windowClass`, in the order
// xwininfo lists them.
std::vector<std::string> WindowsOfClass(const std::string& display, const std::string& windowClass);

// The id ("0x...") of the top-level window the process put up (its _NET_WM_PID), of any
// class, the first xwininfo lists; empty when it has none.
std::string WindowOfProcess(const std::string& display, pid_t pid);

// A screenshot: 8 bits a channel, rows top first.
struct cScreenShot {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<std::uint8_t> vRgb;

  bool Empty() const { return vRgb.empty(); }
  // The pixel's channels; black outside the picture.
  std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBB
  // The number of pixels in the box for which `test(r, g, b)` holds.
  template <typename Test>
  int Count(int x0, int y0, int w, int h, Test test) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const std::uint32_t p = Pixel(x, y);
        n += test(static_cast<int>(p >> 16), static_cast<int>(p >> 8 & 0xff), static_cast<int>(p & 0xff)) ? 1 : 0;
      }
    return n;
  }
  // The number of pixels in the box that are `colour` as a renderer shows it (Near).
  int CountNear(int x0, int y0, int w, int h, std::uint32_t colour) const {
    return Count(x0, y0, w, h, [colour](int r, int g, int b) { return Near(r << 16 | g << 8 | b, colour); });
  }
  // The box's pixels as a binary PPM, for a person to look at.
  std::string Ppm() const;
  // Whether a pixel read from the screen is `colour` (0xRRGGBB): the renderers SDL picks
  // (OpenGL, the software one) round blended and modulated colours their own ways, so a
  // channel may be off by a few.
  static bool Near(std::uint32_t pixel, std::uint32_t colour);
};

// The window's picture as the server holds it (xwd's dump of a true-colour window); empty
// when it could not be taken.
cScreenShot TakeShot(const std::string& display, const std::string& window);

// Presses a key as a person does: down, held about 100 ms, up (xdotool key names: "z",
// "Return", "Down", "F1").
void PressKey(const std::string& display, const std::string& key);
// Holds a key down or lets it go.
void HoldKey(const std::string& display, const std::string& key, bool down);
// Gives the window the keyboard focus.
void FocusWindow(const std::string& display, const std::string& window);
