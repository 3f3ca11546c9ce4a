// Checked places of pixels in a picture kept as rows of pixels, top row first (a
// snapshot of a canvas, a screen read back), for the tests that index such rows.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/raster/Rect.h"

namespace testsupport {

// The number of pixels of a width x height picture; a negative size throws std::out_of_range.
inline std::size_t PixelCount(int width, int height) {
  if (width < 0 || height < 0)
    throw std::out_of_range("no picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  return platform::PixelOffset(0, height, width);
}

// platform::PixelOffset(x, y, width) for a test's coordinates: a pixel left of, right of
// or above the rows throws std::out_of_range instead of wrapping to another place (the
// rows' end is the bound of the vector indexed).
inline std::size_t PixelIndex(int x, int y, int width) {
  if (x < 0 || x >= width || y < 0)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside rows of " +
                            std::to_string(width) + " pixels");
  return platform::PixelOffset(x, y, width);
}

}  // namespace testsupport
