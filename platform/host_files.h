#pragma once
// Files of the program, named by program paths: CP932 text, "\" separators, relative to
// the game folder (the current folder at start) or absolute ("\home\me\game\x.dat").
// Every file the program opens goes through here, so that a game copied from Windows,
// with any mix of letter case in its names, opens its files.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

// The host path of a program path: CP932 converted to UTF-8 first (a trail byte may be
// 0x5C), then "\" turned into "/", then each component matched case-insensitively
// against the cached listing of its folder. Components that do not exist keep their
// converted spelling, so a path to a file about to be created maps as expected. The
// folders above the game folder are the user's: an absolute path into the game folder
// leads to it as the host names it, and a name outside the game may be a host name the
// program path kept byte for byte (GetCurrentDirectoryA, the file box).
std::string HostPath(std::string_view programPath);

// What stands at a path, as far as opening it as a file is concerned.
enum HOSTFILEKIND {
  HOSTFILE_NONE = 0,   // nothing there, or it could not be looked at
  HOSTFILE_REGULAR,
  HOSTFILE_DIRECTORY,
  HOSTFILE_FIFO,
  HOSTFILE_DEVICE,     // a character or block device
  HOSTFILE_SOCKET,
  HOSTFILE_OTHER,
};

// fopen of a program path, for regular files only: a folder, a named pipe, a device or a
// socket where a file should be is refused before it is opened (opening a pipe would wait
// for a writer for ever, opening a device can have effects of its own), and `refused`,
// when given, then says what stands there; it is HOSTFILE_NONE for every other failure.
// Opening for writing or appending forgets the cached listing of the file's folder.
FILE* OpenFile(std::string_view programPath, const char* mode, HOSTFILEKIND* refused = nullptr);

// Replaces `to` by `from` in one step (rename); both in the same folder. 1 on success.
int RenameFileOver(std::string_view fromProgramPath, std::string_view toProgramPath);
// Removes a file. 1 on success.
int RemoveFile(std::string_view programPath);
// Saves write a temporary file beside their file and rename it over the file. Two players
// can share a game folder, so a temporary file found there may be one that another player
// is writing right now: a save holds an exclusive lock (flock) on its temporary file from
// its creation to its rename, and a clean-up removes only a file whose lock it can take
// without waiting. Where the file system cannot lock at all (NFS without its lock service,
// some FUSE file systems), saves go on without the lock, as they did before there was one.

// Creates (or empties) `programPath` for writing, never through a link, and holds an
// exclusive lock on it until the file is closed. Null when it cannot be made, or when
// another process keeps it locked for longer than `waitMs` milliseconds (a save of the
// same file under way in another player). Where the file system cannot lock, the file is
// made without the lock and `unlocked`, when given, is set.
FILE* CreateLockedFile(std::string_view programPath, int waitMs, bool* unlocked = nullptr);

enum class eUnlockedRemoval {
  kRemoved,     // it was there and is gone
  kAbsent,      // nothing there
  kInUse,       // another process holds it locked: left alone
  kFailed,      // it could not be removed (a folder, or no right to)
  kUnlockable,  // the file system cannot lock it, and it is too young to be known stale: left
};
// Removes a file that no process holds locked. Something other than a regular file is
// removed as RemoveFile removes it (a link, never its target; a folder stays).
eUnlockedRemoval RemoveUnlockedFile(std::string_view programPath);
// The same for every name in the folder `programFolder` that ends in `suffix` (ASCII,
// without regard to case). Returns the program paths (CP932) of the files removed.
std::vector<std::string> RemoveUnlockedFilesEndingIn(std::string_view programFolder, std::string_view suffix);

// Test seam: called with the host path each time CreateLockedFile or a removal above has
// just taken the lock of a file, before it looks whether the path still names the file it
// locked (another process may have put a file of its own there meanwhile). Null: none.
void SetLockTakenHook(void (*hook)(const std::string& hostPath));

// Flushes a file written through OpenFile to the disk. 1 on success.
int SyncFile(FILE* file);
// Creates one folder. 1 when it exists afterwards.
int MakeDirectory(std::string_view programPath);

// Forgets every cached folder listing (tests, and after the program changes folders).
void ForgetDirectoryListings();

// Debian's unzip writes several names the same (原, 元 and 験 alike; a 0x98 byte it leaves
// out): a file found only under unzip's form of its name, where unzip writes another name
// so as well, may be that other's. The function given hears of each such program path
// once, with the name in the path that was found so and another name written the same
// (CP932), from whichever thread looked the path up; the report log registers itself
// here. Null: nobody hears.
using SharedUnzipNameReport = void (*)(const char* programPath, const char* name, const char* otherName);
void SetSharedUnzipNameReport(SharedUnzipNameReport report);
// Forgets the names of the program learnt from unzip's forms and the paths reported (tests).
void ForgetUnpackedNames();

// Windows-style file queries on program paths.
DWORD GetFileAttributesA(const char* path);
DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer);
DWORD GetFullPathNameA(const char* path, DWORD bufferLength, char* buffer, char** filePart);
BOOL PathIsRelativeA(const char* path);
BOOL PathRelativePathToA(char* out, const char* from, DWORD fromAttributes, const char* to,
                         DWORD toAttributes);
