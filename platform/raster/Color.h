// Colour values: red in the lowest byte, green in the second and blue in the third
// (0x00BBGGRR), the layout of the canvas's and the bitmaps' pixels.
#pragma once

#include <cstdint>

namespace platform {

using ColorRef = std::uint32_t;

// Builds a colour value from its components 0 ... 255.
constexpr ColorRef MakeColor(int r, int g, int b) {
  return static_cast<ColorRef>(r & 255) | (static_cast<ColorRef>(g & 255) << 8) |
         (static_cast<ColorRef>(b & 255) << 16);
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 255); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 255); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 255); }

}  // namespace platform
