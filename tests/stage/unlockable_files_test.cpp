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
    // A killed save's leftovers: two hours old, and one just made (a save under way in
    // another player, for all this one can tell).
    const char* const old[] = {"user_data/story/Story04.dat.tmp", "user_data/free/meadow.rkg.tmp",
                               "user_data/Window.dat.tmp"};
    const char* const young = "user_data/story/Story03.dat.tmp";
    for (const char* file : old) {
      MakeFile(file, "half");
      const timespec twoHoursAgo[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, file, twoHoursAgo, 0), 0) << file;
    }
    MakeFile(young, "half");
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
    for (const char* file : old) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_EQ(ReadBytes(young), "half") << "a save that may be under way was taken away";
    EXPECT_EQ(Count(report, "ロックせずに保存します"), 1u) << report;
    EXPECT_EQ(report.find("ファイルを作成できません"), std::string::npos) << report;
    fs::remove(young);
  }
}

}  // namespace
