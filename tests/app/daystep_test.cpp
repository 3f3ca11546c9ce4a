// The day step: which segments are drawn on which day, the text lines, the wrap.
#include <cmath>

#include "tests/app/screen_fixture.h"
#include "tests/support/pixel_index.h"

namespace {

// The diagram lies right of x = 250; the text lines and the sphere panel left of it.
constexpr int kDiagramLeft = 240;

class DayStepTest : public AppScreen {
 protected:
  // The diagram's mapping for the minutes (or, with seconds true, the seconds) curve.
  static void DiagramWorld(bool seconds = false) {
    SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
    if (seconds) {
      SetWorld(0, 366, -30, 30);
    } else {
      SetWorld(0, 366, -20, 20);
    }
  }
};

TEST_F(DayStepTest, DayZeroDrawsNoSegment) {
  Begin(true, true, false);
  const auto before = Snapshot();
  DayStep();
  const Changes ch = Diff(before, kDiagramLeft, 1024);
  EXPECT_EQ(ch.count, 0);
  EXPECT_EQ(DayCount, 1);
  EXPECT_NE(PrevEot, 0);
  // The day length compares day 0 with itself; its 0 leaves the blue curve unstarted.
  EXPECT_EQ(PrevDayLengthDiff, 0);
}

TEST_F(DayStepTest, DayOneDrawsTheFirstRedSegmentOnly) {
  Begin(true, true, false);
  DayStep();
  DiagramWorld();
  const int y0 = ScreenY(PrevEot);
  const auto before = Snapshot();
  DayStep();
  DiagramWorld();
  const int y1 = ScreenY(PrevEot);
  const Changes ch = Diff(before, kDiagramLeft, 1024);
  EXPECT_GT(ch.red, 0);
  EXPECT_EQ(ch.blue, 0);
  // Pen width 3 around the segment from day 0 to day 1.
  EXPECT_GE(ch.left, ScreenX(0) - 1);
  EXPECT_LE(ch.right, ScreenX(1) + 1);
  EXPECT_GE(ch.top, std::min(y0, y1) - 1);
  EXPECT_LE(ch.bottom, std::max(y0, y1) + 1);
}

TEST_F(DayStepTest, DayTwoDrawsTheFirstBlueSegment) {
  Begin(true, true, false);
  DayStep();
  DayStep();
  const auto before = Snapshot();
  DayStep();
  const Changes ch = Diff(before, kDiagramLeft, 1024);
  DiagramWorld(true);
  EXPECT_GT(ch.red, 0);
  EXPECT_GT(ch.blue, 0);
  EXPECT_GE(ch.left, ScreenX(1) - 1);
  EXPECT_LE(ch.right, ScreenX(2) + 1);
}

TEST_F(DayStepTest, LastDayDrawsRedOnlyKeepsThePanelAndWraps) {
  Begin(true, true, false);
  while (DayCount < 366) DayStep();
  const auto before = Snapshot();
  DayStep();
  EXPECT_EQ(DayCount, 0);
  const Changes diagram = Diff(before, kDiagramLeft, 1024);
  EXPECT_GT(diagram.red, 0);
  EXPECT_EQ(diagram.blue, 0);
  DiagramWorld();
  EXPECT_GE(diagram.left, ScreenX(365) - 1);
  // The panel square 10 ... 210 x 500 ... 700 is not redrawn.
  int panelChanges = 0;
  for (int y = 500; y <= 700; ++y)
    for (int x = 10; x <= 210; ++x)
      if (GraphCanvas->GetPixel(x, y) != before[testsupport::PixelIndex(x, y, 1024)]) ++panelChanges;
  EXPECT_EQ(panelChanges, 0);
}

TEST_F(DayStepTest, DayZeroAfterTheWrapComparesWithDay366) {
  Begin(true, true, false);
  while (DayCount < 366) DayStep();
  DayStep();
  ASSERT_EQ(DayCount, 0);
  const auto before = Snapshot();
  DayStep();
  EXPECT_EQ(Diff(before, kDiagramLeft, 1024).red, 0) << "no red segment back to day 0";
  EXPECT_GT(LambdaRate, 358);
  EXPECT_LT(LambdaRate, 360);
  EXPECT_GT(AlphaRate, 358);
}

struct DateCase {
  int day;
  const char* line;
};

TEST_F(DayStepTest, DateLineShowsDayAndMonth) {
  Begin(true, true, false);
  const DateCase cases[] = {{0, "   Datum = 30.12."},
                            {1, "   Datum = 31.12."},
                            {2, "   Datum =  1. 1."},
                            {33, "   Datum =  1. 2."},
                            {366, "   Datum = 31.12."}};
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.line);
    while (DayCount != c.day) DayStep();
    DayStep();
    SetTextAlign(0, 0);
    EXPECT_TRUE(TextStandsThere(0, 180, c.line, Black));
    EXPECT_FALSE(TextStandsThere(0, 180, "   Datum = 29.12.", Black));
  }
}

TEST_F(DayStepTest, RateLinesOfDayZeroReadZero) {
  Begin(true, true, false);
  DayStep();
  const std::string deg(1, static_cast<char>(176));
  const std::string vl = LambdaRate > 180 ? " vlambda =360.000" + deg + "/d" : " vlambda = 0.000" + deg + "/d ";
  const std::string va = AlphaRate > 180 ? "  valpha =360.000" + deg + "/d" : "  valpha = 0.000" + deg + "/d ";
  SetTextAlign(0, 0);
  EXPECT_TRUE(TextStandsThere(0, 220, vl, Black));
  EXPECT_TRUE(TextStandsThere(0, 240, va, Black));
  EXPECT_TRUE(TextStandsThere(0, 260, " valpham = 0.986" + deg + "/d ", Black));
  EXPECT_TRUE(TextStandsThere(0, 200, "   delta =-23.2" + deg, Black));
}

TEST_F(DayStepTest, RateLinesOfTheWrapAreCoveredByTheNextDay) {
  // Day 0 after the wrap shows rates near 359 degrees a day, one character longer than
  // the next day's rates of about 1; nothing of the longer line may remain.
  Begin(true, true, false);
  while (DayCount < 366) DayStep();
  DayStep();
  DayStep();
  ASSERT_GT(LambdaRate, 358);
  DayStep();
  ASSERT_LT(LambdaRate, 2);
  const std::string deg(1, static_cast<char>(176));
  SetTextAlign(0, 0);
  EXPECT_TRUE(TextStandsThere(0, 220, " vlambda =" + RealToText(LambdaRate, 1.3L) + deg + "/d ", Black));
}

TEST_F(DayStepTest, WithoutEccentricityAndObliquityTheCurveLiesOnZero) {
  Begin(false, false, false);
  EXPECT_EQ(EotOffset, 0);
  for (int day = 0; day <= 366; ++day) {
    DayStep();
    ASSERT_LT(std::fabs(PrevEot), 1e-9L) << "day " << day;
  }
  // The red curve is the row of 0 minutes, three pixels thick. On a 768-pixel screen 0
  // maps to 383.5, so rounding noise of either sign picks row 383 or 384.
  DiagramWorld();
  const int top = ScreenY(1e-12L) - 1, bottom = ScreenY(-1e-12L) + 1;
  ASSERT_LE(bottom - top, 3);
  for (int y = 50; y <= ScreenMaxY() - 50; ++y) {
    if (y >= top && y <= bottom) continue;
    for (int x = ScreenX(1) + 2; x < ScreenX(365); ++x)
      ASSERT_NE(GraphCanvas->GetPixel(x, y), ColorAt(LightRed)) << x << "," << y;
  }
}

TEST_F(DayStepTest, CurveValuesOutsideTheWorldAreDrawnUnclipped) {
  Begin(true, true, false);
  // An offset that lifts day 1 to 22 minutes puts its segment's end above the diagram area.
  DayStep();
  EotOffset -= 22 - PrevEot;
  DayStep();
  DiagramWorld();
  ASSERT_LT(ScreenY(PrevEot), 50);
  ASSERT_GT(ScreenY(PrevEot), 0);
  int above = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = ScreenX(0); x <= ScreenX(1); ++x)
      if (GraphCanvas->GetPixel(x, y) == ColorAt(LightRed)) ++above;
  EXPECT_GT(above, 0);
}

}  // namespace
