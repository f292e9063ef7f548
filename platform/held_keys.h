#pragma once
// Keys held across a box. A key that is down when a box or dialog takes the keyboard (as it
// opens, or as a box opened over it closes) belongs to what came before: the press that
// asked for the box, or the one that answered the box over it. The box acts on none of its
// presses, the keyboard's repeats included, until it has been released and pressed again:
// a Return held a little long would otherwise answer a question nobody has seen. Shift,
// Ctrl, Alt and the system keys only change other keys and are never held back.
#include <bitset>

namespace tovrel_platform {

class cHeldKeyGate {
 public:
  // Scan codes counted (SDL's).
  static constexpr int kKeys = 512;

  // The keyboard as the box takes it: `down[code]` nonzero for each key down now.
  void TakeKeyboard(const unsigned char* down, int count);
  // Whether the box is to see a press (repeats too) or release of the key. A key held back
  // loses its presses; its release ends the hold and passes, as a release alone answers
  // nothing.
  bool Passes(int scancode, bool down);
  // Whether the box is to see typed text: not the text the last press typed when that
  // press was held back.
  bool PassesText() const { return !m_bLastPressHeldBack; }

 private:
  std::bitset<kKeys> m_Held;
  bool m_bLastPressHeldBack = false;
};

}  // namespace tovrel_platform
