// Exact-pixel tests of the software canvas on small surfaces.
#include "platform/raster/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/pictures/Bmp.h"
#include "platform/raster/Font.h"

namespace platform {
namespace {

// These must stay compile-time constants, because Picture uses them as case labels.
constexpr ColorRef kWhite = MakeColor(255, 255, 255);
constexpr ColorRef kBlack = MakeColor(0, 0, 0);
constexpr ColorRef kRed = MakeColor(255, 0, 0);
constexpr ColorRef kBlue = MakeColor(0, 0, 255);
// Green stops at 160; the blending test further down divides by that number.
constexpr ColorRef kGreen = MakeColor(0, 160, 0);

// The canvas as rows of characters: '.' white, '#' black, 'r' red, 'b' blue, 'g' green,
// '?' anything else.
std::string Picture(const Canvas& c) {
  // Each row, the last one included, ends with a line break, so expected pictures must end with
  // one as well.
  std::string s;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      switch (c.GetPixel(x, y)) {
        case kWhite: s += '.'; break;
        case kBlack: s += '#'; break;
        case kRed: s += 'r'; break;
        case kBlue: s += 'b'; break;
        case kGreen: s += 'g'; break;
        default: s += '?'; break;
      }
    }
    s += '\n';
  }
  return s;
}

// The comparison adds 1 or 0, so this counts the pixels that differ from the background.
int CountNot(const Canvas& c, ColorRef background) {
  int n = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) n += c.GetPixel(x, y) != background;
  return n;
}

// The smallest rectangle holding every pixel that is not the background colour.
Rect InkBox(const Canvas& c, ColorRef background) {
  // Right and bottom are exclusive, as in the dirty rectangle, so the two compare directly. With
  // no ink the box stays empty.
  Rect box{};
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      if (c.GetPixel(x, y) == background) continue;
      // An empty box means that nothing has been found yet. The first pixel makes it 1 by 1;
      // without this step the minimum would stick to the initial 0,0.
      if (box.Empty()) {
        box = Rect{x, y, x + 1, y + 1};
        continue;
      }
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Used in failure messages, so that a wrong rectangle is shown with its numbers.
std::string Str(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// ---------------------------------------------------------------- state and pixels

TEST(CanvasTest, NewAndResizedCanvasIsWhiteAndWholeDirty) {
  Canvas c(7, 5);
  EXPECT_EQ(c.Width(), 7);
  EXPECT_EQ(c.Height(), 5);
  EXPECT_EQ(CountNot(c, kWhite), 0);
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{0, 0, 7, 5})) << Str(c.DirtyRect());
  // The old surface is painted red and its dirty mark cleared, so leftover pixels or a missing
  // mark after Resize would show.
  c.SetBrushColor(kRed);
  c.FillRect(Rect{0, 0, 7, 5});
  c.ClearDirty();
  c.Resize(4, 9);
  EXPECT_EQ(c.Width(), 4);
  EXPECT_EQ(c.Height(), 9);
  EXPECT_EQ(CountNot(c, kWhite), 0);
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{0, 0, 4, 9})) << Str(c.DirtyRect());
}

TEST(CanvasTest, SettingTheBrushColorMakesAClearBrushSolid) {
  Canvas c(4, 4);
  c.SetBrushStyle(BrushStyle::Clear);
  // Checked first, so that the solid style seen next can only come from setting the colour.
  ASSERT_EQ(c.GetBrushStyle(), BrushStyle::Clear);
  c.SetBrushColor(kBlue);
  EXPECT_EQ(c.GetBrushStyle(), BrushStyle::Solid);
  EXPECT_EQ(c.BrushColor(), kBlue);
  // Setting the style afterwards keeps the colour.
  c.SetBrushStyle(BrushStyle::Clear);
  EXPECT_EQ(c.BrushColor(), kBlue);
  EXPECT_EQ(c.GetBrushStyle(), BrushStyle::Clear);
}

TEST(CanvasTest, SetAndReadPixelsInsideAndOutside) {
  Canvas c(5, 4);
  // A new canvas is wholly dirty, so the mark has to be cleared before a test can see what its own
  // drawing marks.
  c.ClearDirty();
  const ColorRef odd = MakeColor(1, 2, 3);
  c.SetPixel(0, 0, odd);
  c.SetPixel(4, 3, kRed);
  EXPECT_EQ(c.GetPixel(0, 0), odd);
  EXPECT_EQ(c.GetPixel(4, 3), kRed);
  // Row and Pixels expose the same memory as GetPixel: rows from the top, columns from the left.
  EXPECT_EQ(c.Row(3)[4], kRed);
  EXPECT_EQ(c.Pixels()[0], odd);
  // Two single pixels in opposite corners are enough to mark the whole canvas, since one rectangle
  // has to hold both.
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{0, 0, 5, 4})) << Str(c.DirtyRect());
  c.ClearDirty();
  struct P {
    int x, y;
  };
  // One step beyond each side, then the extreme int values.
  for (P p : {P{-1, 0}, P{5, 0}, P{0, -1}, P{0, 4}, P{INT_MIN, INT_MIN}, P{INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    c.SetPixel(p.x, p.y, kBlue);
    // Writing outside is ignored and reading outside yields 0, with no error in either case.
    EXPECT_EQ(c.GetPixel(p.x, p.y), 0u);
  }
  EXPECT_TRUE(c.DirtyRect().Empty());
  EXPECT_EQ(CountNot(c, kWhite), 2);
}

// ---------------------------------------------------------------- rectangle fill

TEST(CanvasTest, FillCoversLeftTopButNotRightBottomEdge) {
  struct Case {
    Rect r;
  };
  // Besides ordinary and clipped rectangles there are empty ones, one with its sides reversed, two
  // that merely touch an edge from outside, and one whose width does not fit an int.
  const Case cases[] = {
      {{2, 3, 7, 5}},     {{0, 0, 20, 20}},    {{-5, -5, 3, 2}},
      {{15, 18, 40, 30}}, {{4, 4, 4, 9}},      {{4, 4, 9, 4}},
      {{9, 9, 3, 3}},     {{-100, 5, 100, 6}}, {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {{20, 0, 30, 20}},  {{0, -7, 20, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(Str(k.r));
    Canvas c(20, 20);
    c.ClearDirty();
    c.SetBrushColor(kRed);
    c.SetPenColor(kBlue);  // the pen draws no border
    c.FillRect(k.r);
    // The part on the canvas. For reversed, empty or outside rectangles the result is empty, and
    // then nothing may be marked dirty.
    Rect expect{std::max(k.r.left, 0), std::max(k.r.top, 0), std::min(k.r.right, 20), std::min(k.r.bottom, 20)};
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        // Compares coordinates and avoids widths, because right - left would overflow for the
        // INT_MIN to INT_MAX case.
        const bool in = x >= k.r.left && x < k.r.right && y >= k.r.top && y < k.r.bottom;
        ASSERT_EQ(c.GetPixel(x, y), in ? kRed : kWhite) << x << "," << y;
      }
    if (expect.Empty()) {
      EXPECT_TRUE(c.DirtyRect().Empty()) << Str(c.DirtyRect());
    } else {
      EXPECT_TRUE(SameRect(c.DirtyRect(), expect)) << Str(c.DirtyRect());
    }
  }
}

TEST(CanvasTest, DirtyRectangleGrowsToTheUnionOfWhatChanged) {
  Canvas c(20, 20);
  c.ClearDirty();
  EXPECT_TRUE(c.DirtyRect().Empty());
  c.SetBrushColor(kRed);
  c.FillRect(Rect{3, 4, 6, 8});
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{3, 4, 6, 8})) << Str(c.DirtyRect());
  // Paints columns 10 to 14 of row 2. The end point is left out, so the union ends at 15 and not
  // at 16.
  c.PolyLine(10, 2, 15, 2);
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{3, 2, 15, 8})) << Str(c.DirtyRect());
  // The pixel counts as the box from (1,12) to (2,13), which moves the left side to 1 and the
  // bottom to 13.
  c.SetPixel(1, 12, kBlue);
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{1, 2, 15, 13})) << Str(c.DirtyRect());
  // Drawing wholly outside the canvas changes nothing.
  c.FillRect(Rect{30, 30, 40, 40});
  c.PolyLine(-10, -3, 50, -3);
  c.Ellipse(-30, -30, -10, -10);
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{1, 2, 15, 13})) << Str(c.DirtyRect());
  // MarkDirty clips to the canvas.
  c.MarkDirty(Rect{-5, 10, 3, 100});
  // The mark is cut to (0,10)-(3,20) first; joined with the earlier box that gives (0,2)-(15,20).
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{0, 2, 15, 20})) << Str(c.DirtyRect());
  c.ClearDirty();
  c.SetPenWidth(3);
  c.PolyLine(5, 5, 9, 5);
  // The line has the points 5 to 8, and a pen of 3 adds one pixel on each side: columns 4 to 9 and
  // rows 4 to 6.
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{4, 4, 10, 7})) << Str(c.DirtyRect());
  c.ClearDirty();
  c.Ellipse(2, 3, 8, 6);
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{2, 3, 8, 6})) << Str(c.DirtyRect());
}

// ---------------------------------------------------------------- lines

TEST(CanvasTest, ThinLinesPaintTheirStartButNotTheirEndPoint) {
  struct Case {
    int x1, y1, x2, y2;
    const char* picture;
  };
  // In the slope 1/2 case the ideal row at x = 1 is 0.5 and the pixel lands in row 1; at x = 3 it
  // is 1.5 and lands in row 2. Ties there go towards the end point. Reversing a line moves the
  // missing pixel to the other end: 6 to 1 paints columns 6 down to 2.
  const Case cases[] = {
      {1, 1, 6, 1, ".......\n.#####.\n.......\n.......\n"},
      {6, 2, 1, 2, ".......\n.......\n..#####\n.......\n"},
      {3, 0, 3, 4, "...#...\n...#...\n...#...\n...#...\n"},
      {3, 3, 3, 0, ".......\n...#...\n...#...\n...#...\n"},
      {0, 0, 4, 4, "#......\n.#.....\n..#....\n...#...\n"},
      {6, 0, 2, 4, "......#\n.....#.\n....#..\n...#...\n"},
      // Slope 1/2: the row changes half-way, at the exact tie.
      {0, 0, 6, 3, "#......\n.##....\n...##..\n.....#.\n"},
      // Steep line: one pixel per row.
      {1, 0, 3, 4, ".#.....\n..#....\n..#....\n...#...\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x1) + "," + std::to_string(k.y1) + " -> " + std::to_string(k.x2) + "," +
                 std::to_string(k.y2));
    Canvas c(7, 4);
    c.SetPenColor(kBlack);
    c.PolyLine(k.x1, k.y1, k.x2, k.y2);
    EXPECT_EQ(Picture(c), k.picture);
  }
}

TEST(CanvasTest, ZeroLengthAndClearPenLinesPaintNothing) {
  for (int width : {1, 2, 3, 7}) {
    SCOPED_TRACE(width);
    Canvas c(10, 10);
    c.ClearDirty();
    c.SetPenWidth(width);
    // Start and end are the same point. As the end point is not painted, nothing remains, whatever
    // the pen width.
    c.PolyLine(5, 5, 5, 5);
    c.SetPenStyle(PenStyle::Clear);
    c.PolyLine(1, 1, 8, 6);
    // With pen and brush both clear an ellipse has neither outline nor filling.
    c.SetBrushStyle(BrushStyle::Clear);
    c.Ellipse(1, 1, 8, 8);
    EXPECT_EQ(CountNot(c, kWhite), 0);
  }
}

// Every thin line steps one pixel per column (or row, for a steep line) from the start
// to just before the end, each within half a pixel of the ideal line.
TEST(CanvasTest, ThinLinesAreBresenhamLines) {
  // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  // The ends may lie up to three pixels outside the 20 by 20 canvas, so part of the lines is
  // clipped.
  std::uniform_int_distribution<int> coord(-3, 22);
  for (int n = 0; n < 400; ++n) {
    const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " -> " + std::to_string(x2) + "," +
                 std::to_string(y2));
    Canvas c(20, 20);
    c.ClearDirty();
    c.PolyLine(x1, y1, x2, y2);
    // The dirty rectangle is exactly the box of the painted pixels.
    const Rect ink = InkBox(c, kWhite);
    if (ink.Empty()) {
      EXPECT_TRUE(c.DirtyRect().Empty()) << Str(c.DirtyRect());
    } else {
      EXPECT_TRUE(SameRect(c.DirtyRect(), ink)) << Str(c.DirtyRect()) << " " << Str(ink);
    }
    const int dx = x2 - x1, dy = y2 - y1;
    // The longer axis sets the steps; an exact diagonal counts as x-major.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Zero when both ends coincide. The loop then does not run, so the division by steps is not
    // reached.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    std::vector<std::pair<int, int>> expected;
    // Counts painted pixels in steps that are not judged one by one, so that the total at the end
    // still adds up.
    int uncertain = 0;
    for (int i = 0; i < steps; ++i) {
      // The coordinate along the longer axis at step i. Starting at i = 0 and stopping before
      // steps covers the start and leaves out the end.
      const int a = xMajor ? x1 + (dx > 0 ? i : -i) : y1 + (dy > 0 ? i : -i);
      const double t = static_cast<double>(i) / steps;
      // The exact position on the other axis. For (0,0) to (6,3), step 3 gives 1.5, so row 1 or
      // row 2 would both pass the half-pixel check.
      const double ideal = xMajor ? y1 + t * dy : x1 + t * dx;
      // Find the painted pixel on this column (row).
      int found = 0, at = 0;
      for (int b = 0; b < 20; ++b) {
        const int x = xMajor ? a : b, y = xMajor ? b : a;
        // The bounds test comes before GetPixel because a may lie off the canvas, where reading
        // yields 0 and would look like black ink.
        if (x >= 0 && x < 20 && y >= 0 && y < 20 && c.GetPixel(x, y) == kBlack) {
          ++found;
          at = b;
        }
      }
      // Skip the steps whose pixel may lie off the canvas (at a tie, either may).
      const bool visible = a >= 0 && a < 20 && std::ceil(ideal - 0.5) >= 0 && std::floor(ideal + 0.5) < 20;
      if (!visible) {
        uncertain += found;
        continue;
      }
      // One pixel per step: none would be a gap and two would make the line too thick.
      ASSERT_EQ(found, 1) << "step " << i;
      EXPECT_LE(std::fabs(at - ideal), 0.5 + 1e-9) << "step " << i;
      expected.emplace_back(a, at);
    }
    // Comparing totals catches ink in columns or rows that the loop did not visit, such as a
    // painted end point.
    EXPECT_EQ(CountNot(c, kWhite), static_cast<int>(expected.size()) + uncertain);
  }
}

// A line clipped by the canvas paints the same pixels as the same line on a canvas
// large enough to hold it.
TEST(CanvasTest, ClippedLinesMatchTheUnclippedLine) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> coord(-60, 80);
  // Pens of 1 to 4 cover odd and even widths, whose squares lie differently around the line.
  std::uniform_int_distribution<int> widthOf(1, 4);
  for (int n = 0; n < 300; ++n) {
    const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    // The first 150 lines are thin and the rest mix the widths, so both cases get a fair share of
    // the samples.
    const int pen = n < 150 ? 1 : widthOf(rng);
    SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " -> " + std::to_string(x2) + "," +
                 std::to_string(y2) + " width " + std::to_string(pen));
    Canvas small(20, 20), big(220, 220);
    small.SetPenWidth(pen);
    big.SetPenWidth(pen);
    small.PolyLine(x1, y1, x2, y2);
    // Shifted by 100, the coordinates run from 40 to 180. The whole line with its pen fits the 220
    // canvas, so nothing is clipped there. Moving both ends equally must not change how the line
    // is rounded.
    big.PolyLine(x1 + 100, y1 + 100, x2 + 100, y2 + 100);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(small.GetPixel(x, y), big.GetPixel(x + 100, y + 100)) << x << "," << y;
  }
}

TEST(CanvasTest, LinesWithExtremeCoordinatesAreClippedExactly) {
  struct Case {
    int x1, y1, x2, y2, pen;
    const char* picture;
  };
  // The differences reach 2^32 - 1, which no int can hold. INT_MAX,INT_MIN to INT_MIN,INT_MAX has
  // x + y = -1 and so just misses the canvas. In the last case column 0 is step 2^31 of 2^32 - 1,
  // barely over one half, so the line is already in row 1 there; column -1 would still be in row
  // 0.
  const Case cases[] = {
      {-2147483647, 2, 2147483647, 2, 1, "......\n......\n######\n......\n......\n"},
      {3, 2147483647, 3, -2147483647, 1, "...#..\n...#..\n...#..\n...#..\n...#..\n"},
      {-2147483647, -2147483647, 2147483647, 2147483647, 1, "#.....\n.#....\n..#...\n...#..\n....#.\n"},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, "#.....\n.#....\n..#...\n...#..\n....#.\n"},
      {2147483645, -2147483640, -2147483640, 2147483645, 1, ".....#\n....#.\n...#..\n..#...\n.#....\n"},
      {INT_MAX, INT_MIN, INT_MIN, INT_MAX, 1, "......\n......\n......\n......\n......\n"},
      {-2147483647, 1, 2147483647, 1, 3, "######\n######\n######\n......\n......\n"},
      {2147483647, 2147483647, 2147483647, -2147483647, 5, "......\n......\n......\n......\n......\n"},
      {-2147483647, -2147483647, -2147483647, 2147483647, 1, "......\n......\n......\n......\n......\n"},
      // Nearly flat and 2^32 long: the row changes just left of column 0.
      {INT_MIN, 0, INT_MAX, 1, 1, "......\n######\n......\n......\n......\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x1) + "," + std::to_string(k.y1) + " -> " + std::to_string(k.x2) + "," +
                 std::to_string(k.y2));
    Canvas c(6, 5);
    // Set after the canvas is created and before the line; the wide pens show that the stamps are
    // clipped like the points.
    c.SetPenWidth(k.pen);
    c.PolyLine(k.x1, k.y1, k.x2, k.y2);
    EXPECT_EQ(Picture(c), k.picture);
  }
}

TEST(CanvasTest, ThickLinesStampASquareOnEveryPointButTheLast) {
  struct Case {
    int x1, y1, x2, y2, pen;
    const char* picture;
  };
  // Traced for (1,1) to (4,4) with pen 3: the points are (1,1), (2,2) and (3,3), and each stamps a
  // 3 by 3 square around itself. The first square starts at (0,0) and the last ends at (4,4),
  // while (4,4) itself gets no stamp.
  const Case cases[] = {
      // Width 3: one pixel either side of the line; the last stamp (at x = 6) is missing.
      {2, 2, 6, 2, 3, "........\n.######.\n.######.\n.######.\n........\n"},
      // Width 2: the extra column and row lie right of and below each point.
      {2, 1, 2, 3, 2, "........\n..##....\n..##....\n..##....\n........\n"},
      {1, 1, 4, 4, 3, "###.....\n####....\n#####...\n.####...\n..###...\n"},
      // A thick zero-length line paints nothing.
      {4, 2, 4, 2, 3, "........\n........\n........\n........\n........\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x1) + "," + std::to_string(k.y1) + " -> " + std::to_string(k.x2) + "," +
                 std::to_string(k.y2));
    Canvas c(8, 5);
    c.SetPenWidth(k.pen);
    c.PolyLine(k.x1, k.y1, k.x2, k.y2);
    EXPECT_EQ(Picture(c), k.picture);
  }
}

// A thick line is the union of the pen squares centred on the thin line's pixels.
TEST(CanvasTest, ThickLineIsTheThinLineWidenedByThePen) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> coord(-5, 24);
  for (int pen : {2, 3, 4, 5}) {
    for (int n = 0; n < 60; ++n) {
      const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
      SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " -> " + std::to_string(x2) + "," +
                   std::to_string(y2) + " width " + std::to_string(pen));
      // The thin line on a canvas with a margin, so that its off-canvas points count.
      Canvas thin(40, 40);
      // Shifted by 10, the coordinates lie between 5 and 34, inside the 40 by 40 canvas. Points
      // that are off the small canvas are kept here, since their squares may still reach into it.
      thin.PolyLine(x1 + 10, y1 + 10, x2 + 10, y2 + 10);
      Canvas expected(20, 20);
      expected.SetBrushColor(kBlack);
      // How far the square starts before its point: 0 for pen 2, -1 for pens 3 and 4, -2 for pen
      // 5. An even pen thus has its extra column and row on the right and below: pen 4 covers -1
      // to 2.
      const int lo = -((pen - 1) / 2);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
          if (thin.GetPixel(x, y) == kBlack)
            expected.FillRect(Rect{x - 10 + lo, y - 10 + lo, x - 10 + lo + pen, y - 10 + lo + pen});
      Canvas thick(20, 20);
      thick.ClearDirty();
      thick.SetPenWidth(pen);
      thick.PolyLine(x1, y1, x2, y2);
      // The pictures are compared as text, so a failure prints both of them.
      ASSERT_EQ(Picture(thick), Picture(expected));
      // The mark must fit the ink exactly, so a stamp that is cut off or lies wholly outside may
      // not enlarge it.
      const Rect ink = InkBox(thick, kWhite);
      if (ink.Empty()) {
        EXPECT_TRUE(thick.DirtyRect().Empty()) << Str(thick.DirtyRect());
      } else {
        EXPECT_TRUE(SameRect(thick.DirtyRect(), ink)) << Str(thick.DirtyRect()) << " " << Str(ink);
      }
    }
  }
}

// ---------------------------------------------------------------- ellipses

TEST(CanvasTest, EllipsePicturesOutlineAndFill) {
  struct Case {
    int l, t, r, b, pen;
    bool brush;
    const char* picture;
  };
  // A pixel belongs to the ellipse when its centre does. In the 10 by 6 box the top row lies 2.5
  // above the centre, which leaves 5 * sqrt(1 - (2.5 / 3)^2) = 2.76 to either side: the centres at
  // 0.5, 1.5 and 2.5 fit, so six pixels. In the 3 by 3 box a corner centre is 1.41 from the
  // middle, less than the radius 1.5. A box of width 0 paints nothing.
  const Case cases[] = {
      {1, 1, 11, 7, 1, true,
       "............\n"
       "...######...\n"
       "..#rrrrrr#..\n"
       ".#rrrrrrrr#.\n"
       ".#rrrrrrrr#.\n"
       "..#rrrrrr#..\n"
       "...######...\n"
       "............\n"},
      {1, 1, 11, 7, 1, false,
       "............\n"
       "...######...\n"
       "..#......#..\n"
       ".#........#.\n"
       ".#........#.\n"
       "..#......#..\n"
       "...######...\n"
       "............\n"},
      // The corners are given as right/bottom first: the same box.
      {11, 7, 1, 1, 2, true,
       "............\n"
       "...######...\n"
       "..########..\n"
       ".##rrrrrr##.\n"
       ".##rrrrrr##.\n"
       "..########..\n"
       "...######...\n"
       "............\n"},
      // Three by three: the corner pixels' centres lie inside the circle.
      {2, 2, 5, 5, 1, true,
       "............\n"
       "............\n"
       "..###.......\n"
       "..#r#.......\n"
       "..###.......\n"
       "............\n"
       "............\n"
       "............\n"},
      {0, 3, 12, 5, 1, true,
       "............\n"
       "............\n"
       "............\n"
       "############\n"
       "############\n"
       "............\n"
       "............\n"
       "............\n"},
      {4, 4, 5, 5, 1, true,
       "............\n"
       "............\n"
       "............\n"
       "............\n"
       "....#.......\n"
       "............\n"
       "............\n"
       "............\n"},
      {4, 4, 4, 8, 1, true,
       "............\n"
       "............\n"
       "............\n"
       "............\n"
       "............\n"
       "............\n"
       "............\n"
       "............\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.l) + "," + std::to_string(k.t) + "," + std::to_string(k.r) + "," +
                 std::to_string(k.b) + " pen " + std::to_string(k.pen));
    Canvas c(12, 8);
    c.SetPenWidth(k.pen);
    c.SetBrushColor(kRed);
    // Has to follow SetBrushColor, which would make a clear brush solid again.
    if (!k.brush) c.SetBrushStyle(BrushStyle::Clear);
    c.Ellipse(k.l, k.t, k.r, k.b);
    EXPECT_EQ(Picture(c), k.picture);
  }
}

// Properties of every small ellipse: inside its box, touching all four sides, symmetric,
// one run per row, the outline the same with and without the brush, and the painted
// area the same with and without the pen.
TEST(CanvasTest, EllipsesFitTheirBoxAndAreSymmetric) {
  for (int w = 1; w <= 14; ++w) {
    for (int h = 1; h <= 14; ++h) {
      for (int pen : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " pen " + std::to_string(pen));
        const int l = 3, t = 2;
        // The same ellipse three times: outline and filling, outline alone, filling alone.
        Canvas full(20, 20), ring(20, 20), brushOnly(20, 20);
        for (Canvas* c : {&full, &ring, &brushOnly}) {
          c->SetPenWidth(pen);
          c->SetBrushColor(kRed);
        }
        // After the loop on purpose, because setting the brush colour in it makes the brush solid.
        ring.SetBrushStyle(BrushStyle::Clear);
        brushOnly.SetPenStyle(PenStyle::Clear);
        full.Ellipse(l, t, l + w, t + h);
        ring.Ellipse(l, t, l + w, t + h);
        brushOnly.Ellipse(l, t, l + w, t + h);
        bool top = false, bottom = false, left = false, right = false;
        for (int y = 0; y < 20; ++y) {
          // Counts the separate stretches of painted pixels in this row; more than one would mean
          // a hole or a stray pixel.
          int runs = 0;
          bool prev = false;
          for (int x = 0; x < 20; ++x) {
            const ColorRef p = full.GetPixel(x, y);
            const bool on = p != kWhite;
            // The box is half-open like a rectangle, so column l + w and row t + h must stay
            // white.
            const bool inBox = x >= l && x < l + w && y >= t && y < t + h;
            ASSERT_TRUE(inBox || !on) << x << "," << y;
            if (on && !prev) ++runs;
            prev = on;
            if (on) {
              // Collected over the whole picture: each side of the box has to be touched by at
              // least one pixel, otherwise the ellipse came out too small.
              top |= y == t;
              bottom |= y == t + h - 1;
              left |= x == l;
              right |= x == l + w - 1;
              // Mirror images across both axes of the box.
              EXPECT_EQ(p, full.GetPixel(2 * l + w - 1 - x, y)) << x << "," << y;
              // The mirror of row y is 2 * t + h - 1 - y: with t = 2 and h = 4, row 2 pairs with
              // row 5 and row 3 with row 4. Colours are compared, so outline and filling must both
              // be symmetric.
              EXPECT_EQ(p, full.GetPixel(x, 2 * t + h - 1 - y)) << x << "," << y;
            }
            // Pen pixels do not depend on the brush; the brush-only ellipse covers
            // exactly the pixels of the outlined one.
            EXPECT_EQ(p == kBlack, ring.GetPixel(x, y) == kBlack) << x << "," << y;
            EXPECT_EQ(ring.GetPixel(x, y) == kRed, false);
            // Clearing the pen must not shrink the shape: the brush then also covers the pixels
            // that the outline had.
            EXPECT_EQ(on, brushOnly.GetPixel(x, y) == kRed) << x << "," << y;
          }
          EXPECT_LE(runs, 1) << "row " << y;
        }
        EXPECT_TRUE(top && bottom && left && right);
      }
    }
  }
}

TEST(CanvasTest, LargeEllipseHasTheAreaOfTheInscribedEllipse) {
  struct Case {
    int w, h;
  };
  // Round, flat and tall shapes, all of which fit the 64 by 64 canvas from (2,3) on, so clipping
  // does not change the area.
  for (Case k : {Case{40, 30}, Case{57, 57}, Case{60, 9}, Case{11, 50}}) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    Canvas c(64, 64);
    c.SetBrushColor(kRed);
    c.Ellipse(2, 3, 2 + k.w, 3 + k.h);
    const double area = M_PI * k.w * k.h / 4.0;
    // Whole pixels only approximate the area, hence the margin. For 40 by 30 the area is 942.5 and
    // the count may differ by 39.7; the constant 2 helps the smaller shapes.
    EXPECT_NEAR(CountNot(c, kWhite), area, 0.04 * area + 2.0);
  }
}

TEST(CanvasTest, HugeEllipsesAreClippedWithoutOverflow) {
  Canvas c(10, 10);
  c.SetBrushColor(kRed);
  // The canvas lies near the centre of this ellipse: all brush.
  c.Ellipse(-2147483647, -2147483647, 2147483647, 2147483647);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(c.GetPixel(x, y), kRed) << x << "," << y;
  // The outline of an ellipse whose left side runs through column 0.
  Canvas d(10, 10);
  d.SetBrushColor(kRed);
  // The centre is (1000000000, 0) and both radii are 10^9. Within ten rows of the centre the left
  // side bends by far less than a pixel, so the outline stays in column 0 and the brush starts in
  // column 1.
  d.Ellipse(0, -1000000000, 2000000000, 1000000000);
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(d.GetPixel(0, y), kBlack) << y;
    EXPECT_EQ(d.GetPixel(1, y), kRed) << y;
  }
  Canvas e(10, 10);
  // This box is wider than an int can express. The next call passes the corners in reverse, and
  // the third keeps a tiny box at the far end of the range.
  e.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  e.Ellipse(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  e.Ellipse(INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5);
  EXPECT_EQ(CountNot(e, kWhite), 0);  // white brush, outline far away
}

// ---------------------------------------------------------------- copies and bitmaps

TEST(CanvasTest, CopyRectIsClippedAtBothEnds) {
  Canvas src(6, 4);
  // Every source pixel has its own colour and none is white, so a shifted copy cannot pass for a
  // correct one and untouched pixels stay recognisable.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) src.SetPixel(x, y, MakeColor(x * 10, y * 10, 7));
  struct Case {
    int x, y;
    Rect r;
  };
  // The rectangle's left top corner goes to (x, y) even where it lies outside the source. For
  // (1,1) with a rectangle from (-3,-2), source pixel (0,0) lands at (4,3).
  const Case cases[] = {
      {0, 0, {0, 0, 6, 4}},
      {2, 1, {1, 1, 4, 3}},
      {-2, -1, {0, 0, 6, 4}},
      {5, 3, {0, 0, 6, 4}},
      {1, 1, {-3, -2, 3, 2}},
      {0, 0, {4, 2, 10, 9}},
      {3, 3, {2, 2, 2, 4}},
      {9, 9, {0, 0, 6, 4}},
      {INT_MIN, INT_MIN, {0, 0, 6, 4}},
      {INT_MAX, 0, {0, 0, 6, 4}},
      {0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y) + " " + Str(k.r));
    Canvas dst(8, 6);
    dst.ClearDirty();
    dst.CopyRect(k.x, k.y, src, k.r);
    Rect changed{};
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        // The source pixel that lands here, if any.
        const long long sx = static_cast<long long>(x) - k.x + k.r.left;
        const long long sy = static_cast<long long>(y) - k.y + k.r.top;
        // A pixel is copied when its source lies both in the rectangle and on the source canvas;
        // the rest of the target must stay white.
        const bool from = sx >= k.r.left && sx < k.r.right && sy >= k.r.top && sy < k.r.bottom && sx >= 0 &&
                          sx < 6 && sy >= 0 && sy < 4;
        const ColorRef want = from ? src.GetPixel(static_cast<int>(sx), static_cast<int>(sy)) : kWhite;
        ASSERT_EQ(dst.GetPixel(x, y), want) << x << "," << y;
        // Builds the box of the copied pixels independently of the canvas, to be compared with its
        // dirty rectangle.
        if (from) {
          if (changed.Empty()) changed = Rect{x, y, x + 1, y + 1};
          changed.left = std::min(changed.left, x);
          changed.top = std::min(changed.top, y);
          changed.right = std::max(changed.right, x + 1);
          changed.bottom = std::max(changed.bottom, y + 1);
        }
      }
    if (changed.Empty()) {
      EXPECT_TRUE(dst.DirtyRect().Empty()) << Str(dst.DirtyRect());
    } else {
      EXPECT_TRUE(SameRect(dst.DirtyRect(), changed)) << Str(dst.DirtyRect());
    }
  }
}

TEST(CanvasTest, CopyRectWithinOneCanvasHandlesOverlap) {
  struct Case {
    int x, y;
    Rect r;
  };
  // Shifts in both directions along both axes. A copy that always ran from the top left would,
  // when shifting down or right, read pixels that it had already overwritten.
  const Case cases[] = {{1, 1, {0, 0, 5, 5}}, {0, 0, {1, 1, 6, 6}}, {2, 0, {0, 0, 5, 6}},
                        {0, 2, {0, 0, 6, 4}}, {0, 0, {0, 2, 6, 6}}, {1, 0, {0, 3, 5, 6}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y) + " " + Str(k.r));
    Canvas c(6, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) c.SetPixel(x, y, MakeColor(x, y, 1));
    // Taken before the copy: it serves as an untouched source for the expected result.
    const Canvas before = c;
    c.CopyRect(k.x, k.y, c, k.r);
    Canvas expected = before;
    // Same call, but source and target are different canvases, so overlap plays no part and the
    // result can act as the reference.
    expected.CopyRect(k.x, k.y, before, k.r);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(c.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
  }
}

TEST(CanvasTest, DrawBitmapAtItsOwnSizeClipped) {
  Bitmap b(3, 2);
  // Indexed by row first, then column, hence p[y][x] below.
  const ColorRef p[2][3] = {{kRed, kBlue, kBlack}, {kGreen, kWhite, kRed}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.SetPixel(x, y, p[y][x]);
  struct Case {
    int x, y;
    const char* picture;
  };
  // The pictures lack the last line break, which is added in the comparison. At INT_MAX the
  // position plus the size of the bitmap would overflow an int, and the result still has to be an
  // empty canvas.
  const Case cases[] = {
      {1, 1, ".....\n.rb#.\n.g.r.\n....."},
      {-1, 0, "b#...\n.r...\n.....\n....."},
      {3, 3, ".....\n.....\n.....\n...rb"},
      {5, 0, ".....\n.....\n.....\n....."},
      {INT_MAX, INT_MAX, ".....\n.....\n.....\n....."},
      {INT_MIN, 0, ".....\n.....\n.....\n....."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
    Canvas c(5, 4);
    c.DrawBitmap(k.x, k.y, b);
    EXPECT_EQ(Picture(c), std::string(k.picture) + "\n");
  }
}

// ---------------------------------------------------------------- text

class CanvasTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so a machine without the font reports
    // skipped tests and not failed ones.
    if (FindFont("Courier", 10, false) == nullptr) GTEST_SKIP() << "no fonts installed";
  }
};

TEST_F(CanvasTextTest, SolidBrushDrawsTheWholeCellAsABox) {
  Canvas c(60, 30);
  c.SetFontName("Courier");
  c.SetFontSize(10);
  c.SetBrushColor(kRed);
  c.SetFontColor(kBlue);
  // The last character is a single byte above 127, so the test also covers text outside ASCII.
  const std::string text = "Tp\xE4";
  // Measured after font and size are set, because both decide the size of the cell.
  const int w = c.TextWidth(text), h = c.TextHeight(text);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  // Follows the measuring and comes right before the drawing, so the mark checked at the end stems
  // from TextOut.
  c.ClearDirty();
  c.TextOut(5, 4, text);
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const ColorRef px = c.GetPixel(x, y);
      const bool cell = x >= 5 && x < 5 + w && y >= 4 && y < 4 + h;
      if (!cell) {
        ASSERT_EQ(px, kWhite) << x << "," << y;
        continue;
      }
      ASSERT_NE(px, kWhite) << x << "," << y;
      // Every cell pixel is the box colour, the text colour or a blend of the two.
      ASSERT_EQ(GreenOf(px), 0) << x << "," << y;
      // The box is pure red and the text pure blue, so a blend must give to blue exactly what it
      // takes from red; a rounding loss of one step would already fail.
      ASSERT_EQ(RedOf(px) + BlueOf(px), 255) << x << "," << y;
      // Counts pixels that the glyphs changed, to show that more than an empty box was drawn.
      ink += px != kRed;
    }
  EXPECT_GT(ink, 20);
  // The whole cell is marked, not merely the glyphs, because the brush painted the background too.
  EXPECT_TRUE(SameRect(c.DirtyRect(), Rect{5, 4, 5 + w, 4 + h})) << Str(c.DirtyRect());
}

TEST_F(CanvasTextTest, ClearBrushBlendsGlyphsOntoWhatIsBelow) {
  Canvas c(60, 30);
  c.SetBrushColor(kGreen);
  // Needs the brush while it is still solid; it is made clear afterwards, so that the text leaves
  // the green visible.
  c.FillRect(Rect{0, 0, 60, 30});
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetFontName("Courier");
  c.SetFontSize(10);
  c.SetFontColor(kRed);
  c.TextOut(3, 2, "TO");
  int partial = 0, strongest = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const ColorRef px = c.GetPixel(x, y);
      if (px == kGreen) continue;
      // A blend: red rises exactly as green falls from 160 towards 0.
      partial += px != kRed;
      // The highest red value found, which tells how close a glyph comes to full coverage.
      strongest = std::max(strongest, RedOf(px));
      EXPECT_EQ(BlueOf(px), 0);
      // Half coverage gives about 128 / 255 + 80 / 160 = 1.002. The tolerance of 0.02 leaves room
      // for rounding each channel to a whole number.
      EXPECT_NEAR(RedOf(px) / 255.0 + GreenOf(px) / 160.0, 1.0, 0.02) << x << "," << y;
    }
  // The bar of the T is (nearly) solid; the round O is anti-aliased.
  EXPECT_GE(strongest, 245);
  // Requires some pixels that are neither pure background nor pure text colour, which hard-edged
  // glyphs would not have.
  EXPECT_GT(partial, 4);
  // Nothing lies outside the text's cell.
  const int w = c.TextWidth("TO"), h = c.TextHeight("TO");
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (x < 3 || x >= 3 + w || y < 2 || y >= 2 + h) {
        ASSERT_EQ(c.GetPixel(x, y), kGreen) << x << "," << y;
      }
}

TEST_F(CanvasTextTest, TextIsPlacedByTheTopLeftCornerOfItsCell) {
  // The same text drawn one pixel right and two down is the same picture shifted.
  Canvas a(50, 30), b(50, 30);
  for (Canvas* c : {&a, &b}) {
    c->SetFontName("MS Sans Serif");
    c->SetFontSize(11);
    // The style has to match the face looked up below with FindFont, or the ascent would belong to
    // another font.
    c->SetFontBold(true);
    c->SetBrushStyle(BrushStyle::Clear);
  }
  a.TextOut(2, 3, "Ag");
  b.TextOut(3, 5, "Ag");
  // Stops at 45 columns and 25 rows so that the shifted position stays on the 50 by 30 canvas.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 45; ++x) ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x + 1, y + 2)) << x << "," << y;
  // The baseline is Ascent() rows below the top: the bottom of the A stands on it, the
  // tail of the g hangs below it.
  const FontFace* f = FindFont("MS Sans Serif", 11, true);
  ASSERT_NE(f, nullptr);
  int lowestA = -1, lowestG = -1;
  // Splits the ink by column: what lies left of 2 + wA belongs to the A, the rest to the g.
  const int wA = a.TextWidth("A");
  // Rows are visited from top to bottom, so the last value stored for each letter is its lowest
  // row.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x)
      if (a.GetPixel(x, y) != kWhite) (x < 2 + wA ? lowestA : lowestG) = y;
  // With an ascent of 10 the rows above the baseline are 3 to 12, so the last row of the A is 3 +
  // 10 - 1 = 12.
  EXPECT_EQ(lowestA, 3 + f->Ascent() - 1);
  EXPECT_GT(lowestG, 3 + f->Ascent());
  // The tail must still end inside the cell, whose height below the baseline is the descent.
  EXPECT_LT(lowestG, 3 + f->Ascent() + f->Descent());
}

TEST_F(CanvasTextTest, TextIsClippedAtEveryEdge) {
  struct Case {
    int x, y;
  };
  // Cut at the left, at the top and at the lower right, then positions far outside. From INT_MAX -
  // 3 the end of the text would overflow an int.
  for (Case k : {Case{-7, 3}, Case{15, -6}, Case{18, 14}, Case{INT_MIN, INT_MIN}, Case{INT_MAX - 3, INT_MAX - 3},
                 Case{-2000000000, 5}}) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
    Canvas c(20, 20);
    c.SetFontName("Courier");
    c.SetBrushColor(kRed);
    c.TextOut(k.x, k.y, "Wxyz\xDF\xB0");
    // 64 bits keep k.x + w correct near INT_MAX. The height is taken from a single letter, as it
    // depends on the font and not on the text.
    const long long w = c.TextWidth("Wxyz\xDF\xB0"), h = c.TextHeight("x");
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool cell = x >= k.x && x < k.x + w && y >= k.y && y < k.y + h;
        // The solid brush colours the complete cell, so a pixel is painted exactly when it lies in
        // the cell; clipping may neither lose nor add any.
        ASSERT_EQ(c.GetPixel(x, y) != kWhite, cell) << x << "," << y;
      }
  }
}

TEST_F(CanvasTextTest, EmptyTextDrawsNothingButHasTheFontHeight) {
  Canvas c(20, 20);
  c.SetFontName("Courier");
  c.SetBrushColor(kRed);
  c.ClearDirty();
  c.TextOut(2, 2, "");
  EXPECT_EQ(CountNot(c, kWhite), 0);
  // Without a character the cell has no width, so even the solid brush leaves no mark.
  EXPECT_TRUE(c.DirtyRect().Empty());
  EXPECT_EQ(c.TextWidth(""), 0);
  // A layout can therefore reserve a line for empty text without a special case.
  EXPECT_EQ(c.TextHeight(""), c.TextHeight("Tg"));
}

}  // namespace
}  // namespace platform
