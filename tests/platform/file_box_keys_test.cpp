/*
 * Tests drive cFileBoxKeys, the key and mouse model of a file box, against the folder tree kTree
 * held in memory. The box does not read folders itself in these tests: a press that changes the
 * folder or type returns kList, and the caller must hand it the new rows through SetEntries before
 * the next key. List and PressAll play that caller's part. Each table case opens a fresh box,
 * presses its keys, and checks the folder, the cursor row, the name field, the focused part and
 * the last command. Later tests cover the type list's place in the Tab order, the name field's
 * selection flag, mouse clicks, going up to the root, and start folders taken from a
 * FileBrowserRequest.
 */
#include "platform/file_box_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/file_browser.h"
#include "platform/virtual_keys.h"
#include "tests/support/temp_dir.h"

namespace {

using tovrel_platform::cFileBoxEntry;
using tovrel_platform::cFileBoxKey;
using tovrel_platform::cFileBoxKeys;
using tovrel_platform::eFileBoxCommand;
using tovrel_platform::eFileBoxPart;

// A game's folders as the box lists them: folders first, then the files the type lets through.
const std::map<std::string, std::vector<cFileBoxEntry>> kTree = {
    {"/g", {{"data", "data", true}}},
    {"/g/data", {{"database", "database", true}, {"stg4", "stg4", true}, {"work", "work", true}}},
    {"/g/data/stg4",
     {{"old_ver", "old_ver", true},
      {"c01-1.stg4_811", "c01-1.stg4_811", false},
      {"c02-1.stg4_811", "c02-1.stg4_811", false},
      {"c03-1.stg4_811", "c03-1.stg4_811", false},
      {"meadow.stg4_811", "meadow.stg4_811", false},
      {"stage1.stg4_811", "stage1.stg4_811", false}}},
    // A name unzip wrote in its own form: the list shows the name the game knows ("次").
    {"/g/data/stg4/old_ver", {{"\x83.stg4_811", "\xE6\xAC\xA1.stg4_811", false}}},
};

// Gives the box the rows kTree holds for its current folder. A folder the tree lacks, such as
// "/home" in the root test, gets an empty list rather than failing, so keys there still run
// against zero rows.
void List(cFileBoxKeys& keys) {
  const auto at = kTree.find(keys.Folder());
  keys.SetEntries(at == kTree.end() ? std::vector<cFileBoxEntry>{} : at->second);
}

// The second field is Shift held, the third the character typed, and the fourth the time in
// milliseconds. A plain key has no character, so it never feeds the type-ahead search.
cFileBoxKey Key(int vk) { return cFileBoxKey{vk, false, 0, 0}; }
// Shift held turns Tab backwards. From the name field, one Shift+Tab reaches the list, and three
// reach Cancel.
cFileBoxKey ShiftTab() { return cFileBoxKey{VK_TAB, true, 0, 0}; }
// A letter typed `ms` milliseconds into the box's life.
cFileBoxKey Letter(char c, std::uint32_t ms) { return cFileBoxKey{0x41, false, c, ms}; }

// Every press here is at time 0 with no character, so only Letter takes part in the timing of the
// type-ahead search.
const cFileBoxKey kTab = Key(VK_TAB), kDown = Key(VK_DOWN), kUp = Key(VK_UP), kHome = Key(VK_HOME), kEnd = Key(VK_END),
                  kPgUp = Key(VK_PRIOR), kPgDn = Key(VK_NEXT), kReturn = Key(VK_RETURN), kBack = Key(VK_BACK),
                  kSpace = Key(VK_SPACE), kEsc = Key(VK_ESCAPE);
// The space bar coming up.
const cFileBoxKey kSpaceUp{VK_SPACE, false, 0, 0, false};
// The fifth field false makes this a release. Letting Shift go while Space holds a button down
// must leave that button pushed.
const cFileBoxKey kShiftUp{VK_SHIFT, false, 0, 0, false};

// The box opens in the stage folder with an empty name field holding the focus; the list
// shows three rows at once, so a page is two rows.
cFileBoxKeys OpenBox(int types = 1) {
  // No name typed, `types` file types, and the last argument false. The mouse test passes true,
  // where Ctrl+clicks collect several files.
  cFileBoxKeys keys("/g/data/stg4", "", types, false);
  // Set directly so that paging is fixed. With three rows in view, a page is two rows: from row 0,
  // Page Down lands on row 2.
  keys.m_nPageRows = 3;
  // Without this first listing the box would start with no rows, and Down or a letter would find
  // nothing.
  List(keys);
  return keys;
}

// Presses the keys in turn, listing the folder again whenever a key asks; the last key's command.
eFileBoxCommand PressAll(cFileBoxKeys& keys, const std::vector<cFileBoxKey>& sequence) {
  // An empty sequence reports kNone.
  eFileBoxCommand last = eFileBoxCommand::kNone;
  for (const cFileBoxKey& key : sequence) {
    last = keys.Press(key);
    // Without re-listing, the keys after a folder change would move in the old rows or in none.
    // Return on "old_ver" and then Down depends on this.
    if (last == eFileBoxCommand::kList) List(keys);
  }
  return last;
}

TEST(FileBoxKeysTest, KeysMoveTheListTheNameFieldAndTheFolder) {
  const std::string stages = "/g/data/stg4";
  // A cursor of -1 means no row is chosen. It is -1 at opening and after a folder change, as the
  // Return and Backspace cases expect.
  struct Case {
    const char* what;
    std::vector<cFileBoxKey> keys;
    std::string folder;
    int cursor;
    std::string name;
    eFileBoxPart focus;
    eFileBoxCommand last;
  } cases[] = {
      {"Shift+Tab reaches the list; Down takes its first row, a folder, and leaves the name", {ShiftTab(), kDown},
       stages, 0, "", eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"a file's row puts its name into the field", {ShiftTab(), kDown, kDown}, stages, 1, "c01-1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"Up stops at the first row", {ShiftTab(), kDown, kDown, kUp, kUp, kUp}, stages, 0, "c01-1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"End takes the last row, Down stays there", {ShiftTab(), kEnd, kDown}, stages, 5, "stage1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"Home takes the first row", {ShiftTab(), kEnd, kHome}, stages, 0, "stage1.stg4_811", eFileBoxPart::kList,
       eFileBoxCommand::kNone},
      {"Page Down moves by the rows in view less one", {ShiftTab(), kPgDn, kPgDn}, stages, 2, "c02-1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"Page Down stops at the last row, Page Up goes back a page", {ShiftTab(), kDown, kPgDn, kPgDn, kPgDn, kPgUp},
       stages, 3, "c03-1.stg4_811", eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"Return on a folder opens it", {ShiftTab(), kDown, kReturn}, stages + "/old_ver", -1, "", eFileBoxPart::kList,
       eFileBoxCommand::kList},
      {"Return on a file takes it", {ShiftTab(), kDown, kDown, kDown, kReturn}, stages, 2, "c02-1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kConfirm},
      {"Backspace goes up a folder", {ShiftTab(), kDown, kDown, kBack}, "/g/data", -1, "c01-1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kList},
      {"Backspace, letters and Return come back down", {ShiftTab(), kBack, Letter('s', 100), Letter('t', 200), kReturn},
       stages, -1, "", eFileBoxPart::kList, eFileBoxCommand::kList},
      {"letters just after Return opened a folder look for that folder's names afresh",
       {ShiftTab(), kBack, Letter('s', 100), Letter('t', 200), kReturn, Letter('m', 300)}, stages, 4,
       "meadow.stg4_811", eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"a row whose name on disk differs puts its shown name into the field, as a click does",
       {ShiftTab(), kDown, kReturn, kDown}, stages + "/old_ver", 0, "\xE6\xAC\xA1.stg4_811", eFileBoxPart::kList,
       eFileBoxCommand::kNone},
      {"a letter jumps to the first name it begins", {ShiftTab(), Letter('c', 100)}, stages, 1, "c01-1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"letters in quick succession extend the name looked for",
       {ShiftTab(), Letter('c', 100), Letter('0', 300), Letter('3', 500)}, stages, 3, "c03-1.stg4_811",
       eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"after a pause a letter starts afresh", {ShiftTab(), Letter('s', 100), Letter('m', 1500)}, stages, 4,
       "meadow.stg4_811", eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"letters no name begins with leave the row", {ShiftTab(), Letter('m', 100), Letter('x', 200)}, stages, 4,
       "meadow.stg4_811", eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"letters match without regard to case", {ShiftTab(), Letter('S', 100), Letter('T', 200), Letter('A', 300)},
       stages, 5, "stage1.stg4_811", eFileBoxPart::kList, eFileBoxCommand::kNone},
      {"in the name field the arrows and Backspace are the field's own", {kDown, kEnd, kBack}, stages, -1, "",
       eFileBoxPart::kName, eFileBoxCommand::kNone},
      {"Return in the name field takes its name", {kReturn}, stages, -1, "", eFileBoxPart::kName,
       eFileBoxCommand::kConfirm},
      {"Tab goes round: type list, the buttons, up, the list, the name field",
       {kTab, kTab, kTab, kTab, kTab, kTab}, stages, -1, "", eFileBoxPart::kName, eFileBoxCommand::kNone},
      {"Return on the up button goes up", {kTab, kTab, kTab, kTab, kReturn}, "/g/data", -1, "", eFileBoxPart::kUp,
       eFileBoxCommand::kList},
      {"the space bar presses the focused button as it comes up", {kTab, kTab, kSpace, kSpaceUp}, stages, -1, "",
       eFileBoxPart::kConfirm, eFileBoxCommand::kConfirm},
      {"the space bar held presses nothing before it comes up", {kTab, kTab, kSpace, kSpace}, stages, -1, "",
       eFileBoxPart::kConfirm, eFileBoxCommand::kNone},
      {"the space bar held on the up button goes up once", {kTab, kTab, kTab, kTab, kSpace, kSpace, kSpace, kSpaceUp},
       "/g/data", -1, "", eFileBoxPart::kUp, eFileBoxCommand::kList},
      {"a button the focus left comes up without a press", {kTab, kTab, kSpace, kTab, kSpaceUp}, stages, -1, "",
       eFileBoxPart::kCancel, eFileBoxCommand::kNone},
      {"another key let go meanwhile leaves the button pushed", {kTab, kTab, kSpace, kShiftUp, kSpaceUp}, stages, -1,
       "", eFileBoxPart::kConfirm, eFileBoxCommand::kConfirm},
      {"Return on Cancel cancels", {ShiftTab(), ShiftTab(), ShiftTab(), kReturn}, stages, -1, "",
       eFileBoxPart::kCancel, eFileBoxCommand::kCancel},
      {"Esc cancels from the list", {ShiftTab(), kDown, kEsc}, stages, 0, "", eFileBoxPart::kList,
       eFileBoxCommand::kCancel},
  };
  // Each case starts from a new box, so focus, cursor and type-ahead timing never carry over from
  // one case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cFileBoxKeys keys = OpenBox();
    // Checking the command first also shows whether the last key asked for a new listing.
    EXPECT_EQ(PressAll(keys, c.keys), c.last);
    EXPECT_EQ(keys.Folder(), c.folder);
    EXPECT_EQ(keys.Cursor(), c.cursor);
    EXPECT_EQ(keys.Name(), c.name);
    EXPECT_EQ(keys.Focus(), c.focus);
  }
}

// Each case's type count is passed straight to OpenBox. With 0 types, Tab skips the type list and
// goes from the name field to the confirming button.
TEST(FileBoxKeysTest, TheTypeListTakesItsTurnOnlyWhereThereAreTypes) {
  struct Case {
    const char* what;
    int types;
    std::vector<cFileBoxKey> keys;
    eFileBoxPart focus;
    int type;
    eFileBoxCommand last;
  } cases[] = {
      {"Tab from the name field to the type list", 2, {kTab}, eFileBoxPart::kType, 0, eFileBoxCommand::kNone},
      {"no types: Tab goes to the confirming button", 0, {kTab}, eFileBoxPart::kConfirm, 0, eFileBoxCommand::kNone},
      {"Down takes the next type and lists anew", 2, {kTab, kDown}, eFileBoxPart::kType, 1, eFileBoxCommand::kList},
      {"Down stops at the last type", 2, {kTab, kDown, kDown}, eFileBoxPart::kType, 1, eFileBoxCommand::kNone},
      {"Up back to the first", 2, {kTab, kDown, kUp}, eFileBoxPart::kType, 0, eFileBoxCommand::kList},
      {"Return on the type list takes the name", 2, {kTab, kReturn}, eFileBoxPart::kType, 0, eFileBoxCommand::kConfirm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cFileBoxKeys keys = OpenBox(c.types);
    EXPECT_EQ(PressAll(keys, c.keys), c.last);
    EXPECT_EQ(keys.Focus(), c.focus);
    // Type() is the index of the chosen type. It starts at 0 and stops at the last one: with 2
    // types, Down twice still gives 1.
    EXPECT_EQ(keys.Type(), c.type);
  }
}

TEST(FileBoxKeysTest, TheNameFieldTakesTheFocusWithItsTextSelected) {
  // As the box opens, as Tab brings the focus back, and after a refused choice.
  cFileBoxKeys keys = OpenBox();
  // The flag asks for the field to take the focus with its text selected. The test clears it by
  // hand after each check, so each later true comes from a fresh request.
  EXPECT_TRUE(keys.m_bFocusName);
  keys.m_bFocusName = false;  // the field has it
  // Moving in the list does not raise the flag again, even though the name field's text changes
  // with each file row.
  PressAll(keys, {ShiftTab(), kDown, kDown});
  EXPECT_FALSE(keys.m_bFocusName);
  // In the Tab order, the name field follows the list, so one Tab from the list returns there.
  PressAll(keys, {kTab});
  EXPECT_EQ(keys.Focus(), eFileBoxPart::kName);
  EXPECT_TRUE(keys.m_bFocusName);
  keys.m_bFocusName = false;
  // Return on a file of the list whose choice is then refused (No to the replace question).
  PressAll(keys, {ShiftTab(), kReturn});
  keys.Refused();
  EXPECT_EQ(keys.Focus(), eFileBoxPart::kName);
  EXPECT_TRUE(keys.m_bFocusName);
  EXPECT_EQ(keys.Name(), "c01-1.stg4_811");
}

TEST(FileBoxKeysTest, TheMouseChoosesAsTheKeysDo) {
  // The last argument true lets Ctrl+clicks below build a selection of several files.
  cFileBoxKeys keys("/g/data/stg4", "", 1, true);
  List(keys);
  // A single click on row 2 gives the list the focus and puts that file's name in the field, just
  // as moving the cursor there would.
  EXPECT_EQ(keys.Click(2, false, false), eFileBoxCommand::kNone);
  EXPECT_EQ(keys.Focus(), eFileBoxPart::kList);
  EXPECT_EQ(keys.Name(), "c02-1.stg4_811");
  // Ctrl adds and takes away files without touching the name field.
  keys.Click(4, true, false);
  EXPECT_EQ(keys.Selected(), (std::vector<std::string>{"c02-1.stg4_811", "meadow.stg4_811"}));
  keys.Click(2, true, false);
  EXPECT_EQ(keys.Selected(), (std::vector<std::string>{"meadow.stg4_811"}));
  EXPECT_EQ(keys.Name(), "c02-1.stg4_811");
  // With the third argument true, a click on file row 5 confirms, but on row 0, the folder
  // "old_ver", it opens the folder instead.
  EXPECT_EQ(keys.Click(5, false, true), eFileBoxCommand::kConfirm);
  EXPECT_EQ(keys.Click(0, false, false), eFileBoxCommand::kNone);
  EXPECT_TRUE(keys.IsSelected(0));
  EXPECT_EQ(keys.Click(0, false, true), eFileBoxCommand::kList);
  EXPECT_EQ(keys.Folder(), "/g/data/stg4/old_ver");
  // No List follows the folder change, so the box has no row 0 to act on and answers kNone.
  EXPECT_EQ(keys.Click(0, false, true), eFileBoxCommand::kNone) << "nothing listed there";
}

TEST(FileBoxKeysTest, GoingUpStopsAtTheRoot) {
  struct Case {
    const char* folder;
    const char* parent;
    eFileBoxCommand command;
  } cases[] = {
      {"/home/user", "/home", eFileBoxCommand::kList},
      {"/home", "/", eFileBoxCommand::kList},
      {"/", "/", eFileBoxCommand::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // None of these folders is in kTree and no List is made, so these boxes have no rows. Going up
    // does not need any.
    cFileBoxKeys keys(c.folder, "", 1, false);
    // Backspace in the list, and the up button.
    EXPECT_EQ(PressAll(keys, {ShiftTab(), kBack}), c.command);
    EXPECT_EQ(keys.Folder(), c.parent);
    cFileBoxKeys byButton(c.folder, "", 1, false);
    // With one type, the four Tabs pass the type list, the confirming button and Cancel before
    // reaching the up button.
    EXPECT_EQ(PressAll(byButton, {kTab, kTab, kTab, kTab, kReturn}), c.command);
    EXPECT_EQ(byButton.Folder(), c.parent);
  }
}

// The fixture gives each test a temporary folder, which Dir() names and which stands as the game
// folder.
class FileBoxStartTest : public cTempDirTest {};

TEST_F(FileBoxStartTest, GoingUpFromAStartFolderWithItsClosingSeparatorListsTheParent) {
  // The file makes "user_data/rpl4" exist on disk, so the start folder has a real folder to
  // resolve to.
  MakeFile("user_data/rpl4/a.rpl4_811");
  struct Case {
    const char* initialDir;  // program path
    std::string shown;       // relative to the game folder
    std::string parent;
  } cases[] = {
      {"user_data\\rpl4\\", "/user_data/rpl4", "/user_data"},
      {"user_data\\rpl4", "/user_data/rpl4", "/user_data"},
      {"USER_DATA\\RPL4\\\\", "/user_data/rpl4", "/user_data"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initialDir);
    FileBrowserRequest request;
    request.initialDir = c.initialDir;
    // FileBrowserStartFolder turns the program path into a host folder. Upper case and a doubled
    // closing separator still give "/user_data/rpl4", and an empty path gives the game folder
    // itself.
    cFileBoxKeys keys(FileBrowserStartFolder(request), "", 1, false);
    EXPECT_EQ(keys.Folder(), Dir() + c.shown);
    // ".." once, by the keys: Tab to it and Return.
    PressAll(keys, {kTab, kTab, kTab, kTab, kReturn});
    // With an empty start, going up leaves the game folder for its parent, which ParentFolder
    // computes here.
    EXPECT_EQ(keys.Folder(), c.parent.empty() ? tovrel_platform::ParentFolder(Dir()) : Dir() + c.parent);
  }
}

}  // namespace
