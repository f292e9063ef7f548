#pragma once
// Keys held across a box. A key that is down when a box or dialog takes the keyboard (as it
// opens, or as a box opened over it closes), or when the keyboard's focus comes to the box's
// window from another window, belongs to what came before: the press that asked for the box,
// the one that answered the box over it, or one made in another window (the game a second
// player asks about). The box acts on none of its presses, the keyboard's repeats included,
// until it has been released and pressed again: a Return held a little long would otherwise
// answer a question nobody has seen. Shift, Ctrl, Alt and the system keys only change other
// keys and are never held back. The same holds for the main window as a box hands the
// keyboard back to it: the Esc that cancelled the box, held on, does not end the program.
#include <bitset>

namespace tovrel_platform {

class cHeldKeyGate {
 public:
  // Scan codes counted (SDL's).
  static constexpr int kKeys = 512;
  // The display's own key numbers (X keycodes).
  static constexpr int kDisplayKeys = 256;

  // The keyboard as the box takes it: `down[code]` nonzero for each key down now.
  void TakeKeyboard(const unsigned char* down, int count);
  // Whether the box is to see a press (repeats too) or release of the key. A key held back
  // loses its presses; its release ends the hold and passes, as a release alone answers
  // nothing.
  bool Passes(int scancode, bool down);
  // Whether the box is to see typed text: not the text of a press held back, nor text read
  // before any key since the box took the keyboard, which a press another loop read typed
  // (the letter that answered the question over this box).
  bool PassesText() const { return !m_bLastPressHeldBack && !m_bTextOfOthers; }
  // An input method's composition was read: the text it commits is this box's.
  void Composing() { m_bTextOfOthers = false; }

  // What the display says of its keys, read in order with the key events. The box's window
  // took the keyboard's focus; then the keys down at that moment (the display's numbers),
  // which went down while another window had the keyboard: each is held back from its next
  // press on. A key of the display goes down or up, just before the press or release it
  // makes is read.
  void DisplayFocused() { m_bFocusKeysNext = true; }
  void DisplayKeysDown(const std::bitset<kDisplayKeys>& down);
  void DisplayKey(int code, bool down);

 private:
  std::bitset<kKeys> m_Held;
  bool m_bLastPressHeldBack = false;
  bool m_bTextOfOthers = false;
  std::bitset<kDisplayKeys> m_DownElsewhere;
  bool m_bFocusKeysNext = false;
  bool m_bNextPressFromElsewhere = false;
};

}  // namespace tovrel_platform
