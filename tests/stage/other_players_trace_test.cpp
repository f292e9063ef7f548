// A player a test starts meets no other player of the user. The player keeps to one
// instance per user through a lock in its runtime folder, or in the user's cache folder
// when it refuses the runtime folder it was given (not closed to others: the folder of an
// unpacked zip is 0755); meeting a held lock without a person to ask, it ends without
// playing. Whatever folder the game is played in, the player of a test plays while other
// players of the user hold the lock, in the session's runtime folder and in the cache
// folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/single_instance.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kInstanceName = "\x83\x51\x81\x5B\x83\x80";  // the player's, CP932
constexpr int kFrames = 30;

class OtherPlayersTest : public cTempDirTest {};

TEST_F(OtherPlayersTest, APlayerOfATestPlaysWhileTheUsersOtherPlayersHoldTheirLocks) {
  // The user's session: a runtime folder of its own and a cache folder, the player's lock
  // held in each as a running game holds it. The environment goes back with the test.
  const std::string session = Dir() + "/session";
  const std::string cache = Dir() + "/cache";
  ASSERT_EQ(mkdir(session.c_str(), 0700), 0);
  fs::create_directories(cache + "/tovrel");
  fs::permissions(cache + "/tovrel", fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", session.c_str(), 1);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  cInstanceLock inSession, inCache;
  SetInstanceLockFolder(session.c_str());
  ASSERT_EQ(inSession.Acquire(kInstanceName), eInstanceLock::kTaken);
  SetInstanceLockFolder((cache + "/tovrel").c_str());
  ASSERT_EQ(inCache.Acquire(kInstanceName), eInstanceLock::kTaken);
  SetInstanceLockFolder(nullptr);

  struct Case {
    const char* lpName;
    fs::perms mode;
  };
  const Case cases[] = {
      {"a game folder of the user alone", fs::perms::owner_all},
      {"a game folder others may read (an unpacked zip's)",
       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
           fs::perms::others_exec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpName);
    const std::string game = Dir() + "/game_" + std::to_string(&c - cases);
    fs::create_directory(game);
    fs::permissions(game, c.mode);
    fs::current_path(game);
    const cPlayResult run = PlayPlan(cStagePlan{}, kFrames);
    fs::current_path(Dir());
    ASSERT_FALSE(run.bTimedOut) << run.strOutput;
    EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
    EXPECT_EQ(static_cast<int>(run.vFrames.size()), kFrames) << "the player did not play: " << run.strOutput;
  }
}

}  // namespace
