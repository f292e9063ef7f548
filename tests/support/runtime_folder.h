#pragma once
// The runtime folder of the players a test or benchmark starts. A player keeps to one
// running instance per user through a lock file in $XDG_RUNTIME_DIR; a runtime folder it
// refuses (not the user's own, or open to others: the unpacked folder of a zip, made with
// the umask's 0755) sends the lock to the user's cache folder, which every player of the
// user shares, a game the user plays, another test program's or a benchmark's. A player
// started there beside one of them finds the lock held, cannot ask "end the other player?"
// without a person and ends without playing. Every player a test or benchmark starts
// therefore gets a runtime folder made for it, as the player wants one.
#include <string>
#include <utility>

class cRuntimeFolder {
 public:
  // A new folder below the system's temporary folder, of this user, mode 0700 whatever
  // the umask. Throws std::filesystem::filesystem_error when none can be made.
  cRuntimeFolder();
  // Removed with what it holds (the lock files); the players given it have ended.
  ~cRuntimeFolder();
  cRuntimeFolder(const cRuntimeFolder&) = delete;
  cRuntimeFolder& operator=(const cRuntimeFolder&) = delete;

  // The folder as a host path.
  const std::string& Dir() const { return m_Dir; }
  // The environment entry that gives it to a player: {"XDG_RUNTIME_DIR", Dir()}.
  std::pair<std::string, std::string> Variable() const { return {"XDG_RUNTIME_DIR", m_Dir}; }
  // "XDG_RUNTIME_DIR=<Dir()>", for an environment list.
  std::string Entry() const { return "XDG_RUNTIME_DIR=" + m_Dir; }

 private:
  std::string m_Dir;
};
