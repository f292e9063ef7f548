/*
 * Checks the open and save file boxes through a scripted dialog host. Each test queues the answer
 * the box will give with script.AddFileBox, calls OpenFileBox or SaveFileBox, and then checks the
 * buffer, the optional list of paths and what the script recorded about the box it showed. The
 * fixture installs display hooks whose counters record each blackening and restoring of palette
 * entry 0, and whether a full-screen frame is reported, so tests can check that the two stay
 * paired. Chosen files come back as program paths relative to the game folder, with backslash
 * separators.
 */
#include "app/ui/file_boxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/path_helpers.h"
#include "app/report_log.h"
#include "platform/dialog_script.h"
#include "tests/support/temp_dir.h"

namespace {

// Packed as a description and a pattern, each null-terminated, with one more null ending the list;
// the box is expected to see exactly one filter from it.
const char kFilter[] = "Replay\0*.rpl4_*\0\0";

// File-scope counters the hook lambdas update; SetUp resets them, because every test shares them.
int s_nBlackened = 0;
int s_nRestored = 0;
// The value isFullScreenActive returns, so a test sets it before it opens a box.
int s_bFullScreen = 0;

class FileBoxTest : public cTempDirTest {
 protected:
  void SetUp() override {
    cTempDirTest::SetUp();
    // Opened so that a refused path can later be found in Report_Game.txt, as the test of the
    // 259-byte limit checks.
    OpenReportLog("Report_Game.txt");
    s_nBlackened = s_nRestored = s_bFullScreen = 0;
    // The hooks are captureless lambdas over the statics above. blackenPaletteEntry0 returns 1,
    // and the tests expect one restore for each blackening.
    FileBoxDisplayHooks hooks;
    hooks.isFullScreenActive = [] { return s_bFullScreen; };
    hooks.blackenPaletteEntry0 = [] {
      ++s_nBlackened;
      return 1;
    };
    hooks.restorePaletteEntry0 = [] { ++s_nRestored; };
    SetFileBoxDisplayHooks(hooks);
    // Every test starts with two replays in user_data/rpl4, both matching the filter pattern.
    MakeFile("user_data/rpl4/a.rpl4_1");
    MakeFile("user_data/rpl4/b.rpl4_1");
  }
  cDialogScript script;
};

TEST_F(FileBoxTest, OpenGivesProgramPathsRelativeToTheGameFolder) {
  const std::string cwd = std::filesystem::current_path().string();
  // The script confirms the bare name "a" in that folder; the default extension rpl4_1 turns it
  // into a.rpl4_1.
  script.AddFileBox({true, Dir() + "/user_data/rpl4", {"a"}});
  char buffer[MAX_PATH];
  std::vector<std::string> list;
  // The argument before the list picks multiple selection: 0 here, 1 in the next test.
  ASSERT_EQ(OpenFileBox(nullptr, buffer, sizeof buffer, "user_data\\rpl4", "Open", kFilter, "rpl4_1", 0, &list), 1);
  EXPECT_STREQ(buffer, "user_data\\rpl4\\a.rpl4_1");
  EXPECT_EQ(list, std::vector<std::string>{"user_data\\rpl4\\a.rpl4_1"});
  EXPECT_EQ(std::filesystem::current_path().string(), cwd);  // the current folder stays
  ASSERT_EQ(script.fileBoxes.size(), 1u);
  EXPECT_EQ(script.fileBoxes[0].filters.size(), 1u);
  EXPECT_TRUE(script.fileBoxes[0].bMustExist);
  // One box shown gives exactly one blackening and one restore.
  EXPECT_EQ(s_nBlackened, 1);
  EXPECT_EQ(s_nRestored, 1);
}

TEST_F(FileBoxTest, MultipleSelectionPacksTheFolderAndTheNames) {
  script.AddFileBox({true, Dir() + "/user_data/rpl4", {"a.rpl4_1", "b.rpl4_1"}});
  char buffer[MAX_PATH];
  std::vector<std::string> list;
  ASSERT_EQ(OpenFileBox(nullptr, buffer, sizeof buffer, "", "Open", kFilter, "", 1, &list), 1);
  // With multiple selection the buffer holds the folder, then each name, each ended by a null.
  // sizeof packed counts the implicit final null, so memcmp also checks the closing double null.
  // The list gives the joined paths instead.
  const char packed[] = "user_data\\rpl4\0a.rpl4_1\0b.rpl4_1\0";
  EXPECT_EQ(std::memcmp(buffer, packed, sizeof packed), 0);
  EXPECT_EQ(list, (std::vector<std::string>{"user_data\\rpl4\\a.rpl4_1", "user_data\\rpl4\\b.rpl4_1"}));
}

TEST_F(FileBoxTest, CancelAndRefusalsLeaveACleanBufferAndThePaletteRestored) {
  struct Case {
    const char* name;
    FileBoxAnswer answer;
    int bufferSize;
  } cases[] = {
      {"cancel", {false, "", {}}, MAX_PATH},
      {"a file that is not there", {true, Dir() + "/user_data/rpl4", {"zzz"}}, MAX_PATH},
      {"a path too long for the buffer", {true, Dir() + "/user_data/rpl4", {"a.rpl4_1"}}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s_nBlackened = s_nRestored = 0;
    script.AddFileBox(c.answer);
    // Filled with 'x', so the check below passes only if OpenFileBox writes an empty string at the
    // start; strnlen keeps the read inside the buffer if no null was written. In the last case
    // "user_data\rpl4\a.rpl4_1" is 23 bytes, which does not fit in 10.
    std::vector<char> buffer(static_cast<std::size_t>(c.bufferSize), 'x');
    std::vector<std::string> list;
    EXPECT_EQ(OpenFileBox(nullptr, buffer.data(), c.bufferSize, "", "Open", kFilter, "rpl4_1", 0, &list), 0);
    EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), "");
    EXPECT_TRUE(list.empty());
    // Whichever way the box ends, every blackening is matched by a restore.
    EXPECT_EQ(s_nRestored, s_nBlackened);
  }
}

TEST_F(FileBoxTest, SaveProposesTheNameAddsTheExtensionAndAsksBeforeReplacing) {
  char buffer[MAX_PATH] = "proposed";
  script.AddFileBox({true, Dir() + "/user_data/rpl4", {"c"}});
  // With a last argument of 1 the buffer's text is offered as the proposed name; with 0, below,
  // the box starts with an empty name.
  ASSERT_EQ(SaveFileBox(nullptr, buffer, "user_data\\rpl4", "Save", kFilter, "rpl4_1", 1), 1);
  EXPECT_EQ(script.fileBoxes.back().proposedName, "proposed");
  EXPECT_STREQ(buffer, "user_data\\rpl4\\c.rpl4_1");

  // Replacing a file is asked about; "no" keeps the box from confirming.
  script.AddBoxAnswer("Save", "", IDNO);
  script.AddFileBox({true, Dir() + "/user_data/rpl4", {"a"}});
  // a.rpl4_1 already exists, so the box asks first; the scripted IDNO makes SaveFileBox return 0.
  EXPECT_EQ(SaveFileBox(nullptr, buffer, "", "Save", kFilter, "rpl4_1", 0), 0);
  ASSERT_FALSE(script.boxes.empty());
  EXPECT_EQ(script.boxes.back().type, MB_YESNO);
  EXPECT_TRUE(script.fileBoxes.back().proposedName.empty());  // cleared without keepName
}

// A proposed name with a folder opens the box in that folder with the name alone in the
// field; confirming what the box shows saves there, whatever folder the box was given.
TEST_F(FileBoxTest, AProposedNameWithAFolderOpensThereWithTheNameAlone) {
  MakeFile("user_data/rpl4/\x83\x5C/keep");  // a folder named ソ (83 5C)
  // MakeFullPath turns the relative path into an absolute one in place. The first case then strips
  // the 8 bytes of "x.rpl4_1", leaving the folder with its trailing separator.
  char absolute[MAX_PATH] = "user_data\\rpl4\\x.rpl4_1";
  ASSERT_EQ(MakeFullPath(absolute), 1);
  struct Case {
    const char* what;
    std::string proposed;
    std::string folder, name;  // what the box shows
    std::string saved;         // the program path confirmed
  } const cases[] = {
      {"an absolute path", absolute, std::string(absolute).substr(0, std::strlen(absolute) - 8), "x.rpl4_1",
       "user_data\\rpl4\\x.rpl4_1"},
      {"a relative path", "user_data\\rpl4\\y.rpl4_1", "user_data\\rpl4\\", "y.rpl4_1", "user_data\\rpl4\\y.rpl4_1"},
      {"\"/\" as the separator", "user_data/rpl4/z.rpl4_1", "user_data/rpl4/", "z.rpl4_1", "user_data\\rpl4\\z.rpl4_1"},
      {"a trail byte 5C in the folder", "user_data\\rpl4\\\x83\x5C\\w.rpl4_1", "user_data\\rpl4\\\x83\x5C\\", "w.rpl4_1",
       "user_data\\rpl4\\\x83\x5C\\w.rpl4_1"},
      {"a name alone", "v.rpl4_1", "data\\stg4\\", "v.rpl4_1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char buffer[MAX_PATH] = {};
    std::memcpy(buffer, c.proposed.data(), c.proposed.size());
    // The person confirms the name the box shows, in the folder it shows.
    script.AddFileBox({true, "", {c.name}});
    const int saved = SaveFileBox(nullptr, buffer, "data\\stg4\\", "Save", kFilter, "rpl4_1", 1);
    ASSERT_FALSE(script.fileBoxes.empty());
    EXPECT_EQ(script.fileBoxes.back().initialDir, c.folder);
    EXPECT_EQ(script.fileBoxes.back().proposedName, c.name);
    if (c.saved.empty()) continue;  // data/stg4 does not exist here
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(std::string(buffer), c.saved);
    // A save that goes through shows no message box; if one appears, its text is printed with the
    // failure.
    EXPECT_TRUE(script.boxes.empty()) << script.boxes.back().text;
  }
}

TEST_F(FileBoxTest, AChosenPathThatCannotBeAProgramPathIsRefusedAloud) {
  // Deep inside the game folder: the program path passes 259 bytes.
  const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
  // The program path is 120 + 1 + 120 + 1 + 30 + 7 = 279 bytes, past the 259 the code accepts.
  MakeFile(deep + "/" + std::string(30, 'f') + ".rpl4_1");
  script.AddFileBox({true, Dir() + "/" + deep, {std::string(30, 'f')}});
  // 1024 bytes is room enough, so the refusal comes from the 259-byte limit and not from the
  // buffer size.
  char buffer[1024];
  EXPECT_EQ(OpenFileBox(nullptr, buffer, sizeof buffer, "", "Open", kFilter, "rpl4_1", 0, nullptr), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_NE(ReadBytes("Report_Game.txt").find("259"), std::string::npos);
}

TEST_F(FileBoxTest, OverAFullScreenFrameTheBoxIsHooked) {
  // The scripted answer cancels, so the return value is not checked; only whether the box was
  // hooked, expected to be 1 only when a full-screen frame is reported.
  for (int full : {0, 1}) {
    s_bFullScreen = full;
    script.AddFileBox({false, "", {}});
    char buffer[MAX_PATH];
    OpenFileBox(nullptr, buffer, sizeof buffer, "", "Open", kFilter, "", 0, nullptr);
    EXPECT_EQ(LastFileBoxHooked(), full);
  }
}

}  // namespace
