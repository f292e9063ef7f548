/*
 * Maps the buffer's pixel formats to and from D3DFORMAT codes, and gives a buffer zeroed memory
 * with rows padded to four bytes.
 */
#include "media/draw/dd_pixels.h"

D3DFORMAT D3DFormatOf(ePixelFormat format) {
  switch (format) {
    case ePixelFormat::kP8: return D3DFMT_P8;
    case ePixelFormat::kR5G6B5: return D3DFMT_R5G6B5;
    case ePixelFormat::kA1R5G5B5: return D3DFMT_A1R5G5B5;
    case ePixelFormat::kX8R8G8B8: return D3DFMT_X8R8G8B8;
    case ePixelFormat::kA8R8G8B8: return D3DFMT_A8R8G8B8;
  }
  return D3DFMT_UNKNOWN;
}

ePixelFormat PixelFormatOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_P8: return ePixelFormat::kP8;
    case D3DFMT_R5G6B5: return ePixelFormat::kR5G6B5;
    case D3DFMT_A1R5G5B5: return ePixelFormat::kA1R5G5B5;
    case D3DFMT_A8R8G8B8: return ePixelFormat::kA8R8G8B8;
    // Every other code, D3DFMT_UNKNOWN included, reads as kX8R8G8B8.
    default: return ePixelFormat::kX8R8G8B8;
  }
}

bool cPixelBuffer::Create(int width, int height, ePixelFormat pixelFormat) {
  // The format is kept even when the size is refused.
  format = pixelFormat;
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
    nWidth = nHeight = nPitch = 0;
    bytes.clear();
    return false;
  }
  nWidth = width;
  nHeight = height;
  // Row bytes round up to a multiple of 4: width 3 in kR5G6B5 is 6 bytes, so the pitch is 8.
  nPitch = (width * BytesPerPixelOf(pixelFormat) + 3) & ~3;
  bytes.assign(static_cast<std::size_t>(nPitch) * height, 0);
  return true;
}
