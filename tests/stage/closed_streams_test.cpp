// The built player started with its standard streams closed (`player <&- >&- 2>&-`, as
// some launchers start programs): what it says on standard error never lands in the files
// it opens. A game without its System.ini makes it say a box there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "demo/demo_game.h"
#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"

namespace {

class ClosedStreamsTest : public cTempDirTest {};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(ClosedStreamsTest, WhatThePlayerSaysOnStandardErrorStaysOutOfItsFiles) {
  ASSERT_EQ(WriteDemoGame(), 1);
  ASSERT_TRUE(std::filesystem::remove("System.ini"));
  const std::string runtime = Dir() + "/runtime";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const pid_t player = StartProcess({"/bin/sh", "-c", "exec \"$0\" <&- >&- 2>&-", kPlayerProgram},
                                    {{"SDL_VIDEODRIVER", "dummy"},
                                     {"SDL_AUDIODRIVER", "dummy"},
                                     {"TOVREL_FRAMES", "30"},
                                     {"XDG_RUNTIME_DIR", runtime}},
                                    Dir() + "/player.txt");
  ASSERT_GT(player, 0);
  const std::optional<int> status = WaitForProcess(player, 60);
  ASSERT_TRUE(status.has_value()) << "the player went on";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  // The report log holds its own line about the file once; the box's words said on
  // standard error name it again where they land in the log.
  const std::string report = ReadBytes("Report_Game.txt");
  EXPECT_EQ(Count(report, "System.ini"), 1u) << report;
  EXPECT_EQ(ReadBytes(runtime + "/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.lock").find("System.ini"), std::string::npos);
}

}  // namespace
