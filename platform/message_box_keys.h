#pragma once
// The keyboard of the on-screen message box, apart from its drawing: which button holds
// the focus and which answer a key gives, as in the system's own box. The focus starts on
// the box's default button (the first, unless the type names another); Tab, Shift+Tab and
// the arrow keys move it among the buttons, going round; Return presses the focused
// button, and so does the space bar as it comes up, once a press however long it is held
// (its release answers only where its press pushed the button that still has the focus);
// Esc gives the box's cancel answer where it has one; a button's accelerator letter (the
// one its label marks) presses that button.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/host_texts.h"
#include "platform/win_types.h"

namespace tovrel_platform {

struct cMessageBoxButton {
  int id;           // the answer it gives: IDOK, IDYES, ...
  eHostText label;  // its label, with '&' before its accelerator letter where it has one
};

// The buttons of a box of `type` (the button set in its low four bits), left to right.
std::vector<cMessageBoxButton> MessageBoxButtons(UINT type);

// A label as drawn: the text without its accelerator mark, the accelerator letter in
// lower case (0 for none) and the byte offset of that letter in the text.
struct cButtonLabel {
  std::string text;
  char accelerator = 0;
  std::size_t at = 0;
};
cButtonLabel SplitAccelerator(const std::string& label);

// A key pressed (or released) while the box has the keyboard.
struct cMessageBoxKey {
  int vk = 0;
  bool bShift = false;
  char letter = 0;  // the key's printable character (ASCII), 0 for none
  bool bDown = true;  // false: the key came up
};

class cMessageBoxKeys {
 public:
  explicit cMessageBoxKeys(UINT type);

  // The answer the key's press or release gives; 0 while the box stays open.
  int Press(const cMessageBoxKey& key);

  const std::vector<cMessageBoxButton>& Buttons() const { return m_Buttons; }
  // The index of the button with the focus.
  int Focus() const { return m_nFocus; }
  // The answer of Esc and of the window's close request: Cancel, else No, else the only
  // button (OK); 0 where the box has none of them (Abort, Retry, Ignore).
  int Cancel() const { return m_nCancel; }
  // The answer when the program is asked to end and nobody is to be asked: the cancel
  // answer, else the first button (Abort).
  int Unattended() const { return m_nCancel != 0 ? m_nCancel : m_Buttons.front().id; }

 private:
  void MoveFocus(bool back);

  std::vector<cMessageBoxButton> m_Buttons;
  std::vector<char> m_Accelerators;  // per button, in the locale's labels
  int m_nFocus = 0;
  int m_nCancel = 0;
  bool m_bSpacePushed = false;  // the space bar is down on the focused button
};

}  // namespace tovrel_platform
