// Tests of the colour table and the drawing primitives on small canvases.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "graphwin/Graph.h"
#include "kernel_fixture.h"

namespace kerneltest {
namespace {

using platform::BrushStyle;
using platform::PenStyle;
using platform::Rect;

// Table cells hold plain components and are turned into a ColorRef through ToColor at each
// comparison, so expected values read as red, green, blue.
struct Rgb {
  int r, g, b;
};

// What the display shows for each palette entry after InitPalette (components x 4);
// entry 15 itself is set to pure white separately.
const Rgb kPaletteShown[16] = {{0, 0, 0},       {0, 0, 160},   {0, 160, 0},    {0, 160, 160},
                               {160, 28, 28},   {160, 0, 160}, {160, 120, 0},  {196, 196, 196},
                               {104, 104, 104}, {0, 0, 252},   {36, 252, 36},  {0, 252, 252},
                               {252, 40, 40},   {176, 0, 252}, {252, 252, 72}, {252, 252, 252}};

// The window-creation defaults in colour.
const Rgb kDefaultsColor[16] = {{0, 0, 0},       {0, 0, 255},   {0, 128, 0},   {0, 0, 128},
                                {255, 0, 0},     {128, 0, 128}, {128, 0, 0},   {192, 192, 192},
                                {128, 128, 128}, {0, 255, 255}, {0, 255, 0},   {128, 128, 0},
                                {0, 128, 128},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

ColorRef ToColor(const Rgb& c) { return MakeColor(c.r, c.g, c.b); }

// Both modes go through the same loop over all 256 entries. In colour the first 16 follow
// kDefaultsColor. In mode 0 everything is 0 except entry 15, which stays white so that text and
// lines in colour 0 still contrast with it. Entries from 16 up must be 0 in either mode.
TEST_F(KernelTest, WindowCreationDefaultsFollowColorMode) {
  for (int mode : {1, 0}) {
    SCOPED_TRACE("ColorMode " + std::to_string(mode));
    ResetDrawingState();
    ColorMode = static_cast<std::uint8_t>(mode);
    SetDefaultColors();
    for (std::size_t i = 0; i < 256; ++i) {
      SCOPED_TRACE("entry " + std::to_string(i));
      ColorRef expected = 0;
      if (i < 16) expected = mode == 1 ? ToColor(kDefaultsColor[i]) : (i == 15 ? kWhite : 0);
      EXPECT_EQ(ColorTable[i], expected);
    }
  }
}

// The same index gives different pixels before and after InitPalette: entry 3 is (0, 0, 128) by
// default and (0, 160, 160) afterwards. The two lines lie on different rows, 5 and 6, so the
// second reading cannot pick up the first line's pixels.
TEST_F(KernelTest, InitPaletteReplacesTheDefaults) {
  // Before the palette, Cyan draws navy.
  DrawLine(2, 5, 8, 5, Cyan);
  EXPECT_EQ(C().GetPixel(2, 5), MakeColor(0, 0, 128));

  // These three values are deliberately wrong. Colour indices such as Cyan and White are
  // variables, so the checks below prove that InitPalette assigns them again, along with the text
  // background, instead of finding them already right.
  SetTextBack(-1);
  Cyan = 40;
  White = 2;
  InitPalette();

  EXPECT_EQ(Cyan, 3);
  EXPECT_EQ(White, 15);
  EXPECT_EQ(Yellow, 14);
  EXPECT_EQ(TextBackColor, 15);
  for (std::size_t i = 0; i < 256; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    // The 16 colours repeat through the whole table, so entry 20 equals entry 4. Only entry 15 is
    // pure white. Its repeats keep the scaled value 63 x 4 = 252, which is why entry 31 is checked
    // against 252 and not 255.
    EXPECT_EQ(ColorTable[i], i == 15 ? kWhite : ToColor(kPaletteShown[i % 16]));
  }
  EXPECT_EQ(ColorTable[16], ColorTable[0]);
  EXPECT_EQ(ColorTable[31], MakeColor(252, 252, 252));
  // The read-back pixel is left white.
  EXPECT_EQ(C().GetPixel(0, 0), kWhite);

  DrawLine(2, 6, 8, 6, Cyan);
  EXPECT_EQ(C().GetPixel(2, 6), MakeColor(0, 160, 160));
}

// Each component is multiplied by the scale, the colour is put on pixel (0, 0), and what the
// canvas returns goes into the table. For example 10, 20, 30 with scale 2 gives 20, 40, 60, and
// scale 0 gives black whatever the components. The indices include both ends of the table, 0 and
// 255.
TEST_F(KernelTest, SetPaletteRGBStoresTheColorReadBackFromPixelZero) {
  struct Case {
    int index, scale, r, g, b;
    Rgb expected;
  };
  const Case cases[] = {
      {40, 2, 10, 20, 30, {20, 40, 60}},
      {0, 1, 255, 0, 128, {255, 0, 128}},
      {255, 4, 63, 1, 0, {252, 4, 0}},
      {7, 0, 200, 200, 200, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    // A marker that no case expects, so an entry that SetPaletteRGB fails to write cannot pass by
    // holding the right colour already.
    ColorAt(c.index) = MakeColor(9, 9, 9);
    SetPaletteRGB(c.index, c.scale, c.r, c.g, c.b);
    EXPECT_EQ(ColorAt(c.index), ToColor(c.expected));
    EXPECT_EQ(C().GetPixel(0, 0), ToColor(c.expected));
  }
}

// The end point is excluded in every direction: (2, 3) to (7, 3) paints x = 2 to 6, five pixels,
// and (9, 1) to (4, 1) paints x = 9 down to 5. The whole canvas is compared, so a stray pixel
// fails as surely as a missing one.
TEST_F(KernelTest, DrawLineLeavesOutTheEndPoint) {
  struct Case {
    int x1, y1, x2, y2;
    int dx, dy, n;  // the painted pixels are (x1 + k*dx, y1 + k*dy), k = 0 ... n-1
  };
  const Case cases[] = {
      {2, 3, 7, 3, 1, 0, 5},   // rightwards
      {9, 1, 4, 1, -1, 0, 5},  // leftwards
      {4, 8, 4, 2, 0, -1, 6},  // upwards
      {1, 1, 5, 5, 1, 1, 4},   // diagonal
      {6, 2, 2, 6, -1, 1, 4},  // the other diagonal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    // A new canvas for each case, since pixels left from the previous line would count as wrongly
    // painted.
    Attach(12, 12);
    InitPalette();
    DrawLine(c.x1, c.y1, c.x2, c.y2, Red);
    std::vector<std::pair<int, int>> painted;
    for (int k = 0; k < c.n; ++k) painted.emplace_back(c.x1 + k * c.dx, c.y1 + k * c.dy);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool on = std::find(painted.begin(), painted.end(), std::make_pair(x, y)) != painted.end();
        ASSERT_EQ(C().GetPixel(x, y), on ? MakeColor(160, 28, 28) : kWhite) << "at " << x << "," << y;
      }
    }
  }
}

// Horizontal values 0, 1, 2 put x at the left edge, middle or right edge of the text; vertical
// values 0, 1, 2 put y at its bottom, middle or top. Halves are cut off: a width of 7 moves the
// cell left by 3, where rounding would move it by 4.
TEST_F(KernelTest, DrawTextPlacesTheCellByTheAlignment) {
  Attach(200, 100);
  // A font with an odd text height and a text of odd width tell "div 2" from rounding.
  std::string text;
  // The loop ends as soon as a text is found, before another size is set, so the canvas keeps the
  // matching font size and the measurements below belong to it. With even sizes only, truncation
  // and rounding would give the same result and the test would prove nothing.
  for (int size = 8; size < 30 && text.empty(); ++size) {
    C().SetFontSize(size);
    if (C().TextHeight("T") % 2 == 0) continue;
    for (const char* candidate : {"T", "Ti", "Tim", "Wa", "Zeit", "abc", "Sonne", "Mittag"}) {
      if (C().TextWidth(candidate) % 2 == 1) {
        text = candidate;
        break;
      }
    }
  }
  ASSERT_FALSE(text.empty()) << "no font size with an odd text height and a text of odd width";
  const int w = C().TextWidth(text);
  const int h = C().TextHeight(text);
  const int x = 100, y = 50;

  struct Case {
    int h, v, left, top;
  };
  // Alignment values beyond 2 leave the coordinate as given.
  const Case cases[] = {
      {0, 0, x, y - h},     {1, 0, x - w / 2, y - h},     {2, 0, x - w, y - h},
      {0, 1, x, y - h / 2}, {1, 1, x - w / 2, y - h / 2}, {2, 1, x - w, y - h / 2},
      {0, 2, x, y},         {1, 2, x - w / 2, y},         {2, 2, x - w, y},
      {3, 3, x, y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("align " + std::to_string(c.h) + "," + std::to_string(c.v));
    // Red under the text makes the white cell the only white area, so BoundsOf returns exactly the
    // cell. The count of w * h then shows that it has no holes.
    Paint(MakeColor(255, 0, 0));
    SetTextAlign(static_cast<std::uint8_t>(c.h), static_cast<std::uint8_t>(c.v));
    SetTextBack(White);
    // White text on its white box: the box is exactly the text cell.
    DrawText(x, y, text, White);
    const Rect box = BoundsOf(kWhite);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.right, c.left + w);
    EXPECT_EQ(box.bottom, c.top + h);
    EXPECT_EQ(CountIn(box, kWhite), w * h);
  }
}

// A background index of 0 or more fills the text cell with that colour before the glyphs show,
// while -1 leaves the canvas visible between them. The palette is not installed here, so index 14
// is the default (255, 255, 0) and not the palette's (252, 252, 72).
TEST_F(KernelTest, DrawTextBoxOrTransparentBackground) {
  Attach(120, 40);
  const ColorRef red = MakeColor(255, 0, 0);
  const std::string text = "Hallo";
  const int w = C().TextWidth(text);
  const int h = C().TextHeight(text);
  const Rect cell{10, 10, 10 + w, 10 + h};
  const Rect all{0, 0, 120, 40};

  struct Case {
    int back;
    std::optional<ColorRef> box;
  };
  const Case cases[] = {
      {15, kWhite},
      {14, MakeColor(255, 255, 0)},
      {-1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text back " + std::to_string(c.back));
    Paint(red);
    SetTextAlign(0, 2);
    SetTextBack(c.back);
    DrawText(10, 10, text, Black);
    // Outside the cell nothing changes.
    EXPECT_EQ(CountIn(all, red) - CountIn(cell, red), 120 * 40 - w * h);
    // Some glyph ink lies inside the cell.
    const int background = c.box ? CountIn(cell, *c.box) : CountIn(cell, red);
    // Fewer than w * h background pixels means that glyphs were drawn, and more than 0 means that
    // they did not cover the cell completely. Exact counts would depend on the font.
    EXPECT_LT(background, w * h);
    EXPECT_GT(background, 0);
    if (c.box) {
      EXPECT_EQ(CountIn(cell, red), 0);
    } else {
      // Transparent text on red with black ink must bring in no white at all, which a box in the
      // usual background colour would do.
      EXPECT_EQ(CountIn(all, kWhite), 0);
    }
  }
}

// The intensity becomes k = intensity x 1.15, rounded and limited to 255, and each component
// becomes component x k / 255, rounded. For intensity 100, k is 115, so 160 gives 72.2, stored as
// 72, and 28 gives 12.6, stored as 13. The outline is on when its index differs from the fill
// index; the scaled fill colour plays no part in that.
TEST_F(KernelTest, SetFillScalesTheColorByIntensity) {
  InitPalette();
  struct Case {
    int intensity, color, outline;
    Rgb fill;
    bool outlineOn;
  };
  const Case cases[] = {
      {255, 4, 4, {160, 28, 28}, false},  // full colour, outline colour = fill colour
      {222, 4, 1, {160, 28, 28}, true},   // 222 x 1.15 rounds to 255
      {221, 4, 1, {159, 28, 28}, true},   // k = 254
      {100, 4, 0, {72, 13, 13}, true},    // k = 115
      {100, 15, 0, {115, 115, 115}, true}, {100, 14, 15, {114, 114, 32}, true}, {100, 13, 13, {79, 0, 114}, false},
      {20, 15, 3, {23, 23, 23}, true},     {300, 6, 2, {160, 120, 0}, true},  // k capped at 255
      {0, 15, 15, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SetFill(" + std::to_string(c.intensity) + ", " + std::to_string(c.color) + ", " +
                 std::to_string(c.outline) + ")");
    // A brush colour that no case produces, so the check sees whether SetFill really sets the
    // brush as well as FillColor.
    C().SetBrushColor(MakeColor(1, 2, 3));
    SetFill(c.intensity, c.color, c.outline);
    EXPECT_EQ(FillColor, ToColor(c.fill));
    EXPECT_EQ(C().BrushColor(), ToColor(c.fill));
    EXPECT_EQ(OutlineOn, c.outlineOn);
    // The outline index is stored even when the outline is switched off.
    EXPECT_EQ(OutlineColor, c.outline);
  }
}

// FillBar takes left, top, width and height. The fill covers x 10 to 209 and y 500 to 699, while
// the outline also runs along x = 210 and y = 700, one pixel beyond the fill on the right and
// bottom. Without an outline those two edges stay white.
TEST_F(KernelTest, FillBarFillsAndOutlinesItsEdges) {
  struct Case {
    int outline;  // colour index; equal to the fill colour switches the outline off
    bool outlined;
  };
  const Case cases[] = {{1, true}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outlined ? "with outline" : "without outline");
    Attach(260, 760);
    InitPalette();
    SetFill(255, Red, c.outline);
    // The bar fills with FillColor whatever the brush holds at the call.
    C().SetBrushColor(MakeColor(0, 255, 0));
    FillBar(10, 500, 200, 200);
    const ColorRef fill = MakeColor(160, 28, 28);
    const ColorRef blue = MakeColor(0, 0, 160);
    for (int y = 0; y < 760; ++y) {
      for (int x = 0; x < 260; ++x) {
        const bool onOutline =
            ((x == 10 || x == 210) && y >= 500 && y <= 700) || ((y == 500 || y == 700) && x >= 10 && x <= 210);
        const bool inFill = x >= 10 && x <= 209 && y >= 500 && y <= 699;
        ColorRef expected = kWhite;
        // The outline is tested before the fill because the left and top edges belong to both
        // areas, and there the outline colour must win.
        if (c.outlined && onOutline)
          expected = blue;
        else if (inFill)
          expected = fill;
        ASSERT_EQ(C().GetPixel(x, y), expected) << "at " << x << "," << y;
      }
    }
    // The green brush set before the call must be back afterwards, although the bar was filled
    // with another colour.
    EXPECT_EQ(C().BrushColor(), MakeColor(0, 255, 0));
  }
}

// The arguments are the centre and the two radii. The pen gets a marker colour first, which shows
// both that the outline takes its colour from OutlineColor and that the pen is put back
// afterwards.
TEST_F(KernelTest, DrawEllipseOutlinesInOutlineColorAndFillsWithTheBrush) {
  Attach(40, 30);
  InitPalette();
  SetFill(255, Yellow, Blue);
  C().SetPenColor(MakeColor(1, 2, 3));
  DrawEllipse(20, 15, 8, 5);
  const ColorRef yellow = MakeColor(252, 252, 72);
  const ColorRef blue = MakeColor(0, 0, 160);
  EXPECT_EQ(C().GetPixel(20, 15), yellow);
  EXPECT_GT(CountIn(Rect{0, 0, 40, 30}, blue), 0);
  // Nothing is painted outside the bounding rectangle.
  const Rect painted = [&] {
    // The bounds start inside out so that the first painted pixel sets all four sides. With
    // nothing painted they would stay so and pass the limits below; the check of the centre pixel
    // rules that out.
    Rect r{40, 30, 0, 0};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (C().GetPixel(x, y) != kWhite) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }();
  EXPECT_GE(painted.left, 12);
  EXPECT_GE(painted.top, 10);
  // The right and bottom bounds are exclusive, so 29 allows pixels up to x = 28, that is 20 + 8,
  // and 21 allows pixels up to y = 20, that is 15 + 5.
  EXPECT_LE(painted.right, 29);
  EXPECT_LE(painted.bottom, 21);
  EXPECT_EQ(C().PenColor(), MakeColor(1, 2, 3));
}

// The surface state that the operations change or put back.
struct SurfaceState {
  ColorRef penColor;
  PenStyle penStyle;
  int penWidth;
  ColorRef brushColor;
  BrushStyle brushStyle;
  std::string fontName;
  int fontSize;
  bool fontBold;
  ColorRef fontColor;
};

// The values fill SurfaceState by position, so their order must match the order of its fields. A
// new field needs a value here and a comparison in the test below.
SurfaceState StateOf(const platform::Canvas& c) {
  return {c.PenColor(), c.GetPenStyle(), c.PenWidth(), c.BrushColor(), c.GetBrushStyle(),
          c.FontName(), c.FontSize(),    c.FontBold(), c.FontColor()};
}

// Each case names only what an operation may change; everything else must come back as it was.
// DrawLine, for instance, leaves its colour in the pen, while DrawEllipse leaves no trace. Drawing
// text changes the font colour but must restore the brush, whether it was solid or clear.
TEST_F(KernelTest, OperationsLeaveThePenBrushAndFontAsDocumented) {
  const ColorRef pen0 = MakeColor(1, 2, 3), brush0 = MakeColor(4, 5, 6), font0 = MakeColor(7, 8, 9);
  struct Case {
    const char* name;
    BrushStyle brushBefore;
    std::function<void()> op;
    std::function<void(SurfaceState&)> change;  // applied to the state before: what is expected after
  };
  const Case cases[] = {
      {"DrawLine", BrushStyle::Solid, [] { DrawLine(1, 1, 8, 1, Red); },
       [](SurfaceState& s) { s.penColor = MakeColor(160, 28, 28); }},
      {"DrawText on a box", BrushStyle::Solid, [] { DrawText(2, 20, "Tag", Blue); },
       [](SurfaceState& s) { s.fontColor = MakeColor(0, 0, 160); }},
      {"DrawText on a box, clear brush", BrushStyle::Clear, [] { DrawText(2, 20, "Tag", Blue); },
       [](SurfaceState& s) { s.fontColor = MakeColor(0, 0, 160); }},
      {"DrawText transparent", BrushStyle::Solid,
       [] {
         SetTextBack(-1);
         DrawText(2, 20, "Tag", Green);
       },
       [](SurfaceState& s) { s.fontColor = MakeColor(0, 160, 0); }},
      {"DrawText transparent, clear brush", BrushStyle::Clear,
       [] {
         SetTextBack(-1);
         DrawText(2, 20, "Tag", Green);
       },
       [](SurfaceState& s) { s.fontColor = MakeColor(0, 160, 0); }},
      {"SetFill", BrushStyle::Solid, [] { SetFill(100, White, Red); },
       [](SurfaceState& s) { s.brushColor = MakeColor(115, 115, 115); }},
      {"FillBar with outline", BrushStyle::Solid,
       [] {
         FillColor = MakeColor(10, 20, 30);
         OutlineOn = true;
         OutlineColor = Green;
         FillBar(2, 2, 10, 8);
       },
       [](SurfaceState& s) { s.penColor = MakeColor(0, 160, 0); }},
      {"FillBar without outline", BrushStyle::Solid,
       [] {
         FillColor = MakeColor(10, 20, 30);
         OutlineOn = false;
         OutlineColor = Green;
         FillBar(2, 2, 10, 8);
       },
       [](SurfaceState&) {}},
      {"DrawEllipse", BrushStyle::Solid,
       [] {
         OutlineColor = Green;
         DrawEllipse(20, 15, 6, 4);
       },
       [](SurfaceState&) {}},
      {"ClearScreen", BrushStyle::Solid, [] { ClearScreen(); }, [](SurfaceState&) {}},
      {"SetFont", BrushStyle::Solid, [] { SetFont("Courier", 12, 1); },
       [](SurfaceState& s) {
         s.fontName = "Courier";
         s.fontSize = 12;
         s.fontBold = true;
       }},
      {"SetFontSize", BrushStyle::Solid, [] { SetFontSize(14); }, [](SurfaceState& s) { s.fontSize = 14; }},
      {"SetPenWidth", BrushStyle::Solid, [] { SetPenWidth(3); }, [](SurfaceState& s) { s.penWidth = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Attach(40, 30);
    // Needed in each round: the expected colours are palette colours, and InitPalette sets the
    // text background back to 15, so a SetTextBack(-1) in one case does not reach the next. It
    // comes before the marker colours so that it cannot disturb them.
    InitPalette();
    C().SetPenColor(pen0);
    C().SetPenStyle(PenStyle::Clear);  // a style FillBar must put back
    C().SetPenWidth(1);
    C().SetBrushColor(brush0);
    C().SetBrushStyle(c.brushBefore);
    C().SetFontColor(font0);
    // Taken before the operation runs and then adjusted by the case's change. Taken afterwards, it
    // would compare the result with itself.
    SurfaceState expected = StateOf(C());
    c.op();
    c.change(expected);
    const SurfaceState after = StateOf(C());
    EXPECT_EQ(after.penColor, expected.penColor);
    EXPECT_EQ(after.penStyle, expected.penStyle);
    EXPECT_EQ(after.penWidth, expected.penWidth);
    EXPECT_EQ(after.brushColor, expected.brushColor);
    EXPECT_EQ(after.brushStyle, expected.brushStyle);
    EXPECT_EQ(after.fontName, expected.fontName);
    EXPECT_EQ(after.fontSize, expected.fontSize);
    EXPECT_EQ(after.fontBold, expected.fontBold);
    EXPECT_EQ(after.fontColor, expected.fontColor);
  }
}

// SetFont must set name, size and weight and refresh CharWidth and CharHeight, while font colour
// and text alignment stay as they were. The measurements are compared with MetricsOf for the same
// font.
TEST_F(KernelTest, SetFontSetsTheFontAndMeasuresT) {
  struct Case {
    const char* name;
    int size, bold;
    bool expectBold;
  };
  const Case cases[] = {
      {"Courier", 10, 0, false},
      {"MS Sans Serif", 16, 1, true},
      {"System", 12, 2, false},  // only 1 means bold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
    SetTextAlign(1, 2);
    C().SetFontColor(MakeColor(5, 6, 7));
    SetFont(c.name, c.size, c.bold);
    EXPECT_EQ(C().FontName(), c.name);
    EXPECT_EQ(C().FontSize(), c.size);
    EXPECT_EQ(C().FontBold(), c.expectBold);
    const auto [w, h] = MetricsOf(c.name, c.size, c.expectBold);
    EXPECT_EQ(CharWidth, w);
    EXPECT_EQ(CharHeight, h);
    EXPECT_EQ(C().FontColor(), MakeColor(5, 6, 7));
    EXPECT_EQ(TextAlignH, 1);
    EXPECT_EQ(TextAlignV, 2);
  }
  // SetFontSize keeps name and weight and measures again.
  SetFont("Courier", 10, 1);
  SetFontSize(20);
  EXPECT_EQ(C().FontName(), "Courier");
  EXPECT_TRUE(C().FontBold());
  const auto [w20, h20] = MetricsOf("Courier", 20, true);
  EXPECT_EQ(CharWidth, w20);
  EXPECT_EQ(CharHeight, h20);
}

// The cursor's y is the bottom of the text line, so a text at (100, 50) has its cell end at 50.
// Afterwards x goes to CharWidth, not back to 100, and y goes down by CharHeight, so the next line
// ends at 50 + CharHeight.
TEST_F(KernelTest, WriteTextLineMovesTheCursorToTheNextLine) {
  Attach(300, 200);
  InitPalette();
  SetTextBack(Yellow);
  const ColorRef yellow = MakeColor(252, 252, 72);
  // A text of blanks: its box is all background, so it shows where the cell lies.
  const std::string text = "   ";
  const int w = C().TextWidth(text);
  const int h = C().TextHeight(text);

  SetTextPos(100, 50);
  WriteTextLine(text);
  EXPECT_EQ(BoundsOf(yellow).left, 100);
  EXPECT_EQ(BoundsOf(yellow).bottom, 50);
  EXPECT_EQ(TextCursorX, CharWidth);
  EXPECT_EQ(TextCursorY, 50 + CharHeight);

  // Wipes the first line's box; otherwise BoundsOf would span both lines.
  Paint(kWhite);
  WriteTextLine(text);
  const Rect second = BoundsOf(yellow);
  EXPECT_EQ(second.left, CharWidth);
  EXPECT_EQ(second.top, 50 + CharHeight - h);
  EXPECT_EQ(second.right, CharWidth + w);
  EXPECT_EQ(second.bottom, 50 + CharHeight);
  EXPECT_EQ(TextCursorY, 50 + 2 * CharHeight);
}

// The limit is checked before the move, not after it. Starting at 59 with a height of 60, the
// first line still moves the cursor past the limit, and the second leaves it there.
TEST_F(KernelTest, WriteTextLineStopsMovingAtScreenHeight) {
  struct Case {
    int startY;
    int linesAfterOne, linesAfterTwo;  // expected cursor y = startY + lines * CharHeight
  };
  // Below ScreenHeight the cursor moves one line down; from ScreenHeight on it stays.
  const Case cases[] = {{0, 1, 2}, {59, 1, 1}, {60, 0, 0}, {75, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("start y " + std::to_string(c.startY));
    Attach(100, 60);
    SetTextPos(7, c.startY);
    WriteTextLine("  ");
    EXPECT_EQ(TextCursorX, CharWidth);
    EXPECT_EQ(TextCursorY, c.startY + c.linesAfterOne * CharHeight);
    WriteTextLine("  ");
    EXPECT_EQ(TextCursorY, c.startY + c.linesAfterTwo * CharHeight);
  }
  // At ScreenHeight every line is written at that same height.
  Attach(100, 60);
  InitPalette();
  SetTextBack(Yellow);
  const ColorRef yellow = MakeColor(252, 252, 72);
  const int h = C().TextHeight("  ");
  SetTextPos(7, 60);
  WriteTextLine("  ");
  // Removes the first line, so the box measured below can only come from the second one, written
  // at the unchanged height with x now at CharWidth.
  Paint(kWhite);
  WriteTextLine("  ");
  const Rect box = BoundsOf(yellow);
  EXPECT_EQ(box.left, CharWidth);
  EXPECT_EQ(box.top, 60 - h);
  EXPECT_EQ(box.bottom, 60);
}

// The screen size is set smaller than the canvas, 28 x 17 against 30 x 20, so the red strip left
// on the right and at the bottom proves that clearing follows ScreenWidth and ScreenHeight. The
// status text is emptied, but alignment, cursor, fill and outline survive.
TEST_F(KernelTest, ClearScreenFillsTheScreenWhiteAndKeepsTheDrawingState) {
  Attach(30, 20);
  ScreenWidth = 28;
  ScreenHeight = 17;
  InitPalette();
  SetTextAlign(1, 2);
  SetTextPos(5, 6);
  SetFill(100, Red, Blue);
  const ColorRef fill = FillColor;
  // Has to follow SetFill, which sets the brush itself. The brush now differs from FillColor, so
  // the checks can tell the two apart.
  C().SetBrushColor(MakeColor(0, 0, 255));
  Paint(MakeColor(255, 0, 0));
  StatusText = "Tag 12";

  ClearScreen();

  EXPECT_TRUE(StatusText.empty());
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(C().GetPixel(x, y), x < 28 && y < 17 ? kWhite : MakeColor(255, 0, 0)) << x << "," << y;
  EXPECT_EQ(C().BrushColor(), MakeColor(0, 0, 255));
  EXPECT_EQ(TextAlignH, 1);
  EXPECT_EQ(TextAlignV, 2);
  EXPECT_EQ(TextCursorX, 5);
  EXPECT_EQ(TextCursorY, 6);
  EXPECT_EQ(FillColor, fill);
  EXPECT_TRUE(OutlineOn);
  EXPECT_EQ(OutlineColor, Blue);
}

// The largest coordinates are the canvas size minus 1, read at each call: 37 x 23 gives 36 and 22,
// and a resize shows at once. The large ScreenWidth and ScreenHeight must have no influence.
TEST_F(KernelTest, ScreenMaxFollowsTheCurrentClientSize) {
  Attach(37, 23);
  ScreenWidth = 1000;
  ScreenHeight = 800;
  EXPECT_EQ(ScreenMaxX(), 36);
  EXPECT_EQ(ScreenMaxY(), 22);
  C().Resize(50, 41);
  EXPECT_EQ(ScreenMaxX(), 49);
  EXPECT_EQ(ScreenMaxY(), 40);
}

// The whole part of the code is the width and the digit after the point is the number of decimals.
// Without decimals the field is as wide as the width says. With decimals it also has room for the
// point, the decimals and a sign: 2.1 gives 2 + 1 + 1 + 1 = 5 characters, as in " 23.4". A value
// that rounds to zero loses its minus sign.
TEST(RealToText, FormatsByWidthAndDecimalsCode) {
  struct Case {
    Real value, code;
    const char* text;
  };
  const Case cases[] = {
      {30.0L, 3.0L, " 30"},       {-5.0L, 1.0L, "-5"},  // the field grows
      {2.5L, 1.0L, "2"},                                // tie to even
      {3.5L, 1.0L, "4"},          {23.44L, 2.1L, " 23.4"},   {-23.44L, 2.1L, "-23.4"},
      {0.98561L, 1.3L, " 0.986"}, {0.125L, 1.2L, " 0.12"},  // the exact binary tie rounds to even
      {1234.5L, 0.0L, "1234"},                              // code 0: no leading blanks
      {-7.6L, 0.0L, "-8"},        {0.4L, 0.0L, "0"},         {-0.4L, 0.0L, "0"},
      {12.0L, 5.0L, "   12"},     {-3.0L, 4.2L, "   -3.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RealToText(c.value, c.code), c.text);
  }
}

// The shared pixel helpers count only what lies on the canvas: a rectangle that reaches
// past the edges counts its part on the canvas, also for black, the colour GetPixel gives
// outside; the unchanged check puts the canvas back after a drawing that changed it.
TEST_F(KernelTest, PixelHelpersCountOnTheCanvasOnlyAndPutTheCanvasBack) {
  Attach(10, 8);
  const ColorRef black = MakeColor(0, 0, 0);
  Paint(black);
  EXPECT_EQ(CountIn(Rect{-5, -5, 15, 13}, black), 80);
  EXPECT_EQ(CountIn(Rect{10, 0, 20, 8}, black), 0);
  EXPECT_EQ(testsupport::CountOtherThan(C(), Rect{-3, -3, 4, 4}, kWhite), 16);
  const auto before = testsupport::Snapshot(C());
  EXPECT_TRUE(testsupport::LeavesCanvasUnchanged(C(), [] {}));
  // The drawing changes one pixel, so the helper must report false. The comparison with the
  // earlier snapshot then shows that this pixel was restored.
  EXPECT_FALSE(testsupport::LeavesCanvasUnchanged(C(), [this] { C().SetPixel(3, 2, kWhite); }));
  EXPECT_EQ(testsupport::Snapshot(C()), before);
}

// The checked accessor reaches every entry of the table and no index beside it: a
// drawing with a colour index outside the table stops with a clear fault instead of
// reading whatever lies behind it.
TEST_F(KernelTest, ColorIndicesOutsideTheTableAreRefused) {
  for (int index : {0, 15, 255}) {
    ColorAt(index) = MakeColor(1, 2, 3);
    EXPECT_EQ(ColorTable[static_cast<std::size_t>(index)], MakeColor(1, 2, 3)) << index;
  }
  // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
  // an int before the minus sign applies. It and -1 check that negative indices are refused and
  // not turned into large positive ones that slip through.
  for (int index : {-1, 256, -2147483647 - 1}) EXPECT_THROW(ColorAt(index), std::out_of_range) << index;
  Attach(4, 4);
  EXPECT_THROW(DrawLine(0, 0, 3, 3, 256), std::out_of_range);
}

}  // namespace
}  // namespace kerneltest
