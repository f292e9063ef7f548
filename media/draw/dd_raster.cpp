#include "media/draw/dd_raster.h"

#include "media/draw/fade_span.h"
#include "media/draw/quad_span.h"
#include "media/draw/texel_combine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

inline int DdRasterFloorDiv(long long n, long long d) {
  long long q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return static_cast<int>(q);
}

// Taken in 64 bits: a source position plus an offset may pass the int range.
inline int Wrap(std::int64_t v, int size) {
  v %= size;
  return static_cast<int>(v < 0 ? v + size : v);
}

// The texel column of destination offset i.
inline int Sample(int s, int ss, int d, int i) {
  return DdRasterFloorDiv(2LL * s * d + (2LL * i + 1) * ss, 2LL * d);
}

// Texels are gathered this many at a time for a row that does not read its texture row
// straight through (mirrored, stretched or wrapping).
constexpr int kGatherChunk = 256;

// The general rule for a pair of formats without a row pass (8-bit).
void QuadPixelByPixel(cPixelBuffer& dst, int px, int py, const cPixelBuffer& tex, int tx, int ty,
                      const cQuadState& state) {
  const std::uint32_t d = PixelToArgb(dst.format, dst.Get(px, py));
  const std::uint32_t r = CombineTexel(state, PixelToArgb(tex.format, tex.Get(tx, ty)), d);
  if (r != d) dst.Put(px, py, ArgbToPixel(dst.format, r));
}

}  // namespace

void DrawTexturedQuad(cPixelBuffer& dst, const cPixelBuffer& tex, int x, int y, int w, int h, int sx,
                      int sy, int sw, int sh, const cQuadState& state) {
  if (w <= 0 || h <= 0 || tex.nWidth <= 0 || tex.nHeight <= 0 || dst.nWidth <= 0) return;
  // The quad is clipped in 64 bits: a sprite far off the target (a damaged game may place
  // one at any int) must not overflow the negation or the differences. What is left lies
  // on the target, so the sums below stay small.
  const std::int64_t x64 = x, y64 = y;
  const std::int64_t i0_64 = std::max<std::int64_t>(0, -x64), i1_64 = std::min<std::int64_t>(w, dst.nWidth - x64);
  const std::int64_t j0_64 = std::max<std::int64_t>(0, -y64), j1_64 = std::min<std::int64_t>(h, dst.nHeight - y64);
  if (i0_64 >= i1_64 || j0_64 >= j1_64) return;
  const int i0 = static_cast<int>(i0_64), i1 = static_cast<int>(i1_64);
  const int j0 = static_cast<int>(j0_64), j1 = static_cast<int>(j1_64);
  const cQuadRowPass& pass = PrepareQuadRowPass(tex.format, dst.format, state);
  if (!pass) {
    for (int j = j0; j < j1; ++j) {
      const int ty = Wrap(Sample(sy, sh, h, j), tex.nHeight);
      for (int i = i0; i < i1; ++i) QuadPixelByPixel(dst, x + i, y + j, tex, Wrap(Sample(sx, sw, w, i), tex.nWidth), ty, state);
    }
    return;
  }
  const int n = i1 - i0;
  const int tb = tex.BytesPerPixel(), db = dst.BytesPerPixel();
  // The columns are the same on every row. A row that reads its texture row straight
  // through (same width, not mirrored, inside the texture) hands the texels over where
  // they lie; any other has them gathered column by column.
  const int first = Sample(sx, sw, w, i0);
  const bool bStraight = sw == w && first >= 0 && std::int64_t{first} + n <= tex.nWidth;
  thread_local std::vector<int> columns;
  if (!bStraight) {
    columns.resize(static_cast<std::size_t>(n));
    for (int i = i0; i < i1; ++i) columns[static_cast<std::size_t>(i - i0)] = Wrap(Sample(sx, sw, w, i), tex.nWidth);
  }
  alignas(16) std::uint8_t gathered[kGatherChunk * 4];
  for (int j = j0; j < j1; ++j) {
    const std::uint8_t* texRow = tex.Row(Wrap(Sample(sy, sh, h, j), tex.nHeight));
    std::uint8_t* out = dst.Row(y + j) + static_cast<std::ptrdiff_t>(x + i0) * db;
    if (bStraight) {
      pass.Run(out, texRow + static_cast<std::ptrdiff_t>(first) * tb, n);
      continue;
    }
    for (int k = 0; k < n; k += kGatherChunk) {
      const int m = std::min(kGatherChunk, n - k);
      const int* col = columns.data() + k;
      if (tb == 2) {
        for (int c = 0; c < m; ++c) std::memcpy(gathered + 2 * c, texRow + 2 * col[c], 2);
      } else {
        for (int c = 0; c < m; ++c) std::memcpy(gathered + 4 * c, texRow + 4 * col[c], 4);
      }
      pass.Run(out + static_cast<std::ptrdiff_t>(k) * db, gathered, m);
    }
  }
}

std::uint32_t CombineTexel(const cQuadState& state, std::uint32_t t, std::uint32_t d) {
  return TexelBlend(TexelSource(state, t), d);
}

void DrawTurnedQuad(cPixelBuffer& dst, const cPixelBuffer& tex, double originX, double originY, double cosA,
                    double sinA, int sx, int sy, int sw, int sh, const cQuadState& state) {
  if (sw == 0 || sh == 0 || tex.nWidth <= 0 || tex.nHeight <= 0 || dst.nWidth <= 0) return;
  // A negative width (height) reads leftwards (upwards) from sx - 1 (sy - 1).
  const bool bMirrorX = sw < 0, bMirrorY = sh < 0;
  sw = std::abs(sw);
  sh = std::abs(sh);
  // The corners, for the rows and columns worth visiting.
  double minX = originX, maxX = originX, minY = originY, maxY = originY;
  for (int corner = 1; corner < 4; ++corner) {
    const double u = (corner & 1) ? sw : 0, v = (corner & 2) ? sh : 0;
    const double cx = originX + u * cosA - v * sinA, cy = originY + u * sinA + v * cosA;
    minX = std::min(minX, cx);
    maxX = std::max(maxX, cx);
    minY = std::min(minY, cy);
    maxY = std::max(maxY, cy);
  }
  // Clamped as doubles first: corners far off the target do not fit an int.
  auto column = [](double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); };
  const int x0 = column(std::floor(minX), dst.nWidth), x1 = column(std::ceil(maxX) + 1, dst.nWidth);
  const int y0 = column(std::floor(minY), dst.nHeight), y1 = column(std::ceil(maxY) + 1, dst.nHeight);
  // Each pixel goes through the row pass of its formats and state, one texel long.
  const cQuadRowPass& pass = PrepareQuadRowPass(tex.format, dst.format, state);
  const int tb = tex.BytesPerPixel(), db = dst.BytesPerPixel();
  // A rectangle inside the texture needs no wrapping.
  const long long left = bMirrorX ? static_cast<long long>(sx) - sw : sx, top = bMirrorY ? static_cast<long long>(sy) - sh : sy;
  const bool bInside = left >= 0 && top >= 0 && left + sw <= tex.nWidth && top + sh <= tex.nHeight;
  // The columns of a row whose centre can fall inside 0 <= a + slope x ox < limit, one
  // pixel wider on each side; the test of each pixel stays exact.
  auto narrow = [](double a, double slope, double limit, double originX, int& b, int& e) {
    if (std::fabs(slope) < 1e-9) return;
    double p = (0 - a) / slope + originX - 0.5, q = (limit - a) / slope + originX - 0.5;
    if (p > q) std::swap(p, q);
    if (p > e || q < b) {
      e = b;
      return;
    }
    b = std::max(b, static_cast<int>(std::max(std::floor(p), static_cast<double>(b))) - 1);
    e = std::min(e, static_cast<int>(std::min(std::ceil(q), static_cast<double>(e))) + 2);
  };
  for (int py = y0; py < y1; ++py) {
    const double oy = py + 0.5 - originY;
    int b = x0, e = x1;
    narrow(oy * sinA, cosA, sw, originX, b, e);
    narrow(oy * cosA, -sinA, sh, originX, b, e);
    for (int px = b; px < e; ++px) {
      const double ox = px + 0.5 - originX;
      // Back to the texture: the turn undone.
      const double u = ox * cosA + oy * sinA, v = -ox * sinA + oy * cosA;
      if (!(u >= 0 && u < sw && v >= 0 && v < sh)) continue;
      const int iu = static_cast<int>(u), iv = static_cast<int>(v);
      int tx = bMirrorX ? sx - 1 - iu : sx + iu, ty = bMirrorY ? sy - 1 - iv : sy + iv;
      if (!bInside) {
        tx = Wrap(tx, tex.nWidth);
        ty = Wrap(ty, tex.nHeight);
      }
      if (pass) {
        pass.Run(dst.Row(py) + static_cast<std::ptrdiff_t>(px) * db, tex.Row(ty) + static_cast<std::ptrdiff_t>(tx) * tb, 1);
      } else {
        QuadPixelByPixel(dst, px, py, tex, tx, ty, state);
      }
    }
  }
}

void DrawColorQuad(cPixelBuffer& dst, int x, int y, int w, int h, D3DCOLOR colour) {
  const int x0 = std::max(0, x), x1 = std::min(dst.nWidth, x + w);
  const int y0 = std::max(0, y), y1 = std::min(dst.nHeight, y + h);
  if ((colour >> 24) == 255) {
    ClearRect(dst, RECT{x0, y0, x1, y1}, colour);
    return;
  }
  // Every format with colour channels blends whole rows at a time.
  if (dst.format != ePixelFormat::kP8) {
    for (int py = y0; py < y1; ++py) BlendColourRow(dst.format, dst.Row(py) + x0 * dst.BytesPerPixel(), x1 - x0, colour);
    return;
  }
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      const std::uint32_t d = PixelToArgb(dst.format, dst.Get(px, py));
      const std::uint32_t r = TexelBlend(colour, d);
      if (r != d) dst.Put(px, py, ArgbToPixel(dst.format, r));
    }
}

void ClearRect(cPixelBuffer& dst, RECT rect, D3DCOLOR colour) {
  FillRectRaw(dst, rect, ArgbToPixel(dst.format, colour));
}

void FillRectRaw(cPixelBuffer& dst, RECT r, std::uint32_t value) {
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, dst.nWidth);
  r.bottom = std::min<LONG>(r.bottom, dst.nHeight);
  if (r.left >= r.right || r.top >= r.bottom) return;
  const int n = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* row = dst.Row(y);
    switch (dst.BytesPerPixel()) {
      case 1: std::memset(row + r.left, static_cast<int>(value & 255), n); break;
      case 2: std::fill_n(reinterpret_cast<std::uint16_t*>(row) + r.left, n, static_cast<std::uint16_t>(value)); break;
      default: std::fill_n(reinterpret_cast<std::uint32_t*>(row) + r.left, n, value); break;
    }
  }
}

namespace {
bool RectInside(const RECT& r, const cPixelBuffer& b) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= b.nWidth &&
         r.bottom <= b.nHeight;
}

// Keyed copy sixteen bytes at a time: each lane takes the source where it is not the key.
template <typename T>
void CopyKeyedRow(T* out, const T* in, int n, T key, T mask) {
  typedef T Lanes __attribute__((vector_size(16)));
  constexpr int kLanes = 16 / sizeof(T);
  // Zeroed first: GCC cannot see that the loop fills every lane and warns under some
  // instrumentations (ThreadSanitizer).
  Lanes keys = {}, masks = {};
  for (int k = 0; k < kLanes; ++k) {
    keys[k] = key;
    masks[k] = mask;
  }
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Lanes src, dst;
    std::memcpy(&src, in + i, sizeof src);
    std::memcpy(&dst, out + i, sizeof dst);
    const Lanes take = reinterpret_cast<Lanes>((src & masks) != keys);
    dst = (src & take) | (dst & ~take);
    std::memcpy(out + i, &dst, sizeof dst);
  }
  for (; i < n; ++i)
    if ((in[i] & mask) != key) out[i] = in[i];
}
}  // namespace

HRESULT CopyRectFast(cPixelBuffer& dst, int x, int y, const cPixelBuffer& src, const RECT& from, bool bKey,
                     std::uint32_t key) {
  const RECT to{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
  if (!RectInside(from, src) || !RectInside(to, dst) || src.format != dst.format) return DDERR_INVALIDRECT;
  const int bpp = dst.BytesPerPixel();
  const int n = from.right - from.left;
  for (int j = 0; j < from.bottom - from.top; ++j) {
    std::uint8_t* out = dst.Row(y + j) + x * bpp;
    const std::uint8_t* in = src.Row(from.top + j) + from.left * bpp;
    if (!bKey) {
      std::memmove(out, in, static_cast<std::size_t>(n) * bpp);
    } else if (bpp == 1) {
      CopyKeyedRow<std::uint8_t>(out, in, n, static_cast<std::uint8_t>(key), 0xFF);
    } else if (bpp == 2) {
      CopyKeyedRow<std::uint16_t>(reinterpret_cast<std::uint16_t*>(out), reinterpret_cast<const std::uint16_t*>(in), n,
                                  static_cast<std::uint16_t>(key), 0xFFFF);
    } else {
      const std::uint32_t mask = dst.format == ePixelFormat::kX8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
      CopyKeyedRow<std::uint32_t>(reinterpret_cast<std::uint32_t*>(out), reinterpret_cast<const std::uint32_t*>(in), n,
                                  key & mask, mask);
    }
  }
  return DD_OK;
}

HRESULT CopyRectStretched(cPixelBuffer& dst, const RECT& to, const cPixelBuffer& src, const RECT& from, bool bKey,
                          std::uint32_t key) {
  if (!RectInside(from, src) || !RectInside(to, dst) || src.format != dst.format) return DDERR_INVALIDRECT;
  const int w = to.right - to.left, h = to.bottom - to.top;
  const int sw = from.right - from.left, sh = from.bottom - from.top;
  const std::uint32_t keyBits = ColourBits(src.format, key);
  for (int j = 0; j < h; ++j) {
    const int syy = from.top + static_cast<int>(static_cast<long long>(j) * sh / h);
    for (int i = 0; i < w; ++i) {
      const int sxx = from.left + static_cast<int>(static_cast<long long>(i) * sw / w);
      const std::uint32_t p = src.Get(sxx, syy);
      if (bKey && ColourBits(src.format, p) == keyBits) continue;
      dst.Put(to.left + i, to.top + j, p);
    }
  }
  return DD_OK;
}
