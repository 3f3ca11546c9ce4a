// Pictures in memory.
#include "platform/raster/Bitmap.h"

#include <algorithm>
#include <string>

#include "platform/text/PlatformError.h"
#include "platform/text/Translate.h"

namespace platform {

Bitmap::Bitmap(int width, int height) {
  // Tested before clamping and allocating. A side of exactly 32768 passes, and a negative one
  // slips through to become 0: -5 x 40 gives width 0, height 40 and no pixels.
  if (width > MaxBitmapSide || height > MaxBitmapSide) {
    throw PlatformError(
        TrFormat("Bitmap zu gro\xDF: %s x %s", std::to_string(width).c_str(), std::to_string(height).c_str()));
  }
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), MakeColor(255, 255, 255));
}

}  // namespace platform
