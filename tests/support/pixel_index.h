// The place of a pixel in a picture kept as rows of pixels, top row first (a snapshot of
// a canvas, a screen read back), for the tests that index such rows.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace testsupport {

// The number of pixels of a width x height picture; a negative size throws std::out_of_range.
inline std::size_t PixelCount(int width, int height) {
  if (width < 0 || height < 0)
    throw std::out_of_range("no picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The index of pixel (x, y) in rows of width pixels each; a pixel left of, right of or
// above the rows throws std::out_of_range (the vector's own bounds are its user's care).
inline std::size_t PixelIndex(int width, int x, int y) {
  if (x < 0 || x >= width || y < 0)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside rows of " +
                            std::to_string(width) + " pixels");
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

}  // namespace testsupport
