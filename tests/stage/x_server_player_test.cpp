// The built player on a real X server (Xvfb of its own): the desktop names its window with
// the game's title and groups it under the program's window class, as xprop reads them;
// and when the server goes away under the running player, the player ends at once with its
// own exit code and a last line in its log, not through the C library's exit() from the X
// library, which would free what its threads still use; and one press of F1 is one save
// box, which Return and Escape answer; and the player forks before it starts a thread.
// Skipped where Xvfb, xwininfo or xprop are not installed (scripts/setup.sh installs them).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_game.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"
#include "writers/game_writer.h"

namespace {

constexpr const char* kPlayerClass = "Tovrelkit4";
// The player's exit code when its display was lost (platform/x11_window.h).
constexpr int kLostDisplayExit = 3;
constexpr int kPollMicroseconds = 20000;
// Generous bounds for a loaded machine; nothing here measures time.
constexpr int kStartSeconds = 60;
constexpr int kEndSeconds = 60;

class XServerPlayerTest : public cTempDirTest {
 protected:
  void SetUp() override {
    cTempDirTest::SetUp();
    if (!ToolInstalled("Xvfb") || !ToolInstalled("xwininfo") || !ToolInstalled("xprop"))
      GTEST_SKIP() << "Xvfb, xwininfo and xprop are needed";
    m_Server.emplace(Dir() + "/xvfb.txt");
    ASSERT_FALSE(m_Server->Display().empty()) << ReadBytes(Dir() + "/xvfb.txt");
    m_Display = m_Server->Display();
  }
  void TearDown() override {
    if (m_Player > 0) WaitForProcess(m_Player, 0);
    m_Server.reset();
    cTempDirTest::TearDown();
  }

  // Starts the player on the game in the temporary folder, at its title (or on the
  // stage file of `args`), for longer than any test takes; `env` goes over its
  // environment.
  void StartPlayer(std::vector<std::string> args = {}, const std::map<std::string, std::string>& env = {}) {
    std::map<std::string, std::string> entries = {{"DISPLAY", m_Display},
                                                  {"SDL_VIDEODRIVER", "x11"},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"WAYLAND_DISPLAY", ""},
                                                  {"TOVREL_FRAMES", "360000"},
                                                  {"XDG_RUNTIME_DIR", Dir()}};
    for (const auto& [key, value] : env) entries[key] = value;
    args.insert(args.begin(), kPlayerProgram);
    m_Player = StartProcess(args, entries, Dir() + "/player.txt");
    ASSERT_GT(m_Player, 0);
  }

  // Polls `done` until it holds, for at most `seconds` (a look at the screen takes a
  // while itself); false when it never did.
  template <typename Done>
  bool WaitUntil(Done done, int seconds = kStartSeconds) {
    const std::time_t end = std::time(nullptr) + seconds;
    while (std::time(nullptr) < end) {
      if (done()) return true;
      usleep(kPollMicroseconds);
    }
    return done();
  }

  // A key pressed on the window as a person presses it.
  void PressOn(const std::string& window, const std::string& key) {
    FocusWindow(m_Display, window);
    PressKey(m_Display, key);
  }

  // The id of the player's window: the top-level window of the player's class, as
  // xwininfo lists it; empty when it did not come up.
  std::string PlayerWindow() {
    // Bounded by the clock, not by a count of looks: each look runs xwininfo, slow under load.
    const std::time_t end = std::time(nullptr) + kStartSeconds;
    while (std::time(nullptr) < end) {
      const std::vector<std::string> windows = WindowsOfClass(m_Display, kPlayerClass);
      if (!windows.empty()) return windows.front();
      int status = 0;
      if (waitpid(m_Player, &status, WNOHANG) == m_Player) {
        m_Player = 0;
        ADD_FAILURE() << "the player ended: " << ReadBytes(Dir() + "/player.txt");
        return std::string();
      }
      usleep(kPollMicroseconds);
    }
    ADD_FAILURE() << "no window of the class " << kPlayerClass << ":\n"
                  << CommandOutput("xwininfo -display " + m_Display + " -root -children 2>&1");
    return std::string();
  }

  std::string Property(const std::string& window, const std::string& name) {
    return CommandOutput("LC_ALL=C.UTF-8 xprop -display " + m_Display + " -notype -id " + window + " " + name);
  }

  std::optional<cXServer> m_Server;
  pid_t m_Player = 0;
  std::string m_Display;
};

TEST_F(XServerPlayerTest, TheDesktopNamesTheWindowByTheGameTitleAndGroupsItByItsClass) {
  // A title in Japanese shows whether its CP932 reaches the desktop as UTF-8.
  cGameContent game = DemoGameContent();
  game.System.m_strTitle = "トヴレル デモ";
  ASSERT_TRUE(WriteDemoGame());
  ASSERT_TRUE(WriteGame(game));
  StartPlayer();
  const std::string window = PlayerWindow();
  ASSERT_FALSE(window.empty());
  const std::string expectedName = reinterpret_cast<const char*>(u8"トヴレル デモ");
  EXPECT_EQ(Property(window, "_NET_WM_NAME"), "_NET_WM_NAME = \"" + expectedName + "\"\n");
  EXPECT_EQ(Property(window, "WM_CLASS"), std::string("WM_CLASS = \"") + kPlayerClass + "\", \"" + kPlayerClass + "\"\n");
  kill(m_Player, SIGTERM);
}

TEST_F(XServerPlayerTest, APlayerWhoseServerGoesAwayEndsAtOnceWithNothingHalfWritten) {
  ASSERT_TRUE(WriteDemoGame());
  StartPlayer();
  ASSERT_FALSE(PlayerWindow().empty());
  m_Server->Kill();
  const std::optional<int> status = WaitForProcess(m_Player, kEndSeconds);
  m_Player = 0;
  const std::string output = ReadBytes(Dir() + "/player.txt");
  ASSERT_TRUE(status.has_value()) << "the player did not end: " << output;
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ": " << output;
  EXPECT_EQ(WEXITSTATUS(*status), kLostDisplayExit) << output;
  EXPECT_EQ(output.find("double free"), std::string::npos) << output;
  // The log's last line tells why, whole.
  const std::string log = ReadBytes(Dir() + "/Report_Game.txt");
  const std::string last = "Xサーバとの接続が切れました！プログラムを終了します。\r\n";
  ASSERT_GE(log.size(), last.size());
  EXPECT_EQ(log.substr(log.size() - last.size()), last) << log;
  // No file was left half-written: a save in progress stays in its temporary file.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Where no desktop bus is named, the display's start forks a child (the bus's launcher)
// that allocates before it runs anything. A thread of the player's allocating at that
// moment can leave the child waiting for a lock nobody releases in it, and the player
// waiting for the child, with no window. The player starts no thread before it has its
// window, and so forks with its one thread.
TEST_F(XServerPlayerTest, ThePlayerForksBeforeItStartsAThreadOfItsOwn) {
  ASSERT_TRUE(WriteDemoGame());
  const std::string forks = Dir() + "/forks.txt";
  const char* asan = std::getenv("ASAN_OPTIONS");
  StartPlayer({}, {{"LD_PRELOAD", TOVREL_FORK_WATCH},
                   {"FORK_WATCH_FILE", forks},
                   {"DBUS_SESSION_BUS_ADDRESS", ""},
                   {"TOVREL_FRAMES", "30"},
                   // The preloaded library comes before the sanitizers' runtime, whose
                   // leak check at the end cannot stop the threads beside it (the other
                   // players' checks cover this one's).
                   {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") +
                                        ":verify_asan_link_order=0:detect_leaks=0"}});
  ASSERT_FALSE(PlayerWindow().empty());
  const std::optional<int> status = WaitForProcess(m_Player, kEndSeconds);
  m_Player = 0;
  const std::string output = ReadBytes(Dir() + "/player.txt");
  ASSERT_TRUE(status.has_value()) << "the player did not end: " << output;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << ": " << output;
  std::ifstream in(forks);
  int seen = 0;
  for (int running = 0, started = 0; in >> running >> started; ++seen) {
    EXPECT_EQ(running, 1) << "fork " << seen << " with more threads running than the one forking";
    EXPECT_EQ(started, 0) << "fork " << seen << " after a thread was started";
  }
  EXPECT_GT(seen, 0) << "no fork seen: the display's start launched no desktop bus";
}

// Frames of the play trace (one line each, written as the frame ends); with `state`, only
// the frames in that play state.
std::size_t TraceFrames(const std::string& path, int state = -1) {
  std::ifstream in(path, std::ios::binary);
  std::size_t frames = 0;
  const std::string tag = "\"state\": " + std::to_string(state) + ",";
  for (std::string line; std::getline(in, line);)
    if (state < 0 || line.find(tag) != std::string::npos) ++frames;
  return frames;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// F1 in stage play, pressed as a person presses it: one save box comes up, its name field
// holds the proposed name alone, Return saves the replay under it in the replay folder and
// Escape closes the box without a file; after either, play goes on with no second box.
TEST_F(XServerPlayerTest, OnePressOfF1IsOneSaveBoxThatReturnConfirmsAndEscapeCancels) {
  if (!ToolInstalled("xdotool") || !ToolInstalled("xwd")) GTEST_SKIP() << "xdotool and xwd are needed";
  ASSERT_TRUE(WriteDemoGame());
  const std::string trace = Dir() + "/trace.jsonl";
  StartPlayer({"data/stg4/meadow.stg4_811"}, {{"TOVREL_TRACE", trace}, {"TOVREL_SEED", "1"}, {"LANG", "en_US.UTF-8"}});
  const std::string window = PlayerWindow();
  ASSERT_FALSE(window.empty());
  // The file box's body where the stage shows its dark sky.
  const auto boxShown = [&] { return cScreenShot::Near(TakeShot(m_Display, window).Pixel(320, 240), 0xF0F0F0u); };
  // Play runs while no box is open: a box holds the game's frames.
  const auto playsOn = [&](std::size_t frames) {
    const std::size_t start = TraceFrames(trace);
    return WaitUntil([&] { return TraceFrames(trace) >= start + frames; });
  };
  // Recording begins with play itself, after the start banner.
  ASSERT_TRUE(WaitUntil([&] { return TraceFrames(trace, 2) >= 30; })) << ReadBytes(Dir() + "/player.txt");
  ASSERT_FALSE(boxShown());
  const std::string replays = Dir() + "/user_data/rpl4";

  PressOn(window, "F1");
  ASSERT_TRUE(WaitUntil(boxShown)) << "no save box";
  PressOn(window, "Return");
  ASSERT_TRUE(WaitUntil([&] { return FilesIn(replays).size() == 1; })) << "Return saved nothing";
  const std::string saved = FilesIn(replays)[0];
  EXPECT_EQ(saved.rfind("meadow__", 0), 0u) << saved;
  EXPECT_EQ(saved.substr(saved.size() - 9), ".rpl4_811") << saved;
  // Two seconds of play with no box in between.
  EXPECT_TRUE(playsOn(120)) << "a second box held the game";
  EXPECT_FALSE(boxShown());

  PressOn(window, "F1");
  ASSERT_TRUE(WaitUntil(boxShown)) << "no save box";
  PressOn(window, "Escape");
  EXPECT_TRUE(playsOn(120)) << "Escape did not close the box, or a second box held the game";
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(FilesIn(replays), std::vector<std::string>{saved});
  kill(m_Player, SIGTERM);
}

// A request to end the program (SIGTERM) while a box is open closes the box and then the
// player, in order: the window's place is kept in Window.dat and the exit code is the
// normal one. A box that swallowed the request would leave the player running until it is
// killed, and its close steps would never run.
TEST_F(XServerPlayerTest, ATerminationRequestWithABoxOpenEndsThePlayerInOrder) {
  if (!ToolInstalled("xdotool") || !ToolInstalled("xwd")) GTEST_SKIP() << "xdotool and xwd are needed";
  ASSERT_TRUE(WriteDemoGame());
  const std::string trace = Dir() + "/trace.jsonl";
  StartPlayer({"data/stg4/meadow.stg4_811"}, {{"TOVREL_TRACE", trace}, {"LANG", "en_US.UTF-8"}});
  const std::string window = PlayerWindow();
  ASSERT_FALSE(window.empty());
  const auto boxShown = [&] { return cScreenShot::Near(TakeShot(m_Display, window).Pixel(320, 240), 0xF0F0F0u); };
  ASSERT_TRUE(WaitUntil([&] { return TraceFrames(trace, 2) >= 30; })) << ReadBytes(Dir() + "/player.txt");
  const std::string windowFile = Dir() + "/user_data/Window.dat";
  ASSERT_FALSE(std::filesystem::exists(windowFile));
  PressOn(window, "F1");
  ASSERT_TRUE(WaitUntil(boxShown)) << "no save box";

  kill(m_Player, SIGTERM);
  const std::optional<int> status = WaitForProcess(m_Player, kEndSeconds);
  const std::string output = ReadBytes(Dir() + "/player.txt");
  if (!status.has_value()) {
    kill(m_Player, SIGKILL);
    WaitForProcess(m_Player, kEndSeconds);
  }
  m_Player = 0;
  ASSERT_TRUE(status.has_value()) << "the player went on after the request: " << output;
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ": " << output;
  EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(windowFile)) << "the close steps did not run";
  EXPECT_TRUE(FilesIn(Dir() + "/user_data/rpl4").empty()) << "the box saved a replay";
}

}  // namespace
