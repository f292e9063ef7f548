#pragma once
// The face the boxes, dialogs and file boxes are drawn in, and the characters it is given.
// The program's texts are CP932, so the face is given every character CP932 holds: a box
// never shows "?" for a character of a text the program could write. Internal to the
// platform layer.
struct ImFontAtlas;

namespace tovrel_platform {

// Adds the boxes' face to `atlas` with every CP932 character it holds; false when none of
// the face files is installed (the atlas's own font, ASCII only, then draws the boxes).
bool AddBoxFont(ImFontAtlas* atlas);

// Whether the boxes draw `c` with a glyph of their face, not with the stand-in for a
// character the atlas lacks. The atlas is built once, as the boxes build theirs.
bool BoxFontDraws(char32_t c);

}  // namespace tovrel_platform
