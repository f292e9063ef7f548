// The signals that ask the built player to end (SIGHUP from the terminal that started it,
// SIGINT, SIGTERM), headless: whenever one comes, the player ends by itself with code 0 and
// leaves no file half written. One that comes before the game runs ends it without the
// game: no frame played, no close sequence, nothing saved. One that comes during play runs
// the close sequence, which saves the window's record. A player started with SIGHUP
// ignored (nohup) plays on through a hang-up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

constexpr int kEndSeconds = 60;
constexpr int kPollMicroseconds = 20000;

class EndSignalsTest : public cTempDirTest {
 protected:
  void SetUp() override {
    cTempDirTest::SetUp();
    ASSERT_EQ(WriteDemoGame(), 1);
  }
  void TearDown() override {
    if (m_Player > 0) WaitForProcess(m_Player, 0);
    cTempDirTest::TearDown();
  }

  // Starts the player headless on the demo's first stage, for longer than any test takes,
  // with a runtime folder of its own; `front` goes before the program (nohup).
  void StartPlayer(int signalAtStart = 0, std::vector<std::string> front = {}) {
    const std::string runtime = Dir() + "/runtime";
    mkdir(runtime.c_str(), 0700);
    front.push_back(kPlayerProgram);
    front.push_back("data/stg4/meadow.stg4_811");
    m_Player = StartProcess(front,
                            {{"SDL_VIDEODRIVER", "dummy"},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"TOVREL_FRAMES", "360000"},
                             {"TOVREL_TRACE", Trace()},
                             {"TOVREL_SEED", "1"},
                             {"XDG_RUNTIME_DIR", runtime}},
                            Dir() + "/player.txt", signalAtStart);
    ASSERT_GT(m_Player, 0);
  }

  std::string Trace() const { return Dir() + "/trace.jsonl"; }

  std::size_t TraceFrames() const {
    std::ifstream in(Trace(), std::ios::binary);
    std::size_t frames = 0;
    for (std::string line; std::getline(in, line);) ++frames;
    return frames;
  }

  // Waits, within a generous bound, until the player has played `more` frames beyond
  // those it had played; false when it ended or never did.
  bool PlaysOn(std::size_t more) {
    const std::size_t target = TraceFrames() + more;
    const std::time_t end = std::time(nullptr) + kEndSeconds;
    while (std::time(nullptr) < end) {
      if (TraceFrames() >= target) return true;
      if (!ProcessRuns(m_Player)) return false;
      usleep(kPollMicroseconds);
    }
    return false;
  }

  // The player's end: its wait status, or a test failure when it went on.
  std::optional<int> End() {
    const std::optional<int> status = WaitForProcess(m_Player, kEndSeconds);
    m_Player = 0;
    if (!status) ADD_FAILURE() << "the player went on after the request: " << ReadBytes(Dir() + "/player.txt");
    return status;
  }

  // No save was left half done: a save in progress stays in its temporary file.
  void ExpectNoTemporaryFile() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }

  pid_t m_Player = 0;
};

TEST_F(EndSignalsTest, EachSignalToEndEndsThePlayerInOrderBeforeTheGameAndDuringIt) {
  const std::string windowFile = Dir() + "/user_data/Window.dat";
  struct Case {
    const char* name;
    int signal;
    bool atStart;  // in the program's first instant, else during play
  } const cases[] = {
      {"SIGHUP at start", SIGHUP, true},   {"SIGINT at start", SIGINT, true},
      {"SIGTERM at start", SIGTERM, true}, {"SIGHUP during play", SIGHUP, false},
      {"SIGINT during play", SIGINT, false}, {"SIGTERM during play", SIGTERM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(windowFile);
    std::filesystem::remove(Trace());
    StartPlayer(c.atStart ? c.signal : 0);
    if (!c.atStart) {
      ASSERT_TRUE(PlaysOn(30)) << ReadBytes(Dir() + "/player.txt");
      kill(m_Player, c.signal);
    }
    const std::optional<int> status = End();
    if (!status) continue;
    const std::string output = ReadBytes(Dir() + "/player.txt");
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ": " << output;
    EXPECT_EQ(*status, 0) << output;
    if (c.atStart) {
      EXPECT_EQ(TraceFrames(), 0u) << "the game ran";
      EXPECT_FALSE(std::filesystem::exists(windowFile)) << "the close sequence ran without the game";
    } else {
      EXPECT_TRUE(std::filesystem::exists(windowFile)) << "the close steps did not run";
    }
    ExpectNoTemporaryFile();
  }
}

// Started under nohup (SIGHUP ignored), the player outlives the terminal: a hang-up changes
// nothing, and SIGTERM still ends it in order.
TEST_F(EndSignalsTest, APlayerStartedWithHangUpIgnoredPlaysOnThroughAHangUp) {
  if (!ToolInstalled("nohup")) GTEST_SKIP() << "nohup is needed";
  StartPlayer(0, {"nohup"});
  ASSERT_TRUE(PlaysOn(30)) << ReadBytes(Dir() + "/player.txt");
  kill(m_Player, SIGHUP);
  EXPECT_TRUE(PlaysOn(60)) << "the hang-up ended the player: " << ReadBytes(Dir() + "/player.txt");
  kill(m_Player, SIGTERM);
  const std::optional<int> status = End();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(std::filesystem::exists(Dir() + "/user_data/Window.dat")) << "the close steps did not run";
  ExpectNoTemporaryFile();
}

}  // namespace
