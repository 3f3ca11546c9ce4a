// BMP files: decoding every supported depth and layout, rejecting broken files, writing
// colour and monochrome pictures safely.
#include "platform/pictures/Bmp.h"
#include "platform/text/ErrorText.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr ColorRef kWhite = MakeColor(255, 255, 255);
constexpr ColorRef kBlack = MakeColor(0, 0, 0);

// Overwrites two bytes in place, low byte first, so the buffer must already reach at + 2. A depth
// of 24 becomes 18 00 in hex.
void Put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v & 255);
  b[at + 1] = static_cast<unsigned char>((v >> 8) & 255);
}
// Little-endian like Put16. It serves both to lay out a file and to damage a finished one.
// Negative numbers arrive cast to unsigned, so -5 is stored as FB FF FF FF.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 255);
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  // The cast comes before the shift: a byte of 0x80 or more, promoted to int and shifted by 24,
  // would run into the sign bit.
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// A BMP file laid out by hand. value(x, y) is a palette index for up to 8 bits, else a
// colour value; y counts from the top of the picture.
struct BmpFile {
  int width = 3, height = 2;
  bool topDown = false;
  int bits = 24;
  // The palette and the pixels move with this size. The tests use 40, 108 and 124.
  std::uint32_t headerSize = 40;
  // Encode acts on the value 3 alone, which adds the masks and makes 32-bit pixels raw. Other
  // values just land in the header while the pixels are still written plainly, which is enough for
  // the rejection tests.
  std::uint32_t compression = 0;
  std::vector<ColorRef> palette;  // written as blue, green, red, 0
  // Written as it stands, not derived from palette.size(). A test with a shortened palette must
  // set both; 0 goes with a full palette of 2^bits entries.
  std::uint32_t colorsUsed = 0;
  // In the order red, green, blue; ignored unless compression is 3.
  std::uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
  // Must be set before Encode, since calling an empty std::function throws. For palette depths
  // Encode does not check the index against the palette, so a test can write one that is out of
  // range.
  std::function<std::uint32_t(int, int)> value;

  // Computes the full size first and fills a zeroed buffer by offset. The zeros matter: header
  // fields not set here, row padding and the fourth palette byte stay 0, and the 1-bit and 4-bit
  // pixels are ORed in. Width and height must be positive; broken sizes are patched into the
  // result instead.
  Bytes Encode() const {
    const bool fields = compression == 3;
    // A 40-byte header ends at offset 54, so the three masks need 12 bytes of their own there. A
    // larger header already contains that place, and adding 12 would shift the palette and the
    // pixels.
    const std::size_t maskBytes = fields && headerSize == 40 ? 12 : 0;
    const std::size_t off = 14 + headerSize + maskBytes + 4 * palette.size();
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // Rows are padded to whole groups of 4 bytes. Five pixels of 24 bits are 120 bits: (120 + 31)
    // / 32 = 4 groups, so 16 bytes for 15 bytes of colour. The integer division has to come before
    // the multiplication.
    const std::size_t stride = (w * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    Bytes b(off + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(off));
    Put32(b, 14, headerSize);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored from the top down; the row offset in the pixel loop must
    // follow the same flag.
    Put32(b, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<unsigned>(bits));
    Put32(b, 30, compression);
    Put32(b, 34, static_cast<std::uint32_t>(stride * h));
    Put32(b, 46, colorsUsed);
    if (fields) {
      // Right after a 40-byte header, or inside a larger one at the same place.
      for (std::size_t i = 0; i < 3; ++i) Put32(b, 54 + 4 * i, masks[i]);
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const std::size_t at = 14 + headerSize + maskBytes + 4 * i;
      b[at] = static_cast<unsigned char>(BlueOf(palette[i]));
      b[at + 1] = static_cast<unsigned char>(GreenOf(palette[i]));
      b[at + 2] = static_cast<unsigned char>(RedOf(palette[i]));
    }
    for (std::size_t y = 0; y < h; ++y) {
      // In a bottom-up file of 3 rows, y = 0 goes to stored row 2 and y = 2 to stored row 0.
      const std::size_t row = off + stride * (topDown ? y : h - 1 - y);
      for (std::size_t x = 0; x < w; ++x) {
        const std::uint32_t v = value(static_cast<int>(x), static_cast<int>(y));
        if (bits == 1) {
          // The leftmost pixel is the highest bit: x = 9 goes to byte 1, shifted left by 6.
          b[row + x / 8] |= static_cast<unsigned char>((v & 1) << (7 - x % 8));
        } else if (bits == 4) {
          // Two pixels share a byte, the even column in the high half. The mask keeps an oversized
          // index from spilling into its neighbour.
          b[row + x / 2] |= static_cast<unsigned char>((v & 15) << (x % 2 == 0 ? 4 : 0));
        } else if (bits == 8) {
          b[row + x] = static_cast<unsigned char>(v);
        } else if (bits == 24) {
          b[row + 3 * x] = static_cast<unsigned char>(BlueOf(v));
          b[row + 3 * x + 1] = static_cast<unsigned char>(GreenOf(v));
          b[row + 3 * x + 2] = static_cast<unsigned char>(RedOf(v));
        } else if (compression == 3) {
          Put32(b, row + 4 * x, v);  // a raw pixel for the masks
        } else {
          b[row + 4 * x] = static_cast<unsigned char>(BlueOf(v));
          b[row + 4 * x + 1] = static_cast<unsigned char>(GreenOf(v));
          b[row + 4 * x + 2] = static_cast<unsigned char>(RedOf(v));
          // Keeps the top byte of the value, so that a test can put a non-zero byte there and
          // check that the decoder drops it.
          b[row + 4 * x + 3] = static_cast<unsigned char>(v >> 24);
        }
      }
    }
    return b;
  }
};

// Green falls by one per entry, so up to 256 entries all differ and a wrong index shows as a wrong
// colour. Entry 1 is (37, 254, 11). Beyond 256 entries green would turn negative.
std::vector<ColorRef> PaletteOf(int n) {
  std::vector<ColorRef> p;
  for (int i = 0; i < n; ++i) p.push_back(MakeColor(i * 37 % 256, 255 - i, i * 11 % 256));
  return p;
}

// A valid small file of each depth for the rejection tests.
BmpFile Sample(int bits) {
  BmpFile f;
  f.width = 5;
  f.height = 3;
  f.bits = bits;
  if (bits <= 8) {
    // The palette is full for the depth, which is why colorsUsed can stay 0.
    f.palette = PaletteOf(1 << bits);
    // bits is captured by value because the function object outlives this call. The remainder
    // keeps each index inside the palette.
    f.value = [bits](int x, int y) { return static_cast<std::uint32_t>((x + 2 * y) % (1 << bits)); };
  } else {
    f.value = [](int x, int y) { return static_cast<std::uint32_t>(MakeColor(x * 40, y * 70, 9)); };
  }
  return f;
}

// A fresh empty folder for file tests, removed afterwards.
class TempDir {
 public:
  TempDir() { path_ = MakeTempDir("zg-bmp-"); }
  // The error_code overload is used so that a failed removal does not throw out of the destructor.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  // Comparing the whole set of names lets a test notice stray files left beside the one it wrote.
  std::set<std::string> Names() const {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(path_)) s.insert(e.path().filename().string());
    return s;
  }

 private:
  fs::path path_;
};

using testsupport::ReadWholeFile;

// ---------------------------------------------------------------- decoding

TEST(BmpDecodeTest, EveryDepthHeaderAndRowOrder) {
  for (int bits : {1, 4, 8, 24, 32}) {
    for (std::uint32_t header : {40u, 108u, 124u}) {
      for (bool topDown : {false, true}) {
        // At 1 bit these widths need 1, 1, 2 and 5 bytes of pixels, so 33 is the one whose row
        // grows from 4 to 8 bytes.
        for (int width : {1, 5, 9, 33}) {
          SCOPED_TRACE(std::to_string(bits) + " bits, header " + std::to_string(header) +
                       (topDown ? ", top-down" : ", bottom-up") + ", width " + std::to_string(width));
          BmpFile f;
          f.width = width;
          f.height = 3;
          f.bits = bits;
          f.headerSize = header;
          f.topDown = topDown;
          std::function<ColorRef(int, int)> expect;
          if (bits <= 8) {
            const int n = bits == 8 ? 200 : 1 << bits;  // an 8-bit file with a short palette
            f.palette = PaletteOf(n);
            // 200 of 256 possible entries, so the pixels start 224 bytes earlier than after a full
            // palette. A decoder that ignored the count would look for them in the wrong place.
            f.colorsUsed = bits == 8 ? 200 : 0;
            f.value = [n](int x, int y) { return static_cast<std::uint32_t>((3 * x + 7 * y) % n); };
            // Holds a reference to f, so f must live as long as expect does; both belong to the
            // same loop pass.
            expect = [&f](int x, int y) { return f.palette[f.value(x, y)]; };
          } else {
            // The channels stay in range without wrapping: at x = 32 and y = 2 they are 225, 135
            // and 67.
            f.value = [](int x, int y) {
              return static_cast<std::uint32_t>(MakeColor(x * 7 + 1, 255 - y * 60, x * y + 3)) |
                     0xAB000000u;  // the fourth byte of a 32-bit pixel is ignored
            };
            expect = [&f](int x, int y) { return f.value(x, y) & 0xFFFFFFu; };
          }
          const Bitmap b = DecodeBmp(f.Encode());
          ASSERT_EQ(b.Width(), width);
          ASSERT_EQ(b.Height(), 3);
          // The flag follows the depth, not the colours: the two palette entries here are both
          // greens, and the pixel check below still expects them unchanged.
          EXPECT_EQ(b.Monochrome(), bits == 1);
          for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) ASSERT_EQ(b.Pixel(x, y), expect(x, y)) << x << "," << y;
        }
      }
    }
  }
}

// Each channel takes the levels none, top bit only and full, in differing combinations over the
// default 3 x 2 picture. The masks cover the usual order, red and blue swapped, channels shifted
// up by a byte, and 5-bit channels that must be scaled to 0 ... 255.
TEST(BmpDecodeTest, ThirtyTwoBitFieldsUseTheirMasks) {
  struct Case {
    std::uint32_t header;
    std::uint32_t r, g, b;
  };
  const Case cases[] = {
      {40, 0x00FF0000u, 0x0000FF00u, 0x000000FFu}, {124, 0x00FF0000u, 0x0000FF00u, 0x000000FFu},
      {40, 0x000000FFu, 0x0000FF00u, 0x00FF0000u}, {108, 0xFF000000u, 0x00FF0000u, 0x0000FF00u},
      {40, 0x00007C00u, 0x000003E0u, 0x0000001Fu},  // 5 bits a channel
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.header) + " " + std::to_string(k.r));
    BmpFile f;
    f.bits = 32;
    f.compression = 3;
    f.headerSize = k.header;
    f.masks[0] = k.r;
    f.masks[1] = k.g;
    f.masks[2] = k.b;
    // Channel values as fractions of each mask: full, none and the top bit only.
    auto field = [](std::uint32_t mask, int level) -> std::uint32_t {
      if (level == 0) return 0;
      if (level == 2) return mask;
      // For 0x7C00 the shifted mask is 0x3E00, which leaves 0x4000. This works because the mask is
      // one unbroken run of bits.
      return mask & ~(mask >> 1);  // the highest bit of the mask
    };
    f.value = [&](int x, int y) {
      return field(k.r, x % 3) | field(k.g, (x + y) % 3) | field(k.b, (x + 2 * y) % 3);
    };
    auto top = [](std::uint32_t mask) {
      int width = 0;
      // m & (m - 1) clears the lowest set bit, so the number of passes is the number of bits in
      // the mask.
      for (std::uint32_t m = mask; m != 0; m &= m - 1) ++width;
      // The top bit alone is 2^(width-1) of 2^width - 1, scaled to 255 and rounded.
      const double v = static_cast<double>(1u << (width - 1)) / ((1u << width) - 1) * 255.0;
      return static_cast<int>(v + 0.5);
    };
    // The expected channel value for a level. The top bit alone gives 128 for 8 bits, and for 5
    // bits 16 / 31 * 255 = 131.6, rounded to 132.
    auto level = [&](std::uint32_t mask, int l) { return l == 0 ? 0 : l == 2 ? 255 : top(mask); };
    const Bitmap b = DecodeBmp(f.Encode());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const ColorRef want = MakeColor(level(k.r, x % 3), level(k.g, (x + y) % 3), level(k.b, (x + 2 * y) % 3));
        ASSERT_EQ(b.Pixel(x, y), want) << x << "," << y;
      }
  }
}

// Each case starts from a valid sample and damages it at one of two points: file changes the
// description before Encode, bytes patches the encoded result. Sizes such as 0 or 0x7FFFFFFF must
// be patched in afterwards, because Encode allocates and fills its buffer from width and height.
TEST(BmpDecodeTest, BrokenFilesAreRejected) {
  struct Case {
    const char* what;
    int bits;
    std::function<void(BmpFile&)> file;
    std::function<void(Bytes&)> bytes;
  };
  auto none = [](BmpFile&) {};
  auto same = [](Bytes&) {};
  const Case cases[] = {
      {"empty", 8, none, [](Bytes& b) { b.clear(); }},
      {"bad magic", 24, none, [](Bytes& b) { b[1] = 'A'; }},
      {"core header", 24, none, [](Bytes& b) { Put32(b, 14, 12); }},
      {"header size 0", 24, none, [](Bytes& b) { Put32(b, 14, 0); }},
      {"header size huge", 24, none, [](Bytes& b) { Put32(b, 14, 0xFFFFFFF0u); }},
      {"width 0", 24, none, [](Bytes& b) { Put32(b, 18, 0); }},
      {"negative width", 24, none, [](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-5)); }},
      {"height 0", 24, none, [](Bytes& b) { Put32(b, 22, 0); }},
      {"height INT_MIN", 24, none, [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
      {"too wide", 24, none, [](Bytes& b) { Put32(b, 18, 40000); }},
      {"too high", 1, none, [](Bytes& b) { Put32(b, 22, 100000); }},
      {"huge both", 32, none,
       [](Bytes& b) {
         // With both sides this large, a byte count worked out in 32 bits would overflow, so the
         // size has to be refused before it is relied on.
         Put32(b, 18, 0x7FFFFFFF);
         Put32(b, 22, 0x7FFFFFFF);
       }},
      {"planes 2", 24, none, [](Bytes& b) { Put16(b, 26, 2); }},
      {"16 bits", 24, none, [](Bytes& b) { Put16(b, 28, 16); }},
      {"0 bits", 24, none, [](Bytes& b) { Put16(b, 28, 0); }},
      {"RLE8", 8, [](BmpFile& f) { f.compression = 1; }, same},
      {"RLE4", 4, [](BmpFile& f) { f.compression = 2; }, same},
      {"bit fields at 24 bits", 24, [](BmpFile& f) { f.compression = 3; }, same},
      {"JPEG", 24, [](BmpFile& f) { f.compression = 4; }, same},
      {"mask with a gap", 32,
       [](BmpFile& f) {
         f.compression = 3;
         // Bits 0 to 7 and 16 to 23 are set with a hole between them, so there is no single run of
         // bits to scale as a channel.
         f.masks[0] = 0x00FF00FFu;
       },
       same},
      {"palette index out of range", 8,
       [](BmpFile& f) {
         f.palette.resize(4);
         f.colorsUsed = 4;
         // The sample is 5 pixels wide, so columns 0 to 3 are valid and just column 4 points past
         // the 4 entries.
         f.value = [](int x, int) { return static_cast<std::uint32_t>(x); };
       },
       same},
      {"1-bit index beyond a 1-entry palette", 1,
       [](BmpFile& f) {
         f.palette.resize(1);
         f.colorsUsed = 1;
         // Odd columns use index 1, which one bit can express but the single palette entry does
         // not cover.
         f.value = [](int x, int) { return static_cast<std::uint32_t>(x % 2); };
       },
       same},
      {"palette larger than the depth", 4,
       [](BmpFile& f) {
         // Four bits can address 16 entries. The sample's indices stay below 16, so the count is
         // the sole reason to reject the file.
         f.palette = PaletteOf(17);
         f.colorsUsed = 17;
       },
       same},
      {"palette count huge", 8, none, [](Bytes& b) { Put32(b, 46, 0xFFFFFFFFu); }},
      {"offset beyond the file", 24, none, [](Bytes& b) { Put32(b, 10, 0xFFFFFFF0u); }},
      {"offset one byte late", 24, none, [](Bytes& b) { Put32(b, 10, Get32(b, 10) + 1); }},
      {"offset into the header", 24, none, [](Bytes& b) { Put32(b, 10, 20); }},
      {"offset into the palette", 8, none, [](Bytes& b) { Put32(b, 10, 60); }},
      {"last pixel byte missing", 24, none, [](Bytes& b) { b.pop_back(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BmpFile f = Sample(k.bits);
    // The order matters: file changes what Encode will write, while bytes needs the finished
    // buffer.
    k.file(f);
    Bytes b = f.Encode();
    k.bytes(b);
    try {
      DecodeBmp(b);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const PlatformError& e) {
      // A crude check that the message is a sentence and not a bare word. An exception of another
      // type is not caught here and fails the test.
      EXPECT_GT(std::string(e.what()).size(), 20u) << e.what();
    }
  }
}

// Cuts each sample at every length from 0 to one byte short. Row padding counts as part of the
// file: the 24-bit sample ends in one padding byte, and a file of 101 of its 102 bytes must still
// be refused.
TEST(BmpDecodeTest, EveryTruncationIsRejected) {
  std::vector<BmpFile> files = {Sample(1), Sample(4), Sample(8), Sample(24), Sample(32)};
  BmpFile fields = Sample(32);
  fields.compression = 3;
  files.push_back(fields);
  // Combines the largest header with a short palette; the indices are taken modulo 3 to stay
  // within its three entries.
  BmpFile v5 = Sample(8);
  v5.headerSize = 124;
  v5.palette.resize(3);
  v5.colorsUsed = 3;
  v5.value = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 3); };
  files.push_back(v5);
  for (const BmpFile& f : files) {
    const Bytes full = f.Encode();
    // The whole file has to decode first, otherwise the exceptions below would prove nothing about
    // the missing bytes.
    ASSERT_NO_THROW(DecodeBmp(full));
    for (std::size_t n = 0; n < full.size(); ++n) {
      SCOPED_TRACE(std::to_string(f.bits) + " bits, " + std::to_string(n) + " of " + std::to_string(full.size()));
      // A copy of exactly n bytes, so that any read past its end is caught by the sanitizer.
      const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_THROW(DecodeBmp(cut), PlatformError);
    }
  }
}

// ---------------------------------------------------------------- writing

TEST(BmpSaveTest, ColorPictureRoundTripsPixelForPixel) {
  TempDir dir;
  // Three bytes a pixel give rows of 3, 6, 9, 12, 15 and 51 bytes, so paddings of 0, 1, 2 and 3
  // bytes all occur.
  for (int width : {1, 2, 3, 4, 5, 17}) {
    SCOPED_TRACE(width);
    Bitmap b(width, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) b.SetPixel(x, y, MakeColor(x * 13, 250 - y * 40, (x * 7 + y) % 256));
    const fs::path p = dir.Path() / "farbe.bmp";
    // Each width is saved over the file of the one before, so this loop also exercises replacing a
    // file.
    SaveBmp(p.string(), b);
    const std::string read = ReadWholeFile(p);
    const Bytes bytes(read.begin(), read.end());
    const std::size_t stride = static_cast<std::size_t>((3 * width + 3) / 4 * 4);
    // 54 is the 14-byte file header plus a 40-byte header, with no palette. For width 5 the stride
    // is 16 and the file has 102 bytes.
    ASSERT_EQ(bytes.size(), 54 + 3 * stride);
    EXPECT_EQ(Get32(bytes, 2), bytes.size());
    EXPECT_EQ(Get32(bytes, 10), 54u);
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(Get32(bytes, 22), 3u);  // bottom-up
    // The last row in the file is the top row of the picture.
    EXPECT_EQ(bytes[54 + 2 * stride + 2], RedOf(b.Pixel(0, 0)));
    const Bitmap back = LoadBmp(p.string());
    ASSERT_EQ(back.Width(), width);
    ASSERT_EQ(back.Height(), 3);
    EXPECT_FALSE(back.Monochrome());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(back.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(dir.Names(), std::set<std::string>{"farbe.bmp"});
}

TEST(BmpSaveTest, MonochromePictureRoundTripsWithOneBitPerPixel) {
  TempDir dir;
  // The widths lie on and around the 8-pixel byte and the 32-pixel row unit: 32 pixels fit in 4
  // bytes, 33 take 8.
  for (int width : {1, 7, 8, 9, 13, 32, 33}) {
    SCOPED_TRACE(width);
    Bitmap b(width, 4);
    b.SetMonochrome(true);
    // The pattern repeats every 5 pixels, out of step with the 8 pixels of a byte, so swapped bits
    // or bytes would show.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < width; ++x) b.SetPixel(x, y, (x * 3 + y) % 5 < 2 ? kBlack : kWhite);
    const fs::path p = dir.Path() / "einfarbig.bmp";
    SaveBmp(p.string(), b);
    const std::string read = ReadWholeFile(p);
    const Bytes bytes(read.begin(), read.end());
    const std::size_t stride = static_cast<std::size_t>((width + 31) / 32 * 4);
    // 62 is the 54 bytes of headers plus two palette entries of 4 bytes.
    ASSERT_EQ(bytes.size(), 62 + 4 * stride);
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(Get32(bytes, 54), 0x000000u);  // index 0 black
    EXPECT_EQ(Get32(bytes, 58), 0xFFFFFFu);  // index 1 white
    const Bitmap back = LoadBmp(p.string());
    ASSERT_EQ(back.Width(), width);
    EXPECT_TRUE(back.Monochrome());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(back.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  }
}

TEST(BmpSaveTest, CanvasToBitmapKeepsColorsOrMakesOneBit) {
  Canvas c(4, 3);
  // Two of the colours miss white by one step in a single channel, to show that the one-bit
  // picture does not treat nearly white as white.
  const ColorRef colors[] = {kWhite, MakeColor(254, 255, 255), MakeColor(255, 0, 0),
                             kBlack, MakeColor(255, 255, 254), MakeColor(10, 20, 30)};
  for (int i = 0; i < 6; ++i) c.SetPixel(i % 4, i / 4, colors[i]);
  // Right and bottom are exclusive: columns -1 to 3 give a width of 5, rows 0 and 1 a height of 2.
  const Rect r{-1, 0, 4, 2};  // column -1 lies outside: black
  const Bitmap color = CanvasToBitmap(c, r);
  const Bitmap mono = CanvasToBitmap(c, r, true);
  ASSERT_EQ(color.Width(), 5);
  ASSERT_EQ(color.Height(), 2);
  EXPECT_FALSE(color.Monochrome());
  EXPECT_TRUE(mono.Monochrome());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // Bitmap column x shows canvas column x - 1 because the rectangle starts at -1.
      const ColorRef src = x == 0 ? kBlack : c.GetPixel(x - 1, y);
      EXPECT_EQ(color.Pixel(x, y), src);
      EXPECT_EQ(mono.Pixel(x, y), src == kWhite ? kWhite : kBlack);
    }
  // The right edge lies left of the left edge; the result is an empty picture, not a negative
  // width or an exception.
  EXPECT_EQ(CanvasToBitmap(c, Rect{3, 3, 1, 1}).Width(), 0);
}

TEST(BmpSaveTest, ReplacesAnExistingFile) {
  TempDir dir;
  const fs::path p = dir.Path() / "bild.bmp";
  // The temporary stream is closed at the end of this statement, so the old contents are in the
  // file before SaveBmp runs.
  std::ofstream(p) << "old contents";
  Bitmap b(2, 2);
  b.SetPixel(1, 1, MakeColor(1, 2, 3));
  SaveBmp(p.string(), b);
  EXPECT_EQ(LoadBmp(p.string()).Pixel(1, 1), MakeColor(1, 2, 3));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"bild.bmp"});
  // The new file is readable by others as an ordinary file would be (umask applies).
  const auto perms = fs::status(p).permissions();
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
  EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST(BmpSaveTest, FailedWritesThrowAndLeaveNothingBehind) {
  TempDir dir;
  Bitmap b(3, 3);
  // A folder that does not exist.
  const std::string missing = (dir.Path() / "gibt-es-nicht" / "bild.bmp").string();
  try {
    SaveBmp(missing, b);
    ADD_FAILURE() << "no error";
  } catch (const PlatformError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(missing), std::string::npos) << what;
    // The message must carry the system's reason as well as the path, so that a user can tell a
    // missing folder from other failures.
    EXPECT_NE(what.find(platform::ErrorReason(ENOENT)), std::string::npos) << what;
  }
  EXPECT_TRUE(dir.Names().empty());
  // A target that cannot be replaced: a folder with something in it.
  const fs::path folder = dir.Path() / "ordner.bmp";
  fs::create_directory(folder);
  // The content makes the folder impossible to replace by a plain rename, and its survival is
  // checked below.
  std::ofstream(folder / "drin") << "x";
  EXPECT_THROW(SaveBmp(folder.string(), b), PlatformError);
  // No partly written file may remain beside the target after the failure.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"ordner.bmp"});
  EXPECT_TRUE(fs::exists(folder / "drin"));
  // An empty picture is not written.
  EXPECT_THROW(SaveBmp((dir.Path() / "leer.bmp").string(), Bitmap()), PlatformError);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"ordner.bmp"});
}

TEST(BmpLoadTest, MissingAndBrokenFilesNameThePath) {
  TempDir dir;
  const std::string missing = (dir.Path() / "fehlt.bmp").string();
  try {
    LoadBmp(missing);
    ADD_FAILURE() << "no error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  const fs::path broken = dir.Path() / "kaputt.bmp";
  // The magic bytes are right, but the 15 bytes end before the header size is complete, so the
  // failure comes from decoding and not from opening.
  std::ofstream(broken) << "BM nothing more";
  try {
    LoadBmp(broken.string());
    ADD_FAILURE() << "no error";
  } catch (const PlatformError& e) {
    // DecodeBmp receives bytes alone and cannot know the path, so LoadBmp has to see to it that
    // the message names the file.
    EXPECT_NE(std::string(e.what()).find(broken.string()), std::string::npos) << e.what();
  }
  // On Linux a folder can be opened for reading and fails at the read, so checking the open alone
  // would not be enough.
  EXPECT_THROW(LoadBmp(dir.Path().string()), PlatformError);  // a folder
}

TEST(BitmapTest, SizesAndStartColor) {
  const Bitmap b(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Pixel(x, y), kWhite);
  EXPECT_FALSE(b.Monochrome());
  // A negative side counts as 0 and does not throw; the other side keeps its value.
  const Bitmap n(-4, 5);
  EXPECT_EQ(n.Width(), 0);
  EXPECT_EQ(n.Height(), 5);
  // 32769 pixels in all would be a small picture, so it is the length of the side that is refused
  // here.
  EXPECT_THROW(Bitmap(32769, 1), PlatformError);
  EXPECT_THROW(Bitmap(1, INT_MAX), PlatformError);
}

}  // namespace
}  // namespace platform
