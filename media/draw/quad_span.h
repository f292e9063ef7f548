#pragma once
// The rows of the textured quads. A quad's row is its texels, fetched in destination
// order, put onto a run of destination pixels; the pass for a texture format, destination
// format and stage state is chosen once per quad, and each gives exactly the pixels of the
// per-pixel rule (CombineTexel, with the pixels widened and narrowed by PixelToArgb and
// ArgbToPixel; a pixel whose result equals what it held is left alone).
#include <cstdint>

#include "media/draw/dd_raster.h"

struct cQuadRowPass;
// Puts n texels (raw values of the texture's format, one after another) onto the n pixels
// at dst.
using QuadRowFn = void (*)(std::uint8_t* dst, const std::uint8_t* texels, int n, const cQuadRowPass& pass);

// The pass of one quad, prepared once for all its rows.
struct cQuadRowPass {
  QuadRowFn pfnRow = nullptr;
  cQuadState state;
  ePixelFormat texture = ePixelFormat::kP8, target = ePixelFormat::kP8;
  // A1R5G5B5 textures in a state that changes their texels: each five-bit field of a texel
  // through the stage-0 colour operation, in its place in 0xAARRGGBB, and the alpha of a
  // texel without and with its alpha bit (each channel of the operations depends on that
  // channel alone). For a 16-bit target the same colour fields narrowed into its fields.
  std::uint32_t red[32] = {}, green[32] = {}, blue[32] = {}, alpha[2] = {};
  std::uint16_t red16[32] = {}, green16[32] = {}, blue16[32] = {};

  explicit operator bool() const { return pfnRow != nullptr; }
  void Run(std::uint8_t* dst, const std::uint8_t* texels, int n) const { pfnRow(dst, texels, n, *this); }
};

// The pass for the pair of formats and the state; one without a row function for a pair
// without colour channels (8-bit), which the caller draws pixel by pixel. The pass is the
// calling thread's own and holds until its next call (which reuses it for the same
// formats and state).
const cQuadRowPass& PrepareQuadRowPass(ePixelFormat texture, ePixelFormat target, const cQuadState& state);
