// One running player: the lock file, a second player that finds it held, and the take-over
// that ends the first player and holds the lock within half a second.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win_time.h"
#include "tests/support/child_process.h"
#include "tests/support/state_guard.h"

namespace {

constexpr const char* kName = "\x83\x51\x81\x5B\x83\x80";  // the program's instance name, CP932

// Puts the named environment variables back as they were when it was made.
class cSavedVariables {
 public:
  explicit cSavedVariables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      m_Saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~cSavedVariables() {
    for (const auto& [name, value] : m_Saved)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

class SingleInstanceTest : public cGuardedTest {
 protected:
  void SetUp() override {
    m_Folder = std::filesystem::temp_directory_path() /
               ("tovrel_lock_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Folder);
    SetInstanceLockFolder(m_Folder.c_str());
  }
  void TearDown() override {
    std::filesystem::remove_all(m_Folder);
  }
  std::filesystem::path m_Folder;
};

TEST_F(SingleInstanceTest, ASecondHolderFindsTheLockTakenUntilItIsLetGo) {
  cInstanceLock first, second;
  ASSERT_EQ(first.Acquire(kName), eInstanceLock::kTaken);
  EXPECT_EQ(second.Acquire(kName), eInstanceLock::kHeldByAnother);
  EXPECT_EQ(first.Path(), second.Path());
  EXPECT_EQ(std::filesystem::path(first.Path()).parent_path(), m_Folder);
  // Before the first player's window exists there is no process to end: the second
  // starts beside it.
  EXPECT_EQ(second.HolderProcess(), 0);
  EXPECT_EQ(second.TakeOver(), eTakeOver::kNoProcess);
  first.Release();
  EXPECT_EQ(second.Acquire(kName), eInstanceLock::kTaken);
}

TEST_F(SingleInstanceTest, AFolderThatCannotHoldTheLockFileFails) {
  SetInstanceLockFolder((m_Folder / "missing").c_str());
  cInstanceLock lock;
  EXPECT_EQ(lock.Acquire(kName), eInstanceLock::kFailed);
  EXPECT_FALSE(lock.IsHeld());
}

// The runtime folder is the user's own; without one the lock goes into a folder of the
// user's own below the cache folder, closed to everybody else, and never into a folder
// that all users share, where another user's player could take or hold the lock.
TEST_F(SingleInstanceTest, TheLockFileLivesInAFolderOfTheUsersOwn) {
  namespace fs = std::filesystem;
  const cSavedVariables saved{"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
  SetInstanceLockFolder(nullptr);
  const fs::path root = m_Folder;
  struct Case {
    const char* what;
    const char* runtime;  // null: unset; the others likewise
    const char* cache;
    const char* home;
    std::function<void()> before;  // what stands there already
    const char* folder;            // the lock's folder below root; null: none can be had
    fs::perms mode;                // the folder's mode afterwards, checked when not runtime
  };
  // A runtime folder as the session makes it: the user's own, closed to others.
  const auto runtimeFolder = [&](const char* name, fs::perms mode) {
    return [&root, name, mode] {
      fs::create_directories(root / name);
      fs::permissions(root / name, mode);
    };
  };
  const Case cases[] = {
      {"the runtime folder", "run", "cache", "home", runtimeFolder("run", fs::perms::owner_all), "run",
       fs::perms::none},
      // A runtime folder that is not the user's alone is passed over for the cache folder,
      // never for no lock at all.
      {"a runtime folder open to others", "runopen", "cache", "home",
       runtimeFolder("runopen", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec),
       "cache/tovrel", fs::perms::owner_all},
      {"a runtime folder every user may write", "runshared", "cache", "home",
       runtimeFolder("runshared", fs::perms::all | fs::perms::sticky_bit), "cache/tovrel", fs::perms::owner_all},
      {"a runtime folder the user cannot write", "runreadonly", "cache", "home",
       runtimeFolder("runreadonly", fs::perms::owner_read | fs::perms::owner_exec), "cache/tovrel",
       fs::perms::owner_all},
      {"a missing runtime folder", "runmissing", "cache", "home", [] {}, "cache/tovrel", fs::perms::owner_all},
      {"a file named as the runtime folder", "runfile", "cache", "home",
       [&] { std::ofstream(root / "runfile") << "x"; }, "cache/tovrel", fs::perms::owner_all},
      {"a link to a private folder named as the runtime folder", "runlink", "cache", "home",
       [&] {
         runtimeFolder("runtarget", fs::perms::owner_all)();
         fs::create_directory_symlink(root / "runtarget", root / "runlink");
       },
       "cache/tovrel", fs::perms::owner_all},
      {"the cache folder", nullptr, "cache", "home", [] {}, "cache/tovrel", fs::perms::owner_all},
      {"the home folder's cache, made", nullptr, nullptr, "home", [] {}, "home/.cache/tovrel", fs::perms::owner_all},
      {"a folder of the user's own left open to others is closed again", nullptr, "open", "home",
       [&] {
         fs::create_directories(root / "open" / "tovrel");
         fs::permissions(root / "open" / "tovrel", fs::perms::all);
       },
       "open/tovrel", fs::perms::owner_all},
      {"a link to a shared folder in its place is refused", nullptr, "linked", "home",
       [&] {
         fs::create_directories(root / "linked");
         fs::create_directories(root / "shared");
         fs::create_directory_symlink(root / "shared", root / "linked" / "tovrel");
       },
       nullptr, fs::perms::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    auto set = [&](const char* name, const char* below) {
      if (below != nullptr)
        setenv(name, (root / below).c_str(), 1);
      else
        unsetenv(name);
    };
    set("XDG_RUNTIME_DIR", c.runtime);
    set("XDG_CACHE_HOME", c.cache);
    set("HOME", c.home);
    cInstanceLock lock;
    if (c.folder == nullptr) {
      EXPECT_EQ(InstanceLockFolder(), "");
      EXPECT_EQ(lock.Acquire(kName), eInstanceLock::kFailed);
      EXPECT_TRUE(fs::is_empty(root / "shared"));
      continue;
    }
    EXPECT_EQ(InstanceLockFolder(), (root / c.folder).string());
    ASSERT_EQ(lock.Acquire(kName), eInstanceLock::kTaken);
    EXPECT_EQ(fs::path(lock.Path()).parent_path(), root / c.folder);
    if (c.mode != fs::perms::none) {
      EXPECT_EQ(fs::status(root / c.folder).permissions(), c.mode);
    }
  }
  // A folder in that place that belongs to another user is not taken (only the superuser
  // can make one to try it).
  if (geteuid() == 0) {
    fs::create_directories(root / "other" / "tovrel");
    ASSERT_EQ(chown((root / "other" / "tovrel").c_str(), 65534, 65534), 0);
    setenv("XDG_CACHE_HOME", (root / "other").c_str(), 1);
    EXPECT_EQ(InstanceLockFolder(), "");
    // Nor a runtime folder of another user, though closed to everyone else.
    runtimeFolder("otherrun", fs::perms::owner_all)();
    ASSERT_EQ(chown((root / "otherrun").c_str(), 65534, 65534), 0);
    setenv("XDG_RUNTIME_DIR", (root / "otherrun").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    EXPECT_EQ(InstanceLockFolder(), (root / "cache" / "tovrel").string());
  }
}

TEST_F(SingleInstanceTest, TakingOverEndsTheRunningPlayerAndHoldsTheLockWithinHalfASecond) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = ForkTiedToParent();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first player: holds the lock, records itself as its window would, and runs on.
    cInstanceLock lock;
    const char ok = lock.Acquire(kName) == eInstanceLock::kTaken && lock.RecordProcess() ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 'y');

  cInstanceLock second;
  ASSERT_EQ(second.Acquire(kName), eInstanceLock::kHeldByAnother);
  EXPECT_EQ(second.HolderProcess(), static_cast<long>(first));
  const DWORD start = timeGetTime();
  EXPECT_EQ(second.TakeOver(500), eTakeOver::kTaken);
  EXPECT_LT(timeGetTime() - start, 500u);
  EXPECT_TRUE(second.IsHeld());
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The new holder's file names no process until its own window exists.
  cInstanceLock third;
  EXPECT_EQ(third.Acquire(kName), eInstanceLock::kHeldByAnother);
  EXPECT_EQ(third.HolderProcess(), 0);
}

// A running player the take-over cannot end: one of another user (its program cannot be
// looked at, and the kill would be refused) is not sent the kill; one whose lock outlives
// the kill (a process of its own keeps it) is sent it, but the lock is not had. Either way
// the lock stays with the other side, and the caller is told that it could not end it.
TEST_F(SingleInstanceTest, APlayerTheTakeOverCannotEndKeepsTheLock) {
  namespace fs = std::filesystem;
  constexpr uid_t kHolderUser = 65533, kTakerUser = 65534;
  struct Case {
    const char* what;
    bool bOtherUsers;  // the holder and the taker each of a user of its own
    eTakeOver outcome;
    bool bHolderKilled;
  };
  const Case cases[] = {
      {"a player of another user", true, eTakeOver::kCannotEnd, false},
      {"a player whose lock a process of its own keeps", false, eTakeOver::kStillHeld, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bOtherUsers) {
      // Only the superuser can start processes of other users.
      if (geteuid() != 0) continue;
      // Both may open the lock file, as two users sharing a folder could.
      cInstanceLock made;
      ASSERT_EQ(made.Acquire(kName), eInstanceLock::kTaken);
      made.Release();
      fs::permissions(made.Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    }
    int ready[2], keep[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(keep), 0);
    const pid_t holder = ForkTiedToParent();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      // The running player: holds the lock and records itself; for the second case a
      // process of its own shares the locked file until the test lets it go.
      close(keep[1]);
      if (c.bOtherUsers && (setresgid(kHolderUser, kHolderUser, kHolderUser) != 0 ||
                            setresuid(kHolderUser, kHolderUser, kHolderUser) != 0 ||
                            prctl(PR_SET_PDEATHSIG, SIGKILL) != 0))
        _exit(2);
      cInstanceLock lock;
      char ok = lock.Acquire(kName) == eInstanceLock::kTaken && lock.RecordProcess() ? 'y' : 'n';
      if (!c.bOtherUsers && ok == 'y') {
        const pid_t keeper = fork();
        if (keeper < 0) ok = 'n';
        if (keeper == 0) {
          char end;
          while (read(keep[0], &end, 1) > 0) {
          }
          _exit(0);
        }
      }
      if (write(ready[1], &ok, 1) != 1) _exit(2);
      for (;;) pause();
    }
    close(ready[1]);
    close(keep[0]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    ASSERT_EQ(ok, 'y');

    eTakeOver outcome = eTakeOver::kTaken;
    bool bHeld = true;
    if (c.bOtherUsers) {
      // The taker, as the other user: tells the outcome and whether it holds the lock.
      int told[2];
      ASSERT_EQ(pipe(told), 0);
      const pid_t taker = ForkTiedToParent();
      ASSERT_GE(taker, 0);
      if (taker == 0) {
        close(told[0]);
        if (setresgid(kTakerUser, kTakerUser, kTakerUser) != 0 || setresuid(kTakerUser, kTakerUser, kTakerUser) != 0)
          _exit(2);
        cInstanceLock second;
        char said[2] = {'-', '-'};
        if (second.Acquire(kName) == eInstanceLock::kHeldByAnother) {
          said[0] = static_cast<char>('0' + static_cast<int>(second.TakeOver(500)));
          said[1] = second.IsHeld() ? 'y' : 'n';
        }
        _exit(write(told[1], said, 2) == 2 ? 0 : 2);
      }
      close(told[1]);
      char said[2] = {};
      ASSERT_EQ(read(told[0], said, 2), 2);
      close(told[0]);
      ASSERT_EQ(waitpid(taker, nullptr, 0), taker);
      ASSERT_NE(said[0], '-') << "the taker found the lock free";
      outcome = static_cast<eTakeOver>(said[0] - '0');
      bHeld = said[1] == 'y';
    } else {
      cInstanceLock second;
      ASSERT_EQ(second.Acquire(kName), eInstanceLock::kHeldByAnother);
      outcome = second.TakeOver(500);
      bHeld = second.IsHeld();
    }
    EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.outcome));
    EXPECT_FALSE(bHeld);
    int status = 0;
    const pid_t ended = waitpid(holder, &status, c.bHolderKilled ? 0 : WNOHANG);
    EXPECT_EQ(ended, c.bHolderKilled ? holder : 0) << "the holder was " << (c.bHolderKilled ? "not " : "") << "ended";
    if (!c.bHolderKilled) {
      kill(holder, SIGKILL);
      waitpid(holder, nullptr, 0);
    }
    // The keeper ends as its pipe closes; the lock is free again.
    close(keep[1]);
    bool bFree = false;
    for (int tenth = 0; tenth < 100 && !bFree; ++tenth) {
      cInstanceLock probe;
      bFree = probe.Acquire(kName) == eInstanceLock::kTaken;
      if (!bFree) usleep(100000);
    }
    EXPECT_TRUE(bFree);
  }
}

}  // namespace
