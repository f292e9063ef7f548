#pragma once
// Shared by the drawing benchmarks: whether a draw reaches the back buffer.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "media/draw/dd_display.h"
#include "media/draw/dd_pixels.h"
#include "media/draw/dd_surface.h"

// Runs `draw` once over a rectangle of the back buffer first marked with one value, and
// reports an error on the run unless a pixel of the rectangle changed: a draw refused or
// clipped away returns at once and would time nothing. What a blit returns cannot tell:
// DirectDraw's is an HRESULT (0 when it drew), Direct3D's is not.
template <typename Draw>
bool DrawsInto(benchmark::State& state, int x, int y, int w, int h, Draw&& draw) {
  cPixelBuffer* px = DDSurfacePixels(&g_BackBuffer);
  if (px == nullptr) return WorkHappened(state, false, "the back buffer has no pixels");
  constexpr std::uint32_t kMark = 0x5A;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      if (px->Inside(col, row)) px->Put(col, row, kMark);
  draw();
  bool changed = false;
  for (int row = y; row < y + h && !changed; ++row)
    for (int col = x; col < x + w && !changed; ++col) changed = px->Inside(col, row) && px->Get(col, row) != kMark;
  return WorkHappened(state, changed, "the draw left the back buffer as it was");
}
