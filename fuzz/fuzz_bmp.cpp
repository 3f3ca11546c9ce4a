// Fuzz target: the BMP reader must turn any bytes into a picture or a clear error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pictures/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  try {
    const platform::Bitmap bmp = platform::DecodeBmp(bytes);
    // The densest format holds eight pixels a byte: a larger picture was not in the file.
    if (static_cast<std::uint64_t>(bmp.Width()) * static_cast<std::uint64_t>(bmp.Height()) > 8 * size)
      __builtin_trap();
    // Touch every pixel, so a picture larger than its data shows up as an over-read.
    std::uint32_t sum = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) sum += bmp.Pixel(x, y);
    (void)sum;
  } catch (const platform::PlatformError&) {
  }
  return 0;
}
