// The sphere panel beside the diagram: the axis labels it overlaps stay whole, and the
// thick circles leave no remnants of earlier days beside the square.
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/screen_fixture.h"
#include "tests/support/pixel_index.h"

namespace {

class LayoutTest : public AppScreen {
 protected:
  // The pixels of the rectangle x0 <= x < x1, y0 <= y < y1.
  std::vector<platform::ColorRef> Area(int x0, int y0, int x1, int y1) const {
    std::vector<platform::ColorRef> px;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) px.push_back(GraphCanvas->GetPixel(x, y));
    return px;
  }

  // How many pixels of the rectangle differ between two pictures of it.
  static int Differ(const std::vector<platform::ColorRef>& a, const std::vector<platform::ColorRef>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

struct Case {
  const char* name;
  bool ecc, obl, inside;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LayoutCases : public LayoutTest, public ::testing::WithParamInterface<Case> {};

// On a screen 768 pixels high the labels -10 and -15 of the minutes axis begin inside
// the panel's square (x about 206); after a day step they read as the first screen drew
// them, minus signs included, and the screen left of the diagram outside the square is
// as before.
TEST_P(LayoutCases, AxisLabelsBesideThePanelStayWhole) {
  const Case& c = GetParam();
  Begin(c.ecc, c.obl, c.inside);
  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  SetWorld(0, 366, -20, 20);
  const int y10 = ScreenY(-10), y15 = ScreenY(-15);
  ASSERT_GT(y10, 500);
  ASSERT_LT(y15, 700);
  // The labels stand right-aligned before the ticks, in rows around their tick.
  const std::vector<platform::ColorRef> first = Area(190, 490, 250, 710);
  SetTextAlign(2, 1);
  const int labelRight = 250 - 2 * AxisTickLength();
  EXPECT_TRUE(TextStandsThere(labelRight, y10, "-10", LightRed));
  EXPECT_TRUE(TextStandsThere(labelRight, y15, "-15", LightRed));
  // The minus signs reach into the square.
  EXPECT_LT(labelRight - GraphCanvas->TextWidth("-10"), 210);

  for (int day = 0; day < 3; ++day) {
    SCOPED_TRACE("after day " + std::to_string(day));
    DayStep();
    SetTextAlign(2, 1);
    EXPECT_TRUE(TextStandsThere(labelRight, y10, "-10", LightRed));
    EXPECT_TRUE(TextStandsThere(labelRight, y15, "-15", LightRed));
  }
  // Right of the square, nothing changed; inside it only the sphere moved.
  const std::vector<platform::ColorRef> now = Area(190, 490, 250, 710);
  int changedRightOfSquare = 0;
  for (int y = 0; y < 220; ++y)
    for (int x = 212 - 190; x < 60; ++x)
      changedRightOfSquare += first[testsupport::PixelIndex(x, y, 60)] != now[testsupport::PixelIndex(x, y, 60)];
  EXPECT_EQ(changedRightOfSquare, 0);
}

// The thick equator and ecliptic reach one and two columns beyond the square at the
// sphere's outline. After a year and more of days, the panel of day 355 and its
// surroundings look exactly as day 355 drawn once on a fresh first screen.
TEST_P(LayoutCases, NoRemnantsBesideTheSphereAfterAYear) {
  const Case& c = GetParam();
  Begin(c.ecc, c.obl, c.inside);
  for (int step = 0; step < 367 + 356; ++step) DayStep();
  ASSERT_EQ(DayCount, 356);
  const std::vector<platform::ColorRef> afterAYear = Area(0, 490, 250, 710);

  Begin(c.ecc, c.obl, c.inside);
  DayCount = 355;
  DayStep();
  const std::vector<platform::ColorRef> fresh = Area(0, 490, 250, 710);
  EXPECT_EQ(Differ(afterAYear, fresh), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, LayoutCases,
                         ::testing::Values(Case{"outside", true, true, false}, Case{"inside", true, true, true},
                                           Case{"noObliquity", true, false, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
