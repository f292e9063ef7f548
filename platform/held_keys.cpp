#include "platform/held_keys.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tovrel_platform {
namespace {

bool Modifier(int scancode) { return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI; }

}  // namespace

void cHeldKeyGate::TakeKeyboard(const unsigned char* down, int count) {
  m_Held.reset();
  m_bLastPressHeldBack = false;
  // The events still to be read may begin with the text of the press that gave the keyboard
  // up (a letter answering a question): it is not this box's.
  m_bTextOfOthers = true;
  m_DownElsewhere.reset();
  m_bFocusKeysNext = false;
  m_bNextPressFromElsewhere = false;
  if (down == nullptr) return;
  for (int code = 0; code < std::min(count, kKeys); ++code)
    if (down[code] != 0 && !Modifier(code)) m_Held.set(static_cast<std::size_t>(code));
}

bool cHeldKeyGate::Passes(int scancode, bool down) {
  m_bTextOfOthers = false;
  const bool fromElsewhere = std::exchange(m_bNextPressFromElsewhere, false);
  if (scancode < 0 || scancode >= kKeys) return true;
  const auto index = static_cast<std::size_t>(scancode);
  if (!down) {
    m_Held.reset(index);
    return true;
  }
  if (fromElsewhere && !Modifier(scancode)) m_Held.set(index);
  m_bLastPressHeldBack = m_Held.test(index);
  return !m_bLastPressHeldBack;
}

void cHeldKeyGate::DisplayKeysDown(const std::bitset<kDisplayKeys>& down) {
  // The display reports its keys also as the pointer comes in; only the report that
  // follows the focus tells what went down elsewhere.
  if (!std::exchange(m_bFocusKeysNext, false)) return;
  m_DownElsewhere = down;
}

void cHeldKeyGate::DisplayKey(int code, bool down) {
  m_bNextPressFromElsewhere = false;
  if (code < 0 || code >= kDisplayKeys) return;
  const auto index = static_cast<std::size_t>(code);
  if (down)
    m_bNextPressFromElsewhere = m_DownElsewhere.test(index);
  else
    m_DownElsewhere.reset(index);
}

}  // namespace tovrel_platform
