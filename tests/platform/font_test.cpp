// Fonts: the family each name is looked up as, sizes at 96 dpi, metrics and Windows-1252
// glyphs.
#include "platform/raster/Font.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/raster/Canvas.h"
#include "platform/text/Cp1252.h"

namespace platform {
namespace {

// Checks the way from a font name and a point size to pixels on a canvas. The plain tests cover
// the lookups: points to pixels, a byte to its code point, a name to its family and file. The
// FontMetricsTest tests work on real faces, got from FindFont or through a Canvas set to a name,
// size and weight, and compare measured sizes and drawn pixels. Texts are Windows-1252 bytes, one
// char to a character, and the pixel counts rely on a new Canvas being white.
constexpr ColorRef kWhite = MakeColor(255, 255, 255);

// The ends of the range matter too: 1 pt (1.33 px) gives 1, 0 pt still gives one pixel, and -10
// gives the same 13 as 10.
TEST(FontTest, PointsBecomePixelsAt96Dpi) {
  struct Case {
    int points, pixels;
  };
  // pixels = points * 96 / 72, rounded: 10 pt is 13.33 px, 11 pt 14.67 px.
  for (Case k : {Case{8, 11}, Case{9, 12}, Case{10, 13}, Case{11, 15}, Case{12, 16}, Case{16, 21}, Case{72, 96},
                 Case{1, 1}, Case{0, 1}, Case{-10, 13}}) {
    SCOPED_TRACE(k.points);
    EXPECT_EQ(FontPixelSize(k.points), k.pixels);
  }
}

TEST(FontTest, Windows1252BytesMapToUnicode) {
  struct Case {
    unsigned char byte;
    std::uint32_t code;
  };
  // Bytes below 0x80 and from 0xA0 up keep their value; those between have code points of their
  // own, and the unassigned ones, such as 0x81, give 0.
  const Case cases[] = {
      {'A', 0x41},    {0x20, 0x20}, {0x7F, 0x7F}, {0x80, 0x20AC}, {0x81, 0},      {0x84, 0x201E},
      {0x8D, 0},      {0x8F, 0},    {0x90, 0},    {0x93, 0x201C}, {0x96, 0x2013}, {0x9D, 0},
      {0x9F, 0x0178}, {0xA0, 0xA0}, {0xB0, 0xB0}, {0xDF, 0xDF},   {0xE4, 0xE4},   {0xFF, 0xFF},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.byte));
    EXPECT_EQ(Cp1252ToUnicode(k.byte), k.code);
  }
}

TEST(FontTest, ProgramFontsComeFromLiberation) {
  struct Case {
    const char* name;
    bool bold;
    const char* family;
    const char* file;
  };
  // The web program carries the Liberation fonts cut down and renamed Zg.
#ifdef __EMSCRIPTEN__
#define ZG_FONT_FILE(stem) "Zg" stem
#else
// Adjacent literals join, so the stem "Mono-Bold" becomes "LiberationMono-Bold". Only the file
// name depends on the build; the family stays the same.
#define ZG_FONT_FILE(stem) "Liberation" stem
#endif
  const Case cases[] = {
      {"Courier", false, "Liberation Mono", ZG_FONT_FILE("Mono-Regular")},
      {"Courier", true, "Liberation Mono", ZG_FONT_FILE("Mono-Bold")},
      {"MS Sans Serif", true, "Liberation Sans", ZG_FONT_FILE("Sans-Bold")},
      {"MS Sans Serif", false, "Liberation Sans", ZG_FONT_FILE("Sans-Regular")},
      {"System", false, "Liberation Sans", ZG_FONT_FILE("Sans-Regular")},
  };
#undef ZG_FONT_FILE
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + (k.bold ? " bold" : ""));
    EXPECT_EQ(MappedFontFamily(k.name), k.family);
    const std::string path = FontFilePath(k.name, k.bold);
    // Only a part of the path is compared, so the fonts' directory and the file's extension may
    // vary.
    EXPECT_NE(path.find(k.file), std::string::npos) << path;
  }
  // A name outside the table's substitutions keeps its own family.
  EXPECT_EQ(MappedFontFamily("Arial"), "Arial");
}

class FontMetricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so a machine without fonts reports a
    // skip and not a failure.
    if (FindFont("Courier", 10, false) == nullptr) GTEST_SKIP() << "no fonts installed";
  }
  // One pixel is enough of a canvas here, since the callers only measure text and draw nothing.
  static Canvas WithFont(const char* name, int points, bool bold) {
    Canvas c(1, 1);
    c.SetFontName(name);
    c.SetFontSize(points);
    c.SetFontBold(bold);
    return c;
  }
};

// The cell height is the font's ascent plus descent; for these fonts it lies a little
// above the em size, and it grows with the size.
TEST_F(FontMetricsTest, CellHeightIsAscentPlusDescent) {
  struct Case {
    const char* name;
    int points;
    bool bold;
  };
  const Case cases[] = {{"Courier", 10, false},
                        {"Courier", 16, true},
                        {"Courier", 12, false},
                        {"MS Sans Serif", 11, true},
                        {"System", 10, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.points));
    Canvas c = WithFont(k.name, k.points, k.bold);
    FontFace* f = FindFont(k.name, k.points, k.bold);
    ASSERT_NE(f, nullptr);
    const int px = FontPixelSize(k.points);
    EXPECT_EQ(c.TextHeight("T"), f->Ascent() + f->Descent());
    // A capital umlaut, a descender and an underscore give the same height as "T": the height
    // belongs to the font, not to the text.
    EXPECT_EQ(c.TextHeight("T"), c.TextHeight("g\xC4_"));
    EXPECT_GE(c.TextHeight("T"), px);
    // At 10 pt, px is 13, so the height must lie between 13 and 13 * 13 / 10 + 1 = 17.
    EXPECT_LE(c.TextHeight("T"), px * 13 / 10 + 1);
    EXPECT_GT(f->Ascent(), 2 * f->Descent());
    EXPECT_GT(c.TextWidth("T"), px / 3);
    EXPECT_LT(c.TextWidth("T"), px);
  }
  EXPECT_LT(WithFont("Courier", 10, false).TextHeight("T"), WithFont("Courier", 12, false).TextHeight("T"));
  EXPECT_LT(WithFont("Courier", 12, false).TextHeight("T"), WithFont("Courier", 16, false).TextHeight("T"));
  EXPECT_LT(WithFont("Courier", 10, false).TextWidth("T"), WithFont("Courier", 16, false).TextWidth("T"));
}

TEST_F(FontMetricsTest, MonoTextWidthIsTheSumOfItsCharacters) {
  Canvas c = WithFont("Courier", 10, false);
  const int one = c.TextWidth("T");
  for (const char* text : {"", "T", "i", "W", "Hallo Welt", "Exzentrizit\xE4t", "23.4\xB0",
                           "\xE4\xF6\xFC\xDF\xB0\x80", "  ", "|.|"}) {
    SCOPED_TRACE(text);
    int sum = 0;
    for (const char* p = text; *p != 0; ++p) sum += c.TextWidth(std::string(1, *p));
    EXPECT_EQ(c.TextWidth(text), sum);
    // One byte is one character, so size() counts characters: "23.4\xB0" has five and is five
    // cells wide, and the empty text is 0 wide.
    EXPECT_EQ(c.TextWidth(text), one * static_cast<int>(std::string(text).size()));
  }
  // A proportional font: the sum of the characters' widths, which differ.
  Canvas s = WithFont("MS Sans Serif", 11, true);
  EXPECT_LT(s.TextWidth("i"), s.TextWidth("W"));
  // An exact sum leaves no room for kerning between neighbours or for rounding over the whole
  // text.
  EXPECT_EQ(s.TextWidth("iW\xE4"), s.TextWidth("i") + s.TextWidth("W") + s.TextWidth("\xE4"));
}

TEST_F(FontMetricsTest, BoldIsWiderOrBlacker) {
  Canvas regular(80, 30), bold(80, 30);
  regular.SetFontName("MS Sans Serif");
  bold.SetFontName("MS Sans Serif");
  bold.SetFontBold(true);
  for (Canvas* c : {&regular, &bold}) {
    c->SetFontSize(11);
    c->TextOut(1, 1, "Hallo");
  }
  // Sums the darkness by the green channel: a white pixel adds 0 and a black one 255, so wider
  // strokes and blacker ones both raise it.
  auto ink = [](const Canvas& c) {
    long sum = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) sum += 255 - GreenOf(c.GetPixel(x, y));
    return sum;
  };
  EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
}

// The German letters and signs of the program's texts have glyphs of their own.
TEST_F(FontMetricsTest, Windows1252LettersHaveInk) {
  const unsigned char letters[] = {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0xB0, 0x80, 0x84, 0x93};
  for (const char* name : {"Courier", "MS Sans Serif", "System"}) {
    FontFace* f = FindFont(name, 10, false);
    ASSERT_NE(f, nullptr);
    for (unsigned char ch : letters) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(ch));
      const Glyph& g = f->GlyphOf(ch);
      int ink = 0;
      for (std::uint8_t v : g.coverage) ink += v;
      // More than two fully covered pixels' worth, so a blank glyph or a faint speck fails.
      EXPECT_GT(ink, 255 * 2);
      EXPECT_GT(g.advance, 0);
    }
    // The umlaut differs from the plain vowel, the Euro sign from the unassigned 0x81.
    const Glyph& a = f->GlyphOf('a');
    // Several glyph references are held while others are looked up, so GlyphOf must not move a
    // glyph it has already handed out.
    const Glyph& ae = f->GlyphOf(0xE4);
    // The dots reach higher than the plain vowel, and top grows upwards.
    EXPECT_GT(ae.top, a.top);
    const Glyph& euro = f->GlyphOf(0x80);
    const Glyph& none = f->GlyphOf(0x81);
    EXPECT_NE(euro.coverage, none.coverage);
  }
}

TEST_F(FontMetricsTest, DrawnUmlautsAreVisible) {
  Canvas c(80, 20);
  c.SetFontName("Courier");
  // With a clear brush the text's background is not filled, so the pixels counted below come from
  // the glyphs.
  c.SetBrushStyle(BrushStyle::Clear);
  c.TextOut(0, 0, "\xE4\xF6\xFC\xDF\xB0");
  const int w = c.TextWidth("a");
  // Courier's cells are equally wide, so character i covers the columns from i * w up to, but not
  // including, (i + 1) * w.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    int dark = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = i * w; x < (i + 1) * w; ++x) dark += c.GetPixel(x, y) != kWhite;
    EXPECT_GT(dark, 3);
  }
}

TEST_F(FontMetricsTest, UnknownNamesAreSubstituted) {
  Canvas c = WithFont("Keine Schrift Dieses Namens", 10, false);
  EXPECT_GT(c.TextWidth("Hallo"), 0);
  EXPECT_GT(c.TextHeight("Hallo"), 0);
  Canvas d(40, 20);
  d.SetFontName("Keine Schrift Dieses Namens");
  d.SetBrushStyle(BrushStyle::Clear);
  d.TextOut(0, 0, "Hallo");
  int dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) dark += d.GetPixel(x, y) != kWhite;
  EXPECT_GT(dark, 10);
}

TEST_F(FontMetricsTest, FacesAndGlyphsAreOpenedOnce) {
  FontFace* a = FindFont("Courier", 12, true);
  // Equal pointers show that the face is reused; the name, size and weight together pick it, as
  // the next two checks show.
  EXPECT_EQ(FindFont("Courier", 12, true), a);
  EXPECT_NE(FindFont("Courier", 12, false), a);
  EXPECT_NE(FindFont("Courier", 13, true), a);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(&a->GlyphOf('x'), &a->GlyphOf('x'));
}

}  // namespace
}  // namespace platform
