/*
 * Checks the keyboard model of a message box: a box built from a box type takes presses one at a
 * time through Press, which returns a button's answer or 0 while none is given, and Focus reports
 * the index of the focused button. Cancel and Unattended give the answers a close request and the
 * end of the program take, and SplitAccelerator takes the & mark out of a button label, reporting
 * the letter it marked and that letter's offset in the text left. The key cases run once under
 * each of two locales.
 */
#include "platform/message_box_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/support/locale_scope.h"

namespace {

using tovrel_platform::cMessageBoxKey;
using tovrel_platform::cMessageBoxKeys;

constexpr UINT kYesNoCancel = 3;
constexpr UINT kAbortRetryIgnore = 2;
constexpr UINT kRetryCancel = 5;
constexpr int kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5;

// Key and ShiftTab leave the fourth field at its default, which the cases treat as a press;
// kSpaceUp and kShiftUp set it false to mean a release.
cMessageBoxKey Key(int vk) { return cMessageBoxKey{vk, false, 0}; }
cMessageBoxKey ShiftTab() { return cMessageBoxKey{VK_TAB, true, 0}; }
// A letter key: the virtual key is its capital, the character as typed.
cMessageBoxKey Letter(char c) {
  // Letter('n') gives virtual key 'N' with character 'n', and Letter('N') gives 'N' with 'N',
  // Shift still false; both answer No below, so the two forms must reach the same button.
  return cMessageBoxKey{c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, false, c};
}

const cMessageBoxKey kTab = Key(VK_TAB), kLeft = Key(VK_LEFT), kRight = Key(VK_RIGHT), kUp = Key(VK_UP),
                     kDown = Key(VK_DOWN), kReturn = Key(VK_RETURN), kSpace = Key(VK_SPACE), kEsc = Key(VK_ESCAPE);
// The space bar coming up.
const cMessageBoxKey kSpaceUp{VK_SPACE, false, 0, false};
const cMessageBoxKey kShiftUp{VK_SHIFT, false, 0, false};

// Presses the keys until one answers; the answer (0 none) and where the focus stood.
struct Outcome {
  int answer;
  int focus;
};
// A new box for each case, so no focus carries over; the first nonzero answer ends the presses,
// and the later keys are never seen. With {kTab, kSpace, kSpaceUp} the answer comes at kSpaceUp,
// with the focus still at 1.
Outcome PressAll(UINT type, const std::vector<cMessageBoxKey>& keys) {
  cMessageBoxKeys box(type);
  for (const cMessageBoxKey& key : keys)
    if (const int answer = box.Press(key); answer != 0) return {answer, box.Focus()};
  return {0, box.Focus()};
}

TEST(MessageBoxKeysTest, KeysMoveTheFocusAndAnswer) {
  struct Case {
    const char* what;
    UINT type;
    std::vector<cMessageBoxKey> keys;
    int answer;
    int focus;
  } cases[] = {
      // The question whether to replace a file, answered No without the mouse.
      {"Return presses the default button, the first", MB_YESNO, {kReturn}, IDYES, 0},
      {"\"n\" answers No", MB_YESNO, {Letter('n')}, IDNO, 0},
      {"\"N\" with Shift too", MB_YESNO, {Letter('N')}, IDNO, 0},
      {"\"y\" answers Yes", MB_YESNO, {kRight, Letter('y')}, IDYES, 1},
      {"Right moves to No, Return presses it", MB_YESNO, {kRight, kReturn}, IDNO, 1},
      {"Down moves as Right does", MB_YESNO, {kDown, kReturn}, IDNO, 1},
      {"Tab moves to No, Return presses it", MB_YESNO, {kTab, kReturn}, IDNO, 1},
      {"the space bar presses the focused button as it comes up", MB_YESNO, {kTab, kSpace, kSpaceUp}, IDNO, 1},
      {"the space bar held answers nothing before it comes up", MB_YESNO, {kTab, kSpace, kSpace, kSpace}, 0, 1},
      {"the space bar's release alone answers nothing", MB_YESNO, {kTab, kSpaceUp}, 0, 1},
      {"a button the focus left comes up without an answer", MB_YESNO, {kSpace, kTab, kSpaceUp}, 0, 1},
      {"another key let go meanwhile leaves the button pushed", MB_YESNO, {kTab, kSpace, kShiftUp, kSpaceUp}, IDNO, 1},
      {"Tab goes round", MB_YESNO, {kTab, kTab, kReturn}, IDYES, 0},
      {"Shift+Tab goes back, round to the last", MB_YESNO, {ShiftTab(), kReturn}, IDNO, 1},
      {"Left goes back, round to the last", MB_YESNO, {kLeft, kReturn}, IDNO, 1},
      {"Up goes back as Left does", MB_YESNO, {kRight, kUp, kReturn}, IDYES, 0},
      {"Esc answers No where there is no Cancel", MB_YESNO, {kEsc}, IDNO, 0},
      {"letters no button marks do nothing", MB_YESNO, {Letter('x'), Letter('c'), kTab}, 0, 1},
      {"Esc answers Cancel", kYesNoCancel, {kRight, kEsc}, IDCANCEL, 1},
      {"the third button by Tab", kYesNoCancel, {kTab, kTab, kReturn}, IDCANCEL, 2},
      {"Left from the first goes to the third", kYesNoCancel, {kLeft, kReturn}, IDCANCEL, 2},
      {"OK: Return", MB_OK, {kReturn}, IDOK, 0},
      {"OK: Esc", MB_OK, {kEsc}, IDOK, 0},
      {"OK: Tab stays on it", MB_OK, {kTab, kRight, kSpace, kSpaceUp}, IDOK, 0},
      {"OK, Cancel: Esc", MB_OKCANCEL, {kEsc}, IDCANCEL, 0},
      {"OK, Cancel: Right, Return", MB_OKCANCEL, {kRight, kReturn}, IDCANCEL, 1},
      {"Abort, Retry, Ignore: Esc does nothing", kAbortRetryIgnore, {kEsc, kTab}, 0, 1},
      {"Abort, Retry, Ignore: \"r\" and \"i\"", kAbortRetryIgnore, {Letter('r')}, kIdRetry, 0},
      {"Abort, Retry, Ignore: \"i\"", kAbortRetryIgnore, {Letter('i')}, kIdIgnore, 0},
      {"Abort, Retry, Ignore: \"a\"", kAbortRetryIgnore, {kTab, Letter('a')}, kIdAbort, 1},
      {"Retry, Cancel: \"r\"", kRetryCancel, {Letter('r')}, kIdRetry, 0},
      {"the type names the second as the default", MB_YESNO | MB_DEFBUTTON2, {kReturn}, IDNO, 1},
      {"the third as the default", kYesNoCancel | MB_DEFBUTTON3, {kReturn}, IDCANCEL, 2},
      {"a default the box does not have: the first", MB_YESNO | MB_DEFBUTTON3, {kReturn}, IDYES, 0},
  };
  // The labels are the locale's; the letters are the same in both.
  for (const char* locale : {cLocaleScope::kJapanese, cLocaleScope::kEnglish}) {
    // One locale holds for a whole pass over the cases, so each case is checked under both.
    cLocaleScope scope(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + c.what);
      const Outcome outcome = PressAll(c.type, c.keys);
      EXPECT_EQ(outcome.answer, c.answer);
      EXPECT_EQ(outcome.focus, c.focus);
    }
  }
}

// A Cancel of 0 means no button answers the close request; Unattended has no such gap, and falls
// back to Abort where no button cancels.
TEST(MessageBoxKeysTest, TheCloseRequestAndTheEndOfTheProgramAnswerTheCancelAnswer) {
  struct Case {
    UINT type;
    int cancel;
    int unattended;
  } cases[] = {
      {MB_OK, IDOK, IDOK},
      {MB_OKCANCEL, IDCANCEL, IDCANCEL},
      {MB_YESNO, IDNO, IDNO},
      {kYesNoCancel, IDCANCEL, IDCANCEL},
      {kRetryCancel, IDCANCEL, IDCANCEL},
      // No cancelling button: the window's close request leaves it, the end takes Abort.
      {kAbortRetryIgnore, 0, kIdAbort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Cancel and Unattended are asked of a const box, and no key is pressed first.
    const cMessageBoxKeys box(c.type);
    EXPECT_EQ(box.Cancel(), c.cancel);
    EXPECT_EQ(box.Unattended(), c.unattended);
  }
}

// A doubled && becomes one literal &, and a & with nothing after it stays as text and marks
// nothing. The accelerator comes back in lower case, and at is counted in the text after the marks
// are gone: in "Save & Quit" the Q stands at 7. The multi-byte label shows that at counts bytes
// rather than characters.
TEST(MessageBoxKeysTest, LabelsShowTheirAcceleratorWithoutItsMark) {
  struct Case {
    const char* label;
    const char* text;
    char accelerator;
    std::size_t at;
  } cases[] = {
      {"&Yes", "Yes", 'y', 0},
      {"\xE3\x81\xAF\xE3\x81\x84(&Y)", "\xE3\x81\xAF\xE3\x81\x84(Y)", 'y', 7},  // "はい(&Y)"
      {"Cancel", "Cancel", 0, 0},
      {"Save && &Quit", "Save & Quit", 'q', 7},
      {"trailing &", "trailing &", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const tovrel_platform::cButtonLabel label = tovrel_platform::SplitAccelerator(c.label);
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.accelerator, c.accelerator);
    EXPECT_EQ(label.at, c.at);
  }
}

}  // namespace
