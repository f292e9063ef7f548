// Saves where the file system cannot lock (NFS without its lock service answers flock with
// ENOLCK, some FUSE file systems with EOPNOTSUPP or ENOSYS): the built player, with a flock
// preloaded that answers so, saves without the lock and says so in its report once; its
// start's clean-up removes a killed save's temporary file only once it is old enough to be
// nobody's save under way, and leaves a young one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "demo/demo_game.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"

namespace {

namespace fs = std::filesystem;

class UnlockableFilesTest : public cTempDirTest {};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(UnlockableFilesTest, SavesGoOnWithoutTheLockAndTheCleanUpLeavesWhatMayBeASaveUnderWay) {
  const char* const errors[] = {"ENOLCK", "EOPNOTSUPP", "ENOSYS"};
  for (const char* error : errors) {
    SCOPED_TRACE(error);
    fs::remove_all("user_data");
    ASSERT_EQ(WriteDemoGame(), 1);
    // Leftovers of saves, by how long nothing has changed them: a killed save's, and one
    // that may be a save under way in another player on a slow or stalled file server, for
    // all this one can tell. An hour tells the two apart.
    struct Leftover {
      const char* file;
      time_t age;  // seconds since it was last changed
      bool kept;
    } const leftovers[] = {
        {"user_data/story/Story04.dat.tmp", 2 * 60 * 60, false},
        {"user_data/free/meadow.rkg.tmp", 2 * 60 * 60, false},
        {"user_data/Window.dat.tmp", 2 * 60 * 60, false},
        {"user_data/story/Story05.dat.tmp", 61 * 60, false},
        {"user_data/story/Story02.dat.tmp", 30 * 60, true},
        {"user_data/story/Story03.dat.tmp", 0, true},
    };
    for (const Leftover& leftover : leftovers) {
      MakeFile(leftover.file, "half");
      if (leftover.age == 0) continue;
      const time_t then = std::time(nullptr) - leftover.age;
      const timespec times[2] = {{then, 0}, {then, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, leftover.file, times, 0), 0) << leftover.file;
    }
    const std::string runtime = Dir() + "/runtime";
    mkdir(runtime.c_str(), 0700);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const pid_t player = StartProcess({kPlayerProgram},
                                      {{"SDL_VIDEODRIVER", "dummy"},
                                       {"SDL_AUDIODRIVER", "dummy"},
                                       {"TOVREL_FRAMES", "30"},
                                       {"XDG_RUNTIME_DIR", runtime},
                                       {"LD_PRELOAD", TOVREL_NO_FLOCK},
                                       {"NO_FLOCK_ERRNO", error},
                                       // The preloaded library comes before the sanitizers' runtime.
                                       {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}},
                                      Dir() + "/player.txt");
    ASSERT_GT(player, 0);
    const std::optional<int> status = WaitForProcess(player, 120);
    const std::string output = ReadBytes(Dir() + "/player.txt");
    ASSERT_TRUE(status.has_value()) << output;
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << ": " << output;
    const std::string report = ReadBytes(Dir() + "/Report_Game.txt");
    // The close saved the window's record, through a temporary file of its own.
    EXPECT_GT(ReadBytes("user_data/Window.dat").size(), 4u) << report;
    EXPECT_FALSE(fs::exists("user_data/Window.dat.tmp")) << report;
    for (const Leftover& leftover : leftovers) {
      if (leftover.kept) {
        EXPECT_EQ(ReadBytes(leftover.file), "half") << leftover.file << ": a save that may be under way was taken away";
      } else {
        EXPECT_FALSE(fs::exists(leftover.file)) << leftover.file << ": a killed save's leftover stayed";
      }
    }
    EXPECT_EQ(Count(report, "ロックせずに保存します"), 1u) << report;
    EXPECT_EQ(report.find("ファイルを作成できません"), std::string::npos) << report;
    for (const Leftover& leftover : leftovers) fs::remove(leftover.file);
  }
}

}  // namespace
