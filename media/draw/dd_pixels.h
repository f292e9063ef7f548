#pragma once
// The memory of a surface of the software back ends: rows of pixels in one of the formats
// the two back ends use, and conversions between those pixels and 0xAARRGGBB colours.
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/draw/dd_types.h"

enum class ePixelFormat : std::uint8_t { kP8, kR5G6B5, kA1R5G5B5, kX8R8G8B8, kA8R8G8B8 };

// Inline: the pixel loops ask it for every pixel they read or write.
constexpr int BytesPerPixelOf(ePixelFormat format) {
  switch (format) {
    case ePixelFormat::kP8: return 1;
    case ePixelFormat::kR5G6B5:
    case ePixelFormat::kA1R5G5B5: return 2;
    default: return 4;
  }
}
D3DFORMAT D3DFormatOf(ePixelFormat format);
ePixelFormat PixelFormatOf(D3DFORMAT format);

struct cPixelBuffer {
  int nWidth = 0;
  int nHeight = 0;
  int nPitch = 0;  // bytes per row, a multiple of 4
  ePixelFormat format = ePixelFormat::kX8R8G8B8;
  std::vector<std::uint8_t> bytes;

  // Zeroed memory of the size (a size out of bounds gives an empty buffer and false).
  bool Create(int width, int height, ePixelFormat pixelFormat);
  int BytesPerPixel() const { return BytesPerPixelOf(format); }
  std::uint8_t* Row(int y) { return bytes.data() + static_cast<std::size_t>(y) * nPitch; }
  const std::uint8_t* Row(int y) const { return bytes.data() + static_cast<std::size_t>(y) * nPitch; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
  // The raw pixel value (8, 16 or 32 bits).
  std::uint32_t Get(int x, int y) const {
    const std::uint8_t* p = Row(y) + x * BytesPerPixel();
    switch (BytesPerPixel()) {
      case 1: return *p;
      case 2: { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
      default: { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
    }
  }
  void Put(int x, int y, std::uint32_t value) {
    std::uint8_t* p = Row(y) + x * BytesPerPixel();
    switch (BytesPerPixel()) {
      case 1: *p = static_cast<std::uint8_t>(value); break;
      case 2: { const std::uint16_t v = static_cast<std::uint16_t>(value); std::memcpy(p, &v, 2); break; }
      default: std::memcpy(p, &value, 4); break;
    }
  }
};

// The largest surface side the software devices make.
constexpr int kMaxSurfaceSide = 16384;

// Five, six and eight-bit channels widened to 8 bits and 8 bits narrowed back, each to the
// nearest value, so that a narrowed widened channel is the channel again.
constexpr std::uint32_t WidenChannel(std::uint32_t v, std::uint32_t max) { return (v * 255u + max / 2) / max; }
constexpr std::uint32_t NarrowChannel(std::uint32_t v, std::uint32_t max) { return (v * max + 127u) / 255u; }

// Raw pixel to 0xAARRGGBB: channels widened to 8 bits, rounded to the nearest value;
// formats without alpha read as opaque. Palettised pixels have no colour here (0).
// Inline: the pixel loops call it per pixel with a format they know, and the switch folds.
constexpr std::uint32_t PixelToArgb(ePixelFormat format, std::uint32_t p) {
  switch (format) {
    case ePixelFormat::kP8: return 0;
    case ePixelFormat::kR5G6B5:
      return 0xFF000000u | (WidenChannel((p >> 11) & 31, 31) << 16) | (WidenChannel((p >> 5) & 63, 63) << 8) |
             WidenChannel(p & 31, 31);
    case ePixelFormat::kA1R5G5B5:
      return ((p & 0x8000u) ? 0xFF000000u : 0u) | (WidenChannel((p >> 10) & 31, 31) << 16) |
             (WidenChannel((p >> 5) & 31, 31) << 8) | WidenChannel(p & 31, 31);
    case ePixelFormat::kX8R8G8B8: return p | 0xFF000000u;
    case ePixelFormat::kA8R8G8B8: return p;
  }
  return 0;
}
// 0xAARRGGBB to a raw pixel, each channel narrowed to the nearest value, so that
// PixelToArgb and ArgbToPixel give a pixel back unchanged.
constexpr std::uint32_t ArgbToPixel(ePixelFormat format, std::uint32_t c) {
  const std::uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  switch (format) {
    case ePixelFormat::kP8: return 0;
    case ePixelFormat::kR5G6B5: return (NarrowChannel(r, 31) << 11) | (NarrowChannel(g, 63) << 5) | NarrowChannel(b, 31);
    case ePixelFormat::kA1R5G5B5:
      return ((a >= 128) ? 0x8000u : 0u) | (NarrowChannel(r, 31) << 10) | (NarrowChannel(g, 31) << 5) |
             NarrowChannel(b, 31);
    case ePixelFormat::kX8R8G8B8: return c | 0xFF000000u;
    case ePixelFormat::kA8R8G8B8: return c;
  }
  return 0;
}
