// A test program killed in the middle of a test (as a test runner's time-out kills it, with
// SIGKILL) leaves none of the processes its test started running: a journey's X server and
// player end with it.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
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

}  // namespace
