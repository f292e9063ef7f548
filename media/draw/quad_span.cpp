#include "media/draw/quad_span.h"

#include <cstring>

#include "media/draw/texel_combine.h"

namespace {

template <ePixelFormat F>
using RawPixel = std::conditional_t<BytesPerPixelOf(F) == 2, std::uint16_t, std::uint32_t>;

template <ePixelFormat F>
inline RawPixel<F> LoadRaw(const std::uint8_t* p) {
  RawPixel<F> v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <ePixelFormat F>
inline void StoreRaw(std::uint8_t* p, std::uint32_t v) {
  const RawPixel<F> raw = static_cast<RawPixel<F>>(v);
  std::memcpy(p, &raw, sizeof raw);
}

// Formats whose pixels come back unchanged from PixelToArgb and ArgbToPixel: a result
// equal to the destination may be written without comparing (32-bit X8R8G8B8 pixels read
// as opaque whatever their top byte holds, so they are compared).
template <ePixelFormat F>
constexpr bool kRoundTrips = F != ePixelFormat::kX8R8G8B8;

// Any state, any pair of colour formats: the per-pixel rule with the format switches folded
// away. A texel that the alpha operation makes wholly transparent leaves the pixel alone
// without its being read; a wholly opaque one replaces it.
template <ePixelFormat T, ePixelFormat D>
void QuadSpanGeneral(std::uint8_t* dst, const std::uint8_t* texels, int n, const cQuadRowPass& pass) {
  const cQuadState& state = pass.state;
  constexpr int kT = BytesPerPixelOf(T), kD = BytesPerPixelOf(D);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t t = PixelToArgb(T, LoadRaw<T>(texels + i * kT));
    const std::uint32_t s = TexelSource(state, t);
    const std::uint32_t a = s >> 24;
    if (a == 0) continue;
    std::uint8_t* out = dst + i * kD;
    if (a == 255 && kRoundTrips<D>) {
      StoreRaw<D>(out, ArgbToPixel(D, s));
      continue;
    }
    const std::uint32_t d = PixelToArgb(D, LoadRaw<D>(out));
    const std::uint32_t r = TexelBlend(s, d);
    if (r != d) StoreRaw<D>(out, ArgbToPixel(D, r));
  }
}

// The plain passes below take texels eight or sixteen at a time: the alpha bits of a block
// AND-ed together are all set only when every texel is opaque, and OR-ed together all
// clear only when none is; such blocks are copied or skipped whole.
constexpr std::uint64_t kQuadSpanAlpha32 = 0xFF000000FF000000ull;
constexpr std::uint64_t kQuadSpanAlpha16 = 0x8000800080008000ull;

// One 32-bit texel that is neither wholly opaque nor wholly transparent, or any texel.
inline void QuadSpanTexel32(std::uint8_t* out, std::uint32_t in, bool bDstAlpha) {
  const std::uint32_t a = in >> 24;
  if (a == 255) {
    std::memcpy(out, &in, 4);
  } else if (a != 0) {
    std::uint32_t d;
    std::memcpy(&d, out, 4);
    if (bDstAlpha) {
      d = TexelBlend(in, d);
    } else {
      // An X8R8G8B8 pixel reads as opaque and is written opaque; one the blend leaves as
      // it reads keeps its top byte.
      const std::uint32_t r = TexelBlend(in, d | 0xFF000000u);
      if (r == (d | 0xFF000000u)) return;
      d = r | 0xFF000000u;
    }
    std::memcpy(out, &d, 4);
  }
}

// A8R8G8B8 texels onto 32-bit pixels in a plain state: opaque texels copied as they are,
// transparent ones skipped, the rest blended.
template <bool bDstAlpha>
void QuadSpanPlain32(std::uint8_t* out, const std::uint8_t* in, int n, const cQuadRowPass&) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w[4];
    std::memcpy(w, in + 4 * i, sizeof w);
    if (((w[0] & w[1] & w[2] & w[3]) & kQuadSpanAlpha32) == kQuadSpanAlpha32) {
      std::memcpy(out + 4 * i, w, sizeof w);
    } else if (((w[0] | w[1] | w[2] | w[3]) & kQuadSpanAlpha32) != 0) {
      for (int k = i; k < i + 8; ++k) QuadSpanTexel32(out + 4 * k, LoadRaw<ePixelFormat::kA8R8G8B8>(in + 4 * k), bDstAlpha);
    }
  }
  for (; i < n; ++i) QuadSpanTexel32(out + 4 * i, LoadRaw<ePixelFormat::kA8R8G8B8>(in + 4 * i), bDstAlpha);
}

// A1R5G5B5 texels onto A1R5G5B5 pixels in a plain state: texels with the alpha bit are
// copied, the others skipped; eight at a time, each lane taking the texel where its alpha
// bit is set.
void QuadSpanPlain16(std::uint8_t* out, const std::uint8_t* in, int n, const cQuadRowPass&) {
  typedef std::uint16_t Lanes __attribute__((vector_size(16)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w[2];
    std::memcpy(w, in + 2 * i, sizeof w);
    if (((w[0] | w[1]) & kQuadSpanAlpha16) == 0) continue;
    if (((w[0] & w[1]) & kQuadSpanAlpha16) == kQuadSpanAlpha16) {
      std::memcpy(out + 2 * i, w, sizeof w);
      continue;
    }
    Lanes t, d;
    std::memcpy(&t, in + 2 * i, sizeof t);
    std::memcpy(&d, out + 2 * i, sizeof d);
    const Lanes take = reinterpret_cast<Lanes>((t & 0x8000) != 0);
    d = (t & take) | (d & ~take);
    std::memcpy(out + 2 * i, &d, sizeof d);
  }
  for (; i < n; ++i)
    if (in[2 * i + 1] & 0x80u) std::memcpy(out + 2 * i, in + 2 * i, 2);
}

// An A1R5G5B5 texel as an R5G6B5 pixel, widened and narrowed as the per-pixel rule does:
// red and blue keep their five bits, and five green bits g become the six bits
// 2g + (g >= 16), the nearest of 63 steps to g of 31.
constexpr std::uint32_t OpaqueTexelTo565(std::uint32_t t) {
  const std::uint32_t g = (t >> 5) & 31;
  return ((t & 0x7C00u) << 1) | (((g << 1) | (g >> 4)) << 5) | (t & 31u);
}
constexpr bool TexelTo565IsTheRule() {
  for (std::uint32_t t = 0x8000; t < 0x10000; ++t)
    if (OpaqueTexelTo565(t) != ArgbToPixel(ePixelFormat::kR5G6B5, PixelToArgb(ePixelFormat::kA1R5G5B5, t)))
      return false;
  return true;
}
static_assert(TexelTo565IsTheRule());

// A1R5G5B5 texels onto R5G6B5 pixels (the full-screen 16-bit back buffer) in a plain state:
// texels with the alpha bit are converted, the others skipped; eight at a time, each lane
// taking the converted texel where its alpha bit is set.
void QuadSpanPlain16To565(std::uint8_t* out, const std::uint8_t* in, int n, const cQuadRowPass&) {
  typedef std::uint16_t Lanes __attribute__((vector_size(16)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w[2];
    std::memcpy(w, in + 2 * i, sizeof w);
    if (((w[0] | w[1]) & kQuadSpanAlpha16) == 0) continue;
    Lanes t;
    std::memcpy(&t, in + 2 * i, sizeof t);
    const Lanes g = (t >> 5) & 31;
    Lanes c = ((t & 0x7C00) << 1) | (((g << 1) | (g >> 4)) << 5) | (t & 31);
    if (((w[0] & w[1]) & kQuadSpanAlpha16) != kQuadSpanAlpha16) {
      const Lanes take = reinterpret_cast<Lanes>((t & 0x8000) != 0);
      Lanes d;
      std::memcpy(&d, out + 2 * i, sizeof d);
      c = (c & take) | (d & ~take);
    }
    std::memcpy(out + 2 * i, &c, sizeof c);
  }
  for (; i < n; ++i) {
    const std::uint16_t t = LoadRaw<ePixelFormat::kA1R5G5B5>(in + 2 * i);
    if (t & 0x8000u) StoreRaw<ePixelFormat::kR5G6B5>(out + 2 * i, OpaqueTexelTo565(t));
  }
}

// A1R5G5B5 texels in any state onto any colour target: the texel's fields looked up in
// the pass's tables instead of widened and put through the operations one by one.
template <ePixelFormat D>
void QuadSpanFrom1555(std::uint8_t* dst, const std::uint8_t* texels, int n, const cQuadRowPass& pass) {
  constexpr int kD = BytesPerPixelOf(D);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t t = LoadRaw<ePixelFormat::kA1R5G5B5>(texels + 2 * i);
    const std::uint32_t a = pass.alpha[t >> 15];
    if (a == 0) continue;
    const std::uint32_t r = (t >> 10) & 31, g = (t >> 5) & 31, b = t & 31;
    std::uint8_t* out = dst + i * kD;
    if constexpr (kD == 2) {
      if (a == 255) {
        const std::uint32_t top = D == ePixelFormat::kA1R5G5B5 ? 0x8000u : 0u;
        StoreRaw<D>(out, top | pass.red16[r] | pass.green16[g] | pass.blue16[b]);
        continue;
      }
    }
    const std::uint32_t s = (a << 24) | pass.red[r] | pass.green[g] | pass.blue[b];
    if (a == 255 && kRoundTrips<D>) {
      StoreRaw<D>(out, ArgbToPixel(D, s));
      continue;
    }
    const std::uint32_t d = PixelToArgb(D, LoadRaw<D>(out));
    const std::uint32_t m = TexelBlend(s, d);
    if (m != d) StoreRaw<D>(out, ArgbToPixel(D, m));
  }
}

// The tables of QuadSpanFrom1555 for the pass's state and target.
void FillFieldTables(cQuadRowPass& pass) {
  for (std::uint32_t v = 0; v < 32; ++v) {
    const std::uint32_t s =
        TexelSource(pass.state, PixelToArgb(ePixelFormat::kA1R5G5B5, 0x8000u | (v << 10) | (v << 5) | v));
    pass.red[v] = s & 0x00FF0000u;
    pass.green[v] = s & 0x0000FF00u;
    pass.blue[v] = s & 0x000000FFu;
    // Narrowed one channel at a time (the other two narrow to 0), the alpha bit left out.
    const std::uint32_t none = ArgbToPixel(pass.target, 0xFF000000u);
    pass.red16[v] = static_cast<std::uint16_t>(ArgbToPixel(pass.target, 0xFF000000u | pass.red[v]) & ~none);
    pass.green16[v] = static_cast<std::uint16_t>(ArgbToPixel(pass.target, 0xFF000000u | pass.green[v]) & ~none);
    pass.blue16[v] = static_cast<std::uint16_t>(ArgbToPixel(pass.target, 0xFF000000u | pass.blue[v]) & ~none);
  }
  for (std::uint32_t bit = 0; bit < 2; ++bit)
    pass.alpha[bit] = TexelSource(pass.state, PixelToArgb(ePixelFormat::kA1R5G5B5, bit << 15)) >> 24;
}

template <ePixelFormat T>
QuadRowFn GeneralPassOnto(ePixelFormat target) {
  switch (target) {
    case ePixelFormat::kR5G6B5: return QuadSpanGeneral<T, ePixelFormat::kR5G6B5>;
    case ePixelFormat::kA1R5G5B5: return QuadSpanGeneral<T, ePixelFormat::kA1R5G5B5>;
    case ePixelFormat::kX8R8G8B8: return QuadSpanGeneral<T, ePixelFormat::kX8R8G8B8>;
    case ePixelFormat::kA8R8G8B8: return QuadSpanGeneral<T, ePixelFormat::kA8R8G8B8>;
    case ePixelFormat::kP8: break;
  }
  return nullptr;
}

QuadRowFn ChooseRowFn(cQuadRowPass& pass) {
  const ePixelFormat texture = pass.texture, target = pass.target;
  if (IsPlainQuadState(pass.state)) {
    if (texture == ePixelFormat::kA8R8G8B8 && target == ePixelFormat::kX8R8G8B8) return QuadSpanPlain32<false>;
    if (texture == ePixelFormat::kA8R8G8B8 && target == ePixelFormat::kA8R8G8B8) return QuadSpanPlain32<true>;
    if (texture == ePixelFormat::kA1R5G5B5 && target == ePixelFormat::kA1R5G5B5) return QuadSpanPlain16;
    if (texture == ePixelFormat::kA1R5G5B5 && target == ePixelFormat::kR5G6B5) return QuadSpanPlain16To565;
  }
  if (texture == ePixelFormat::kA1R5G5B5) {
    QuadRowFn fn = nullptr;
    switch (target) {
      case ePixelFormat::kR5G6B5: fn = QuadSpanFrom1555<ePixelFormat::kR5G6B5>; break;
      case ePixelFormat::kA1R5G5B5: fn = QuadSpanFrom1555<ePixelFormat::kA1R5G5B5>; break;
      case ePixelFormat::kX8R8G8B8: fn = QuadSpanFrom1555<ePixelFormat::kX8R8G8B8>; break;
      case ePixelFormat::kA8R8G8B8: fn = QuadSpanFrom1555<ePixelFormat::kA8R8G8B8>; break;
      case ePixelFormat::kP8: return nullptr;
    }
    FillFieldTables(pass);
    return fn;
  }
  switch (texture) {
    case ePixelFormat::kR5G6B5: return GeneralPassOnto<ePixelFormat::kR5G6B5>(target);
    case ePixelFormat::kX8R8G8B8: return GeneralPassOnto<ePixelFormat::kX8R8G8B8>(target);
    case ePixelFormat::kA8R8G8B8: return GeneralPassOnto<ePixelFormat::kA8R8G8B8>(target);
    case ePixelFormat::kA1R5G5B5:
    case ePixelFormat::kP8: break;
  }
  return nullptr;
}

}  // namespace

const cQuadRowPass& PrepareQuadRowPass(ePixelFormat texture, ePixelFormat target, const cQuadState& state) {
  // Sprites, glyphs and the pieces of an effect come one after another in the same state.
  thread_local cQuadRowPass pass;
  thread_local bool bPrepared = false;
  const bool bSame = bPrepared && pass.texture == texture && pass.target == target &&
                     pass.state.dwDiffuse == state.dwDiffuse && pass.state.nColorOp == state.nColorOp &&
                     pass.state.nAlphaOp == state.nAlphaOp && pass.state.dwTextureFactor == state.dwTextureFactor;
  if (!bSame) {
    pass.texture = texture;
    pass.target = target;
    pass.state = state;
    pass.pfnRow = ChooseRowFn(pass);
    bPrepared = true;
  }
  return pass;
}
