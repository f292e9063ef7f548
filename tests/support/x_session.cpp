/*
 * Helpers for tests that drive the player under a virtual X server. cXServer starts Xvfb and
 * learns the display it chose. StartProcess and WaitForProcess run a program with an edited
 * environment and reap it, killing it if it outlives the wait. WindowOfProcess and WindowsOfClass
 * find windows by parsing xwininfo and xprop output. TakeShot turns an xwd dump into RGB bytes
 * that Pixel and Near inspect, and PressKey, HoldKey and FocusWindow send input through xdotool
 * with DISPLAY set.
 */
#include "tests/support/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/child_process.h"

// The base environment that StartProcess copies before applying its overrides.
extern char** environ;

namespace {

// A 20 ms poll gives 50 polls a second, so WaitForProcess(pid, 3) checks at most 150 times before
// its last check.
constexpr int kPollMicroseconds = 20000;
constexpr int kPollsPerSecond = 1000000 / kPollMicroseconds;
// How long a key stays down: about as long as a person holds it (xdotool's sleep).
constexpr const char* kKeyHoldSeconds = "0.1";
// Generous bound for the server to go away; nothing here measures time.
constexpr int kServerEndSeconds = 60;

}  // namespace

// Asks the shell through `command -v`, and is true only when std::system returns 0; `name` goes to
// the shell unquoted.
bool ToolInstalled(const char* name) {
  const std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Reads the command's stdout to the end in 64 KiB chunks. Stderr is caught only when the command
// redirects it, as the callers do. The exit status is dropped, and the result is empty when popen
// fails.
std::string CommandOutput(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  return text;
}

// The child gets the parent's environment with the overrides applied: an empty value removes the
// key, so {"XDG_RUNTIME_DIR", ""} unsets it. Everything is built before the fork, so the child
// only opens, dups and execs.
pid_t StartProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& overrides,
                   const std::string& outputPath, int signalAtStart) {
  std::map<std::string, std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t eq = text.find('=');
    if (eq != std::string::npos) entries[text.substr(0, eq)] = text.substr(eq + 1);
  }
  for (const auto& [key, value] : overrides) {
    if (value.empty()) entries.erase(key);
    else entries[key] = value;
  }
  // argv and envp point into `args` and `env`, which stay unchanged until exec, so the pointers
  // stay valid.
  std::vector<std::string> env;
  for (const auto& [key, value] : entries) env.push_back(key + "=" + value);
  std::vector<char*> argv, envp;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  // The parent gets the child's pid back; the child takes the zero branch and never returns.
  const pid_t pid = ForkTiedToParent();
  if (pid != 0) return pid;
  // Stdout and stderr both go to the truncated output file; if it cannot be opened, the child
  // keeps the parent's streams.
  const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
    close(out);
  }
  // The signal is blocked and then raised, so it stays pending through exec; the started program
  // receives it once it unblocks the signal.
  if (signalAtStart != 0) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, signalAtStart);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    raise(signalAtStart);
  }
  execvpe(argv[0], argv.data(), envp.data());
  // Reached only when exec fails, so the waiting parent sees exit status 127.
  _exit(127);
}

// Returns the raw wait status. After the polls, one last check is made, then SIGKILL and a
// blocking reap, and the result is nullopt; with seconds 0 only that last check runs.
std::optional<int> WaitForProcess(pid_t pid, int seconds) {
  int status = 0;
  for (int poll = 0; poll < seconds * kPollsPerSecond; ++poll) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(kPollMicroseconds);
  }
  if (waitpid(pid, &status, WNOHANG) == pid) return status;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

// waitpid with WNOHANG returns 0 only while the child is alive. A child that has ended is reaped
// here, so a later wait on it finds nothing.
bool ProcessRuns(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// Only the exact value "1" counts.
bool XServerWithoutGlx() {
  const char* value = std::getenv(kXServerWithoutGlx);
  return value != nullptr && std::string(value) == "1";
}

cXServer::cXServer(const std::string& logPath) {
  // The server picks a free display and writes its number into the pipe.
  int fds[2];
  // Without a pipe the constructor returns without starting a server.
  if (pipe(fds) != 0) return;
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp"};
  // Without GLX, SDL draws with its software renderer rather than OpenGL (Mesa's
  // llvmpipe): ctest runs the real-window tests once on each (docs/testing.md).
  if (XServerWithoutGlx()) args.insert(args.end(), {"-extension", "GLX"});
  m_Pid = StartProcess(args, {}, logPath);
  // The parent closes its write end, so the read below ends at EOF if Xvfb dies without writing a
  // display number, instead of blocking.
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) m_Display = ":" + number;
}

// SIGTERM first; if the server is still there after 60 s, WaitForProcess kills it.
cXServer::~cXServer() {
  if (m_Pid <= 0) return;
  kill(m_Pid, SIGTERM);
  WaitForProcess(m_Pid, kServerEndSeconds);
}

void cXServer::Kill() {
  if (m_Pid <= 0) return;
  kill(m_Pid, SIGKILL);
  WaitForProcess(m_Pid, kServerEndSeconds);
  // Marked gone so that the destructor does not signal the pid again.
  m_Pid = -1;
}

// xwininfo shows a window's instance and class as ("a" "b"), so the tag matches only windows whose
// two names both equal windowClass. For each match, the 0x id is taken from the start of its line
// up to the next space.
std::vector<std::string> WindowsOfClass(const std::string& display, const std::string& windowClass) {
  const std::string tag = "(\"" + windowClass + "\" \"" + windowClass + "\")";
  const std::string tree = CommandOutput("xwininfo -display " + display + " -root -children 2>/dev/null");
  std::vector<std::string> windows;
  std::size_t at = 0;
  while ((at = tree.find(tag, at)) != std::string::npos) {
    const std::size_t line = tree.rfind('\n', at);
    const std::size_t start = tree.find("0x", line == std::string::npos ? 0 : line);
    windows.push_back(tree.substr(start, tree.find(' ', start) - start));
    at += tag.size();
  }
  return windows;
}

// xprop prints "_NET_WM_PID(CARDINAL) = 1234". Matching "= 1234\n" keeps pid 1234 from matching
// 12345. The result is empty when no window matches.
std::string WindowOfProcess(const std::string& display, pid_t pid) {
  const std::string tree = CommandOutput("xwininfo -display " + display + " -root -children 2>/dev/null");
  std::istringstream lines(tree);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t start = line.find("0x");
    if (start == std::string::npos || line.find("(\"") == std::string::npos) continue;
    const std::string window = line.substr(start, line.find(' ', start) - start);
    const std::string prop = CommandOutput("xprop -display " + display + " -id " + window + " _NET_WM_PID 2>/dev/null");
    if (prop.find("= " + std::to_string(pid) + "\n") != std::string::npos) return window;
  }
  return std::string();
}

std::uint32_t cScreenShot::Pixel(int x, int y) const {
  // Outside the shot, the result is 0, the same as a black pixel.
  if (x < 0 || y < 0 || x >= nWidth || y >= nHeight) return 0;
  // Three bytes a pixel, row by row: (2,1) in a shot 4 wide starts at byte (1*4+2)*3 = 18.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(nWidth) + static_cast<std::size_t>(x)) * 3;
  return static_cast<std::uint32_t>(vRgb[i]) << 16 | static_cast<std::uint32_t>(vRgb[i + 1]) << 8 | vRgb[i + 2];
}

bool cScreenShot::Near(std::uint32_t pixel, std::uint32_t colour) {
  // Seen: 0x65a8f8 and 0x64a8f8, 0xbad4f3 and 0xb9d3f2 for one colour on two renderers.
  constexpr int kSlack = 6;
  // Each channel must lie within 6: 0x65a8f8 and 0x64a8f8 differ by 1 in red only.
  for (const int shift : {16, 8, 0}) {
    const int a = static_cast<int>(pixel >> shift & 0xff), b = static_cast<int>(colour >> shift & 0xff);
    if (std::abs(a - b) > kSlack) return false;
  }
  return true;
}

std::string cScreenShot::Ppm() const {
  // A binary PPM, for example "P6\n1024 768\n255\n" followed by width*height*3 bytes.
  std::string bytes = "P6\n" + std::to_string(nWidth) + " " + std::to_string(nHeight) + "\n255\n";
  bytes.append(vRgb.begin(), vRgb.end());
  return bytes;
}

cScreenShot TakeShot(const std::string& display, const std::string& window) {
  // xwd's dump: a header of big-endian 32-bit fields, the colour table, then the pixels
  // in rows of bytes_per_line in the server's byte order.
  const std::string xwd = CommandOutput("xwd -display " + display + " -silent -id " + window + " 2>/dev/null");
  // Every failure returns this empty shot, with no pixels.
  cScreenShot shot;
  constexpr std::size_t kFields = 25;
  // 25 header fields of 4 bytes each: a dump shorter than 100 bytes is rejected.
  if (xwd.size() < kFields * 4) return shot;
  auto field = [&](std::size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(xwd.data()) + i * 4;
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
  };
  const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                      bitsPerPixel = field(11), bytesPerLine = field(12), redMask = field(14),
                      greenMask = field(15), blueMask = field(16), colours = field(19);
  // The server's true-colour pixels only: 32 bits with a byte a channel.
  if (bitsPerPixel != 32 || redMask != 0xff0000 || greenMask != 0xff00 || blueMask != 0xff) return shot;
  // These bounds keep the sizes and offsets below from overflowing, and reject rows shorter than
  // four bytes a pixel.
  if (width == 0 || height == 0 || width > 8192 || height > 8192 || colours > 65536 || bytesPerLine < width * 4) return shot;
  // Each colour table entry takes 12 bytes, and the pixels start after the header and the table.
  const std::size_t offset = static_cast<std::size_t>(headerSize) + static_cast<std::size_t>(colours) * 12;
  // The whole pixel area must be present, with bytesPerLine per row including any padding.
  if (xwd.size() < offset + static_cast<std::size_t>(bytesPerLine) * height) return shot;
  shot.nWidth = static_cast<int>(width);
  shot.nHeight = static_cast<int>(height);
  shot.vRgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(xwd.data()) + offset +
                      static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * 4;
      // Byte order 0 stores the low byte first: the bytes f8 a8 65 00 read as 0x0065a8f8.
      const std::uint32_t pixel = byteOrder == 0 ? (static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
                                                    static_cast<std::uint32_t>(p[1]) << 8 | p[0])
                                                 : (static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                                                    static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
      // Only red, green and blue are kept; the top byte is dropped.
      std::uint8_t* out = &shot.vRgb[(static_cast<std::size_t>(y) * width + x) * 3];
      out[0] = static_cast<std::uint8_t>(pixel >> 16);
      out[1] = static_cast<std::uint8_t>(pixel >> 8);
      out[2] = static_cast<std::uint8_t>(pixel);
    }
  return shot;
}

// A single keydown or keyup, so calls come in pairs. The output is discarded.
void HoldKey(const std::string& display, const std::string& key, bool down) {
  const std::string command = "xdotool " + std::string(down ? "keydown " : "keyup ") + key;
  CommandOutput("DISPLAY=" + display + " " + command + " 2>&1");
}

void PressKey(const std::string& display, const std::string& key) {
  // One xdotool for down, hold and up: a second process started for the release could be
  // late on a loaded machine and hold the key long enough for the game to repeat it.
  CommandOutput("DISPLAY=" + display + " xdotool keydown " + key + " sleep " + kKeyHoldSeconds + " keyup " + key + " 2>&1");
}

// Asks xdotool to give keyboard focus to the window id, as returned by WindowOfProcess.
void FocusWindow(const std::string& display, const std::string& window) {
  CommandOutput("DISPLAY=" + display + " xdotool windowfocus " + window + " 2>&1");
}
