#include "platform/message_box_keys.h"

#include <utility>

#include "platform/virtual_keys.h"

namespace tovrel_platform {
namespace {

// The answers of the button sets that have no name among the plain types.
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<cMessageBoxButton> MessageBoxButtons(UINT type) {
  switch (type & 0xFu) {
    case MB_OKCANCEL: return {{IDOK, eHostText::kOk}, {IDCANCEL, eHostText::kCancel}};
    case 2: return {{kIdAbort, eHostText::kAbort}, {kIdRetry, eHostText::kRetry}, {kIdIgnore, eHostText::kIgnore}};
    case 3: return {{IDYES, eHostText::kYes}, {IDNO, eHostText::kNo}, {IDCANCEL, eHostText::kCancel}};
    case MB_YESNO: return {{IDYES, eHostText::kYes}, {IDNO, eHostText::kNo}};
    case 5: return {{kIdRetry, eHostText::kRetry}, {IDCANCEL, eHostText::kCancel}};
    default: return {{IDOK, eHostText::kOk}};
  }
}

cButtonLabel SplitAccelerator(const std::string& label) {
  cButtonLabel out;
  for (std::size_t i = 0; i < label.size(); ++i) {
    // "&&" stands for the character itself; "&" before a letter marks the accelerator.
    if (label[i] == '&' && i + 1 < label.size()) {
      ++i;
      if (label[i] != '&' && out.accelerator == 0) {
        out.accelerator = Lower(label[i]);
        out.at = out.text.size();
      }
    }
    out.text += label[i];
  }
  return out;
}

cMessageBoxKeys::cMessageBoxKeys(UINT type) : m_Buttons(MessageBoxButtons(type)) {
  for (const cMessageBoxButton& button : m_Buttons)
    m_Accelerators.push_back(SplitAccelerator(HostTextUtf8(button.label)).accelerator);
  // As the system's box: the default button named by the type, the first where the type
  // names one the box does not have.
  const int named = static_cast<int>((type & MB_DEFMASK) >> 8);
  m_nFocus = named < static_cast<int>(m_Buttons.size()) ? named : 0;
  m_nCancel = m_Buttons.size() == 1 ? m_Buttons.front().id : 0;
  for (const cMessageBoxButton& button : m_Buttons)
    if (button.id == IDCANCEL || (button.id == IDNO && m_nCancel == 0)) m_nCancel = button.id;
}

int cMessageBoxKeys::Press(const cMessageBoxKey& key) {
  // Only the space bar's own release clicks: another key let go meanwhile (a Shift, the
  // Return that opened the box) leaves the button pushed.
  if (!key.bDown) {
    if (key.vk != VK_SPACE) return 0;
    return std::exchange(m_bSpacePushed, false) ? m_Buttons[static_cast<std::size_t>(m_nFocus)].id : 0;
  }
  switch (key.vk) {
    case VK_TAB: MoveFocus(key.bShift); return 0;
    case VK_LEFT:
    case VK_UP: MoveFocus(true); return 0;
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(false); return 0;
    case VK_RETURN: return m_Buttons[static_cast<std::size_t>(m_nFocus)].id;
    case VK_SPACE: m_bSpacePushed = true; return 0;
    case VK_ESCAPE: return m_nCancel;
    default: break;
  }
  if (key.letter == 0) return 0;
  for (std::size_t i = 0; i < m_Buttons.size(); ++i)
    if (m_Accelerators[i] != 0 && m_Accelerators[i] == Lower(key.letter)) return m_Buttons[i].id;
  return 0;
}

void cMessageBoxKeys::MoveFocus(bool back) {
  const int n = static_cast<int>(m_Buttons.size());
  m_bSpacePushed = false;  // the button that loses the focus comes up without a click
  m_nFocus = (m_nFocus + (back ? n - 1 : 1)) % n;
}

}  // namespace tovrel_platform
