// PNG pictures through libpng: written row by row, read through its simplified interface.
#include "platform/pictures/Png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string>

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

// A picture as rows of pixels: row(y) gives the row's colours, else pixel(x, y) each.
struct PngSource {
  int width = 0, height = 0;
  bool grey = false;  // black and white as 8-bit grey: white stays white, all else black
  std::function<const ColorRef*(int y)> row;
  std::function<ColorRef(int x, int y)> pixel;
};

// What the encoder's callbacks met: the sink's exception, or libpng's message.
struct PngWriter {
  const ContentSink* put = nullptr;
  std::exception_ptr failure;
  std::string message;
};

void OnPngWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* w = static_cast<PngWriter*>(png_get_io_ptr(png));
  try {
    (*w->put)(data, size);
    return;
  } catch (...) {
    w->failure = std::current_exception();
  }
  png_error(png, "write");
}

void OnPngFlush(png_structp) {}

void OnPngError(png_structp png, png_const_charp message) {
  auto* w = static_cast<PngWriter*>(png_get_error_ptr(png));
  if (w && !w->failure) w->message = message ? message : "";
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Converts one row of the picture into the encoder's bytes.
void FillPngRow(const PngSource& src, int y, unsigned char* out) {
  const ColorRef* row = src.row ? src.row(y) : nullptr;
  for (int x = 0; x < src.width; ++x) {
    const ColorRef c = (row ? row[x] : src.pixel(x, y)) & 0xFFFFFFu;
    if (src.grey) {
      *out++ = c == MakeColor(255, 255, 255) ? 255 : 0;
    } else {
      *out++ = static_cast<unsigned char>(c & 0xFF);
      *out++ = static_cast<unsigned char>((c >> 8) & 0xFF);
      *out++ = static_cast<unsigned char>((c >> 16) & 0xFF);
    }
  }
}

// The rows through libpng into put, one at a time (as libpng's simplified writer with
// its fast flag encodes them: no filters, compression level 3, an sRGB chunk): no copy
// of the picture and no buffer of the whole file. Throws what put throws, or
// PlatformError for an error of the encoder.
void EncodePngRows(const PngSource& src, const ContentSink& put) {
  if (src.width <= 0 || src.height <= 0) throw PlatformError(Tr("das Bild ist leer"));
  PngWriter writer;
  writer.put = &put;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, OnPngError, OnPngWarning);
  if (!png) throw std::bad_alloc();
  png_infop info = png_create_info_struct(png);
  struct Guard {
    png_structp& png;
    png_infop& info;
    ~Guard() { png_destroy_write_struct(&png, &info); }
  } guard{png, info};
  if (!info) throw std::bad_alloc();
  const std::size_t channels = src.grey ? 1 : 3;
  std::vector<unsigned char> line(static_cast<std::size_t>(src.width) * channels);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &writer, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(src.width), static_cast<png_uint_32>(src.height), 8,
                 src.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_NO_FILTERS);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < src.height; ++y) {
      FillPngRow(src, y, line.data());
      png_write_row(png, line.data());
    }
    png_write_end(png, info);
    return;
  }
  // libpng ended the encoding by its error handler.
  if (writer.failure) std::rethrow_exception(writer.failure);
  if (writer.message.find("memory") != std::string::npos) throw std::bad_alloc();
  throw PlatformError(TrFormat("PNG-Fehler (%s)", writer.message.c_str()));
}

PngSource BitmapPngSource(const Bitmap& bmp) {
  PngSource src;
  src.width = bmp.Width();
  src.height = bmp.Height();
  src.grey = bmp.Monochrome();
  src.pixel = [&bmp](int x, int y) { return bmp.Pixel(x, y); };
  return src;
}

// The rectangle r of the canvas (outside the canvas: black).
PngSource CanvasPngSource(const Canvas& canvas, const Rect& r, bool monochrome, const std::string& fileName) {
  const long long w = static_cast<long long>(r.right) - r.left;
  const long long h = static_cast<long long>(r.bottom) - r.top;
  if (w <= 0 || h <= 0) throw CannotWriteError(fileName, Tr("das Bild ist leer"));
  if (w > MaxBitmapSide || h > MaxBitmapSide)
    throw PlatformError(
        TrFormat("Bitmap zu gro\xDF: %s x %s", std::to_string(w).c_str(), std::to_string(h).c_str()));
  PngSource src;
  src.width = static_cast<int>(w);
  src.height = static_cast<int>(h);
  src.grey = monochrome;
  src.pixel = [&canvas, r](int x, int y) { return canvas.GetPixel(r.left + x, r.top + y); };
  if (r.left >= 0 && r.top >= 0 && r.right <= canvas.Width() && r.bottom <= canvas.Height())
    src.row = [&canvas, r](int y) { return canvas.Row(r.top + y) + r.left; };
  return src;
}

// The contents of a PNG file for the file writer; an encoder's error or a lack of memory
// becomes a write error of fileName.
ContentSource PngContents(const PngSource& src, const std::string& fileName) {
  return [&src, fileName](const ContentSink& put) {
    try {
      EncodePngRows(src, put);
    } catch (const CannotWriteError&) {
      throw;
    } catch (const PlatformError& e) {
      throw CannotWriteError(fileName, e.what());
    }
  };
}

}  // namespace

std::vector<unsigned char> EncodePng(const Bitmap& bmp) {
  std::vector<unsigned char> out;
  EncodePngRows(BitmapPngSource(bmp), [&out](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
  });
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
  if (bmp.Width() <= 0 || bmp.Height() <= 0) throw CannotWriteError(fileName, Tr("das Bild ist leer"));
  const PngSource src = BitmapPngSource(bmp);
  WriteFileReplacing(fileName, PngContents(src, fileName));
}

void SaveCanvasPng(const std::string& fileName, const Canvas& canvas, const Rect& r, bool monochrome) {
  const PngSource src = CanvasPngSource(canvas, r, monochrome, fileName);
  WriteFileReplacing(fileName, PngContents(src, fileName));
}

int SaveCanvasPngUnderFreeName(const std::function<std::string(int)>& nameOf, int first, const Canvas& canvas,
                               const Rect& r, bool monochrome) {
  const std::string firstName = nameOf(first);
  const PngSource src = CanvasPngSource(canvas, r, monochrome, firstName);
  return WriteFileUnderFreeName(nameOf, first, PngContents(src, firstName));
}

}  // namespace platform
