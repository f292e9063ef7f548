#include "platform/held_keys.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <bitset>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

using tovrel_platform::cHeldKeyGate;

// One event a box's loop reads: a key's press (repeats too) or release, typed text, an
// input method's composition; or what the display says of its keys (its own numbers): the
// window took the keyboard's focus, the keys down then, a key going down or up just before
// the press or release it makes.
struct cGateEvent {
  enum class eKind { kDown, kUp, kText, kComposing, kFocused, kDisplayKeysDown, kDisplayDown, kDisplayUp } kind;
  int code;
  std::vector<int> displayKeys = {};
};
constexpr int kCodeReturn = SDL_SCANCODE_RETURN, kCodeSpace = SDL_SCANCODE_SPACE, kCodeA = SDL_SCANCODE_A,
              kCodeShift = SDL_SCANCODE_LSHIFT, kCodeTab = SDL_SCANCODE_TAB, kCodeN = SDL_SCANCODE_N,
              kCodeQ = SDL_SCANCODE_Q;
// The display's numbers of the same keys (an X server's usual keyboard).
constexpr int kDisplayReturn = 36, kDisplayA = 38, kDisplayShift = 50;
cGateEvent Pressed(int code) { return {cGateEvent::eKind::kDown, code}; }
cGateEvent Released(int code) { return {cGateEvent::eKind::kUp, code}; }
cGateEvent Typed() { return {cGateEvent::eKind::kText, 0}; }
cGateEvent Composed() { return {cGateEvent::eKind::kComposing, 0}; }
cGateEvent Focused() { return {cGateEvent::eKind::kFocused, 0}; }
cGateEvent DisplayKeysDown(std::vector<int> keys) { return {cGateEvent::eKind::kDisplayKeysDown, 0, std::move(keys)}; }
cGateEvent DisplayDown(int code) { return {cGateEvent::eKind::kDisplayDown, code}; }
cGateEvent DisplayUp(int code) { return {cGateEvent::eKind::kDisplayUp, code}; }

// Takes the keyboard with `held` down and reads the events: per key event and text, 'y'
// when the box sees it, 'n' when it is held back (what the display says is not counted).
std::string Read(const std::vector<int>& held, const std::vector<cGateEvent>& events) {
  unsigned char keyboard[cHeldKeyGate::kKeys] = {};
  for (const int code : held) keyboard[code] = 1;
  cHeldKeyGate gate;
  gate.TakeKeyboard(keyboard, cHeldKeyGate::kKeys);
  std::string passes;
  for (const cGateEvent& e : events) {
    switch (e.kind) {
      case cGateEvent::eKind::kDown:
      case cGateEvent::eKind::kUp:
        passes += gate.Passes(e.code, e.kind == cGateEvent::eKind::kDown) ? 'y' : 'n';
        break;
      case cGateEvent::eKind::kText: passes += gate.PassesText() ? 'y' : 'n'; break;
      case cGateEvent::eKind::kComposing: gate.Composing(); break;
      case cGateEvent::eKind::kFocused: gate.DisplayFocused(); break;
      case cGateEvent::eKind::kDisplayKeysDown: {
        std::bitset<cHeldKeyGate::kDisplayKeys> down;
        for (const int code : e.displayKeys) down.set(static_cast<std::size_t>(code));
        gate.DisplayKeysDown(down);
        break;
      }
      case cGateEvent::eKind::kDisplayDown:
      case cGateEvent::eKind::kDisplayUp: gate.DisplayKey(e.code, e.kind == cGateEvent::eKind::kDisplayDown); break;
    }
  }
  return passes;
}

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
      // The question over the box read the press of "n" that answered it; its text is still
      // to be read, before the keys typed ahead for the box.
      {"text before any key is the text of a press another loop read", {},
       {Typed(), Released(kCodeN), Pressed(kCodeQ), Typed()}, "nyyy"},
      {"text an input method commits passes", {}, {Composed(), Typed()}, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.held, c.events), c.passes);
  }
}

// A key that went down while another window had the keyboard (the game a second player
// asks about) reaches the box's window as the focus comes, by the display's repeats, which
// read as fresh presses: it answers nothing until released and pressed again.
TEST(HeldKeyGateTest, AKeyDownElsewhereAsTheFocusComesAnswersNothingUntilPressedAgain) {
  struct Case {
    const char* what;
    std::vector<cGateEvent> events;
    std::string passes;
  } cases[] = {
      {"a Return held in another window: its repeats, then pressed again",
       {Focused(), DisplayKeysDown({kDisplayReturn}), DisplayDown(kDisplayReturn), Pressed(kCodeReturn),
        DisplayDown(kDisplayReturn), Pressed(kCodeReturn), DisplayUp(kDisplayReturn), Released(kCodeReturn),
        DisplayDown(kDisplayReturn), Pressed(kCodeReturn)},
       "nnyy"},
      {"what it types is held back with it",
       {Focused(), DisplayKeysDown({kDisplayA}), DisplayDown(kDisplayA), Pressed(kCodeA), Typed()}, "nn"},
      {"a key pressed once the focus came passes",
       {Focused(), DisplayKeysDown({}), DisplayDown(kDisplayReturn), Pressed(kCodeReturn)}, "y"},
      {"another key passes while one is held elsewhere",
       {Focused(), DisplayKeysDown({kDisplayReturn}), DisplayDown(kDisplayA), Pressed(kCodeA), Typed()}, "yy"},
      {"Shift held elsewhere passes",
       {Focused(), DisplayKeysDown({kDisplayShift}), DisplayDown(kDisplayShift), Pressed(kCodeShift)}, "y"},
      // The display reports its keys also as the pointer comes in, the window keeping the
      // focus: a key pressed in the box and held on is the box's own.
      {"the keys reported as the pointer comes in are not held back",
       {DisplayKeysDown({kDisplayReturn}), DisplayDown(kDisplayReturn), Pressed(kCodeReturn)}, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read({}, c.events), c.passes);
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
