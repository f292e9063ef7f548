#pragma once
// The arithmetic of one textured-quad pixel: the stage-0 colour and alpha operations on a
// texel and the diffuse colour, and source-alpha blending over the destination, all on
// 0xAARRGGBB colours. Inline, so that the per-pixel rule (CombineTexel) and the row
// passes of the quads (quad_span) are the same code.
#include <algorithm>
#include <cstdint>

#include "media/draw/dd_raster.h"

inline std::uint32_t TexelChannel(std::uint32_t c, int shift) { return (c >> shift) & 255u; }

inline std::uint32_t TexelColourOp(int op, std::uint32_t t, std::uint32_t d, std::uint32_t factor) {
  std::uint32_t out = 0;
  const std::uint32_t share = factor >> 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t a = TexelChannel(t, shift), b = TexelChannel(d, shift);
    std::uint32_t v;
    switch (op) {
      case D3DTOP_BLENDFACTORALPHA: v = Div255Round(a * share + TexelChannel(factor, shift) * (255 - share)); break;
      case D3DTOP_SELECTARG1: v = a; break;
      case D3DTOP_SELECTARG2:
      case D3DTOP_DISABLE: v = b; break;
      case D3DTOP_ADD: v = std::min(255u, a + b); break;
      case D3DTOP_SUBTRACT: v = a > b ? a - b : 0; break;
      default: v = Div255Round(a * b); break;
    }
    out |= v << shift;
  }
  return out;
}

inline std::uint32_t TexelAlphaOp(int op, std::uint32_t t, std::uint32_t d) {
  const std::uint32_t a = t >> 24, b = d >> 24;
  switch (op) {
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2:
    case D3DTOP_DISABLE: return b;
    case D3DTOP_ADD: return std::min(255u, a + b);
    case D3DTOP_SUBTRACT: return a > b ? a - b : 0;
    default: return Div255Round(a * b);
  }
}

// Source-alpha blending of every channel, alpha included.
inline std::uint32_t TexelBlend(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8)
    out |= Div255Round(TexelChannel(s, shift) * a + TexelChannel(d, shift) * (255 - a)) << shift;
  return out;
}

// The texel through the stage-0 operations: what is then blended over the destination.
inline std::uint32_t TexelSource(const cQuadState& state, std::uint32_t t) {
  return (TexelAlphaOp(state.nAlphaOp, t, state.dwDiffuse) << 24) |
         TexelColourOp(state.nColorOp, t, state.dwDiffuse, state.dwTextureFactor);
}

// The state draws every texel as it is: the colour and alpha operations give the texel's
// own colour and alpha back.
inline bool IsPlainQuadState(const cQuadState& state) {
  const bool bColour = state.nColorOp == D3DTOP_SELECTARG1 ||
                       (state.nColorOp == D3DTOP_MODULATE && (state.dwDiffuse & 0x00FFFFFFu) == 0x00FFFFFFu);
  const bool bAlpha =
      state.nAlphaOp == D3DTOP_SELECTARG1 || (state.nAlphaOp == D3DTOP_MODULATE && (state.dwDiffuse >> 24) == 255);
  return bColour && bAlpha;
}
