// The exact line clipping: the visible run is the part of the whole line's points that
// lies in the box, and stepping from its state gives exactly those points.
#include "platform/raster/LineClip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Point = std::pair<long long, long long>;
using Points = std::vector<Point>;

struct Box {
  long long x0, y0, x1, y1;  // columns x0 ... x1 and rows y0 ... y1, inclusive
  bool Holds(const Point& p) const { return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1; }
};

// The points of the whole line from (x1, y1) to (x2, y2), the end point excluded, by
// plain Bresenham stepping from the start; only those in the box are kept.
Points Reference(long long x1, long long y1, long long x2, long long y2, const Box& box) {
  const long long adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
  const bool xMajor = adx >= ady;
  const long long da = xMajor ? adx : ady, db = xMajor ? ady : adx;
  const long long sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  Points out;
  long long x = x1, y = y1, r = da;
  for (long long i = 0; i < da; ++i) {
    if (box.Holds({x, y})) out.emplace_back(x, y);
    r += 2 * db;
    const bool carry = r >= 2 * da;
    if (carry) r -= 2 * da;
    if (xMajor) {
      x += sx;
      if (carry) y += sy;
    } else {
      y += sy;
      if (carry) x += sx;
    }
  }
  return out;
}

// The points that stepping from a run's state visits.
Points Replay(const LineRun& run) {
  Points out;
  long long x = run.x, y = run.y, r = run.r;
  for (long long n = 0; n < run.count; ++n) {
    out.emplace_back(x, y);
    r += run.stepR;
    const bool carry = r >= run.wrapR;
    if (carry) r -= run.wrapR;
    if (run.xMajor) {
      x += run.sa;
      if (carry) y += run.sb;
    } else {
      y += run.sa;
      if (carry) x += run.sb;
    }
  }
  return out;
}

std::string Describe(long long x1, long long y1, long long x2, long long y2, const Box& b) {
  return "(" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
         std::to_string(y2) + ") in [" + std::to_string(b.x0) + "," + std::to_string(b.x1) + "]x[" +
         std::to_string(b.y0) + "," + std::to_string(b.y1) + "]";
}

// Checks the run of one line against the reference: its points, its count and its last
// point.
void ExpectExact(long long x1, long long y1, long long x2, long long y2, const Box& box) {
  const LineRun run = ClipLine(x1, y1, x2, y2, box.x0, box.y0, box.x1, box.y1);
  const Points want = Reference(x1, y1, x2, y2, box);
  SCOPED_TRACE(Describe(x1, y1, x2, y2, box));
  ASSERT_EQ(run.count, static_cast<long long>(want.size()));
  if (want.empty()) return;
  EXPECT_EQ(Replay(run), want);
  EXPECT_EQ(Point(run.lastX, run.lastY), want.back());
}

struct Case {
  const char* name;
  long long x1, y1, x2, y2;
  long long count;  // the visible points
};

// Lines against the box of columns 10 ... 19 and rows 20 ... 29.
constexpr Box kBox{10, 20, 19, 29};
const Case kCases[] = {
    {"inside, shallow", 11, 21, 18, 24, 7},
    {"inside, steep", 12, 21, 15, 29, 8},
    {"inside, to the last column and row", 10, 20, 19, 29, 9},
    {"outside, left", 0, 20, 9, 29, 0},
    {"outside, above", 10, 0, 19, 19, 0},
    {"outside, beside the corner", 5, 26, 14, 35, 0},
    {"crossing the left edge", 5, 25, 15, 25, 5},
    {"crossing the right edge", 15, 25, 25, 25, 5},
    {"crossing the top edge", 15, 15, 15, 25, 5},
    {"crossing the bottom edge", 15, 25, 15, 35, 5},
    {"crossing the right edge leftwards", 25, 22, 12, 27, 7},
    {"crossing the bottom edge upwards", 14, 40, 17, 22, 7},
    {"through both sides", 0, 24, 30, 26, 10},
    {"through top and bottom, steep", 13, 0, 16, 50, 10},
    {"through the top-left corner only", 9, 19, 11, 21, 1},
    {"through the bottom-right corner diagonally", 5, 15, 40, 50, 10},
    {"the anti-diagonal", 25, 14, 4, 35, 10},
    {"ending on the first column: end point excluded", 0, 25, 10, 25, 0},
    {"ending on the box from inside: end point excluded", 12, 22, 12, 22, 0},
    {"starting on the last column, leaving", 19, 25, 30, 25, 1},
    {"horizontal on the top row", 0, 20, 40, 20, 10},
    {"vertical on the last column, upwards", 19, 40, 19, 0, 10},
};

TEST(ClipLineTest, CasesMatchTheWholeLinesPoints) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const LineRun run = ClipLine(c.x1, c.y1, c.x2, c.y2, kBox.x0, kBox.y0, kBox.x1, kBox.y1);
    EXPECT_EQ(run.count, c.count);
    ExpectExact(c.x1, c.y1, c.x2, c.y2, kBox);
  }
}

// Every line between points around a small box: every slope, direction and way of
// entering and leaving it, and the lines with both ends inside.
TEST(ClipLineTest, EveryLineAroundASmallBoxIsExact) {
  const Box box{2, 1, 6, 4};
  for (long long x1 = -3; x1 <= 10; ++x1)
    for (long long y1 = -3; y1 <= 8; ++y1)
      for (long long x2 = -3; x2 <= 10; ++x2)
        for (long long y2 = -3; y2 <= 8; ++y2) {
          ExpectExact(x1, y1, x2, y2, box);
          if (HasFatalFailure()) return;
        }
}

TEST(ClipLineTest, SinglePixelBoxAndEmptyBox) {
  const Box pixel{3, 3, 3, 3};
  for (long long x1 = -2; x1 <= 8; ++x1)
    for (long long y1 = -2; y1 <= 8; ++y1)
      for (long long x2 = -2; x2 <= 8; ++x2)
        for (long long y2 = -2; y2 <= 8; ++y2) ExpectExact(x1, y1, x2, y2, pixel);
  // A box without columns or rows shows nothing, even of a line through it.
  EXPECT_EQ(ClipLine(0, 0, 10, 10, 5, 0, 4, 10).count, 0);
  EXPECT_EQ(ClipLine(0, 0, 10, 10, 0, 5, 10, 4).count, 0);
}

// Far-away ends: the run is found without stepping, and it is still the line's own
// points (on the diagonal, exactly the box's diagonal pixels).
TEST(ClipLineTest, FarAwayEndsGiveTheVisiblePointsExactly) {
  constexpr long long Far = 1'000'000'000'000LL;
  const LineRun diagonal = ClipLine(-Far, -Far, Far, Far, 0, 0, 99, 99);
  ASSERT_EQ(diagonal.count, 100);
  Points want;
  for (long long k = 0; k < 100; ++k) want.emplace_back(k, k);
  EXPECT_EQ(Replay(diagonal), want);
  EXPECT_EQ(Point(diagonal.lastX, diagonal.lastY), Point(99, 99));

  // A horizontal line far outside in its own direction is not visible at all.
  EXPECT_EQ(ClipLine(-Far, 5, -Far + 10, 5, 0, 0, 99, 99).count, 0);
  // A slope of 1/2 from far left: the visible points of the whole line, with the
  // stepping state continued from the far start.
  const LineRun half = ClipLine(-2 * Far, -Far, 2 * Far, Far, 0, 0, 9, 9);
  Points halfWant;
  for (long long x = 0; x <= 9; ++x) {
    // The whole line's point at column x: y = floor((2*(x + 2F) + 2) / 4) - F.
    const long long y = (2 * (x + 2 * Far) + 2) / 4 - Far;
    halfWant.emplace_back(x, y);
  }
  EXPECT_EQ(Replay(half), halfWant);
}

}  // namespace
}  // namespace platform
