#pragma once
// The rows of the textured quads. A quad's row is its texels, fetched in destination
// order, put onto a run of destination pixels; the pass for a texture format, destination
// format and stage state is chosen once per quad, and each gives exactly the pixels of the
// per-pixel rule (CombineTexel, with the pixels widened and narrowed by PixelToArgb and
// ArgbToPixel; a pixel whose result equals what it held is left alone).
#include <cstdint>

#include "media/draw/dd_raster.h"

// Puts n texels (raw values of the texture's format, one after another) onto the n pixels
// at dst.
using QuadSpanPass = void (*)(std::uint8_t* dst, const std::uint8_t* texels, int n, const cQuadState& state);

// The pass for the pair of formats and the state; null for a pair without colour channels
// (8-bit), which the caller draws pixel by pixel.
QuadSpanPass ChooseQuadSpanPass(ePixelFormat texture, ePixelFormat target, const cQuadState& state);
