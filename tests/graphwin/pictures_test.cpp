// Tests of pictures and text pages: saving the window, showing BMP files and text files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "graphwin/Graph.h"
#include "kernel_fixture.h"
#include "platform/pictures/Bmp.h"
#include "platform/pictures/Png.h"
#include "platform/text/ErrorText.h"
#include "tests/support/read_file.h"

namespace kerneltest {
namespace {

namespace fs = std::filesystem;
using platform::Rect;

using testsupport::ReadWholeFile;

// The bits per pixel of a BMP file, from its information header.
int BitCountOf(const std::string& path) {
  const std::string b = ReadWholeFile(path);
  if (b.size() < 30) return -1;
  return static_cast<unsigned char>(b[28]) | (static_cast<unsigned char>(b[29]) << 8);
}

// Adds pictures with known pixels to the kernel fixture. The helpers draw and read straight
// through the canvas or a bitmap, so a fault in the kernel call under test cannot hide in the
// expected values.
class PicturesTest : public KernelTest {
 protected:
  // Paints every pixel a colour of its own, so that any shift or loss shows.
  void PaintPattern() {
    // Red and green alone tell the pixels of a 37 x 23 canvas apart: the largest values are 36 * 7
    // = 252 and 22 * 11 = 242. More than 37 columns or 24 rows would push one of them past 255.
    for (int y = 0; y < C().Height(); ++y)
      for (int x = 0; x < C().Width(); ++x) C().SetPixel(x, y, MakeColor(x * 7, y * 11, (x + 3 * y) * 5));
  }

  // A 10 x 6 picture with a pattern of its own, saved as name in Dir().
  std::string MakePicture(const std::string& name) {
    platform::Bitmap b(10, 6);
    // Red runs from 5 to 185 and green from 3 to 203, and blue stays at 100. No pixel is therefore
    // white, and the picture stands out against a white canvas right up to its edges.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x) b.SetPixel(x, y, MakeColor(20 * x + 5, 40 * y + 3, 100));
    // The returned string is the exact spelling of the path. Tests assign it to PictureFileName,
    // where the spelling decides whether ShowPicture centres the picture.
    const std::string path = (Dir() / name).string();
    platform::SaveBmp(path, b);
    return path;
  }

  // Expects the 10 x 6 picture of MakePicture at (px, py) and white elsewhere.
  void ExpectPictureAt(int px, int py) {
    // The whole canvas is scanned, so a second copy or a stray pixel fails too. ASSERT_EQ leaves
    // only this helper at the first mismatch; the calling test goes on.
    for (int y = 0; y < C().Height(); ++y) {
      for (int x = 0; x < C().Width(); ++x) {
        // The right and bottom limits are exclusive: at px = 95 the picture covers columns 95 to
        // 104.
        const bool inside = x >= px && x < px + 10 && y >= py && y < py + 6;
        const ColorRef expected = inside ? MakeColor(20 * (x - px) + 5, 40 * (y - py) + 3, 100) : kWhite;
        ASSERT_EQ(C().GetPixel(x, y), expected) << "at " << x << "," << y;
      }
    }
  }

  // Every pixel of the canvas.
  std::vector<ColorRef> Snapshot() const {
    // Copies the pixels, so a snapshot taken before a call is not changed by what the call draws.
    return std::vector<ColorRef>(canvas_->Pixels(), canvas_->Pixels() + canvas_->Width() * canvas_->Height());
  }
};

TEST_F(PicturesTest, SavePictureOfTheWholeWindowIsPixelIdentical) {
  // A row takes 37 * 3 = 111 bytes and is padded to 112, because BMP rows fill whole groups of
  // four bytes. A writer or reader that skips the padding would shift each following row.
  Attach(37, 23);  // an odd width needs padded BMP rows
  PaintPattern();
  // An older file of the same name is replaced.
  const std::string path = WriteFile("bild.bmp", "old contents");
  // Both corners belong to the saved rectangle, so 0 to ScreenMaxX() = 36 gives the 37 columns
  // checked below.
  SavePicture(path, 0, 0, ScreenMaxX(), ScreenMaxY());
  EXPECT_EQ(BitCountOf(path), 24);
  const platform::Bitmap b = platform::LoadBmp(path);
  // The size checks are assertions because the loop below would otherwise read outside a bitmap
  // that came out too small.
  ASSERT_EQ(b.Width(), 37);
  ASSERT_EQ(b.Height(), 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(b.Pixel(x, y), C().GetPixel(x, y)) << "at " << x << "," << y;
}

TEST_F(PicturesTest, SavePictureIncludesBothCorners) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The cases give 10 x 7, a single pixel, a block reaching the bottom right corner (32 x 18) and
  // the last column alone (1 x 23). Treating the second corner as exclusive would make the single
  // pixel an empty picture.
  const Case cases[] = {{3, 2, 12, 8}, {0, 0, 0, 0}, {5, 5, 36, 22}, {36, 0, 36, 22}};
  Attach(37, 23);
  PaintPattern();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    const std::string path = (Dir() / "teil.bmp").string();
    SavePicture(path, c.x1, c.y1, c.x2, c.y2);
    const platform::Bitmap b = platform::LoadBmp(path);
    ASSERT_EQ(b.Width(), c.x2 - c.x1 + 1);
    ASSERT_EQ(b.Height(), c.y2 - c.y1 + 1);
    // Pixel (0, 0) of the file is canvas pixel (x1, y1), so a wrong origin shows even when the
    // size is right.
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        ASSERT_EQ(b.Pixel(x, y), C().GetPixel(c.x1 + x, c.y1 + y)) << "at " << x << "," << y;
  }
}

TEST_F(PicturesTest, MonochromeModeWritesAOneBitPicture) {
  Attach(12, 3);
  ColorMode = 0;
  // Only exact white may stay white. The near-whites miss it by 1 in a single channel or by 3 in
  // all of them, so a brightness threshold would turn them white and fail.
  const ColorRef colors[] = {kWhite,
                             MakeColor(0, 0, 0),
                             MakeColor(254, 255, 255),
                             MakeColor(255, 255, 254),
                             MakeColor(255, 0, 0),
                             MakeColor(128, 128, 128),
                             MakeColor(252, 252, 252)};
  const int n = static_cast<int>(std::size(colors));
  // With 7 colours and 12 columns each row holds each colour, and adding y shifts the sequence by
  // one pixel per row, so swapped rows or reversed bits do not go unnoticed.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 12; ++x) C().SetPixel(x, y, colors[(x + y) % n]);
  const std::string path = (Dir() / "sw.bmp").string();
  SavePicture(path, 0, 0, ScreenMaxX(), ScreenMaxY());
  EXPECT_EQ(BitCountOf(path), 1);
  const platform::Bitmap b = platform::LoadBmp(path);
  ASSERT_EQ(b.Width(), 12);
  ASSERT_EQ(b.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(b.Pixel(x, y), colors[(x + y) % n] == kWhite ? kWhite : MakeColor(0, 0, 0))
          << "at " << x << "," << y;
}

// A name ending in .png (any letter case) gives a PNG file with exactly the pixels of the
// BMP of the same rectangle; in monochrome mode the same black and white as the one-bit BMP.
TEST_F(PicturesTest, PngNamesGiveAPngWithTheBmpsPixels) {
  for (const int mode : {1, 0}) {
    SCOPED_TRACE(mode == 1 ? "colour" : "monochrome");
    Attach(37, 23);
    ColorMode = static_cast<std::uint8_t>(mode);
    PaintPattern();
    C().SetPixel(5, 5, kWhite);
    for (const char* name : {"bild.png", "BILD2.PNG"}) {
      SCOPED_TRACE(name);
      const std::string png = WriteFile(name, "old contents");
      const std::string bmp = (Dir() / "bild.bmp").string();
      SavePicture(png, 2, 1, 36, 22);
      SavePicture(bmp, 2, 1, 36, 22);
      const std::string bytes = ReadWholeFile(png);
      ASSERT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1A\n"), 0) << "not a PNG file";
      const platform::Bitmap p = platform::DecodePng(std::vector<unsigned char>(bytes.begin(), bytes.end()));
      const platform::Bitmap b = platform::LoadBmp(bmp);
      ASSERT_EQ(p.Width(), 35);
      ASSERT_EQ(p.Height(), 22);
      ASSERT_EQ(b.Width(), p.Width());
      ASSERT_EQ(b.Height(), p.Height());
      int differ = 0, white = 0;
      for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
          differ += p.Pixel(x, y) != b.Pixel(x, y);
          white += p.Pixel(x, y) == kWhite;
        }
      EXPECT_EQ(differ, 0);
      if (mode == 0) {
        EXPECT_GT(white, 0);
      }
      fs::remove(bmp);
    }
    ColorMode = 1;
  }
}

// A PNG that cannot be written gives the German reason and leaves nothing behind.
TEST_F(PicturesTest, PngWhereItCannotBeWrittenNamesTheReason) {
  // The folder is named but never created, so opening the file fails with ENOENT, the reason
  // expected in the message.
  const fs::path folder = Dir() / "fehlt";
  try {
    SavePicture((folder / "bild.png").string(), 0, 0, ScreenMaxX(), ScreenMaxY());
    // Reached only when SavePicture returns normally; without it a missing exception would let the
    // test pass.
    ADD_FAILURE() << "no error";
  } catch (const platform::PlatformError& e) {
    EXPECT_EQ(std::string(e.what()), "Die Datei " + (folder / "bild.png").string() +
                                         " kann nicht geschrieben werden: " + platform::ErrorReason(ENOENT));
  }
  // Dir() being empty rules out both a partial file and a folder created on the way.
  EXPECT_TRUE(fs::is_empty(Dir()));
}

TEST_F(PicturesTest, SavePictureIntoAMissingFolderThrowsAndLeavesNoFile) {
  const fs::path folder = Dir() / "fehlt";
  EXPECT_THROW(SavePicture((folder / "bild.bmp").string(), 0, 0, ScreenMaxX(), ScreenMaxY()),
               platform::PlatformError);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::is_empty(Dir()));
}

TEST_F(PicturesTest, ShowPictureCentresOnlyTheProgramsOwnPicture) {
  // ScreenMaxX 201 and ScreenMaxY 151: the centred corner is (191 div 2, 145 div 2).
  Attach(202, 152);
  const std::string own = MakePicture("bild.bmp");
  // On a file system that tells letter cases apart the other name is a copy; on one
  // that does not (Windows) it names the same file.
  if (!fs::exists(Dir() / "BILD.BMP")) fs::copy_file(own, Dir() / "BILD.BMP");
  // The comparison is by the exact spelling of the name. The other two cases lead to the same
  // pixels but are spelled differently, so they are drawn at the position passed in.
  PictureFileName = own;
  struct Case {
    std::string name;
    int x, y;
  };
  const Case cases[] = {
      {own, 95, 72},
      {(Dir() / "BILD.BMP").string(), 100, 100},        // differs in letter case
      {(Dir() / "." / "bild.bmp").string(), 100, 100},  // the same file by another path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the picture of the previous case, which was drawn elsewhere and would break the white
    // surroundings.
    Paint(kWhite);
    ShowPicture(c.name, 100, 100);
    ExpectPictureAt(c.x, c.y);
  }
  // PictureFileName is global; a name left here would point into a folder that is removed after
  // the test.
  PictureFileName.clear();
}

TEST_F(PicturesTest, ShowPictureOfAnUnreadableNameDrawsNothing) {
  Attach(40, 30);
  Paint(MakeColor(255, 0, 0));
  const std::vector<ColorRef> before = Snapshot();
  // An empty name, a missing file and a folder are all passed over silently. A file that can be
  // read but holds no valid picture throws instead, as the next test shows.
  for (const std::string& name : {std::string(), (Dir() / "fehlt.bmp").string(), Dir().string()}) {
    SCOPED_TRACE("'" + name + "'");
    ShowPicture(name, 0, 0);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(PicturesTest, ShowPictureOfABrokenFileThrows) {
  Attach(40, 30);
  const std::string good = ReadWholeFile(MakePicture("gut.bmp"));
  ASSERT_GT(good.size(), 60u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text", "Dies ist kein Bild.\r\n"},
      {"empty", ""},
      {"header cut off", good.substr(0, 20)},
      {"pixels cut off", good.substr(0, good.size() - 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint(kWhite);
    const std::vector<ColorRef> before = Snapshot();
    const std::string path = WriteFile(std::string("kaputt-") + c.name + ".bmp", c.bytes);
    EXPECT_THROW(ShowPicture(path, 0, 0), platform::PlatformError);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(PicturesTest, ShowTextFileOfAnEmptyFileClearsThePage) {
  Attach(50, 40);
  Paint(MakeColor(255, 0, 0));
  const std::string path = WriteFile("leer.txt", "");
  ShowTextFile(path, 10);
  EXPECT_TRUE(PageShown);
  // The page leaves out the last column and the last row.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(C().GetPixel(x, y), x < 49 && y < 39 ? kWhite : MakeColor(255, 0, 0)) << "at " << x << "," << y;
  // The page also leaves its drawing state behind: white fill, no outline and text alignment 0
  // both ways. Later drawing starts from these values.
  EXPECT_EQ(FillColor, kWhite);
  EXPECT_FALSE(OutlineOn);
  EXPECT_EQ(TextAlignH, 0);
  EXPECT_EQ(TextAlignV, 0);
}

TEST_F(PicturesTest, ShowTextFileWritesLinesBelowTheCursorAndPutsTheFontBack) {
  Attach(300, 200);
  SetFont("System", 10, 0);
  const int startY = CharHeight;
  SetTextPos(CharWidth, startY);
  // The page background is white, so a yellow text background makes the box of a blank line
  // countable without depending on glyph shapes.
  SetTextBack(Yellow);
  const ColorRef yellow = MakeColor(255, 255, 0);
  // Lines of blanks: each line's box is all background and shows where the line lies.
  const std::string path = WriteFile("seite.txt", "  \r\n    \r\n");
  ShowTextFile(path, 14);

  EXPECT_TRUE(PageShown);
  // The canvas gets its old font back, but CharWidth and CharHeight keep the metrics of the page
  // font. Code that positions text after a page works with Courier 14 distances.
  EXPECT_EQ(C().FontName(), "System");
  EXPECT_EQ(C().FontSize(), 10);
  EXPECT_FALSE(C().FontBold());
  const auto [pw, ph] = MetricsOf("Courier", 14, false);
  EXPECT_EQ(CharWidth, pw);
  EXPECT_EQ(CharHeight, ph);
  EXPECT_EQ(TextCursorX, pw);
  // The three line heights are the empty first line plus the two lines of the file. The cursor
  // also returns to a left margin of one page character.
  EXPECT_EQ(TextCursorY, startY + 3 * ph);

  platform::Canvas page(4, 4);
  page.SetFontName("Courier");
  page.SetFontSize(14);
  const int w1 = page.TextWidth("  "), w2 = page.TextWidth("    "), h = page.TextHeight("  ");
  // The empty first line moves the cursor one page line down before the file's lines.
  const Rect first{pw, startY + ph - h, pw + w1, startY + ph};
  const Rect second{pw, startY + 2 * ph - h, pw + w2, startY + 2 * ph};
  EXPECT_EQ(CountIn(first, yellow), w1 * h);
  EXPECT_EQ(CountIn(second, yellow), w2 * h);
  // The total over the canvas equals the two boxes together, so there is no yellow outside them
  // and they do not overlap.
  EXPECT_EQ(CountIn(Rect{0, 0, 300, 200}, yellow), w1 * h + w2 * h);
}

TEST_F(PicturesTest, ShowTextFileOfAnUnreadableNameDoesNothing) {
  Attach(40, 30);
  Paint(MakeColor(255, 0, 0));
  const std::vector<ColorRef> before = Snapshot();
  // Kept to show that the readability check comes before the page font is selected and measured,
  // not just before the page is cleared.
  const int charHeight = CharHeight;
  for (const std::string& name : {std::string(), (Dir() / "fehlt.txt").string(), Dir().string()}) {
    SCOPED_TRACE("'" + name + "'");
    ShowTextFile(name, 14);
    EXPECT_FALSE(PageShown);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(CharHeight, charHeight);
    EXPECT_EQ(C().FontName(), "System");
  }
}

TEST_F(PicturesTest, FileReadableTellsReadableFiles) {
  const std::string file = WriteFile("da.txt", "x");
  const std::string empty = WriteFile("leer.txt", "");
  struct Case {
    std::string name;
    bool readable;
  };
  // A folder exists but does not count as readable, while an empty file does. ShowTextFile depends
  // on the latter to clear the page for an empty file.
  const Case cases[] = {
      {"", false}, {(Dir() / "fehlt.txt").string(), false}, {Dir().string(), false}, {file, true}, {empty, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    EXPECT_EQ(FileReadable(c.name), c.readable);
  }
}

TEST_F(PicturesTest, OpenGraphicsSetsTheFontClearsAndShowsWhatIsAsked) {
  struct Case {
    bool showText, showPicture;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.showText ? "text " : "") + (c.showPicture ? "picture" : ""));
    Attach(202, 152);
    // Both names are set in each case, so only the two flags can decide what appears.
    TextFileName = WriteFile("start.txt", "  \r\n");
    PictureFileName = MakePicture("start.bmp");
    Paint(MakeColor(255, 0, 0));
    StatusText = "alt";

    OpenGraphics(c.showText, c.showPicture, "System", 12, 1);

    EXPECT_TRUE(StatusText.empty());
    EXPECT_EQ(PageShown, c.showText);
    EXPECT_EQ(C().FontName(), "System");
    EXPECT_EQ(C().FontSize(), 12);
    EXPECT_TRUE(C().FontBold());
    // The page is always written in 10-point Courier (keeping the weight).
    const auto metrics = c.showText ? MetricsOf("Courier", 10, true) : MetricsOf("System", 12, true);
    // If both fonts measured the same, the checks below could not tell which one set CharWidth and
    // CharHeight.
    ASSERT_NE(MetricsOf("Courier", 10, true), MetricsOf("System", 12, true));
    EXPECT_EQ(CharWidth, metrics.first);
    EXPECT_EQ(CharHeight, metrics.second);
    if (c.showPicture) {
      // The picture is the program's own, so it is centred: (201 - 10) div 2 = 95 and (151 - 6)
      // div 2 = 72. The blank text page around it must stay white.
      ExpectPictureAt(95, 72);
    } else {
      for (ColorRef p : Snapshot()) ASSERT_EQ(p, kWhite);
    }
  }
  TextFileName.clear();
  PictureFileName.clear();
}

}  // namespace
}  // namespace kerneltest
