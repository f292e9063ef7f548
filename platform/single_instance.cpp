#include "platform/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/cp932.h"
#include "platform/win_time.h"

namespace {

std::mutex g_FolderLock;
std::string g_strFolderOverride;

bool TryLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Empties the file of a lock just taken or about to be let go. A failure leaves a process
// id that names nobody holding the lock; a taker checks the lock before it believes it.
void ForgetRecordedProcess(int fd) {
  if (ftruncate(fd, 0) != 0) return;
}

// Without a runtime folder the lock goes into a folder of the user's own below the cache
// folder: a lock file in a temporary folder that every user shares could be made, taken or
// held by another user's player first.
constexpr const char* kPrivateFolderName = "tovrel";

const char* NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::string HomeFolder() {
  if (const char* home = NonEmptyVariable("HOME")) return home;
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : std::string();
}

// The folder and those above it that are missing are made, the folder itself for the user
// alone. An existing one must be a real folder of this user; one of the user's own that
// others may enter is closed to them again.
bool MakePrivateFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), error);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
  return (info.st_mode & 077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

// The runtime folder is the session's, not ours: it is used as it stands or not at all.
// Only a real folder of this user that nobody else may enter keeps another user's player
// from making, taking or holding the lock file first; anything else (missing, a link, a
// file, another's, open to others) sends the lock to the user's own cache folder.
bool UsableRuntimeFolder(const char* folder) {
  struct stat info {};
  return lstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 0777) == 0700;
}

// Whether process `pid` holds the flock of the file `fd` is open on, as the kernel's lock
// table (/proc/locks) says: one line per lock, "N: FLOCK ADVISORY WRITE pid maj:min:inode
// start end", lines of waiters marked "->". The table shows each holder's pid as this
// process's namespace sees it, so a pid recorded in another namespace matches nobody.
// The inode alone is compared, not the device: stacked file systems (overlayfs) give stat
// and the lock table different device numbers for one file, and the pid is compared too.
bool HoldsLockOf(long pid, int fd) {
  struct stat held {};
  if (fstat(fd, &held) != 0) return false;
  FILE* table = std::fopen("/proc/locks", "re");
  if (table == nullptr) return false;
  bool holds = false;
  char line[256];
  while (!holds && std::fgets(line, sizeof line, table) != nullptr) {
    char kind[16] = {}, mode[16] = {};
    long owner = 0;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    if (std::strstr(line, "->") != nullptr) continue;
    if (std::sscanf(line, "%*d: %15s %*15s %15s %ld %x:%x:%lu", kind, mode, &owner, &major, &minor, &inode) != 6)
      continue;
    holds = std::strcmp(kind, "FLOCK") == 0 && std::strcmp(mode, "WRITE") == 0 && owner == pid &&
            inode == static_cast<unsigned long>(held.st_ino);
  }
  std::fclose(table);
  return holds;
}

enum class eSameProgram { kYes, kNo, kCannotTell };

// Whether process `pid` runs the program this process runs: the same file, by device and
// inode, as /proc shows their executables (a player of another build, or one whose file
// was replaced since it started, is not taken for one). The executable of a process of
// another user is closed to this one: that cannot be told.
eSameProgram RunsThisProgram(long pid) {
  struct stat own {}, other {};
  const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
  if (stat("/proc/self/exe", &own) != 0) return eSameProgram::kNo;
  if (stat(exe.c_str(), &other) != 0)
    return errno == EACCES || errno == EPERM ? eSameProgram::kCannotTell : eSameProgram::kNo;
  return own.st_dev == other.st_dev && own.st_ino == other.st_ino ? eSameProgram::kYes : eSameProgram::kNo;
}

// A handle on the process as it is now (pidfd), so that the kill reaches the process that
// was looked at and never one that took its id after it ended. -1 where the kernel has
// none; the id is then used as it stands.
int OpenProcessHandle(long pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
  (void)pid;
  return -1;
#endif
}

int KillProcess(long pid, int handle) {
#ifdef SYS_pidfd_send_signal
  if (handle >= 0) return static_cast<int>(syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0));
#else
  (void)handle;
#endif
  return kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace

void SetInstanceLockFolder(const char* hostFolder) {
  std::lock_guard<std::mutex> lock(g_FolderLock);
  g_strFolderOverride = hostFolder != nullptr ? hostFolder : "";
}

std::string InstanceLockFolder() {
  {
    std::lock_guard<std::mutex> lock(g_FolderLock);
    if (!g_strFolderOverride.empty()) return g_strFolderOverride;
  }
  if (const char* runtime = NonEmptyVariable("XDG_RUNTIME_DIR"); runtime != nullptr && UsableRuntimeFolder(runtime))
    return runtime;
  std::string cache;
  if (const char* xdgCache = NonEmptyVariable("XDG_CACHE_HOME"))
    cache = xdgCache;
  else if (const std::string home = HomeFolder(); !home.empty())
    cache = home + "/.cache";
  else
    return std::string();
  const std::string folder = cache + "/" + kPrivateFolderName;
  return MakePrivateFolder(folder) ? folder : std::string();
}

eInstanceLock cInstanceLock::Acquire(const char* name) {
  Release();
  // A name CP932 cannot hold (it comes from the program itself) falls back to its bytes.
  std::string fileName = Cp932ToUtf8(name != nullptr ? name : "");
  if (fileName.empty()) fileName = "player";
  const std::string folder = InstanceLockFolder();
  if (folder.empty()) return eInstanceLock::kFailed;
  m_strPath = folder + "/" + fileName + ".lock";
  // Never through a link: the lock file is made here, for this user.
  m_nFd = open(m_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_nFd < 0) return eInstanceLock::kFailed;
  if (TryLock(m_nFd)) {
    m_bHeld = true;
    // A process id left by an earlier holder names nobody now.
    ForgetRecordedProcess(m_nFd);
    return eInstanceLock::kTaken;
  }
  return errno == EWOULDBLOCK ? eInstanceLock::kHeldByAnother : eInstanceLock::kFailed;
}

bool cInstanceLock::RecordProcess() {
  if (!m_bHeld) return false;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
  if (ftruncate(m_nFd, 0) != 0) return false;
  return pwrite(m_nFd, text, static_cast<std::size_t>(length), 0) == length;
}

long cInstanceLock::HolderProcess() const {
  if (m_nFd < 0) return 0;
  char text[32] = {};
  const ssize_t n = pread(m_nFd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  // Only a plain positive number names a process; never this one or the process group.
  if (end == text || pid <= 1 || pid == static_cast<long>(getpid())) return 0;
  return pid;
}

eTakeOver cInstanceLock::TakeOver(int waitMs) {
  if (m_nFd < 0) return eTakeOver::kCannotEnd;
  if (m_bHeld) return eTakeOver::kTaken;
  // The holder may have ended since Acquire looked.
  if (TryLock(m_nFd)) {
    m_bHeld = true;
    ForgetRecordedProcess(m_nFd);
    return eTakeOver::kTaken;
  }
  const long pid = HolderProcess();
  if (pid == 0) return eTakeOver::kNoProcess;
  // The file names a process by its id alone, and an id is used again: after a reboot, or
  // by a process of another namespace that shares the folder, it names anything. Only a
  // process that holds this lock and runs this program is the other player; anything else
  // is left alone, and the lock is not had (both run, as before the other has a window).
  const int handle = OpenProcessHandle(pid);
  if (handle < 0 && errno == ESRCH) return eTakeOver::kNotAPlayer;
  const eSameProgram program = HoldsLockOf(pid, m_nFd) ? RunsThisProgram(pid) : eSameProgram::kNo;
  const bool player = program == eSameProgram::kYes;
  const int killed = player ? KillProcess(pid, handle) : 0;
  const int error = errno;
  if (handle >= 0) close(handle);
  // The holder of this very lock, closed to this process (another user's): a player this
  // one may not end, and both must not run.
  if (program == eSameProgram::kCannotTell) return eTakeOver::kCannotEnd;
  if (!player) return eTakeOver::kNotAPlayer;
  if (killed != 0 && error != ESRCH) return eTakeOver::kCannotEnd;
  // The kernel frees the lock when the ended process's files are closed: poll for it
  // rather than sleep the whole wait.
  const DWORD start = timeGetTime();
  for (;;) {
    if (TryLock(m_nFd)) {
      m_bHeld = true;
      ForgetRecordedProcess(m_nFd);
      return eTakeOver::kTaken;
    }
    if (static_cast<std::int32_t>(timeGetTime() - start) >= waitMs) return eTakeOver::kStillHeld;
    Sleep(1);
  }
}

void cInstanceLock::Release() {
  if (m_nFd >= 0) {
    if (m_bHeld) {
      ForgetRecordedProcess(m_nFd);
      flock(m_nFd, LOCK_UN);
    }
    close(m_nFd);
  }
  m_nFd = -1;
  m_bHeld = false;
}
