#pragma once
// A journey: the built player on the demo game, in a real window on an X server of the
// test's own, driven by keys pressed as a person presses them (xdotool, about 100 ms
// each). Every step waits, within a bound, for what the program shows: a screen
// recognised by its pixels, a line of the play trace, a file. A key a loaded machine
// happened to miss is pressed again, as a person would, until the screen shows its effect.
// Skipped where Xvfb, xdotool, xwininfo, xprop or xwd are missing
// (scripts/setup.sh installs them).
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/play_harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"

// A test of what the screen shows.
using ScreenTest = std::function<bool(const cScreenShot&)>;

// A cursor's row on a screen; -1 when the screen is not the one the row belongs to.
using RowOf = std::function<int(const cScreenShot&)>;

// The demo's screens, recognised by their pixels (window coordinates, 640 x 480).
namespace demo_screen {
// The cursor rows of the title, the option screen's items and the world-map menu.
int TitleRow(const cScreenShot& shot);
int OptionsRow(const cScreenShot& shot);
int MapMenuRow(const cScreenShot& shot);
// The title with its cursor on item `row` (0 NEW GAME ... 6 EXIT).
ScreenTest Title(int row);
// The title's slot list (CONTINUE) with its cursor on slot `row` + 1.
ScreenTest TitleSlots(int row);
// The challenge list with its cursor on stage `row` + 1.
ScreenTest ChallengeList(int row);
// The challenge list's clear mark beside stage `row` + 1.
ScreenTest ChallengeCleared(int row);
// The option screen with its item cursor on `row` (values not being edited).
ScreenTest Options(int row);
// The option screen editing the value of item `row`.
ScreenTest OptionValue(int row);
// The world map.
ScreenTest Map();
// The world-map menu (black, with its rows at y = 192) with its cursor on `row`.
ScreenTest MapMenu(int row);
// A two-row list or prompt of the world-map menu whose first row is at `y`, cursor on `row`.
ScreenTest MapMenuList(int y, int row);
// A box of the dialog host (light grey) over the frame.
ScreenTest Box();
// The open or save file box (600 x 420, centred), not a question shown over the frame.
ScreenTest FileBox();
// A small box over the frame with no file box: a question, such as whether to replace a file.
ScreenTest Question();
// The button of a question (two buttons, 96 pixels wide) that the focus frame stands on:
// 0 the first; -1 when no button is framed, or no question shows.
int QuestionFocus(const cScreenShot& shot);
// The file box with the keyboard focus on its list (the list framed in the focus colour).
ScreenTest FileListFocused();
// The file box's list row the selection stands on (0 the first); -1 when none, or no file box.
int FileListRow(const cScreenShot& shot);
// The file box's status line in red: a choice refused ("File not found: ...").
ScreenTest FileBoxRefusal();
// The ranking window over the stage.
ScreenTest Ranking();
ScreenTest Not(ScreenTest test);
}  // namespace demo_screen

class cJourneyTest : public cTempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a player in the game folder (the temporary folder) with `args` after the
  // program's name; its trace goes to trace_<n>.jsonl, n counting the players started.
  // Returns the player's index.
  int StartPlayer(const std::vector<std::string>& args = {},
                  const std::map<std::string, std::string>& env = {});
  // Waits for player `index`'s window and makes it the one looked at and typed into;
  // should the player put up another window, the journey follows it there (Shot).
  void AttachWindow(int index = 0);
  pid_t Pid(int index = 0) const { return m_Players.at(static_cast<std::size_t>(index)).pid; }

  // Waits until the screen passes the test; false (a test failure naming `what`, with the
  // last screen kept) when it did not within `seconds`.
  bool WaitFor(const ScreenTest& test, const std::string& what, int seconds = 20);
  // Presses `key` until the screen passes the test (at most `tries` presses, waiting
  // `secondsEach` after each): a press may be lost on a loaded machine, never two taken.
  bool PressUntil(const std::string& key, const ScreenTest& test, const std::string& what, int tries = 4,
                  int secondsEach = 4);
  // The same for a key that opens a box with a name field: a press repeated while the box
  // is still opening (slow on a loaded machine, under the sanitizers) would be typed into
  // the field, so a press is repeated only after far longer.
  bool PressForBox(const std::string& key, const ScreenTest& test, const std::string& what);
  // Keys go to the window looked at, given the focus first: a window that was just
  // mapped may not have taken it yet.
  void Press(const std::string& key);
  // Moves a cursor to `target` with the up and down keys, a press at a time, looking at
  // the row after each: a press that a loaded machine stretched into a repeat is undone.
  bool MoveTo(const RowOf& rowOf, int target, const std::string& what);
  void Hold(const std::string& key, bool down);
  // Gives the window looked at the keyboard's focus, as a desktop does a window that comes
  // up; a key held meanwhile stays down.
  void Focus();
  // Types the text, a key press a character.
  void Type(const std::string& text);
  // Clicks the first mouse button at a point of the window.
  void Click(int x, int y);

  // The play trace of player `index` as written so far.
  std::vector<cTraceFrame> Trace(int index = 0) const;
  // Waits until the last line of player `index`'s trace passes the test.
  bool WaitForTrace(const std::function<bool(const std::vector<cTraceFrame>&)>& test, const std::string& what,
                    int seconds = 30, int index = 0);
  // Waits until the file (relative to the game folder) exists.
  bool WaitForFile(const std::string& path, const std::string& what, int seconds = 20);

  // The current screen.
  cScreenShot Shot();
  // Keeps the screen for a person as <name>.ppm in failed_frames/<suite>.<test> of the
  // folder the test program was started in (its build folder); returns the path.
  std::string Keep(const std::string& name, const cScreenShot& shot) const;

  // Checks in a player's report log that it drew with the renderer its run is for: SDL's
  // software one on an X server without GLX, OpenGL on one with it. A run on the wrong one
  // would pass for a walk on both.
  void ExpectItsRenderer(const std::string& reportLog) const;

  // Ends player `index` as a person does, with Esc; false (a test failure) when it runs on.
  bool Quit(int index = 0);
  // Ends every player the test started.
  void EndPlayers();

  std::string m_Display;

 private:
  struct cPlayer {
    pid_t pid = -1;
    std::string strTrace;
  };
  std::optional<cXServer> m_Server;
  std::vector<cPlayer> m_Players;
  std::string m_Window;
  int m_nAttached = -1;  // the player whose window m_Window is
};
