// Pictures in memory.
#include "platform/raster/Bitmap.h"

#include <algorithm>
#include <string>

#include "platform/text/PlatformError.h"

namespace platform {

Bitmap::Bitmap(int width, int height) {
  if (width > MaxBitmapSide || height > MaxBitmapSide) {
    throw PlatformError("Bitmap zu gro\xDF: " + std::to_string(width) + " x " + std::to_string(height));
  }
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), MakeColor(255, 255, 255));
}

}  // namespace platform
