// Pictures in memory: a raster of colour values that the canvas draws and the picture
// files (BMP, PNG) are read into and written from.
#pragma once

#include <vector>

#include "platform/raster/Color.h"
#include "platform/raster/Rect.h"

namespace platform {

// The largest side of a picture, in pixels.
inline constexpr int MaxBitmapSide = 32768;

// A picture in memory: Width() x Height() colour values, top row first.
class Bitmap {
 public:
  Bitmap() = default;
  // A white picture; a negative size counts as 0, more than MaxBitmapSide pixels a
  // side throws PlatformError.
  Bitmap(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  ColorRef Pixel(int x, int y) const { return pixels_[PixelOffset(x, y, width_)]; }
  void SetPixel(int x, int y, ColorRef c) { pixels_[PixelOffset(x, y, width_)] = c; }
  // Whether the picture has one bit per pixel (black and white).
  bool Monochrome() const { return monochrome_; }
  void SetMonochrome(bool mono) { monochrome_ = mono; }

 private:
  int width_ = 0, height_ = 0;
  bool monochrome_ = false;
  std::vector<ColorRef> pixels_;
};

}  // namespace platform
