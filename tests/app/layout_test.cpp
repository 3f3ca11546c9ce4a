// The sphere panel beside the diagram: the axis labels it overlaps stay whole, and the
// thick circles leave no remnants of earlier days beside the square.
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "astro/TrueSun.h"
#include "sphere/SpherePanel.h"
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
// the panel's square (x about 206), minus signs included; after day steps the screen
// right of the square is as before.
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

  // Inside the square the labels come back around the sphere (PanelMend below).
  for (int day = 0; day < 3; ++day) DayStep();
  // Right of the square, nothing changed.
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

// After each day step, the sphere panel is the panel as it is drawn alone, every pixel
// of it, and where the panel leaves white the minutes labels that reach into its
// rectangle are back as drawn on white: the labels' mend keeps every pixel of the
// sphere. On screens of 720, 768 and 1024 rows.
struct Screen {
  int width, height;
  bool labelsReachIn;  // the minutes labels reach into the panel's rectangle there
};

class PanelMend : public LayoutTest, public ::testing::WithParamInterface<std::tuple<Case, Screen>> {};

TEST_P(PanelMend, KeepsEverySpherePixelAndBringsBackTheLabels) {
  const auto& [c, screen] = GetParam();
  Begin(c.ecc, c.obl, c.inside, screen.width, screen.height);
  const platform::ColorRef white = ColorAt(White);
  int labelPixels = 0;
  for (int day = 0; day < 4; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    DayStep();
    const std::vector<platform::ColorRef> stepped = Snapshot();
    // The panel of this day alone, and the labels alone on the white panel.
    DrawSpherePanel(SunRightAscension, SunDeclination);
    const std::vector<platform::ColorRef> alone = Area(PanelLeft, PanelTop, PanelRight, PanelBottom);
    SetFill(255, White, White);
    FillBar(PanelLeft, PanelTop, PanelRight - PanelLeft, PanelBottom - PanelTop);
    RedrawLabelsOverPanel();
    const std::vector<platform::ColorRef> labels = Area(PanelLeft, PanelTop, PanelRight, PanelBottom);
    Restore(stepped);
    const std::vector<platform::ColorRef> now = Area(PanelLeft, PanelTop, PanelRight, PanelBottom);
    int lost = 0, wrong = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
      if (alone[i] != white) {
        lost += now[i] != alone[i];
      } else {
        wrong += now[i] != labels[i];
        labelPixels += labels[i] != white;
      }
    }
    EXPECT_EQ(lost, 0) << "sphere pixels painted over";
    EXPECT_EQ(wrong, 0) << "label pixels not as drawn on white";
  }
  if (screen.labelsReachIn) {
    EXPECT_GT(labelPixels, 0) << "the labels reach into the panel";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelMend,
                         ::testing::Combine(::testing::Values(Case{"outside", true, true, false},
                                                              Case{"inside", true, true, true}),
                                            ::testing::Values(Screen{1280, 720, true}, Screen{1024, 768, true},
                                                              Screen{1366, 768, true}, Screen{1280, 1024, false})),
                         [](const auto& param_info) {
                           const Case& c = std::get<0>(param_info.param);
                           const Screen& s = std::get<1>(param_info.param);
                           return std::string(c.name) + "_" + std::to_string(s.width) + "x" +
                                  std::to_string(s.height);
                         });

INSTANTIATE_TEST_SUITE_P(Views, LayoutCases,
                         ::testing::Values(Case{"outside", true, true, false}, Case{"inside", true, true, true},
                                           Case{"noObliquity", true, false, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
