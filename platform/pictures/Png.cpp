// PNG pictures through libpng's simplified interface.
#include "platform/pictures/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/files/FileWrite.h"
#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"

namespace platform {

namespace {

// Releases what libpng holds for an image, also when an exception leaves the function.
struct ImageGuard {
  // A reference, so the destructor frees the caller's own image, including whatever later libpng
  // calls attached to it.
  png_image& image;
  ~ImageGuard() { png_image_free(&image); }
};

std::string PngMessage(const png_image& image) { return TrFormat("PNG-Fehler (%s)", image.message); }

}  // namespace

std::vector<unsigned char> EncodePng(const Bitmap& bmp) {
  const int w = bmp.Width(), h = bmp.Height();
  if (w <= 0 || h <= 0) throw PlatformError(Tr("das Bild ist leer"));
  const bool grey = bmp.Monochrome();
  const std::size_t channels = grey ? 1 : 3;
  // Bytes per row without padding, since the loop below writes pixels back to back: 5 pixels take
  // 15 bytes in RGB, 5 in grey.
  const std::size_t stride = static_cast<std::size_t>(w) * channels;
  std::vector<unsigned char> raw(stride * static_cast<std::size_t>(h));
  unsigned char* p = raw.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const ColorRef c = bmp.Pixel(x, y);
      if (grey) {
        // A monochrome bitmap holds only black and white, as the one-bit BMP does.
        *p++ = c == MakeColor(255, 255, 255) ? 255 : 0;
      } else {
        *p++ = static_cast<unsigned char>(c & 0xFF);
        *p++ = static_cast<unsigned char>((c >> 8) & 0xFF);
        *p++ = static_cast<unsigned char>((c >> 16) & 0xFF);
      }
    }

  // Zeroing clears the opaque pointer, and libpng refuses an image whose version is not set.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  ImageGuard guard{image};
  // One pass into a buffer of the largest size the encoder can need.
  std::vector<unsigned char> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  // Goes in as the buffer's capacity and comes back as the bytes written, which the resize then
  // cuts the buffer to.
  png_alloc_size_t size = out.size();
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), static_cast<png_int_32>(stride),
                                 nullptr))
    throw PlatformError(PngMessage(image));
  out.resize(size);
  return out;
}

Bitmap DecodePng(const std::vector<unsigned char>& data) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Stands before the read begins, so the size check and failed allocations below also release the
  // decoder state.
  ImageGuard guard{image};
  // Empty data never reaches libpng, so image.message would be blank and a text of its own is
  // used.
  if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size()))
    throw PlatformError(data.empty() ? std::string(Tr("PNG-Fehler (keine Daten)")) : PngMessage(image));
  // Checked from the header alone, before the pixel buffer is allocated; 32768 itself still
  // passes.
  if (image.width > 32768 || image.height > 32768) throw PlatformError(Tr("PNG-Fehler (Bild zu gro\xDF)"));
  // Replaces the file's own format that the first read step stored, so libpng converts grey,
  // palette or 16-bit pictures to three bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  std::vector<unsigned char> raw(stride * image.height);
  const png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, raw.data(), static_cast<png_int_32>(stride), nullptr))
    throw PlatformError(PngMessage(image));
  // The bitmap stays non-monochrome even for a black and white file, so encoding it again gives
  // RGB.
  Bitmap bmp(static_cast<int>(image.width), static_cast<int>(image.height));
  const unsigned char* p = raw.data();
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x, p += 3) bmp.SetPixel(x, y, MakeColor(p[0], p[1], p[2]));
  return bmp;
}

void SavePng(const std::string& fileName, const Bitmap& bmp) {
  // Always throws, so no path goes on to the write after a failure.
  const auto fail = [&fileName](const std::string& reason) { throw CannotWriteError(fileName, reason); };
  if (bmp.Width() <= 0 || bmp.Height() <= 0) fail(Tr("das Bild ist leer"));
  std::vector<unsigned char> data;
  try {
    data = EncodePng(bmp);
  } catch (const PlatformError& e) {
    fail(e.what());
  } catch (const std::bad_alloc&) {
    fail(ErrorReason(ENOMEM));
  }
  // Runs only once the encoding is complete, and outside the try block, so its own exceptions pass
  // through unchanged.
  WriteFileReplacing(fileName, data.data(), data.size());
}

}  // namespace platform
