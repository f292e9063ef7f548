#pragma once
// What a test changes of the program's state, put back when the test ends: the tests of a
// program may run in one process (a shuffled run, the sanitizer build's shards), so a test
// must leave nothing behind that another one could meet.
//
// The guard saves, when it is made, every part of the state the test program links and
// puts each back when it goes: the game's records (system, stage, database, palettes, world
// map, progress, slots, options, start-up settings, version words), the main thread's
// message queue and shutdown state, the main window and the windows of the test, the seams
// tests inject (clock, window metrics, cursor, dialog hooks, lock folder), the names of
// unpacked files the program has asked for, the environment, the current folder, and
// through the parts of the layers above the data (sources of their own, compiled into the
// programs that link those layers: see tests/CMakeLists.txt) the display, fonts, sounds and
// input, the game manager and its services, the objects of stage play, and what the
// front end's scenes keep between entries. Held resources (a display, windows, threads, sounds) are released: no test
// holds one from before another.
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win_types.h"

class cStateGuard {
 public:
  cStateGuard();
  ~cStateGuard();
  cStateGuard(const cStateGuard&) = delete;
  cStateGuard& operator=(const cStateGuard&) = delete;

 private:
  HWND m_MainWindow;
  std::vector<std::function<void()>> m_Restores;
};

// The layers a part belongs to: parts are saved from the lowest layer up and put back from
// the highest down (a scene goes before the display it draws on, the display before the
// records it read).
enum class eStateLayer { kData = 0, kMedia = 1, kShell = 2, kGame = 3, kFrontend = 4 };

// A part of the state: saves what it covers and returns what puts it back.
using StatePart = std::function<void()> (*)();
// Adds a part to every guard made from here on; called by a static object of the part's
// source. Returns 1 (the static object's value).
bool AddStatePart(eStateLayer layer, StatePart part);

// A test whose program state is guarded for its whole life, from before SetUp to after
// TearDown and the fixture's members.
class cGuardedTest : public ::testing::Test {
 protected:
  cGuardedTest() { m_State.emplace(); }
  // Puts the state back as the test found it and guards it again: a test that runs its
  // cases one after another (TearDown, RestoreState, SetUp) starts each as a test starts.
  void RestoreState() {
    m_State.reset();
    m_State.emplace();
  }

 private:
  std::optional<cStateGuard> m_State;
};
