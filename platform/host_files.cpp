// Program paths mapped to host paths, and the file operations that go through the
// mapping. The mapping converts CP932 to UTF-8 before any "\" is read as a separator: the
// path is taken apart character by character (platform/program_path.h), so a trail byte
// 0x5C stays inside its name, and each name is converted whole.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/cp932.h"
#include "platform/current_directory.h"
#include "platform/directory_cache.h"
#include "platform/program_path.h"
#include "platform/simulated_disk.h"
#include "platform/unpacked_names.h"
#include "platform/utf8.h"

using tovrel_platform::CurrentHostDirectory;
using tovrel_platform::ForgetDirectoryListing;
using tovrel_platform::GetDirectoryListing;
using tovrel_platform::ProgramPathParts;
using tovrel_platform::SplitProgramPath;

namespace {

struct ResolvedPath {
  std::string host;       // the host path, relative when the program path was
  std::string parentKey;  // absolute, lexically normal host folder of the last name
};

std::string JoinKey(const std::string& dir, const std::string& name) {
  if (dir.empty()) return std::string();
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

std::string ParentKey(const std::string& dir) {
  if (dir.empty()) return std::string();
  const std::size_t slash = dir.rfind('/');
  if (slash == 0 || slash == std::string::npos) return "/";
  return dir.substr(0, slash);
}

void AppendHost(std::string& host, const std::string& name) {
  if (!host.empty() && host.back() != '/') host += '/';
  host += name;
}

// True when `key` is the folder `folder` or lies inside it (both absolute, lexically normal).
bool IsInFolder(const std::string& key, const std::string& folder) {
  if (folder.empty()) return false;
  if (folder == "/") return true;
  return key.compare(0, folder.size(), folder) == 0 && (key.size() == folder.size() || key[folder.size()] == '/');
}

ResolvedPath Resolve(std::string_view programPath) {
  ResolvedPath result;
  if (programPath.empty()) return result;
  const ProgramPathParts parts = SplitProgramPath(programPath);
  // A drive letter means nothing here: "X:\a" is taken as "\a".
  const bool absolute = !parts.root.empty();
  const std::string game = CurrentHostDirectory();
  std::string key = absolute ? std::string("/") : game;
  if (absolute) result.host = "/";
  std::size_t first = 0;
  // A path into the game folder (GetFullPathNameA makes them) leads to the folder the host
  // names, whatever its names: they are the user's, and never matched or converted.
  if (absolute && !game.empty()) {
    const ProgramPathParts gameParts = SplitProgramPath(tovrel_platform::ProgramPathOfHostPath(game));
    if (parts.components.size() >= gameParts.components.size() &&
        std::equal(gameParts.components.begin(), gameParts.components.end(), parts.components.begin())) {
      key = game;
      result.host = game;
      first = gameParts.components.size();
    }
  }
  bool resolving = !key.empty();
  std::string parentKey = key;
  for (std::size_t i = first; i < parts.components.size(); ++i) {
    const std::string& component = parts.components[i];
    parentKey = key;
    if (component == ".") continue;
    if (component == "..") {
      AppendHost(result.host, component);
      key = ParentKey(key);
      continue;
    }
    // The game's own names are CP932. Outside the game folder a name may also be one the
    // host wrote and the program path kept byte for byte (ProgramPathOfHostPath): that
    // reading is tried first there, and stands when the folder cannot be listed.
    const bool theirs = !key.empty() && !IsInFolder(key, game);
    std::string name;
    Cp932ToUtf8(component, name);
    const std::string kept = theirs ? tovrel_platform::HostNameOfProgramFolderName(component) : name;
    if (resolving) {
      auto listing = GetDirectoryListing(key);
      std::optional<std::string> match;
      bool byUnzipForm = false;
      if (listing != nullptr && kept != name) match = listing->Match(component, kept);
      if (listing != nullptr && !match) match = listing->Match(component, name, &byUnzipForm);
      if (byUnzipForm) tovrel_platform::NoteFoundByUnzipForm(programPath, component);
      if (match) {
        name = std::move(*match);
      } else {
        name = kept;
        resolving = false;  // nothing below a missing name can be found either
      }
    } else {
      name = kept;
    }
    AppendHost(result.host, name);
    key = JoinKey(key, name);
  }
  if (result.host.empty()) result.host = ".";
  if (parts.trailingSeparator && result.host.back() != '/') result.host += '/';
  result.parentKey = parentKey;
  return result;
}

bool WritesFile(const char* mode) {
  return std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr ||
         std::strchr(mode, '+') != nullptr;
}

void Forget(const std::string& key) {
  if (!key.empty()) ForgetDirectoryListing(key);
}

HOSTFILEKIND KindOf(mode_t mode) {
  if (S_ISREG(mode)) return HOSTFILE_REGULAR;
  if (S_ISDIR(mode)) return HOSTFILE_DIRECTORY;
  if (S_ISFIFO(mode)) return HOSTFILE_FIFO;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return HOSTFILE_DEVICE;
  if (S_ISSOCK(mode)) return HOSTFILE_SOCKET;
  return HOSTFILE_OTHER;
}

// The open(2) flags of an fopen mode ("r", "w", "a", each with "+" and "b" as it likes);
// false for a mode fopen would refuse. Truncation is left to the caller, which does it
// only once it knows the file is a regular one.
bool OpenFlagsOf(const char* mode, int& flags, bool& truncate) {
  const bool update = std::strchr(mode, '+') != nullptr;
  truncate = false;
  switch (mode[0]) {
    case 'r':
      flags = update ? O_RDWR : O_RDONLY;
      return true;
    case 'w':
      flags = (update ? O_RDWR : O_WRONLY) | O_CREAT;
      truncate = true;
      return true;
    case 'a':
      flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      return true;
    default:
      return false;
  }
}

// Opens a host path as a regular file and nothing else. The look before the open keeps
// devices and pipes from being opened at all; the open itself does not block, so that a
// pipe put there in between is found by the look after it instead of hanging the open.
FILE* OpenRegularFile(const std::string& host, const char* mode, HOSTFILEKIND& refused) {
  int flags = 0;
  bool truncate = false;
  if (!OpenFlagsOf(mode, flags, truncate)) return nullptr;
  struct stat info;
  if (stat(host.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    refused = KindOf(info.st_mode);
    return nullptr;
  }
  const int fd = open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  bool ok = fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    refused = KindOf(info.st_mode);
    ok = false;
  }
  ok = ok && (!truncate || ftruncate(fd, 0) == 0);
  const int status = ok ? fcntl(fd, F_GETFL) : -1;
  ok = ok && status != -1 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
  FILE* file = ok ? fdopen(fd, mode) : nullptr;
  if (file == nullptr) close(fd);
  return file;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

enum class eLock { kTaken, kBusy, kFailed, kUnsupported };

// Errors by which a file system says it cannot lock at all: NFS without its lock service
// (ENOLCK), FUSE file systems without locks (EOPNOTSUPP, ENOSYS). Not a lock held by anyone.
bool CannotLockHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

eLock TryLockNow(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return eLock::kTaken;
  if (errno == EWOULDBLOCK) return eLock::kBusy;
  return CannotLockHere(errno) ? eLock::kUnsupported : eLock::kFailed;
}

// Takes the exclusive lock of `fd`, trying again every few milliseconds for at most
// `waitMs` while another process holds it. A lock that never comes free (a player
// stopped in the middle of a save) makes the caller give up rather than hang.
eLock LockWithin(int fd, int waitMs) {
  constexpr int kNapMs = 5;
  for (int waited = 0;; waited += kNapMs) {
    const eLock result = TryLockNow(fd);
    if (result != eLock::kBusy && !(result == eLock::kFailed && errno == EINTR)) return result;
    if (waited >= waitMs) return eLock::kBusy;
    const timespec nap{0, kNapMs * 1000000L};
    nanosleep(&nap, nullptr);
  }
}

void (*g_LockTakenHook)(const std::string&) = nullptr;

void LockTaken(const std::string& host) {
  if (g_LockTakenHook != nullptr) g_LockTakenHook(host);
}

// Where the file system cannot lock, nothing tells a save under way from the leftover of a
// killed one but time: a save writes its temporary file from start to end and renames it
// at once, so a file that nothing has changed for an hour is no save's any more. The hour
// leaves room for a file server's clock that differs from this machine's and for a server
// that stalls a while; a leftover kept meanwhile costs nothing, as the next save of its
// file writes over it. A time in the future (a clock that differs the other way) is young.
constexpr time_t kUnlockableStaleSeconds = 60 * 60;

bool StaleWithoutLock(const struct stat& info) {
  const time_t now = time(nullptr);
  return now > info.st_mtim.tv_sec && now - info.st_mtim.tv_sec >= kUnlockableStaleSeconds;
}

// The file at `host` may be replaced between opening it and taking its lock (a clean-up
// removed it, or the save that held it renamed it away): a lock counts only while the
// path still names the file locked. A few rounds settle any such race.
constexpr int kLockRounds = 8;

FILE* CreateLockedHostFile(const std::string& host, int waitMs, bool& unlocked) {
  for (int round = 0; round < kLockRounds; ++round) {
    const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat held {}, named {};
    const eLock lock = fstat(fd, &held) == 0 && S_ISREG(held.st_mode) ? LockWithin(fd, waitMs) : eLock::kFailed;
    if (lock != eLock::kTaken && lock != eLock::kUnsupported) {
      close(fd);
      return nullptr;
    }
    unlocked = lock == eLock::kUnsupported;
    if (!unlocked) LockTaken(host);
    if (lstat(host.c_str(), &named) != 0 || !SameFile(held, named)) {
      close(fd);
      continue;
    }
    const int status = fcntl(fd, F_GETFL);
    FILE* file = nullptr;
    if (ftruncate(fd, 0) == 0 && status != -1 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0)
      file = fdopen(fd, "wb");
    if (file == nullptr) close(fd);
    return file;
  }
  return nullptr;
}

// Opened for writing: on NFS an exclusive lock needs a file open for writing. A file the
// user may not write (a save never makes one) is opened for reading, where it can be
// locked on every other file system.
int OpenForRemoval(const std::string& host) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = open(host.c_str(), O_WRONLY | kFlags);
  if (fd >= 0 || errno != EACCES) return fd;
  return open(host.c_str(), O_RDONLY | kFlags);
}

eUnlockedRemoval RemoveUnlockedHostFile(const std::string& host) {
  for (int round = 0; round < kLockRounds; ++round) {
    struct stat named {};
    if (lstat(host.c_str(), &named) != 0) return errno == ENOENT ? eUnlockedRemoval::kAbsent : eUnlockedRemoval::kFailed;
    if (S_ISDIR(named.st_mode)) return eUnlockedRemoval::kFailed;
    if (!S_ISREG(named.st_mode)) {
      // A link or anything else no save writes through: it goes as it is.
      if (unlink(host.c_str()) == 0) return eUnlockedRemoval::kRemoved;
      return errno == ENOENT ? eUnlockedRemoval::kAbsent : eUnlockedRemoval::kFailed;
    }
    const int fd = OpenForRemoval(host);
    if (fd < 0) {
      if (errno == ENOENT || errno == ELOOP) continue;  // gone or replaced meanwhile: look again
      return eUnlockedRemoval::kFailed;
    }
    struct stat held {};
    switch (fstat(fd, &held) == 0 ? TryLockNow(fd) : eLock::kFailed) {
      case eLock::kTaken:
        LockTaken(host);
        break;
      case eLock::kUnsupported:
        if (StaleWithoutLock(held)) break;
        close(fd);
        return eUnlockedRemoval::kUnlockable;
      case eLock::kBusy:
        close(fd);
        return eUnlockedRemoval::kInUse;
      case eLock::kFailed:
        close(fd);
        return eUnlockedRemoval::kFailed;
    }
    // Under the lock, no save writes this file: remove it, if the path still names it.
    const bool same = lstat(host.c_str(), &named) == 0 && SameFile(held, named);
    const bool removed = same && unlink(host.c_str()) == 0;
    close(fd);
    if (removed) return eUnlockedRemoval::kRemoved;
  }
  // Replaced again and again: someone is busy with it, so it is left.
  return eUnlockedRemoval::kInUse;
}

bool EndsWithIgnoringCase(const std::string& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::size_t at = name.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(name[at + i]) != lower(suffix[i])) return false;
  }
  return true;
}

}  // namespace

FILE* CreateLockedFile(std::string_view programPath, int waitMs, bool* unlocked) {
  if (unlocked != nullptr) *unlocked = false;
  if (programPath.empty()) return nullptr;
  const ResolvedPath path = Resolve(programPath);
  bool withoutLock = false;
  FILE* file = CreateLockedHostFile(path.host, waitMs, withoutLock);
  if (unlocked != nullptr) *unlocked = file != nullptr && withoutLock;
  Forget(path.parentKey);
  return file != nullptr ? tovrel_platform::WrapForSimulatedDisk(file, "wb") : nullptr;
}

eUnlockedRemoval RemoveUnlockedFile(std::string_view programPath) {
  if (programPath.empty()) return eUnlockedRemoval::kAbsent;
  const ResolvedPath path = Resolve(programPath);
  const eUnlockedRemoval result = RemoveUnlockedHostFile(path.host);
  Forget(path.parentKey);
  return result;
}

std::vector<std::string> RemoveUnlockedFilesEndingIn(std::string_view programFolder, std::string_view suffix) {
  std::vector<std::string> removed;
  const ResolvedPath folder = Resolve(programFolder);
  std::string host = folder.host.empty() ? std::string(".") : folder.host;
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) return removed;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir))
    if (EndsWithIgnoringCase(entry->d_name, suffix)) names.emplace_back(entry->d_name);
  closedir(dir);
  std::string programFolderText(programFolder);
  if (!programFolderText.empty() && programFolderText.back() != '\\') programFolderText += '\\';
  for (const std::string& name : names) {
    if (RemoveUnlockedHostFile(host + "/" + name) != eUnlockedRemoval::kRemoved) continue;
    // Names unpacked from a Windows archive without conversion are CP932 bytes already.
    removed.push_back(programFolderText + (tovrel_platform::IsValidUtf8(name) ? Utf8ToCp932(name) : name));
  }
  // Called once at start-up: forgetting every listing is simpler than finding the folder's.
  if (!removed.empty()) tovrel_platform::ForgetAllDirectoryListings();
  return removed;
}

void SetLockTakenHook(void (*hook)(const std::string& hostPath)) { g_LockTakenHook = hook; }

std::string HostPath(std::string_view programPath) { return Resolve(programPath).host; }

FILE* OpenFile(std::string_view programPath, const char* mode, HOSTFILEKIND* refused) {
  HOSTFILEKIND found = HOSTFILE_NONE;
  FILE* file = nullptr;
  if (mode != nullptr && !programPath.empty()) {
    const ResolvedPath path = Resolve(programPath);
    file = OpenRegularFile(path.host, mode, found);
    if (WritesFile(mode)) {
      Forget(path.parentKey);
      file = tovrel_platform::WrapForSimulatedDisk(file, mode);
    }
  }
  if (refused != nullptr) *refused = found;
  return file;
}

int RenameFileOver(std::string_view fromProgramPath, std::string_view toProgramPath) {
  const ResolvedPath from = Resolve(fromProgramPath);
  const ResolvedPath to = Resolve(toProgramPath);
  const int result = std::rename(from.host.c_str(), to.host.c_str());
  Forget(from.parentKey);
  Forget(to.parentKey);
  return result == 0 ? 1 : 0;
}

int RemoveFile(std::string_view programPath) {
  const ResolvedPath path = Resolve(programPath);
  const int result = unlink(path.host.c_str());
  Forget(path.parentKey);
  return result == 0 ? 1 : 0;
}

int SyncFile(FILE* file) {
  if (file == nullptr) return 0;
  if (std::fflush(file) != 0) return 0;
  FILE* target = tovrel_platform::SimulatedDiskTarget(file);
  if (target != file && std::fflush(target) != 0) return 0;
  return fsync(fileno(target)) == 0 ? 1 : 0;
}

int MakeDirectory(std::string_view programPath) {
  const ResolvedPath path = Resolve(programPath);
  const int result = mkdir(path.host.c_str(), 0777);
  const int error = errno;
  Forget(path.parentKey);
  if (result == 0) return 1;
  struct stat info;
  return error == EEXIST && stat(path.host.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

void ForgetDirectoryListings() { tovrel_platform::ForgetAllDirectoryListings(); }

DWORD GetFileAttributesA(const char* path) {
  if (path == nullptr || *path == '\0') return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  if (stat(HostPath(path).c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
  return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}
