// Broken BMP files from outside: a clear error naming the file, no crash, and no
// allocation larger than the file itself.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/pictures/Bmp.h"
#include "platform/raster/Canvas.h"
#include "tests/reliability/alloc_watch.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Message texts and the like may take a little; everything else must fit in the file.
constexpr std::size_t kSlack = 1024;
// A request above this is refused, so a missing size check shows as a large request
// instead of taking gigabytes.
constexpr std::size_t kRefuseAbove = std::size_t{64} << 20;

void Put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v & 255);
  b[at + 1] = static_cast<unsigned char>((v >> 8) & 255);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 255);
}

// A well-formed bottom-up BMP of w x h pixels at the given depth with a grey palette.
Bytes ValidBmp(int w, int h, int bits) {
  const std::size_t paletteEntries = bits <= 8 ? (std::size_t{1} << bits) : 0;
  const std::size_t off = 14 + 40 + 4 * paletteEntries;
  const std::size_t stride = (static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
  Bytes b(off + stride * static_cast<std::size_t>(h), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(off));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  Put32(b, 22, static_cast<std::uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<unsigned>(bits));
  for (std::size_t i = 0; i < paletteEntries; ++i) {
    const auto grey = static_cast<unsigned char>(i * 255 / (paletteEntries - 1));
    b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = grey;
  }
  return b;
}

struct BrokenBmp {
  const char* name;
  int bits;                             // of the well-formed start
  std::function<void(Bytes&)> breakIt;  // what is wrong with it
  const char* reason;                   // a word of the message's reason
};

void PrintTo(const BrokenBmp& c, std::ostream* os) { *os << c.name; }

std::function<void(Bytes&)> CutTo(std::size_t n) {
  return [n](Bytes& b) { b.resize(n); };
}
std::function<void(Bytes&)> SetWord(std::size_t at, std::uint32_t v) {
  return [at, v](Bytes& b) { Put32(b, at, v); };
}
std::function<void(Bytes&)> SetHalf(std::size_t at, unsigned v) {
  return [at, v](Bytes& b) { Put16(b, at, v); };
}
// A picture size for headers that promise far more pixels than the file holds.
std::function<void(Bytes&)> Promise(std::uint32_t w, std::uint32_t h) {
  return [w, h](Bytes& b) {
    Put32(b, 18, w);
    Put32(b, 22, h);
  };
}

const BrokenBmp kBroken[] = {
    // Truncated at every part of the file.
    {"CutInTheMagic", 24, CutTo(1), "BM"},
    {"CutInTheFileHeader", 24, CutTo(10), "abgeschnitten"},
    {"CutInTheInfoHeader", 24, CutTo(40), "abgeschnitten"},
    {"CutAfterTheHeaders", 24, CutTo(54), "abgeschnitten"},
    {"CutInThePalette", 8, CutTo(54 + 4 * 100), "abgeschnitten"},
    {"CutInThePixels", 24, [](Bytes& b) { b.resize(b.size() / 2 + 27); }, "abgeschnitten"},
    {"LastByteMissing", 1, [](Bytes& b) { b.pop_back(); }, "abgeschnitten"},
    // Impossible sizes.
    {"WidthZero", 24, SetWord(18, 0), "null"},
    {"HeightZero", 24, SetWord(22, 0), "null"},
    {"WidthNegative", 24, SetWord(18, static_cast<std::uint32_t>(-16)), "negativ"},
    {"WidthMinusTwoToThe31", 24, SetWord(18, 0x80000000u), "negativ"},
    {"HeightMinusTwoToThe31", 24, SetWord(22, 0x80000000u), "gro"},
    {"HeightTwoToThe31MinusOne", 24, SetWord(22, 0x7FFFFFFFu), "gro"},
    {"WidthTwoToThe31MinusOne", 1, SetWord(18, 0x7FFFFFFFu), "gro"},
    {"OnePixelTooWide", 1, Promise(32769, 1), "gro"},
    {"BillionPixelsInAFewBytes", 24, Promise(30000, 30000), "abgeschnitten"},
    {"LargestOneBitPicture", 1, Promise(32768, 32768), "abgeschnitten"},
    {"LargestTopDownPicture", 32, Promise(32768, static_cast<std::uint32_t>(-32768)), "abgeschnitten"},
    // Colour tables larger than the file or than the depth allows.
    {"PaletteBeyondTheEnd", 8, [](Bytes& b) { b.resize(54 + 4 * 16); }, "Farbtabelle"},
    {"PaletteCountHuge", 8, SetWord(46, 0xFFFFFFFFu), "Farbtabelle"},
    {"PaletteOfThreeAtOneBit", 1, SetWord(46, 3), "Farbtabelle"},
    {"PixelsInsideThePalette", 4, SetWord(10, 54 + 4 * 8), "Farbtabelle"},
    // Bit counts and encodings it does not read.
    {"ZeroBits", 24, SetHalf(28, 0), "Bit pro Pixel"},
    {"TwoBits", 8, SetHalf(28, 2), "Bit pro Pixel"},
    {"SixteenBits", 24, SetHalf(28, 16), "Bit pro Pixel"},
    {"FortyEightBits", 24, SetHalf(28, 48), "Bit pro Pixel"},
    {"BitCount65535", 24, SetHalf(28, 65535), "Bit pro Pixel"},
    {"RunLengthEncoded", 8, SetWord(30, 1), "Kompression"},
    {"Png", 24, SetWord(30, 5), "Kompression"},
    {"CoreHeader", 24, SetWord(14, 12), "Kopf"},
};

class BrokenBmpFile : public ::testing::TestWithParam<BrokenBmp> {
 protected:
  void SetUp() override { dir_ = MakeTempDir("zg-bmp-"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(BrokenBmpFile, ClearErrorNoCrashNoAllocationBeyondTheFile) {
  const BrokenBmp& c = GetParam();
  Bytes bytes = ValidBmp(16, 16, c.bits);
  c.breakIt(bytes);
  const std::string name = (dir_ / "bild.bmp").string();
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::string message;
  std::size_t largest = 0;
  {
    AllocationWatch watch(kRefuseAbove);
    try {
      platform::LoadBmp(name);
    } catch (const platform::PlatformError& e) {
      message = e.what();
    } catch (const std::bad_alloc&) {
      message = "bad_alloc";
    }
    largest = watch.Largest();
  }
  ASSERT_NE(message, "") << "a broken file was accepted";
  EXPECT_NE(message.find(name), std::string::npos) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  EXPECT_LE(largest, bytes.size() + kSlack) << "for a file of " << bytes.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenBmpFile, ::testing::ValuesIn(kBroken),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BrokenBmpFile, ShowPictureOfABrokenFileThrowsAndDrawsNothing) {
  const TempFolder folder("zg-bmp-");
  const fs::path& dir = folder.Path();
  Bytes bytes = ValidBmp(16, 16, 24);
  Promise(30000, 30000)(bytes);
  const std::string name = (dir / "bild.bmp").string();
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  platform::Canvas canvas(40, 30);
  GraphCanvas = &canvas;
  ScreenWidth = canvas.Width();
  ScreenHeight = canvas.Height();
  ResetDrawingState();
  EXPECT_THROW(ShowPicture(name, 0, 0), platform::PlatformError);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) ASSERT_EQ(canvas.GetPixel(x, y), platform::MakeColor(255, 255, 255));
  GraphCanvas = nullptr;
  fs::remove_all(dir);
}

// Things with a picture's name that are no files: a named pipe without a writer would
// block a plain open for ever, a device would never end.
struct NotAFile {
  const char* name;
  std::function<void(const std::string&)> make;
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

class NotAFileBmp : public ::testing::TestWithParam<NotAFile> {};

TEST_P(NotAFileBmp, IsRejectedAtOnceAndNotShown) {
  const TempFolder folder("zg-bmp-");
  const fs::path& dir = folder.Path();
  const std::string name = (dir / "bild.bmp").string();
  GetParam().make(name);
  EXPECT_FALSE(FileReadable(name));
  std::size_t largest = 0;
  std::string message;
  {
    AllocationWatch watch(kRefuseAbove);
    try {
      platform::LoadBmp(name);
    } catch (const platform::PlatformError& e) {
      message = e.what();
    }
    largest = watch.Largest();
  }
  EXPECT_NE(message.find(name), std::string::npos) << message;
  EXPECT_LE(largest, kSlack);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileBmp,
    ::testing::Values(NotAFile{"NamedPipe", [](const std::string& n) { ASSERT_EQ(mkfifo(n.c_str(), 0644), 0); }},
                      NotAFile{"EndlessDevice", [](const std::string& n) { fs::create_symlink("/dev/zero", n); }},
                      NotAFile{"Folder", [](const std::string& n) { fs::create_directory(n); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
