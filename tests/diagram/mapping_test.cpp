// Tests of the world-to-screen mapping and the pen.
#include <cmath>
#include <limits>
#include <string>

#include "diagram/Diagram.h"
#include "drawing_fixture.h"

namespace drawingtest {
namespace {

TEST_F(DrawingTest, MappingPutsTheWorldCornersOnTheViewportEdges) {
  struct Case {
    const char* name;
    int vx1, vx2, vy1, vy2;
    Real wx1, wx2, wy1, wy2;
  };
  // Screen x is vx1 + (x - wx1) * ScaleX and screen y is vy1 + (wy2 - y) * ScaleY, because screen
  // rows count downwards. The mirrored world has a negative ScaleX, 100 / (-5 - 5) = -10, and its
  // corners still land on the viewport edges.
  const Case cases[] = {
      {"diagram in minutes", 250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50, 0, 366, -20, 20},
      {"diagram in seconds", 250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50, 0, 366, -30, 30},
      {"sphere panel", 10, 210, 500, 700, -1, 1, -1, 1},
      {"mirrored world", 0, 100, 0, 100, 5, -5, 3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetViewport(c.vx1, c.vx2, c.vy1, c.vy2);
    SetWorld(c.wx1, c.wx2, c.wy1, c.wy2);
    EXPECT_EQ(ScreenX(c.wx1), c.vx1);
    EXPECT_EQ(ScreenX(c.wx2), c.vx2);
    EXPECT_EQ(ScreenY(c.wy2), c.vy1) << "the larger world y is at the top";
    EXPECT_EQ(ScreenY(c.wy1), c.vy2);
    EXPECT_EQ(ScaleX, static_cast<Real>(c.vx2 - c.vx1) / (c.wx2 - c.wx1));
    EXPECT_EQ(ScaleY, static_cast<Real>(c.vy2 - c.vy1) / (c.wy2 - c.wy1));
  }
  // The application's 1024 x 768 screen and the panel's centre.
  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  SetWorld(0, 366, -20, 20);
  EXPECT_EQ(ScreenX(366), 973);
  EXPECT_EQ(ScreenY(-20), 717);
  SetViewport(10, 210, 500, 700);
  SetWorld(-1, 1, -1, 1);
  EXPECT_EQ(ScreenX(0), 110);
  EXPECT_EQ(ScreenY(0), 600);
}

TEST_F(DrawingTest, MappedValuesRoundHalfToEvenAndSaturateOnBothSides) {
  // Scale 1 and offset 0 on both axes: ScreenX(x) maps to x, ScreenY(y) to -y.
  SetViewport(0, 1, 0, 1);
  SetWorld(0, 1, -1, 0);
  constexpr int kMax = 2147483647;
  struct Case {
    Real a;
    int expected;
  };
  // Ties go to the even neighbour. Once a result reaches 2147483647 in magnitude, or is infinite
  // or NaN, it becomes kMax with a plus sign even for negative input: -2147483646.5 still rounds
  // to -2147483646, but -2147483647.0 jumps to the far positive side.
  const Case cases[] = {
      {250.5L, 250},
      {251.5L, 252},
      {250.49L, 250},
      {250.51L, 251},
      {-0.5L, 0},
      {-1.5L, -2},
      {-2.5L, -2},
      {2147483645.5L, 2147483646},
      {2147483646.5L, 2147483646},
      {2147483646.75L, kMax},
      {2147483647.0L, kMax},
      {1.0e12L, kMax},
      {-2147483646.5L, -2147483646},
      {-2147483647.0L, kMax},
      {-1.0e12L, kMax},
      {std::numeric_limits<Real>::infinity(), kMax},
      {-std::numeric_limits<Real>::infinity(), kMax},
      {std::numeric_limits<Real>::quiet_NaN(), kMax},
  };
  const ScreenMapping map = CurrentMapping();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.a)));
    EXPECT_EQ(ScreenX(c.a), c.expected);
    EXPECT_EQ(ScreenY(-c.a), c.expected);
    EXPECT_EQ(map.X(c.a), c.expected) << "the mapping as values";
    EXPECT_EQ(map.Y(-c.a), c.expected) << "the mapping as values";
  }
}

TEST_F(DrawingTest, TiesComeOutEvenThroughARealScale) {
  // 250 + x / 2: the odd world x land exactly halfway between two pixels.
  SetViewport(250, 251, 0, 0);
  SetWorld(0, 2, 0, 1);
  // The odd x = 1, 3, 5 and 7 give 250.5, 251.5, 252.5 and 253.5, which round to 250, 252, 252 and
  // 254.
  const int expected[] = {250, 250, 251, 252, 252, 252, 253, 254};
  for (int x = 0; x < 8; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(ScreenX(x), expected[x]);
  }
}

TEST_F(DrawingTest, MappingIsZeroUntilViewportAndWorldAreSet) {
  for (Real v : {-1.0e6L, -3.5L, 0.0L, 7.25L, 1.0e9L}) {
    EXPECT_EQ(ScreenX(v), 0);
    EXPECT_EQ(ScreenY(v), 0);
  }
}

TEST_F(DrawingTest, OnlySetWorldRecomputesTheScales) {
  SetViewport(0, 100, 0, 50);
  SetWorld(0, 10, 0, 10);
  // This moves the origin but keeps the scales, so ScreenX(10) is 20 + 10 * 10 = 120 and not 300.
  // Callers therefore have to set the viewport before the world.
  SetViewport(20, 300, 40, 500);
  EXPECT_EQ(ScaleX, 10.0L);
  EXPECT_EQ(ScaleY, 5.0L);
  EXPECT_EQ(ScreenX(10), 120) << "the new origin with the old scale";
  EXPECT_EQ(ScreenY(0), 90);
  SetWorld(0, 10, 0, 10);
  EXPECT_EQ(ScreenX(10), 300);
  EXPECT_EQ(ScreenY(0), 500);
}

TEST_F(DrawingTest, WorldWithoutWidthMapsEverythingToTheViewportOrigin) {
  SetViewport(30, 130, 60, 160);
  // A world of zero width would mean a division by zero. The scale becomes 0 instead, so each x
  // falls on the left viewport edge, 30.
  SetWorld(2, 2, -1, 1);
  EXPECT_EQ(ScaleX, 0.0L);
  for (Real x : {-100.0L, 2.0L, 7.0L}) EXPECT_EQ(ScreenX(x), 30);
  EXPECT_EQ(ScreenY(1), 60) << "the other axis is unaffected";
  EXPECT_EQ(ScreenY(-1), 160);
  SetWorld(0, 1, 4, 4);
  EXPECT_EQ(ScaleY, 0.0L);
  for (Real y : {-9.0L, 4.0L, 12.0L}) EXPECT_EQ(ScreenY(y), 60);
}

TEST_F(DrawingTest, PenMovesWithoutDrawingAndDrawsWithoutItsEndPoint) {
  Attach(12, 8);
  MovePen(2, 3);
  EXPECT_EQ(PenX, 2);
  EXPECT_EQ(PenY, 3);
  EXPECT_EQ(InkIn(Whole()), 0);
  DrawPenLine(7, 3, Red);
  EXPECT_EQ(PenX, 7);
  EXPECT_EQ(PenY, 3);
  for (int x = 0; x < 12; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Pixel(x, 3), x >= 2 && x < 7 ? Color(Red) : kWhite);
  }
  // This line starts on (7, 3), the pixel the red line left out, so chained lines paint no pixel
  // twice and the ink adds up to 5 + 3.
  DrawPenLine(7, 6, Blue);
  for (int y = 0; y < 8; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Pixel(7, y), y >= 3 && y < 6 ? Color(Blue) : kWhite);
  }
  EXPECT_EQ(InkIn(Whole()), 5 + 3);
  EXPECT_EQ(C().PenColor(), Color(Blue));
}

TEST_F(DrawingTest, PenStaysAcrossAWorldSwitch) {
  SetViewport(0, 100, 0, 100);
  SetWorld(0, 1, 0, 1);
  MovePen(ScreenX(0.5L), ScreenY(0.25L));
  // The pen is kept in pixels and not in world units: the point (0.5, 0.25) was at (50, 75) and
  // would now map to (25, 88), yet the pen stays where it was.
  SetWorld(0, 2, 0, 2);
  EXPECT_EQ(PenX, 50);
  EXPECT_EQ(PenY, 75);
}

}  // namespace
}  // namespace drawingtest
