// A test program killed in the middle of a test (as a test runner's time-out kills it, with
// SIGKILL) leaves none of the processes its test started running: a journey's X server and
// player end with it. And what the test program was started with (nohup, a background job,
// a launcher that blocks signals) does not keep a process a test starts from the signals
// the tests send to end it.
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/x_session.h"

namespace {

// 1 while the process exists and has not ended (a zombie has ended: only its parent's
// look at it is left, and the parent of an orphan is the system's).
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const std::size_t paren = text.rfind(')');
  return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z' && text[paren + 2] != 'X';
}

TEST(TestProcessesTest, AProcessATestStartedEndsWhenTheTestProgramIsKilled) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The killed test program: starts a long-running process as a journey starts its X
  // server, says which, and waits to be killed.
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(fds[0]);
    const pid_t started = StartProcess({"sleep", "600"}, {}, "/dev/null");
    if (write(fds[1], &started, sizeof started) != static_cast<ssize_t>(sizeof started)) _exit(2);
    for (;;) pause();
  }
  close(fds[1]);
  pid_t started = -1;
  ASSERT_EQ(read(fds[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));
  close(fds[0]);
  ASSERT_GT(started, 0);
  EXPECT_TRUE(Alive(started));

  kill(program, SIGKILL);
  int status = 0;
  waitpid(program, &status, 0);
  // A generous bound for the signal to arrive; nothing here measures time.
  for (int poll = 0; poll < 1000 && Alive(started); ++poll) {
    const timespec tenth{0, 10000000};
    nanosleep(&tenth, nullptr);
  }
  const bool survived = Alive(started);
  if (survived) kill(started, SIGKILL);
  EXPECT_FALSE(survived) << "process " << started << " outlived the program that started it";
}

// The name of the program the process runs ("" once it has gone).
std::string Command(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The test program as a launcher leaves it: a signal ignored or blocked, put back as it was
// when the case ends.
class cLaunchedWith {
 public:
  cLaunchedWith(int signal, bool blocked) : m_nSignal(signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    if (blocked) {
      pthread_sigmask(SIG_BLOCK, &set, &m_Mask);
    } else {
      pthread_sigmask(SIG_BLOCK, nullptr, &m_Mask);
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(signal, &ignore, &m_Action);
      m_bIgnored = true;
    }
  }
  ~cLaunchedWith() {
    if (m_bIgnored) sigaction(m_nSignal, &m_Action, nullptr);
    pthread_sigmask(SIG_SETMASK, &m_Mask, nullptr);
  }
  cLaunchedWith(const cLaunchedWith&) = delete;
  cLaunchedWith& operator=(const cLaunchedWith&) = delete;

 private:
  int m_nSignal;
  bool m_bIgnored = false;
  sigset_t m_Mask;
  struct sigaction m_Action {};
};

TEST(TestProcessesTest, AProcessATestStartsEndsByTheSignalsTheTestsSendWhateverTheProgramWasStartedWith) {
  struct Case {
    const char* name;
    int signal;
    bool blocked;  // else ignored
  } const cases[] = {
      {"under nohup", SIGHUP, false},           {"in a script's background job", SIGINT, false},
      {"with SIGTERM ignored", SIGTERM, false}, {"with SIGHUP blocked", SIGHUP, true},
      {"with SIGINT blocked", SIGINT, true},    {"with SIGTERM blocked", SIGTERM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t started = -1;
    {
      const cLaunchedWith launched(c.signal, c.blocked);
      started = StartProcess({"sleep", "600"}, {}, "/dev/null");
    }
    ASSERT_GT(started, 0);
    // Sent once the program runs: what the child does before its exec is what is tested.
    for (int poll = 0; poll < 1000 && Command(started) != "sleep"; ++poll) {
      const timespec tenth{0, 10000000};
      nanosleep(&tenth, nullptr);
    }
    ASSERT_EQ(Command(started), "sleep");
    kill(started, c.signal);
    // A generous bound for the signal to arrive; nothing here measures time.
    const std::optional<int> status = WaitForProcess(started, 60);
    ASSERT_TRUE(status.has_value()) << "the signal did not end the process";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << "wait status " << *status;
  }
}

}  // namespace
