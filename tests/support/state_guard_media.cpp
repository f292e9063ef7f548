// The display, the fonts, the sounds and the input of the media layer, for the guard of
// the programs that link it (tests/support/state_guard.h).
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "media/draw/dd_colour.h"
#include "media/draw/dd_display.h"
#include "media/draw/dd_fade.h"
#include "media/draw/dd_surface.h"
#include "media/draw/font.h"
#include "media/draw/glyph_ink.h"
#include "media/input/input.h"
#include "media/input/key_config.h"
#include "media/sound/bgm.h"
#include "media/sound/sound.h"
#include "tests/support/state_guard.h"

namespace {

std::function<void()> SaveMedia() {
  struct cMedia {
    std::vector<cInput> input = g_Input;
    cKeyConfig keyConfig = g_KeyConfig;
    std::vector<PALETTEENTRY> palette{std::begin(g_Palette), std::end(g_Palette)};
    std::vector<PALETTEENTRY> dispPalette{std::begin(g_DispPalette), std::end(g_DispPalette)};
    bool bNoSounds = g_Sound.empty();
  };
  return [saved = std::make_shared<cMedia>()] {
    // The fonts and surfaces a test made go with the display they were made on.
    for (cFont& font : g_Font) font.Release();
    for (DDSURFACEDATA& sd : g_FontDigitSurface) DDReleaseSurface(&sd);
    for (DDSURFACEDATA& sd : g_FixedSurface) DDReleaseSurface(&sd);
    DDEnd();
    DDResetFades();
    SetFontGlyphSource(nullptr);
    g_Bgm.Release();
    DSRelease();
    if (saved->bNoSounds) g_Sound.clear();
    g_Input = saved->input;
    g_KeyConfig = saved->keyConfig;
    std::copy(saved->palette.begin(), saved->palette.end(), g_Palette);
    std::copy(saved->dispPalette.begin(), saved->dispPalette.end(), g_DispPalette);
  };
}

[[maybe_unused]] const bool kMediaPart = AddStatePart(eStateLayer::kMedia, SaveMedia);

}  // namespace
