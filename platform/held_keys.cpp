#include "platform/held_keys.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cstddef>

namespace tovrel_platform {
namespace {

bool Modifier(int scancode) { return scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI; }

}  // namespace

void cHeldKeyGate::TakeKeyboard(const unsigned char* down, int count) {
  m_Held.reset();
  m_bLastPressHeldBack = false;
  if (down == nullptr) return;
  for (int code = 0; code < std::min(count, kKeys); ++code)
    if (down[code] != 0 && !Modifier(code)) m_Held.set(static_cast<std::size_t>(code));
}

bool cHeldKeyGate::Passes(int scancode, bool down) {
  if (scancode < 0 || scancode >= kKeys) return true;
  const bool held = m_Held.test(static_cast<std::size_t>(scancode));
  if (!down) {
    m_Held.reset(static_cast<std::size_t>(scancode));
    return true;
  }
  m_bLastPressHeldBack = held;
  return !held;
}

}  // namespace tovrel_platform
