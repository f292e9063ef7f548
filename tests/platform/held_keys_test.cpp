#include "platform/held_keys.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tovrel_platform::cHeldKeyGate;

// One event a box's loop reads: a key's press (repeats too) or release, or typed text.
struct cGateEvent {
  enum class eKind { kDown, kUp, kText } kind;
  int scancode;
};
constexpr int kCodeReturn = SDL_SCANCODE_RETURN, kCodeSpace = SDL_SCANCODE_SPACE, kCodeA = SDL_SCANCODE_A,
              kCodeShift = SDL_SCANCODE_LSHIFT, kCodeTab = SDL_SCANCODE_TAB;
cGateEvent Pressed(int code) { return {cGateEvent::eKind::kDown, code}; }
cGateEvent Released(int code) { return {cGateEvent::eKind::kUp, code}; }
cGateEvent Typed() { return {cGateEvent::eKind::kText, 0}; }

TEST(HeldKeyGateTest, AKeyDownAsTheBoxTakesTheKeyboardAnswersNothingUntilPressedAgain) {
  struct Case {
    const char* what;
    std::vector<int> held;  // as the box takes the keyboard
    std::vector<cGateEvent> events;
    std::string passes;  // per event: 'y' seen by the box, 'n' held back
  } cases[] = {
      {"a Return held through the opening: its repeats, then pressed again", {kCodeReturn},
       {Pressed(kCodeReturn), Pressed(kCodeReturn), Released(kCodeReturn), Pressed(kCodeReturn)}, "nnyy"},
      {"what a held key types is held back with it", {kCodeA}, {Pressed(kCodeA), Typed(), Released(kCodeA), Pressed(kCodeA), Typed()}, "nnyyy"},
      {"other keys pass while one is held", {kCodeReturn}, {Pressed(kCodeSpace), Released(kCodeSpace), Pressed(kCodeReturn)}, "yyn"},
      {"a key not held passes, repeats too", {}, {Pressed(kCodeReturn), Pressed(kCodeReturn), Released(kCodeReturn)}, "yyy"},
      {"Shift held passes: Shift+Tab is Shift+Tab", {kCodeShift}, {Pressed(kCodeShift), Pressed(kCodeTab)}, "yy"},
      {"text after a key that passed passes", {kCodeReturn}, {Pressed(kCodeReturn), Pressed(kCodeA), Typed()}, "nyy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned char keyboard[cHeldKeyGate::kKeys] = {};
    for (const int code : c.held) keyboard[code] = 1;
    cHeldKeyGate gate;
    gate.TakeKeyboard(keyboard, cHeldKeyGate::kKeys);
    std::string passes;
    for (const cGateEvent& e : c.events) {
      const bool seen = e.kind == cGateEvent::eKind::kText ? gate.PassesText() : gate.Passes(e.scancode, e.kind == cGateEvent::eKind::kDown);
      passes += seen ? 'y' : 'n';
    }
    EXPECT_EQ(passes, c.passes);
  }
}

// Taken again (a box over it closed) the keyboard is as it is then: a key released meanwhile
// is free, one held now is held back.
TEST(HeldKeyGateTest, TakingTheKeyboardAgainForgetsWhatWasHeldBefore) {
  unsigned char keyboard[cHeldKeyGate::kKeys] = {};
  keyboard[kCodeReturn] = 1;
  cHeldKeyGate gate;
  gate.TakeKeyboard(keyboard, cHeldKeyGate::kKeys);
  keyboard[kCodeReturn] = 0;
  keyboard[kCodeSpace] = 1;
  gate.TakeKeyboard(keyboard, cHeldKeyGate::kKeys);
  EXPECT_TRUE(gate.Passes(kCodeReturn, true));
  EXPECT_FALSE(gate.Passes(kCodeSpace, true));
}

}  // namespace
