// Pixel helpers shared by the drawing tests: a headless canvas attached as the main
// window's surface, snapshots of a canvas and their restoring, colour counts in a
// rectangle and the check that a drawing leaves the canvas unchanged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/raster/Canvas.h"
#include "tests/support/pixel_index.h"

namespace testsupport {

using platform::ColorRef;

// A fresh canvas of w x h as the main window's surface: GraphCanvas, the screen size,
// colour mode, no page shown, an empty status line and the drawing state at its start
// values. The caller keeps the canvas alive while GraphCanvas points to it.
inline std::unique_ptr<platform::Canvas> AttachMainCanvas(int w, int h) {
  auto canvas = std::make_unique<platform::Canvas>(w, h);
  GraphCanvas = canvas.get();
  ScreenWidth = w;
  ScreenHeight = h;
  ColorMode = 1;
  PageShown = false;
  StatusText.clear();
  ResetDrawingState();
  return canvas;
}

// Every pixel of c, row by row.
inline std::vector<ColorRef> Snapshot(const platform::Canvas& c) {
  return std::vector<ColorRef>(c.Pixels(), c.Pixels() + PixelCount(c.Width(), c.Height()));
}

// Puts back the pixels of a snapshot of c; only the pixels that differ are written.
inline void Restore(platform::Canvas& c, const std::vector<ColorRef>& before) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const ColorRef was = before[PixelIndex(x, y, c.Width())];
      if (c.GetPixel(x, y) != was) c.SetPixel(x, y, was);
    }
}

// The number of pixels in r, clipped to the canvas, for which is(colour) holds.
template <class Pred>
int CountWhere(const platform::Canvas& c, const platform::Rect& r, Pred is) {
  int n = 0;
  for (int y = std::max(0, r.top); y < std::min(c.Height(), r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(c.Width(), r.right); ++x)
      if (is(c.GetPixel(x, y))) ++n;
  return n;
}

// The number of pixels of colour colour in r, clipped to the canvas.
inline int CountIn(const platform::Canvas& c, const platform::Rect& r, ColorRef color) {
  return CountWhere(c, r, [color](ColorRef p) { return p == color; });
}

// The number of pixels in r, clipped to the canvas, of any colour but colour.
inline int CountOtherThan(const platform::Canvas& c, const platform::Rect& r, ColorRef color) {
  return CountWhere(c, r, [color](ColorRef p) { return p != color; });
}

// Whether draw() leaves c as it was; the canvas is put back either way.
template <class Draw>
bool LeavesCanvasUnchanged(platform::Canvas& c, Draw&& draw) {
  const std::vector<ColorRef> before = Snapshot(c);
  draw();
  const bool same = Snapshot(c) == before;
  Restore(c, before);
  return same;
}

}  // namespace testsupport
