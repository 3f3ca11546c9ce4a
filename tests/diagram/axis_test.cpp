// Tests of the axes: where the ticks fall, which carry labels, where labels and titles stand.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "diagram/Diagram.h"
#include "drawing_fixture.h"

namespace drawingtest {
namespace {

using Ticks = std::vector<std::pair<Real, std::int64_t>>;

Ticks TicksOf(Real anchor, Real from, Real to, Real step) {
  Ticks ticks;
  ForEachAxisTick(anchor, from, to, step, [&](Real t, std::int64_t n) { ticks.emplace_back(t, n); });
  return ticks;
}

TEST(AxisTicks, StartBeyondFromStepFromTheAnchorAndStopBeforeTo) {
  struct Case {
    const char* name;
    Real anchor, from, to, step;
    std::int64_t firstN, lastN;  // the ticks are anchor + n * step for n = firstN ... lastN
  };
  // Both ends are open, except that a tick on from is kept when it is the anchor. With anchor 0,
  // from -20 and step 2.5, n = -8 would land on from and is skipped, so the ticks run from -7
  // (-17.5) to 7 (17.5). An anchor before from is not clipped: its tick 0 at -25 lies outside the
  // axis. An anchor beyond to is walked back, with 100 - 6 * 10 = 40 as the last tick below 50.
  const Case cases[] = {
      {"day axis", 0, 0, 366, 15, 0, 24},
      {"minutes axis", 0, -20, 20, 2.5L, -7, 7},
      {"seconds axis", 0, -30, 30, 2.5L, -11, 11},
      {"anchor at from gets a tick", -20, -20, 20, 2.5L, 0, 15},
      {"anchor before from starts outside", -25, -20, 20, 2.5L, 0, 17},
      {"a tick exactly at to is left out", 0, 0, 30, 15, 0, 1},
      {"one step before to is drawn", 0, 0, 30.5L, 15, 0, 2},
      {"anchor beyond to", 100, 0, 50, 10, -9, -6},
      {"descending axis", 0, 20, -20, 5, -3, 3},
      {"descending, anchor at from", 20, 20, -20, 5, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The step is a positive size, and the direction comes from the order of from and to. On the
    // axis from 20 down to -20 with step 5, n = -3 therefore stands at 0 + (-1) * (-3) * 5 = 15.
    const Real dir = c.to > c.from ? 1.0L : -1.0L;
    Ticks expected;
    for (std::int64_t n = c.firstN; n <= c.lastN; ++n)
      expected.emplace_back(c.anchor + dir * static_cast<Real>(n) * c.step, n);
    // Exact equality works because these anchors and steps are binary fractions, so repeated
    // addition and anchor + n * step give the same value. A step such as 0.1 would not fit in this
    // table.
    EXPECT_EQ(TicksOf(c.anchor, c.from, c.to, c.step), expected);
  }
}

// A walk that cannot make progress has to give up instead of looping forever. Besides zero and
// negative steps this covers a step lost to rounding: 1.0e30 + 1 is 1.0e30 again, so the position
// would never move.
TEST(AxisTicks, StepsThatCannotAdvanceGiveNoTicks) {
  EXPECT_TRUE(TicksOf(0, -20, 20, 0).empty());
  EXPECT_TRUE(TicksOf(0, -20, 20, -2.5L).empty());
  EXPECT_TRUE(TicksOf(1.0e30L, 0, 2.0e30L, 1).empty());
}

TEST(AxisTicks, TicksAdvanceByRepeatedAddition) {
  // 0.1 is not exact: repeated addition drifts away from n * 0.1.
  Real t = 0;
  Ticks expected;
  for (int n = 0; t < 1.0L; ++n) {
    expected.emplace_back(t, n);
    t = t + 0.1L;
  }
  const Ticks got = TicksOf(0, 0, 1, 0.1L);
  EXPECT_EQ(got, expected);
  // Guards the test itself: if no sum differed from its product, an implementation that multiplies
  // would pass as well.
  bool drifted = false;
  for (const auto& [value, n] : got) drifted = drifted || value != static_cast<Real>(n) * 0.1L;
  EXPECT_TRUE(drifted) << "the case does not tell addition from multiplication";
}

TEST(AxisTicks, EverySecondTickFromTheAnchorIsLabelledButNotTheAnchor) {
  struct Case {
    std::int64_t n;
    Real code;
    bool labelled;
  };
  // A label needs an even, nonzero n and a nonzero code: n = -2 with code 1 qualifies, n = -7 is
  // odd, and n = 2 with code 0 gets nothing. The sign of n does not matter.
  const Case cases[] = {{0, 3, false},   {1, 3, false},  {2, 3, true},  {-1, 1, false}, {-2, 1, true},
                        {4, 2.1L, true}, {-7, 1, false}, {2, 0, false}, {-2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " code " + std::to_string(static_cast<double>(c.code)));
    EXPECT_EQ(AxisTickLabelled(c.n, c.code), c.labelled);
  }
}

// One of the application's axes with what it must show.
struct AxisRow {
  const char* name;
  bool horizontal;
  std::string title;
  int color;
  // On a horizontal axis x0 is the tick anchor and y0 the world height of the line; on a vertical
  // axis the two swap roles. The code is the label format handed to RealToText.
  Real x0, y0, from, to, step, code;
  Real worldY1, worldY2;
  std::vector<Real> ticks;
  std::vector<Real> labels;
};

std::vector<Real> Range(Real first, Real last, Real step) {
  std::vector<Real> v;
  for (Real t = first; t <= last; t += step) v.push_back(t);
  return v;
}

// The label lists follow from the every-second-tick rule: with step 2.5 they hold multiples of 5,
// without 0 because that is the anchor. The trailing blanks of the day title push the word to the
// left of the axis end, since the title is right-aligned there.
std::vector<AxisRow> ApplicationAxes() {
  return {
      {"day axis", true, "Tage     ", Black, 0, 0, 0, 366, 15, 3, -20, 20, Range(0, 360, 15), Range(30, 360, 30)},
      {"minutes axis",
       false,
       "Zeitgleichung in min",
       LightRed,
       0,
       0,
       -20,
       20,
       2.5L,
       1,
       -20,
       20,
       Range(-17.5L, 17.5L, 2.5L),
       {-15, -10, -5, 5, 10, 15}},
      {"seconds axis",
       false,
       "(Tagesl\xE4nge-24h) in s",
       Blue,
       366,
       0,
       -30,
       30,
       2.5L,
       1,
       -30,
       30,
       Range(-27.5L, 27.5L, 2.5L),
       {-25, -20, -15, -10, -5, 5, 10, 15, 20, 25}},
  };
}

bool Contains(const std::vector<Real>& v, Real t) {
  for (Real x : v)
    if (x == t) return true;
  return false;
}

TEST_F(DrawingTest, ApplicationAxesDrawTheirTicksLabelsAndTitles) {
  for (const AxisRow& row : ApplicationAxes()) {
    SCOPED_TRACE(row.name);
    // Each axis gets a fresh canvas, as ink of the previous one would upset the counts and the
    // checks for blank areas. Attaching also resets the mapping, so viewport and world must be set
    // afterwards.
    Attach(1024, 768);
    SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
    SetWorld(0, 366, row.worldY1, row.worldY2);
    const ColorRef ink = Color(row.color);
    const int tick = 10;
    if (row.horizontal) {
      DrawXAxis(row.title, row.color, row.color, row.x0, row.y0, row.from, row.to, row.step, row.code);
      const int y = ScreenY(row.y0);
      for (int x = ScreenX(row.from); x < ScreenX(row.to); ++x) ASSERT_EQ(Pixel(x, y), ink) << x;
      // Tick columns hang down from the axis; between them nothing below the axis.
      for (int x = ScreenX(row.from) - 5; x <= ScreenX(row.to) + 5; ++x) {
        bool isTick = false;
        for (Real t : row.ticks) isTick = isTick || ScreenX(t) == x;
        SCOPED_TRACE("column " + std::to_string(x));
        // The strip is one column wide and tick rows deep, because Rect excludes its right and
        // bottom edges. A tick fills tick - 1 = 9 of these 10 rows, so one that is a pixel too
        // long fails too.
        EXPECT_EQ(CountIn(Rect{x, y + 1, x + 1, y + tick + 1}, ink), isTick ? tick - 1 : 0);
      }
      for (Real t : row.ticks) {
        SCOPED_TRACE("tick " + std::to_string(static_cast<double>(t)));
        const std::string text = RealToText(t, row.code);
        const int top = y + tick + CharHeight;
        if (Contains(row.labels, t)) {
          EXPECT_TRUE(TextStandsThere(ScreenX(t), top, text, row.color, 1, 2));
        } else {
          const int w = C().TextWidth(text);
          EXPECT_EQ(InkIn(Rect{ScreenX(t) - w / 2, top, ScreenX(t) + w / 2, top + CharHeight}), 0);
        }
      }
      EXPECT_TRUE(TextStandsThere(ScreenX(row.to), y + 2 * tick + 2 * CharHeight, row.title, row.color, 2, 2));
    } else {
      DrawYAxis(row.title, row.color, row.color, row.x0, row.y0, row.from, row.to, row.step, row.code);
      const int x = ScreenX(row.x0);
      for (int y = ScreenY(row.to) + 1; y <= ScreenY(row.from); ++y) ASSERT_EQ(Pixel(x, y), ink) << y;
      // Tick rows point left from the axis, tick pixels long.
      for (int y = ScreenY(row.to) - 5; y <= ScreenY(row.from) + 5; ++y) {
        bool isTick = false;
        for (Real t : row.ticks) isTick = isTick || ScreenY(t) == y;
        SCOPED_TRACE("row " + std::to_string(y));
        // Eleven columns are searched for a tick of ten pixels, so a tick one pixel too long is
        // caught as well.
        EXPECT_EQ(CountIn(Rect{x - tick - 1, y, x, y + 1}, ink), isTick ? tick : 0);
      }
      for (Real t : row.ticks) {
        SCOPED_TRACE("tick " + std::to_string(static_cast<double>(t)));
        const std::string text = RealToText(t, row.code);
        if (Contains(row.labels, t)) {
          EXPECT_TRUE(TextStandsThere(x - 2 * tick, ScreenY(t), text, row.color, 2, 1));
        } else {
          const int w = C().TextWidth(text);
          EXPECT_EQ(InkIn(Rect{x - 2 * tick - w, ScreenY(t) - CharHeight / 2, x - 2 * tick,
                               ScreenY(t) + CharHeight / 2}),
                    0);
        }
      }
      // Code 1 means a width w = 1 and d = 0 decimals, so the title ends w + d + 2 = 3 characters
      // left of the ticks, with its top level with the upper end of the axis.
      EXPECT_TRUE(TextStandsThere(x - tick - 3 * CharWidth, ScreenY(row.to), row.title, row.color, 2, 2));
    }
    EXPECT_EQ(C().PenColor(), ink) << "the pen is left at the axis colour";
  }
}

TEST_F(DrawingTest, LabelCodeWithDecimalsMovesTheYTitleByTheFieldWidth) {
  // Code 2.1 formats "%5.1f": the title stands w + d + 2 = 5 characters left of the ticks.
  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  SetWorld(0, 366, -20, 20);
  DrawYAxis("Titel", Green, Magenta, 100, 0, -20, 20, 5, 2.1L);
  const int x = ScreenX(100);
  EXPECT_TRUE(TextStandsThere(x - 10 - 5 * CharWidth, ScreenY(20), "Titel", Magenta, 2, 2));
  // With step 5 from anchor 0, the labelled ticks inside the axis are n = -2 and n = 2, that is
  // -10 and 10.
  for (Real t : {-10.0L, 10.0L}) {
    SCOPED_TRACE(static_cast<double>(t));
    EXPECT_TRUE(TextStandsThere(x - 20, ScreenY(t), RealToText(t, 2.1L), Magenta, 2, 1));
  }
  EXPECT_EQ(C().PenColor(), Color(Green));
}

TEST_F(DrawingTest, CodeZeroDrawsTicksWithoutLabels) {
  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  SetWorld(0, 366, -20, 20);
  DrawXAxis("T", Black, Black, 0, 0, 0, 366, 15, 0);
  const int y = ScreenY(0);
  EXPECT_EQ(CountIn(Rect{ScreenX(30), y + 1, ScreenX(30) + 1, y + 10}, Color(Black)), 9);
  EXPECT_EQ(InkIn(Rect{0, y + 10, 1024, y + 20 + 2 * CharHeight}), 0) << "nothing in the label band";
  EXPECT_GT(InkIn(Rect{0, y + 20 + 2 * CharHeight, 1024, 768}), 0) << "the title is still drawn";
}

TEST_F(DrawingTest, TickLengthFollowsTheDrawingAreaWidth) {
  struct Case {
    int width;
    int tick;
  };
  for (const Case& c : {Case{640, 5}, Case{800, 5}, Case{801, 10}, Case{1024, 10}}) {
    SCOPED_TRACE(c.width);
    Attach(c.width, 200);
    EXPECT_EQ(AxisTickLength(), c.tick);
    // One world unit is ten pixels. The ticks start at (60, 60) going down and at (90, 90) going
    // left, so neither enters the strip counted for the other; empty titles and code 0 keep text
    // out of both.
    SetViewport(10, 110, 10, 110);
    SetWorld(0, 10, 0, 10);
    DrawXAxis("", Black, Black, 5, 5, 0, 10, 100, 0);  // one tick, at the anchor 5
    DrawYAxis("", Red, Red, 8, 2, 0, 10, 100, 0);      // one tick, at the anchor 2
    EXPECT_EQ(CountIn(Rect{ScreenX(5), ScreenY(5) + 1, ScreenX(5) + 1, 200}, Color(Black)), c.tick - 1);
    EXPECT_EQ(CountIn(Rect{0, ScreenY(2), ScreenX(8), ScreenY(2) + 1}, Color(Red)), c.tick);
  }
}

TEST_F(DrawingTest, AxesPutTheTextAlignmentBack) {
  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  SetWorld(0, 366, -20, 20);
  for (std::uint8_t h = 0; h < 3; ++h) {
    for (std::uint8_t v = 0; v < 3; ++v) {
      SCOPED_TRACE(std::to_string(h) + "," + std::to_string(v));
      SetTextAlign(h, v);
      DrawXAxis("Tage     ", Black, Black, 0, 0, 0, 366, 15, 3);
      EXPECT_EQ(TextAlignH, h);
      EXPECT_EQ(TextAlignV, v);
      DrawYAxis("Zeitgleichung in min", LightRed, LightRed, 0, 0, -20, 20, 2.5L, 1);
      EXPECT_EQ(TextAlignH, h);
      EXPECT_EQ(TextAlignV, v);
    }
  }
}

// The pen state checked here is the position. The colour does change, as the application axes test
// expects. A caller can draw on from (17, 23) after the axes, with the same scales as before.
TEST_F(DrawingTest, AxesChangeNoMappingOrPenState) {
  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  SetWorld(0, 366, -20, 20);
  MovePen(17, 23);
  const Real sx = ScaleX, sy = ScaleY;
  DrawXAxis("Tage     ", Black, Black, 0, 0, 0, 366, 15, 3);
  DrawYAxis("Zeitgleichung in min", LightRed, LightRed, 0, 0, -20, 20, 2.5L, 1);
  EXPECT_EQ(PenX, 17);
  EXPECT_EQ(PenY, 23);
  EXPECT_EQ(ScaleX, sx);
  EXPECT_EQ(ScaleY, sy);
  EXPECT_EQ(ViewX1, 250);
  EXPECT_EQ(WorldY2, 20.0L);
}

}  // namespace
}  // namespace drawingtest
