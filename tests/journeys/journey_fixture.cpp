#include "tests/journeys/journey_fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo/demo_game.h"
#include "tests/support/failed_frames.h"

namespace {

constexpr const char* kPlayerClass = "Tovrelkit4";
constexpr int kPollMicroseconds = 100000;

// The monotonic clock in seconds.
double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The end of a wait's bound; waits poll what the program shows until then.
double Deadline(int seconds) { return Now() + seconds; }
// A player runs far longer than any journey; the journey ends it.
constexpr const char* kFrameBound = "1000000";
constexpr int kEndSeconds = 30;

bool Yellow(int r, int g, int b) { return r > 200 && g > 200 && b < 100; }

// The demo's screens by the colour of a corner: the title's brown ground at the foot, the
// dark blue foot of the challenge and option screens, the black of the map menu.
constexpr std::uint32_t kTitleGround = 0x996633;
constexpr std::uint32_t kListFoot = 0x000033;
constexpr std::uint32_t kMapGrass = 0x33cc33;
constexpr std::uint32_t kBoxGrey = 0xf0f0f0;
constexpr std::uint32_t kRowSelected = 0xbad4f3;  // the selected row of the file box's list
constexpr std::uint32_t kFocusFrame = 0x65a8f8;   // the frame of a file box's part with the keys
constexpr std::uint32_t kWindowBlue = 0x000066;
constexpr std::uint32_t kBlack = 0x000000;

// The row, of `rows` rows `step` apart from `y0`, whose box at x0 (w x h) holds the most
// cursor pixels (at least `least`); -1 when none does.
int CursorRow(const cScreenShot& shot, int x0, int y0, int w, int h, int step, int rows, int least) {
  int best = -1;
  int most = least - 1;
  for (int row = 0; row < rows; ++row) {
    const int n = shot.Count(x0, y0 + row * step, w, h, Yellow);
    if (n > most) {
      most = n;
      best = row;
    }
  }
  return best;
}

// Colours are read as a renderer shows them: a channel may be off by a few (cScreenShot::Near).
int CountColour(const cScreenShot& shot, int x0, int y0, int w, int h, std::uint32_t colour) {
  return shot.CountNear(x0, y0, w, h, colour);
}

bool IsColour(const cScreenShot& shot, int x, int y, std::uint32_t colour) { return cScreenShot::Near(shot.Pixel(x, y), colour); }

}  // namespace

namespace demo_screen {

int TitleRow(const cScreenShot& s) { return IsColour(s, 5, 470, kTitleGround) ? CursorRow(s, 176, 240, 64, 32, 32, 7, 20) : -1; }

int OptionsRow(const cScreenShot& s) {
  return IsColour(s, 5, 470, kListFoot) && s.Count(192, 96, 16, 96, Yellow) < 8 ? CursorRow(s, 48, 96, 16, 16, 16, 6, 8)
                                                                               : -1;
}

int MapMenuRow(const cScreenShot& s) {
  return IsColour(s, 5, 5, kBlack) && IsColour(s, 5, 470, kBlack) ? CursorRow(s, 0, 192, 640, 16, 16, 4, 8) : -1;
}

ScreenTest Title(int row) {
  return [row](const cScreenShot& s) { return TitleRow(s) == row; };
}

ScreenTest TitleSlots(int row) {
  return [row](const cScreenShot& s) {
    return IsColour(s, 5, 470, kTitleGround) && CursorRow(s, 144, 160, 48, 16, 16, 10, 8) == row;
  };
}

ScreenTest ChallengeList(int row) {
  return [row](const cScreenShot& s) {
    return IsColour(s, 5, 470, kListFoot) && CursorRow(s, 32, 160, 32, 32, 32, 10, 20) == row;
  };
}

ScreenTest ChallengeCleared(int row) {
  return [row](const cScreenShot& s) {
    return s.Count(320, 160 + 32 * row, 32, 32, [](int r, int g, int b) { return g > 180 && r < 100 && b < 100; }) > 50;
  };
}

ScreenTest Options(int row) {
  return [row](const cScreenShot& s) { return OptionsRow(s) == row; };
}

ScreenTest OptionValue(int row) {
  return [row](const cScreenShot& s) {
    return IsColour(s, 5, 470, kListFoot) && CursorRow(s, 192, 96, 16, 16, 16, 6, 8) == row;
  };
}

ScreenTest Map() {
  return [](const cScreenShot& s) { return CountColour(s, 0, 0, s.nWidth, s.nHeight, kMapGrass) > 30000; };
}

ScreenTest MapMenu(int row) { return MapMenuList(192, row); }

ScreenTest MapMenuList(int y, int row) {
  return [y, row](const cScreenShot& s) {
    return IsColour(s, 5, 5, kBlack) && IsColour(s, 5, 470, kBlack) && CursorRow(s, 0, y, 640, 16, 16, 10, 8) == row;
  };
}

ScreenTest Box() {
  return [](const cScreenShot& s) { return CountColour(s, 0, 0, s.nWidth, s.nHeight, kBoxGrey) > 5000; };
}

ScreenTest FileBox() {
  return [](const cScreenShot& s) { return CountColour(s, 20, 50, 600, 400, kBoxGrey) > 150000; };
}

ScreenTest Question() {
  return [](const cScreenShot& s) { return Box()(s) && !FileBox()(s); };
}

int QuestionFocus(const cScreenShot& s) {
  if (!Question()(s)) return -1;
  // The question is centred on the window: its left edge is the first grey of the middle row.
  int left = -1;
  for (int x = 0; x < s.nWidth / 2 && left < 0; ++x)
    if (IsColour(s, x, s.nHeight / 2, kBoxGrey)) left = x;
  if (left < 0) return -1;
  // The frame's pixels, whichever width a renderer draws it with; their middle lies over
  // the framed button, the first 8 to 104 pixels right of the edge, the second 112 to 208.
  long sumX = 0;
  int n = 0;
  for (int y = s.nHeight / 2 - 100; y < s.nHeight / 2 + 100; ++y)
    for (int x = left; x < s.nWidth - left; ++x)
      if (IsColour(s, x, y, kFocusFrame)) {
        sumX += x;
        ++n;
      }
  if (n < 100) return -1;
  return sumX / n - left < 108 ? 0 : 1;
}

ScreenTest FileListFocused() {
  // The frame's left side runs down x = 26 and 27 beside the list, two pixels wide: a
  // renderer may draw it a pixel wider on either side, never narrower.
  return [](const cScreenShot& s) { return FileBox()(s) && CountColour(s, 25, 100, 4, 250, kFocusFrame) >= 2 * 250; };
}

int FileListRow(const cScreenShot& s) {
  // The list's rows are 17 pixels high from y = 86; the selected one is light blue.
  if (!FileBox()(s)) return -1;
  int best = -1;
  int most = 2000;
  for (int row = 0; row < 16; ++row) {
    const int n = CountColour(s, 40, 86 + 17 * row, 500, 17, kRowSelected);
    if (n > most) {
      most = n;
      best = row;
    }
  }
  return best;
}

ScreenTest FileBoxRefusal() {
  return [](const cScreenShot& s) {
    return FileBox()(s) &&
           s.Count(25, 422, 590, 26, [](int r, int g, int b) { return r > 140 && g < 60 && b < 60; }) > 20;
  };
}

ScreenTest Ranking() {
  return [](const cScreenShot& s) { return CountColour(s, 200, 100, 240, 200, kWindowBlue) > 20000; };
}

ScreenTest Not(ScreenTest test) {
  return [test](const cScreenShot& s) { return !s.Empty() && !test(s); };
}

}  // namespace demo_screen

void cJourneyTest::SetUp() {
  cTempDirTest::SetUp();
  for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "xprop", "xwd"})
    if (!ToolInstalled(tool)) GTEST_SKIP() << tool << " is needed (scripts/setup.sh installs it)";
  m_Server.emplace(Dir() + "/xvfb.txt");
  ASSERT_FALSE(m_Server->Display().empty()) << ReadBytes(Dir() + "/xvfb.txt");
  m_Display = m_Server->Display();
  ASSERT_EQ(WriteDemoGame(), 1);
  // The instance lock's folder: the user's own, as a desktop session gives it.
  const std::string runtime = Dir() + "/runtime";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
}

void cJourneyTest::TearDown() {
  EndPlayers();
  m_Server.reset();
  cTempDirTest::TearDown();
}

int cJourneyTest::StartPlayer(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
  const int index = static_cast<int>(m_Players.size());
  cPlayer& player = m_Players.emplace_back();
  player.strTrace = Dir() + "/trace_" + std::to_string(index) + ".jsonl";
  std::map<std::string, std::string> overrides = {{"DISPLAY", m_Display},
                                                  {"SDL_VIDEODRIVER", "x11"},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"WAYLAND_DISPLAY", ""},
                                                  {"TOVREL_FRAMES", kFrameBound},
                                                  {"TOVREL_TRACE", player.strTrace},
                                                  {"TOVREL_SEED", "7"},
                                                  {"LANG", "C.UTF-8"},
                                                  {"LC_ALL", ""},
                                                  {"LC_MESSAGES", ""},
                                                  {"XDG_RUNTIME_DIR", Dir() + "/runtime"}};
  for (const auto& [key, value] : env) overrides[key] = value;
  std::vector<std::string> argv = {kPlayerProgram};
  argv.insert(argv.end(), args.begin(), args.end());
  player.pid = StartProcess(argv, overrides, Dir() + "/player_" + std::to_string(index) + ".txt");
  EXPECT_GT(player.pid, 0);
  return index;
}

void cJourneyTest::AttachWindow(int index) {
  const pid_t pid = Pid(index);
  const double deadline = Deadline(60);
  while (Now() < deadline) {
    // The player's own window, of whatever class: a box asked before the game's window
    // exists has a window of its own.
    const std::string window = WindowOfProcess(m_Display, pid);
    if (!window.empty()) {
      m_Window = window;
      m_nAttached = index;
      FocusWindow(m_Display, m_Window);
      return;
    }
    if (!ProcessRuns(pid)) {
      ADD_FAILURE() << "the player ended: " << ReadBytes(Dir() + "/player_" + std::to_string(index) + ".txt");
      return;
    }
    usleep(kPollMicroseconds);
  }
  // What the player was doing, for a start that never came to a window.
  ADD_FAILURE() << "no window of the player:\n"
                << CommandOutput("xwininfo -display " + m_Display + " -root -children") << "its state: "
                << CommandOutput("grep -E '^(State|Threads)' /proc/" + std::to_string(pid) + "/status") << "waiting in: "
                << ReadBytes("/proc/" + std::to_string(pid) + "/wchan") << "\nits output: "
                << ReadBytes(Dir() + "/player_" + std::to_string(index) + ".txt") << "\nits report log: "
                << ReadBytes(Dir() + "/Report_Game.txt");
}

cScreenShot cJourneyTest::Shot() {
  if (m_Window.empty()) return cScreenShot();
  cScreenShot shot = TakeShot(m_Display, m_Window);
  // The window looked at went away: the player may have put up another one (with SDL's
  // software renderer, the game's window replaces the one a box before it was shown in,
  // where OpenGL keeps it). The look follows the same player to its window now.
  if (shot.Empty() && m_nAttached >= 0) {
    const std::string window = WindowOfProcess(m_Display, Pid(m_nAttached));
    if (!window.empty() && window != m_Window) {
      m_Window = window;
      FocusWindow(m_Display, m_Window);
      shot = TakeShot(m_Display, m_Window);
    }
  }
  return shot;
}
std::string cJourneyTest::Keep(const std::string& name, const cScreenShot& shot) const {
  std::string file = name + ".ppm";
  for (char& c : file)
    if (c == '/') c = '_';
  const std::string path = FailedFramePath(file);
  std::ofstream(path, std::ios::binary) << shot.Ppm();
  return path;
}

bool cJourneyTest::WaitFor(const ScreenTest& test, const std::string& what, int seconds) {
  cScreenShot shot;
  for (const double deadline = Deadline(seconds); Now() < deadline;) {
    shot = Shot();
    if (!shot.Empty() && test(shot)) return true;
    usleep(kPollMicroseconds);
  }
  ADD_FAILURE() << "the screen never showed " << what << "; the last screen: " << Keep(what, shot);
  return false;
}

bool cJourneyTest::PressUntil(const std::string& key, const ScreenTest& test, const std::string& what, int tries,
                              int secondsEach) {
  cScreenShot shot;
  for (int attempt = 0; attempt < tries; ++attempt) {
    Press(key);
    for (const double deadline = Deadline(secondsEach); Now() < deadline;) {
      shot = Shot();
      if (!shot.Empty() && test(shot)) return true;
      usleep(kPollMicroseconds);
    }
  }
  ADD_FAILURE() << key << " never brought " << what << "; the last screen: " << Keep(what, shot);
  return false;
}

bool cJourneyTest::PressForBox(const std::string& key, const ScreenTest& test, const std::string& what) {
  return PressUntil(key, test, what, 3, 30);
}

void cJourneyTest::Press(const std::string& key) {
  FocusWindow(m_Display, m_Window);
  PressKey(m_Display, key);
}

bool cJourneyTest::MoveTo(const RowOf& rowOf, int target, const std::string& what) {
  constexpr int kMostPresses = 16;
  cScreenShot shot;
  int row = -1;
  for (int press = 0; press < kMostPresses; ++press) {
    // The row as it stands once the screen shows one.
    for (const double deadline = Deadline(10); Now() < deadline;) {
      shot = Shot();
      row = shot.Empty() ? -1 : rowOf(shot);
      if (row >= 0) break;
      usleep(kPollMicroseconds);
    }
    if (row == target) return true;
    if (row < 0) break;
    const int from = row;
    Press(row < target ? "Down" : "Up");
    for (const double deadline = Deadline(3); Now() < deadline;) {
      shot = Shot();
      if (!shot.Empty() && rowOf(shot) != from) break;
      usleep(kPollMicroseconds);
    }
  }
  ADD_FAILURE() << "the cursor never reached " << what << " (row " << row << "); the last screen: " << Keep(what, shot);
  return false;
}

void cJourneyTest::Hold(const std::string& key, bool down) {
  if (down) FocusWindow(m_Display, m_Window);
  HoldKey(m_Display, key, down);
}

void cJourneyTest::Focus() { FocusWindow(m_Display, m_Window); }

void cJourneyTest::Type(const std::string& text) {
  // Letters, digits, '.', '_' and '-' only: nothing the shell would read.
  for (const char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '_' && c != '-') {
      ADD_FAILURE() << "cannot type " << text;
      return;
    }
  FocusWindow(m_Display, m_Window);
  CommandOutput("DISPLAY=" + m_Display + " xdotool type --delay 120 " + text + " 2>&1");
}

void cJourneyTest::Click(int x, int y) {
  CommandOutput("DISPLAY=" + m_Display + " xdotool mousemove --window " + m_Window + " " + std::to_string(x) + " " +
                std::to_string(y) + " click 1 2>&1");
}

std::vector<cTraceFrame> cJourneyTest::Trace(int index) const {
  std::vector<cTraceFrame> frames;
  std::istringstream lines(ReadBytes(m_Players.at(static_cast<std::size_t>(index)).strTrace));
  std::string line;
  while (std::getline(lines, line)) {
    // The last line may be half-written while the player runs.
    if (lines.eof()) break;
    cTraceFrame frame;
    std::string error;
    if (ParseTraceLine(line, frame, error)) frames.push_back(std::move(frame));
  }
  return frames;
}

bool cJourneyTest::WaitForTrace(const std::function<bool(const std::vector<cTraceFrame>&)>& test,
                                const std::string& what, int seconds, int index) {
  for (const double deadline = Deadline(seconds); Now() < deadline;) {
    if (test(Trace(index))) return true;
    if (!ProcessRuns(Pid(index))) break;
    usleep(kPollMicroseconds);
  }
  const std::vector<cTraceFrame> frames = Trace(index);
  ADD_FAILURE() << "the play trace never showed " << what << " (" << frames.size() << " lines, the last "
                << (frames.empty() ? std::string("none") : frames.back().strLine) << "); the last screen: "
                << Keep(what, Shot()) << "\n"
                << ReadBytes(Dir() + "/player_" + std::to_string(index) + ".txt");
  return false;
}

bool cJourneyTest::WaitForFile(const std::string& path, const std::string& what, int seconds) {
  for (const double deadline = Deadline(seconds); Now() < deadline;) {
    if (std::filesystem::exists(Dir() + "/" + path)) return true;
    usleep(kPollMicroseconds);
  }
  ADD_FAILURE() << "no file " << path << " (" << what << "); the last screen: " << Keep(what, Shot());
  return false;
}

void cJourneyTest::ExpectItsRenderer(const std::string& reportLog) const {
  const std::string line = std::string("Destination : ") + (XServerWithoutGlx() ? "software" : "opengl");
  const std::size_t at = reportLog.find(line);
  const std::size_t end = at == std::string::npos ? at : at + line.size();
  EXPECT_TRUE(end < reportLog.size() && (reportLog[end] == '\r' || reportLog[end] == '\n'))
      << "the player did not draw with the renderer of this run (" << line << "):\n"
      << reportLog;
}

bool cJourneyTest::Quit(int index) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    Press("Escape");
    for (const double deadline = Deadline(10); Now() < deadline;) {
      if (!ProcessRuns(Pid(index))) return true;
      usleep(kPollMicroseconds);
    }
  }
  ADD_FAILURE() << "Esc did not end the player";
  return false;
}

void cJourneyTest::EndPlayers() {
  for (cPlayer& player : m_Players) {
    if (player.pid <= 0) continue;
    // A player that ended was reaped by the look that saw it end; nothing is looked at
    // after a journey, so one still running is ended at once.
    if (ProcessRuns(player.pid)) {
      kill(player.pid, SIGKILL);
      WaitForProcess(player.pid, kEndSeconds);
    }
    player.pid = -1;
  }
}
