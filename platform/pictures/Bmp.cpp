// BMP files: reading 1, 4, 8, 24 and 32-bit pictures, writing 24-bit colour
// and 1-bit monochrome ones.
#include "platform/pictures/Bmp.h"

#include "platform/files/FileWrite.h"
#include "platform/files/Files.h"
#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>

namespace platform {

namespace {

constexpr int MaxSide = MaxBitmapSide;
// The largest file a picture of at most MaxSide x MaxSide pixels can need: headers,
// masks, a full colour table and 32-bit rows; anything longer is not read at all.
constexpr std::uint64_t MaxFileSize = 14 + 124 + 12 + 4 * 256 + std::uint64_t{MaxSide} * MaxSide * 4;
constexpr ColorRef White = MakeColor(255, 255, 255);
constexpr ColorRef Black = MakeColor(0, 0, 0);

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;

[[noreturn]] void Broken(const std::string& problem) {
  throw PlatformError(TrFormat("Ung\xFCltiges Bitmap: %s", problem.c_str()));
}

// Little-endian reads; the caller has checked that the bytes are there.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }

void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 255));
  out.push_back(static_cast<unsigned char>((v >> 8) & 255));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 255));
}

// Bytes per pixel row of a BMP: whole 32-bit words.
std::uint64_t RowStride(std::uint64_t width, unsigned bits) { return (width * bits + 31) / 32 * 4; }

// One channel of a BI_BITFIELDS pixel scaled to 0 ... 255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    max = m >> shift;
    if ((max & (max + 1)) != 0) Broken(Tr("Farbmaske nicht zusammenh\xE4ngend"));
  }
  int Of(std::uint32_t v) const {
    if (max == 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>((v & mask) >> shift) * 255 + max / 2) / max);
  }
};

std::string Describe(int err) { return ErrorReason(err); }

}  // namespace

namespace {

// What the file header and the information header say, checked.
struct BmpHeader {
  std::uint64_t offBits = 0;     // where the pixel rows start
  std::uint64_t headerSize = 0;  // of the information header
  int width = 0, height = 0;
  bool topDown = false;  // rows stored from the top (a negative height)
  unsigned bits = 0;     // per pixel: 1, 4, 8, 24 or 32
  std::uint32_t compression = BiRgb;
  std::uint32_t colorsUsed = 0;  // entries of the colour table, 0 for all
};

// The colour masks of a 32-bit picture, BI_RGB's when the file gives none.
struct BmpMasks {
  Channel red{0x00FF0000u}, green{0x0000FF00u}, blue{0x000000FFu};
};

BmpHeader ReadHeader(const std::vector<unsigned char>& data) {
  const std::uint64_t size = data.size();
  const unsigned char* d = data.data();
  if (size < 2 || d[0] != 'B' || d[1] != 'M') Broken(Tr("Kennung BM fehlt"));
  if (size < 18) Broken(Tr("Dateikopf abgeschnitten"));
  BmpHeader head;
  head.offBits = U32(d + 10);
  head.headerSize = U32(d + 14);
  if (head.headerSize != 40 && head.headerSize != 52 && head.headerSize != 56 && head.headerSize != 108 &&
      head.headerSize != 124) {
    Broken(TrFormat("unbekannte Kopfgr\xF6\337e %u", static_cast<unsigned>(head.headerSize)));
  }
  if (size < 14 + head.headerSize) Broken(Tr("Informationskopf abgeschnitten"));
  const unsigned char* h = d + 14;
  const std::int32_t width = I32(h + 4);
  const std::int32_t rawHeight = I32(h + 8);
  const unsigned planes = U16(h + 12);
  head.bits = U16(h + 14);
  head.compression = U32(h + 16);
  head.colorsUsed = U32(h + 32);
  if (width <= 0 || rawHeight == 0) Broken(Tr("Breite oder H\xF6he ist null oder negativ"));
  head.topDown = rawHeight < 0;
  const std::int64_t height = head.topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
  if (width > MaxSide || height > MaxSide) {
    Broken(TrFormat("zu gro\xDF (%s x %s)", std::to_string(width).c_str(), std::to_string(height).c_str()));
  }
  head.width = width;
  head.height = static_cast<int>(height);
  if (planes != 1) Broken(TrFormat("Ebenenzahl %s statt 1", std::to_string(planes).c_str()));
  const unsigned bits = head.bits;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    Broken(TrFormat("%s Bit pro Pixel werden nicht unterst\xFCtzt", std::to_string(bits).c_str()));
  }
  if (head.compression != BiRgb && !(head.compression == BiBitfields && bits == 32)) {
    Broken(TrFormat("Kompression %s wird nicht unterst\xFCtzt", std::to_string(head.compression).c_str()));
  }
  return head;
}

// The colour masks of BI_BITFIELDS: they follow a 40-byte header (tableStart, where the
// colour table would start, moves past them) or sit inside a larger one.
BmpMasks ReadMasks(const std::vector<unsigned char>& data, const BmpHeader& head, std::uint64_t& tableStart) {
  BmpMasks masks;
  if (head.compression != BiBitfields) return masks;
  const unsigned char* at = data.data() + 14 + 40;
  if (head.headerSize == 40) {
    if (data.size() < tableStart + 12) Broken(Tr("Farbmasken abgeschnitten"));
    at = data.data() + tableStart;
    tableStart += 12;
  }
  masks.red = Channel(U32(at));
  masks.green = Channel(U32(at + 4));
  masks.blue = Channel(U32(at + 8));
  return masks;
}

// The colour table of a picture of at most 8 bits per pixel (empty for the others),
// which must end before the pixel rows start.
std::vector<ColorRef> ReadPalette(const std::vector<unsigned char>& data, const BmpHeader& head,
                                  std::uint64_t tableStart) {
  std::vector<ColorRef> palette;
  if (head.bits > 8) {
    if (head.offBits < tableStart) Broken(Tr("Bilddaten \374berdecken den Kopf"));
    return palette;
  }
  const std::uint64_t maxColors = std::uint64_t{1} << head.bits;
  const std::uint64_t count = head.colorsUsed == 0 ? maxColors : head.colorsUsed;
  if (count > maxColors)
    Broken(TrFormat("Farbtabelle mit %s Eintr\xE4gen zu gro\xDF", std::to_string(count).c_str()));
  if (data.size() < tableStart + 4 * count) Broken(Tr("Farbtabelle abgeschnitten"));
  if (head.offBits < tableStart + 4 * count) Broken(Tr("Bilddaten \374berdecken die Farbtabelle"));
  // At most 256 entries (checked above), so the count fits every size type.
  palette.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const unsigned char* e = data.data() + tableStart + 4 * i;
    palette[i] = MakeColor(e[2], e[1], e[0]);
  }
  return palette;
}

// The colour of pixel x of a stored row.
ColorRef PixelOf(const unsigned char* src, int x, const BmpHeader& head, const std::vector<ColorRef>& palette,
                 const BmpMasks& masks) {
  if (head.bits <= 8) {
    unsigned index = 0;
    if (head.bits == 8) {
      index = src[x];
    } else if (head.bits == 4) {
      index = (src[x / 2] >> ((x % 2) == 0 ? 4 : 0)) & 15u;
    } else {
      index = (src[x / 8] >> (7 - x % 8)) & 1u;
    }
    if (index >= palette.size())
      Broken(TrFormat("Farbindex %s au\337erhalb der Farbtabelle", std::to_string(index).c_str()));
    return palette[index];
  }
  if (head.bits == 24) {
    const unsigned char* p = src + 3 * static_cast<std::size_t>(x);
    return MakeColor(p[2], p[1], p[0]);
  }
  const std::uint32_t v = U32(src + 4 * static_cast<std::size_t>(x));
  return MakeColor(masks.red.Of(v), masks.green.Of(v), masks.blue.Of(v));
}

// The pixel rows, bottom-up unless the header says top-down, which must all be there.
Bitmap ReadRows(const std::vector<unsigned char>& data, const BmpHeader& head,
                const std::vector<ColorRef>& palette, const BmpMasks& masks) {
  const std::uint64_t size = data.size();
  const std::uint64_t stride = RowStride(static_cast<std::uint64_t>(head.width), head.bits);
  const std::uint64_t imageBytes = stride * static_cast<std::uint64_t>(head.height);
  if (head.offBits > size || size - head.offBits < imageBytes) Broken(Tr("Bilddaten abgeschnitten"));
  Bitmap bmp(head.width, head.height);
  bmp.SetMonochrome(head.bits == 1);
  for (int row = 0; row < head.height; ++row) {
    const unsigned char* src = data.data() + head.offBits + stride * static_cast<std::uint64_t>(row);
    const int y = head.topDown ? row : head.height - 1 - row;
    for (int x = 0; x < head.width; ++x) bmp.SetPixel(x, y, PixelOf(src, x, head, palette, masks));
  }
  return bmp;
}

}  // namespace

Bitmap DecodeBmp(const std::vector<unsigned char>& data) {
  const BmpHeader head = ReadHeader(data);
  std::uint64_t tableStart = 14 + head.headerSize;
  const BmpMasks masks = ReadMasks(data, head, tableStart);
  const std::vector<ColorRef> palette = ReadPalette(data, head, tableStart);
  return ReadRows(data, head, palette, masks);
}

Bitmap LoadBmp(const std::string& fileName) {
  const auto fail = [&fileName](const std::string& reason) {
    throw PlatformError(
        TrFormat("Die Datei %s kann nicht gelesen werden: %s", FileNameText(fileName).c_str(), reason.c_str()));
  };
  // Only a regular file is read, and none longer than any picture can be.
  std::vector<unsigned char> data;
  std::string reason;
  switch (ReadRegularFile(fileName, MaxFileSize, data, reason)) {
    case ReadStatus::Ok: break;
    case ReadStatus::SystemError: fail(reason); break;
    case ReadStatus::Directory: fail(Describe(EISDIR)); break;
    case ReadStatus::NotRegular: fail(Tr("keine gew\xF6hnliche Datei")); break;
    case ReadStatus::TooLarge: fail(Tr("zu gro\xDF f\xFCr ein Bitmap")); break;
  }
  try {
    return DecodeBmp(data);
  } catch (const PlatformError& e) {
    throw PlatformError(fileName + ": " + e.what());
  }
}

namespace {

// A picture to encode: its size, its depth and where its pixels come from.
struct PictureSource {
  int width = 0, height = 0;
  bool mono = false;
  // The colour of pixel (x, y), x and y inside the picture.
  std::function<ColorRef(int x, int y)> pixel;
  // Row y as a run of width colour values, when the pixels lie in memory as rows; may
  // give nullptr for a row that does not, which then goes through pixel.
  std::function<const ColorRef*(int y)> row;
};

// The headers of a BMP file: bottom-up rows, 1 or 24 bits per pixel.
std::vector<unsigned char> BmpHeaders(int width, int height, bool mono) {
  const unsigned bits = mono ? 1 : 24;
  const std::uint64_t stride = RowStride(static_cast<std::uint64_t>(width), bits);
  const std::uint64_t imageBytes = stride * static_cast<std::uint64_t>(height);
  const std::uint32_t paletteBytes = mono ? 8 : 0;
  const std::uint32_t offBits = 14 + 40 + paletteBytes;
  std::vector<unsigned char> out;
  out.reserve(offBits);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(offBits + imageBytes));
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));  // bottom-up rows
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, BiRgb);
  Put32(out, static_cast<std::uint32_t>(imageBytes));
  Put32(out, 3780);  // 96 dots per inch
  Put32(out, 3780);
  Put32(out, mono ? 2 : 0);
  Put32(out, 0);
  if (mono) {
    Put32(out, 0x00000000u);  // index 0: black
    Put32(out, 0x00FFFFFFu);  // index 1: white
  }
  return out;
}

// Writes the BMP file of the picture through put, one pixel row at a time: the headers,
// then the rows bottom-up, each converted as it goes out.
void EncodeBmp(const PictureSource& src, const ContentSink& put) {
  const std::vector<unsigned char> headers = BmpHeaders(src.width, src.height, src.mono);
  put(headers.data(), headers.size());
  const std::size_t stride =
      static_cast<std::size_t>(RowStride(static_cast<std::uint64_t>(src.width), src.mono ? 1 : 24));
  std::vector<unsigned char> line(stride, 0);
  for (int y = src.height - 1; y >= 0; --y) {
    std::fill(line.begin(), line.end(), 0);
    const ColorRef* row = src.row ? src.row(y) : nullptr;
    const auto at = [&](int x) { return row ? row[x] & 0xFFFFFFu : src.pixel(x, y) & 0xFFFFFFu; };
    if (src.mono) {
      for (int x = 0; x < src.width; ++x)
        if (at(x) == White) line[static_cast<std::size_t>(x) / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
    } else {
      unsigned char* p = line.data();
      for (int x = 0; x < src.width; ++x) {
        const ColorRef c = at(x);
        *p++ = static_cast<unsigned char>(BlueOf(c));
        *p++ = static_cast<unsigned char>(GreenOf(c));
        *p++ = static_cast<unsigned char>(RedOf(c));
      }
    }
    put(line.data(), line.size());
  }
}

[[noreturn]] void CannotWrite(const std::string& fileName, const std::string& reason) {
  throw CannotWriteError(fileName, reason);
}

PictureSource BitmapSource(const Bitmap& bmp) {
  PictureSource src;
  src.width = bmp.Width();
  src.height = bmp.Height();
  src.mono = bmp.Monochrome();
  src.pixel = [&bmp](int x, int y) { return bmp.Pixel(x, y); };
  return src;
}

// The rectangle r of the canvas as a picture (outside the canvas: black; monochrome
// keeps white as white and turns every other colour black, which the encoder does).
PictureSource CanvasSource(const Canvas& canvas, const Rect& r, bool monochrome, const std::string& fileName) {
  const long long w = static_cast<long long>(r.right) - r.left;
  const long long h = static_cast<long long>(r.bottom) - r.top;
  if (w <= 0 || h <= 0) CannotWrite(fileName, Tr("das Bild ist leer"));
  if (w > MaxSide || h > MaxSide) {
    throw PlatformError(
        TrFormat("Bitmap zu gro\xDF: %s x %s", std::to_string(w).c_str(), std::to_string(h).c_str()));
  }
  PictureSource src;
  src.width = static_cast<int>(w);
  src.height = static_cast<int>(h);
  src.mono = monochrome;
  src.pixel = [&canvas, r](int x, int y) { return canvas.GetPixel(r.left + x, r.top + y); };
  const bool inside = r.left >= 0 && r.top >= 0 && r.right <= canvas.Width() && r.bottom <= canvas.Height();
  if (inside) src.row = [&canvas, r](int y) { return canvas.Row(r.top + y) + r.left; };
  return src;
}

ContentSource Contents(const PictureSource& src) {
  return [&src](const ContentSink& put) { EncodeBmp(src, put); };
}

}  // namespace

void SaveBmp(const std::string& fileName, const Bitmap& bmp) {
  if (bmp.Width() <= 0 || bmp.Height() <= 0) CannotWrite(fileName, Tr("das Bild ist leer"));
  const PictureSource src = BitmapSource(bmp);
  WriteFileReplacing(fileName, Contents(src));
}

void SaveCanvasBmp(const std::string& fileName, const Canvas& canvas, const Rect& r, bool monochrome) {
  const PictureSource src = CanvasSource(canvas, r, monochrome, fileName);
  WriteFileReplacing(fileName, Contents(src));
}

int SaveCanvasBmpUnderFreeName(const std::function<std::string(int)>& nameOf, int first, const Canvas& canvas,
                               const Rect& r, bool monochrome) {
  const PictureSource src = CanvasSource(canvas, r, monochrome, nameOf(first));
  return WriteFileUnderFreeName(nameOf, first, Contents(src));
}

Bitmap CanvasToBitmap(const Canvas& canvas, const Rect& r, bool monochrome) {
  const long long w = static_cast<long long>(r.right) - r.left;
  const long long h = static_cast<long long>(r.bottom) - r.top;
  const auto side = [](long long v) { return static_cast<int>(std::clamp(v, 0LL, MaxSide + 1LL)); };
  Bitmap bmp(side(w), side(h));
  bmp.SetMonochrome(monochrome);
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) {
      ColorRef c = canvas.GetPixel(r.left + x, r.top + y) & 0xFFFFFFu;
      if (monochrome && c != White) c = Black;
      bmp.SetPixel(x, y, c);
    }
  }
  return bmp;
}

}  // namespace platform
