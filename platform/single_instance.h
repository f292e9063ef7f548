#pragma once
// Keeps the player to one running instance: an exclusive lock (flock) on a lock file named
// after the instance name, in $XDG_RUNTIME_DIR when that is a folder of the user's own with
// mode 0700, else in a folder of the user's own ($XDG_CACHE_HOME/tovrel or
// ~/.cache/tovrel, mode 0700), never in a folder that every user shares. The holder
// writes its process id into the file once its window exists, so that a second player
// asked to take over can end it; it ends that process only when it is a player of this
// program holding the lock. The lock goes with the process: a player that dies leaves no
// stale lock behind.
#include <string>

enum class eInstanceLock {
  kTaken,           // this process holds the lock now
  kHeldByAnother,   // another running player holds it
  kFailed,          // the lock file cannot be opened (no folder of the user's own, or not writable)
};

enum class eTakeOver {
  kTaken,          // the other player has ended and this process holds the lock
  kNoProcess,      // the holder has not recorded a process yet (its window does not exist)
  kNotAPlayer,     // the process recorded is not a player of this program holding the lock
                   // (its id was used again, or names a process of another namespace): left
  kCannotEnd,      // the holder's process cannot be ended (the kill refused, or a process of
                   // another user holds the lock)
  kStillHeld,      // it was sent the end, but the lock was not free within the wait (the
                   // process has not ended, or a process of its own keeps the lock)
};

class cInstanceLock {
 public:
  cInstanceLock() = default;
  cInstanceLock(const cInstanceLock&) = delete;
  cInstanceLock& operator=(const cInstanceLock&) = delete;
  ~cInstanceLock() { Release(); }

  // Opens the lock file of `name` (CP932) and tries to take it without waiting.
  eInstanceLock Acquire(const char* name);
  // Writes this process's id into the held lock file. False while the lock is not held.
  bool RecordProcess();
  // The process id the holder recorded; 0 when none is recorded.
  long HolderProcess() const;
  // Ends the holder's recorded process and takes the lock as soon as it is free, waiting
  // at most `waitMs` milliseconds. Only a process that holds the lock and runs this very
  // program is ended. Needs a file opened by Acquire.
  eTakeOver TakeOver(int waitMs = 500);
  // Lets the lock go and closes the file (the file itself stays).
  void Release();
  bool IsHeld() const { return m_bHeld; }
  // The host path of the lock file (after Acquire).
  const std::string& Path() const { return m_strPath; }

 private:
  int m_nFd = -1;
  bool m_bHeld = false;
  std::string m_strPath;
};

// The folder of the lock files (host path); null or empty: $XDG_RUNTIME_DIR when usable
// (above), else the user's own folder below the cache folder, made when missing. Empty when there is no
// folder of the user's own to be had (then no lock file can be opened). Tests point it at
// a folder of their own.
void SetInstanceLockFolder(const char* hostFolder);
std::string InstanceLockFolder();
