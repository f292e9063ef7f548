#include "tests/support/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

cRuntimeFolder::cRuntimeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tovrel-runtime-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::filesystem::filesystem_error("cannot make a runtime folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  m_Dir = pattern;
  // mkdtemp asks for 0700, which a umask can only narrow: set it outright, as the player
  // takes the folder only with exactly that mode.
  if (chmod(m_Dir.c_str(), 0700) != 0) {
    const int error = errno;
    std::error_code ignored;
    std::filesystem::remove(m_Dir, ignored);
    throw std::filesystem::filesystem_error("cannot close the runtime folder to others", m_Dir,
                                            std::error_code(error, std::generic_category()));
  }
}

cRuntimeFolder::~cRuntimeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(m_Dir, ignored);
}
