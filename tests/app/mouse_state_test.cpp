/*
 * Checks cMouseState's edge detection from the held state of the left and right buttons. Each
 * Update reads the keys and sets the held, press and release flags for its mask. The press latch
 * is shared by every instance in the program, so the fixture resets it before and after each test.
 */
#include "app/mouse_state.h"

#include <gtest/gtest.h>

#include "platform/key_state.h"
#include "platform/win_types.h"
#include "tests/support/state_guard.h"

namespace {

class MouseStateTest : public cGuardedTest {
 protected:
  void SetUp() override {
    SetKeyHeld(VK_LBUTTON, false);
    SetKeyHeld(VK_RBUTTON, false);
    cMouseState().Update(7);  // clears the program-wide press latches
  }
  // Running SetUp again lets go of both buttons and clears the latches, so no press carries over
  // into the next test.
  void TearDown() override { SetUp(); }
};

struct Step {
  bool leftDown;
  int held;
  int pressed;
  int released;
};

TEST_F(MouseStateTest, PressIsOneUpdateAndReleaseFollowsLettingGo) {
  // Each step gives the left button's state, then the expected held, press and release flags. A
  // press shows for one update only, and a release only on the update that lets go.
  const Step steps[] = {
      {false, 0, 0, 0}, {true, 1, 1, 0}, {true, 1, 0, 0}, {true, 1, 0, 0},
      {false, 0, 0, 1}, {false, 0, 0, 0}, {true, 1, 1, 0}, {false, 0, 0, 1},
  };
  cMouseState mouse;
  int n = 0;
  for (const Step& step : steps) {
    SetKeyHeld(VK_LBUTTON, step.leftDown);
    EXPECT_EQ(mouse.Update(7), 1);
    EXPECT_EQ(mouse.m_bLeft, step.held) << "update " << n;
    EXPECT_EQ(mouse.m_bLeftPush, step.pressed) << "update " << n;
    EXPECT_EQ(mouse.m_bLeftRelease, step.released) << "update " << n;
    EXPECT_EQ(mouse.m_bRight + mouse.m_bRightPush + mouse.m_bRightRelease, 0) << "update " << n;
    ++n;
  }
}

TEST_F(MouseStateTest, RightButtonHasItsOwnEdges) {
  cMouseState mouse;
  SetKeyHeld(VK_RBUTTON, true);
  mouse.Update(7);
  EXPECT_EQ(mouse.m_bRightPush, 1);
  EXPECT_EQ(mouse.m_bLeftPush, 0);
  SetKeyHeld(VK_RBUTTON, false);
  mouse.Update(7);
  EXPECT_EQ(mouse.m_bRightRelease, 1);
  EXPECT_EQ(mouse.m_bLeftRelease, 0);
}

TEST_F(MouseStateTest, WithoutHeldBitNothingIsReleased) {
  cMouseState mouse;
  SetKeyHeld(VK_LBUTTON, true);
  mouse.Update(7);
  SetKeyHeld(VK_LBUTTON, false);
  // Without bit 1, the held flag is not refreshed: m_bLeft stays 1, so letting go raises no
  // release.
  mouse.Update(2 | 4);
  EXPECT_EQ(mouse.m_bLeft, 1);
  EXPECT_EQ(mouse.m_bLeftRelease, 0);
  EXPECT_EQ(mouse.m_bLeftPush, 0);
}

TEST_F(MouseStateTest, PressLatchIsSharedByEveryWindow) {
  cMouseState first;
  cMouseState second;
  SetKeyHeld(VK_LBUTTON, true);
  first.Update(7);
  second.Update(7);
  EXPECT_EQ(first.m_bLeftPush, 1);
  // The first update took the shared latch, so the second instance sees no press.
  EXPECT_EQ(second.m_bLeftPush, 0);
}

}  // namespace
