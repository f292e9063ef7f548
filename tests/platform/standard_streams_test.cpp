// A program started with some of its standard streams closed (`2>&-` alone, as some
// launchers start programs, or all three): afterwards each of the descriptors 0, 1 and 2
// that was closed is /dev/null, open the way its stream is used, and each that was open is
// the very file it was. Otherwise the first files the program opens would take those
// numbers, and what it says on standard error would land in a save or the report log.
#include "platform/standard_streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

class StandardStreamsTest : public cTempDirTest {};

// What the child found on each of its standard descriptors afterwards.
struct cSeen {
  bool open[3];
  bool devNull[3];
  bool sameFile[3];  // the file the descriptor had before the others were closed
  int accessMode[3];
  int freeBefore;    // the lowest free descriptor before and after: nothing left open
  int freeAfter;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Runs in a child process, which has its streams to close: each standard descriptor is
// first the file `stream` (so that one kept open can be told from /dev/null), then those
// of `closed` are closed and OpenClosedStandardStreams runs. Only async-signal-safe calls.
[[noreturn]] void Child(int report, const char* stream, const std::vector<int>& closed) {
  cSeen seen{};
  struct stat before {}, devNull {};
  const int file = open(stream, O_RDWR);
  if (file < 0 || fstat(file, &before) != 0 || stat("/dev/null", &devNull) != 0) _exit(2);
  for (int fd = 0; fd <= 2; ++fd)
    if (dup2(file, fd) != fd) _exit(2);
  if (file > 2) close(file);
  for (const int fd : closed) close(fd);
  // The lowest free number above the standard ones: /dev/null is opened on the closed
  // numbers and leaves no other taken.
  seen.freeBefore = 3;
  while (fcntl(seen.freeBefore, F_GETFD) != -1) ++seen.freeBefore;

  OpenClosedStandardStreams();

  for (int fd = 0; fd <= 2; ++fd) {
    struct stat now {};
    seen.open[fd] = fstat(fd, &now) == 0;
    seen.devNull[fd] = seen.open[fd] && S_ISCHR(now.st_mode) && now.st_rdev == devNull.st_rdev;
    seen.sameFile[fd] = seen.open[fd] && SameFile(now, before);
    seen.accessMode[fd] = seen.open[fd] ? fcntl(fd, F_GETFL) & O_ACCMODE : -1;
  }
  const int next = open("/dev/null", O_RDONLY);
  seen.freeAfter = next;
  if (next >= 0) close(next);
  const bool sent = write(report, &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
  _exit(sent ? 0 : 2);
}

std::optional<cSeen> RunChild(const std::string& stream, const std::vector<int>& closed) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = ForkTiedToParent();
  if (child == 0) {
    close(pipeFds[0]);
    Child(pipeFds[1], stream.c_str(), closed);
  }
  close(pipeFds[1]);
  cSeen seen{};
  const bool read = child > 0 && ::read(pipeFds[0], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
  close(pipeFds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return seen;
}

TEST_F(StandardStreamsTest, EachClosedStreamIsNullAfterwardsAndEachOpenOneStaysAsItWas) {
  MakeFile("stream.txt");
  const std::string stream = Dir() + "/stream.txt";
  struct Case {
    const char* what;
    std::vector<int> closed;
  } const cases[] = {
      {"standard input alone (<&-)", {0}},
      {"standard output alone (>&-)", {1}},
      {"standard error alone (2>&-)", {2}},
      {"input and error", {0, 2}},
      {"all three", {0, 1, 2}},
  };
  const int accessModes[3] = {O_RDONLY, O_WRONLY, O_WRONLY};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<cSeen> seen = RunChild(stream, c.closed);
    ASSERT_TRUE(seen.has_value()) << "the child could not look";
    for (int fd = 0; fd <= 2; ++fd) {
      SCOPED_TRACE("descriptor " + std::to_string(fd));
      if (!seen->open[fd]) {
        ADD_FAILURE() << "still closed";
        continue;
      }
      const bool wasClosed = std::find(c.closed.begin(), c.closed.end(), fd) != c.closed.end();
      if (wasClosed) {
        EXPECT_TRUE(seen->devNull[fd]) << "not /dev/null";
        EXPECT_EQ(seen->accessMode[fd], accessModes[fd]);
      } else {
        EXPECT_TRUE(seen->sameFile[fd]) << "an open stream was replaced";
      }
    }
    // /dev/null was opened on the closed numbers themselves, with nothing left open beside.
    EXPECT_EQ(seen->freeAfter, seen->freeBefore);
  }
}

}  // namespace
