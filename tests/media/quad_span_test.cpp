// The textured quad's row passes against the per-pixel rule written out here (pixels
// widened with PixelToArgb, CombineTexel, narrowed with ArgbToPixel, a pixel left alone
// when the result equals what it read): every texture and target format the Direct3D
// back end pairs, every colour and alpha operation, every 16-bit texel value, runs of
// every length up to past two blocks, and quads of every shape (straight, cut by the
// target's edges, mirrored, stretched, shrunk, wrapping round the texture). The unused top
// byte of X8R8G8B8 pixels is not compared: the plain copies move opaque texels whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "media/draw/dd_pixels.h"
#include "media/draw/dd_raster.h"
#include "media/draw/quad_span.h"

namespace {

const ePixelFormat kTextures[] = {ePixelFormat::kA1R5G5B5, ePixelFormat::kA8R8G8B8};
const ePixelFormat kTargets[] = {ePixelFormat::kR5G6B5, ePixelFormat::kA1R5G5B5, ePixelFormat::kX8R8G8B8,
                                 ePixelFormat::kA8R8G8B8};

struct cStateCase {
  const char* lpName;
  cQuadState state;
};

// The plain states first (the copies), then one of each operation, with diffuse colours
// that make them do something.
const cStateCase kStates[] = {
    {"plain", {0xFFFFFFFFu, D3DTOP_MODULATE, D3DTOP_SELECTARG1, 0}},
    {"select", {0x12345678u, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, 0}},
    {"modulate white, alpha modulated opaque", {0xFFFFFFFFu, D3DTOP_MODULATE, D3DTOP_MODULATE, 0}},
    {"modulate tint", {0xFF80C040u, D3DTOP_MODULATE, D3DTOP_SELECTARG1, 0}},
    {"add", {0xFF606060u, D3DTOP_ADD, D3DTOP_SELECTARG1, 0}},
    {"subtract", {0xFF606060u, D3DTOP_SUBTRACT, D3DTOP_SELECTARG1, 0}},
    {"colour from diffuse", {0x80FF0000u, D3DTOP_SELECTARG2, D3DTOP_SELECTARG2, 0}},
    {"colour disabled", {0x40204080u, D3DTOP_DISABLE, D3DTOP_DISABLE, 0}},
    {"blend factor", {0xFFFFFFFFu, D3DTOP_BLENDFACTORALPHA, D3DTOP_SELECTARG1, 0x60A0B0C0u}},
    {"half alpha", {0x80FFFFFFu, D3DTOP_MODULATE, D3DTOP_MODULATE, 0}},
    {"alpha added", {0x30FFFFFFu, D3DTOP_MODULATE, D3DTOP_ADD, 0}},
    {"alpha subtracted", {0x30FFFFFFu, D3DTOP_MODULATE, D3DTOP_SUBTRACT, 0}},
};

std::string Name(ePixelFormat texture, ePixelFormat target, const cStateCase& c) {
  return "texture " + std::to_string(static_cast<int>(texture)) + " onto " + std::to_string(static_cast<int>(target)) +
         ", " + c.lpName;
}

// The rule on one pixel: the target pixel's new raw value.
std::uint32_t Rule(ePixelFormat texture, ePixelFormat target, std::uint32_t texel, std::uint32_t pixel,
                   const cQuadState& state) {
  const std::uint32_t d = PixelToArgb(target, pixel);
  const std::uint32_t r = CombineTexel(state, PixelToArgb(texture, texel), d);
  return r == d ? pixel : ArgbToPixel(target, r);
}

std::uint32_t Load(const std::vector<std::uint8_t>& bytes, int bpp, std::size_t i) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + i * bpp, bpp);
  return v;
}
void Store(std::vector<std::uint8_t>& bytes, int bpp, std::size_t i, std::uint32_t v) {
  std::memcpy(bytes.data() + i * bpp, &v, bpp);
}

// Texels: every 16-bit value, in order (long runs of opaque and of transparent texels)
// and shuffled (mixed blocks); at 32 bits runs of opaque, transparent and mixed texels
// with alphas between.
std::vector<std::uint32_t> Texels(ePixelFormat f) {
  std::vector<std::uint32_t> v;
  for (std::uint32_t k = 0; k < 65536; ++k) {
    if (BytesPerPixelOf(f) == 2) {
      v.push_back(k);
    } else {
      const std::uint32_t rgb = (k * 2654435761u) >> 8;
      const std::uint32_t run = (k / 40) % 4;
      const std::uint32_t alpha = run == 0 ? 255 : run == 1 ? 0 : run == 2 ? (k * 37) & 255 : ((k & 1) ? 255 : 0);
      v.push_back((alpha << 24) | rgb);
    }
  }
  const std::size_t n = v.size();
  for (std::uint32_t k = 0; k < n; ++k) v.push_back(v[(k * 40503u) % n]);
  return v;
}

// Target pixels: a spread of values, the top byte of 32-bit ones included.
std::uint32_t Pixel(ePixelFormat f, std::uint32_t k) {
  const std::uint32_t v = (k * 2246822519u) ^ (k << 13) ^ k;
  return BytesPerPixelOf(f) == 2 ? (v & 0xFFFF) : v;
}

TEST(QuadSpanTest, EveryPassGivesThePixelsOfThePerPixelRule) {
  for (const ePixelFormat texture : kTextures) {
    const std::vector<std::uint32_t> texels = Texels(texture);
    const int tb = BytesPerPixelOf(texture);
    std::vector<std::uint8_t> in(texels.size() * tb);
    for (std::size_t i = 0; i < texels.size(); ++i) Store(in, tb, i, texels[i]);
    for (const ePixelFormat target : kTargets) {
      const int db = BytesPerPixelOf(target);
      for (const cStateCase& c : kStates) {
        const cQuadRowPass& pass = PrepareQuadRowPass(texture, target, c.state);
        ASSERT_TRUE(pass) << Name(texture, target, c);
        std::vector<std::uint8_t> out(texels.size() * db);
        for (std::size_t i = 0; i < texels.size(); ++i) Store(out, db, i, Pixel(target, static_cast<std::uint32_t>(i)));
        // Runs of every length from 1 to 40, one after another.
        std::size_t at = 0;
        for (int len = 1; at < texels.size(); len = len % 40 + 1) {
          const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(len), texels.size() - at));
          pass.Run(out.data() + at * db, in.data() + at * tb, n);
          at += static_cast<std::size_t>(n);
        }
        int wrong = 0;
        for (std::size_t i = 0; i < texels.size() && wrong < 5; ++i) {
          const std::uint32_t want = Rule(texture, target, texels[i], Pixel(target, static_cast<std::uint32_t>(i)), c.state);
          const std::uint32_t got = Load(out, db, i);
          if (ColourBits(target, got) != ColourBits(target, want)) {
            ++wrong;
            ADD_FAILURE() << Name(texture, target, c) << ": texel " << std::hex << texels[i] << " on "
                          << Pixel(target, static_cast<std::uint32_t>(i)) << " gave " << got << ", the rule " << want;
          }
        }
      }
    }
  }
}

// The texel column of destination offset i of a quad, as the pixel centres sample it.
int Column(int s, int ss, int d, int i, int size) {
  const long long n = 2LL * s * d + (2LL * i + 1) * ss, q = n >= 0 ? n / (2LL * d) : -((-n + 2LL * d - 1) / (2LL * d));
  const long long m = q % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

TEST(QuadSpanTest, QuadsOfEveryShapeDrawAsThePerPixelRule) {
  struct cShape {
    const char* lpName;
    int x, y, w, h, sx, sy, sw, sh;
  };
  const cShape shapes[] = {
      {"straight", 3, 2, 30, 20, 4, 1, 30, 20},
      {"cut by the left and top edges", -7, -5, 30, 20, 2, 2, 30, 20},
      {"cut by the right and bottom edges", 50, 40, 30, 20, 0, 0, 30, 20},
      {"mirrored", 5, 5, 32, 16, 36, 3, -32, 16},
      {"mirrored upside down", 5, 5, 32, 16, 4, 19, 32, -16},
      {"stretched", 0, 0, 64, 46, 3, 2, 21, 17},
      {"shrunk", 10, 10, 13, 9, 0, 0, 37, 23},
      {"wrapping round the texture", 1, 1, 60, 40, -11, 15, 60, 40},
      {"mirrored, stretched and wrapping", -3, 0, 70, 50, 8, 30, -45, 31},
  };
  constexpr int kTexW = 37, kTexH = 23, kDstW = 64, kDstH = 48;
  for (const ePixelFormat texture : kTextures) {
    cPixelBuffer tex;
    ASSERT_TRUE(tex.Create(kTexW, kTexH, texture));
    const std::vector<std::uint32_t> texels = Texels(texture);
    for (int y = 0; y < kTexH; ++y)
      for (int x = 0; x < kTexW; ++x)
        tex.Put(x, y, texels[static_cast<std::size_t>(65536 + (y * kTexW + x) * 97) % texels.size()]);
    for (const ePixelFormat target : kTargets) {
      for (const cStateCase& c : kStates) {
        for (const cShape& s : shapes) {
          cPixelBuffer dst;
          ASSERT_TRUE(dst.Create(kDstW, kDstH, target));
          for (int y = 0; y < kDstH; ++y)
            for (int x = 0; x < kDstW; ++x) dst.Put(x, y, Pixel(target, static_cast<std::uint32_t>(y * kDstW + x)));
          cPixelBuffer want = dst;
          for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i) {
              if (!want.Inside(s.x + i, s.y + j)) continue;
              const std::uint32_t t = tex.Get(Column(s.sx, s.sw, s.w, i, kTexW), Column(s.sy, s.sh, s.h, j, kTexH));
              want.Put(s.x + i, s.y + j, Rule(texture, target, t, want.Get(s.x + i, s.y + j), c.state));
            }
          DrawTexturedQuad(dst, tex, s.x, s.y, s.w, s.h, s.sx, s.sy, s.sw, s.sh, c.state);
          int differing = 0;
          for (int y = 0; y < kDstH; ++y)
            for (int x = 0; x < kDstW; ++x)
              differing += ColourBits(target, dst.Get(x, y)) != ColourBits(target, want.Get(x, y)) ? 1 : 0;
          EXPECT_EQ(differing, 0) << Name(texture, target, c) << ", " << s.lpName;
        }
      }
    }
  }
}

}  // namespace
