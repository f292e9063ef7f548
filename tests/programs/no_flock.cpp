// A file system that cannot lock, for the built player: preloaded (LD_PRELOAD), this takes
// the place of the C library's flock, and every call fails as NFS without its lock service
// answers (ENOLCK), or as some FUSE file systems do when NO_FLOCK_ERRNO says EOPNOTSUPP or
// ENOSYS.
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern "C" int flock(int fd, int operation);

namespace {

int ErrorToAnswer() {
  const char* name = std::getenv("NO_FLOCK_ERRNO");
  if (name != nullptr && std::strcmp(name, "EOPNOTSUPP") == 0) return EOPNOTSUPP;
  if (name != nullptr && std::strcmp(name, "ENOSYS") == 0) return ENOSYS;
  return ENOLCK;
}

// Read once, as the library loads: the player's threads call flock later.
const int kError = ErrorToAnswer();

}  // namespace

extern "C" int flock(int, int) {
  errno = kError;
  return -1;
}
