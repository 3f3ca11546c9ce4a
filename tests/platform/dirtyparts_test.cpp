// The canvas's dirty parts: they cover every change, keep far apart changes apart and
// stay few.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/Canvas.h"
#include "platform/raster/Rect.h"
#include "tests/support/pixel_index.h"

namespace platform {
namespace {

bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Str(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Checks that the parts are few, lie within the dirty rectangle, span exactly it, and
// cover every pixel that differs from the picture before.
void ExpectPartsCover(const Canvas& c, const std::vector<ColorRef>& before) {
  const auto parts = c.DirtyParts();
  ASSERT_LE(parts.size(), static_cast<std::size_t>(Canvas::MaxDirtyParts));
  Rect span{};
  for (const Rect& p : parts) {
    EXPECT_FALSE(p.Empty());
    EXPECT_TRUE(Contains(c.DirtyRect(), p)) << Str(p) << " outside " << Str(c.DirtyRect());
    span = span.Empty() ? p
                        : Rect{std::min(span.left, p.left), std::min(span.top, p.top),
                               std::max(span.right, p.right), std::max(span.bottom, p.bottom)};
  }
  EXPECT_EQ(Str(span), Str(c.DirtyRect()));
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      if (c.GetPixel(x, y) == before[testsupport::PixelIndex(x, y, c.Width())]) continue;
      bool covered = false;
      for (const Rect& p : parts) covered = covered || Inside(p, x, y);
      ASSERT_TRUE(covered) << "changed pixel (" << x << "," << y << ") is in no dirty part";
    }
}

std::vector<ColorRef> Snapshot(const Canvas& c) {
  return std::vector<ColorRef>(c.Pixels(), c.Pixels() + c.Width() * c.Height());
}

TEST(DirtyPartsTest, NewCanvasIsOneWholePartAndClearingEmptiesIt) {
  Canvas c(30, 20);
  ASSERT_EQ(c.DirtyParts().size(), 1u);
  EXPECT_EQ(Str(c.DirtyParts()[0]), Str(Rect{0, 0, 30, 20}));
  c.ClearDirty();
  EXPECT_TRUE(c.DirtyParts().empty());
  c.Resize(7, 9);
  ASSERT_EQ(c.DirtyParts().size(), 1u);
  EXPECT_EQ(Str(c.DirtyParts()[0]), Str(Rect{0, 0, 7, 9}));
}

struct JoinCase {
  const char* name;
  std::vector<Rect> fills;
  std::vector<Rect> parts;  // the expected parts, in any order
};

class DirtyPartsJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(DirtyPartsJoinTest, ChangesJoinOnlyWhenClose) {
  const JoinCase& k = GetParam();
  Canvas c(1000, 800);
  c.ClearDirty();
  const std::vector<ColorRef> before = Snapshot(c);
  c.SetBrushColor(MakeColor(0, 0, 0));
  for (const Rect& r : k.fills) c.FillRect(r);
  ExpectPartsCover(c, before);
  std::vector<std::string> got, want;
  for (const Rect& p : c.DirtyParts()) got.push_back(Str(p));
  for (const Rect& p : k.parts) want.push_back(Str(p));
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyPartsJoinTest,
    ::testing::Values(
        // A curve segment far right of a text line and a panel: three parts.
        JoinCase{"FarApart",
                 {{800, 300, 804, 306}, {0, 180, 150, 194}, {10, 500, 210, 700}},
                 {{800, 300, 804, 306}, {0, 180, 150, 194}, {10, 500, 210, 700}}},
        // Text lines 20 pixels apart become one block.
        JoinCase{
            "StackedLines", {{0, 180, 150, 194}, {0, 200, 150, 214}, {0, 220, 150, 234}}, {{0, 180, 150, 234}}},
        // A change inside a part leaves it as it is; one jutting out a little grows it.
        JoinCase{"InsideAndJutting",
                 {{10, 500, 210, 700}, {50, 550, 60, 560}, {205, 695, 215, 705}},
                 {{10, 500, 215, 705}}},
        // Long thin crossing changes stay two parts: one box around both costs far more.
        JoinCase{"CrossingThinLines",
                 {{0, 400, 1000, 402}, {500, 0, 502, 800}},
                 {{0, 400, 1000, 402}, {500, 0, 502, 800}}},
        // Two far parts that a third one bridges become one.
        JoinCase{"Bridged",
                 {{100, 100, 140, 140}, {300, 100, 340, 140}, {130, 100, 310, 140}},
                 {{100, 100, 340, 140}}}),
    [](const ::testing::TestParamInfo<JoinCase>& param_info) { return std::string(param_info.param.name); });

TEST(DirtyPartsTest, ManyScatteredChangesStayFewAndCoverEverything) {
  Canvas c(1000, 800);
  c.ClearDirty();
  const std::vector<ColorRef> before = Snapshot(c);
  // Twenty small dots on a diagonal, each far from the others.
  for (int i = 0; i < 20; ++i) c.SetPixel(40 * i + 5, 30 * i + 7, MakeColor(255, 0, 0));
  ExpectPartsCover(c, before);
  EXPECT_GT(c.DirtyParts().size(), 2u);
  // Joining picks the parts that grow least: together far less than the bounding box.
  long long total = 0;
  for (const Rect& p : c.DirtyParts()) total += Area(p);
  EXPECT_LT(total, Area(c.DirtyRect()) / 4);
}

TEST(DirtyPartsTest, RandomDrawingIsAlwaysCovered) {
  std::mt19937 rng(20260101);
  std::uniform_int_distribution<int> coord(-40, 440), color(0, 255), op(0, 4), width(1, 4);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Canvas c(400, 300);
    c.ClearDirty();
    const std::vector<ColorRef> before = Snapshot(c);
    const int ops = 1 + round % 12;
    for (int i = 0; i < ops; ++i) {
      c.SetPenColor(MakeColor(color(rng), color(rng), 0));
      c.SetBrushColor(MakeColor(0, color(rng), color(rng)));
      c.SetPenWidth(width(rng));
      const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
      switch (op(rng)) {
        case 0:
          c.FillRect(Rect{std::min(x1, x2), std::min(y1, y2), std::min(x1, x2) + 12, std::min(y1, y2) + 9});
          break;
        case 1: c.PolyLine(x1, y1, x2, y2); break;
        case 2: c.PolyLine(x1, y1, x1 + (x2 % 20), y1 + (y2 % 20)); break;
        case 3: c.Ellipse(x1, y1, x1 + 15, y1 + 11); break;
        default: c.SetPixel(x1, y1, MakeColor(1, 2, 3)); break;
      }
    }
    ExpectPartsCover(c, before);
  }
}

}  // namespace
}  // namespace platform
