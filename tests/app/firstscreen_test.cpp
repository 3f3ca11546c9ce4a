// The first screen: title line per case, sphere orientation, offsets, help line.
#include <cmath>

#include "math/Vector.h"
#include "sphere/Sphere.h"
#include "tests/app/screen_fixture.h"

namespace {

// Checks the screen and the starting state that Begin leaves before any day step. One
// parameterized test runs over combinations of eccentricity, obliquity and view, comparing state
// variables exactly and looking for the drawn texts. Two further tests sample the axes' pixels and
// compare whole screens after a restart.
struct CaseRow {
  bool ecc, obl, inside;
  const char* title;
};

class FirstScreenCases : public AppScreen, public ::testing::WithParamInterface<CaseRow> {};

TEST_P(FirstScreenCases, TitleOrientationAndOffset) {
  const CaseRow& c = GetParam();
  Begin(c.ecc, c.obl, c.inside);
  EXPECT_EQ(DayCount, 0);
  EXPECT_TRUE(SingleStep);
  EXPECT_EQ(PrevEot, 0);
  EXPECT_EQ(PrevDayLengthDiff, 0);
  // The offset follows obliquity alone: the third row has no eccentricity and still expects 2.8.
  EXPECT_EQ(EotOffset, c.obl ? 2.8L : 0.0L);
  EXPECT_EQ(DrawFar, c.inside);
  EXPECT_EQ(DrawNear, !c.inside);
  Matrix3 expected;
  // The view sets only the sign of the 40 degree tilt; the matrix must match element for element,
  // without tolerance.
  RotX(expected, (c.inside ? 40.0L : -40.0L) * DegToRad);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(SphereMatrix.m[i], expected.m[i]) << i;
  EXPECT_EQ(SolsticePoint.latitude, c.obl ? ObliquityValue : 0.0L);
  EXPECT_EQ(EquinoxPoint.longitude, 4.71238898038468985788L);
  EXPECT_EQ(StartJD, 2452274.458333333333257542L);

  // TextStandsThere takes no font or alignment, so both are set before each group of checks.
  SetFont("Courier", 16, 1);
  SetTextAlign(1, 0);
  EXPECT_TRUE(TextStandsThere(511, 2 * CharHeight, c.title, Black));
  EXPECT_FALSE(TextStandsThere(511, 2 * CharHeight, "Zeitgleichung", Black));
  SetFont("Courier", 10, 0);
  SetTextAlign(0, 0);
  EXPECT_TRUE(TextStandsThere(0, ScreenMaxY() - 5,
                              " \"e\": Einzelschritt an/aus, \"s\": Bild speichern, \"Esc\": neue Eingabe, "
                              "\"Strg-C\": Abbruch des Programms",
                              LightRed));
}

// In the titles \xE4 is a single byte; the escape ends there because the following t is no hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstScreenCases,
    ::testing::Values(CaseRow{true, true, false, "Zeitgleichung mit Exzentrizit\xE4t und mit Achsneigung"},
                      CaseRow{true, false, false, "Zeitgleichung mit Exzentrizit\xE4t und ohne Achsneigung"},
                      CaseRow{false, true, true, "Zeitgleichung ohne Exzentrizit\xE4t und mit Achsneigung"},
                      CaseRow{false, false, false, "Zeitgleichung ohne Exzentrizit\xE4t und ohne Achsneigung"}),
    [](const auto& param_info) {
      const CaseRow& c = param_info.param;
      return std::string(c.ecc ? "Ecc" : "NoEcc") + (c.obl ? "Obl" : "NoObl") + (c.inside ? "Inside" : "Outside");
    });

TEST_F(AppScreen, AxesSpanTheDiagramArea) {
  Begin(true, true, false);
  // The day axis at 0 minutes from x = 250 to 973, black; the minute axis at x = 250, light red.
  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  // ScreenX and ScreenY depend on this mapping; day 366 lands on the viewport's right edge, 1023 -
  // 50 = 973.
  SetWorld(0, 366, -20, 20);
  const int row = ScreenY(0);
  EXPECT_EQ(ScreenX(366), 973);
  for (int x = 260; x < 950; x += 37) EXPECT_EQ(GraphCanvas->GetPixel(x, row), ColorAt(Black)) << x;
  for (int y = 60; y < 700; y += 41) EXPECT_EQ(GraphCanvas->GetPixel(250, y), ColorAt(LightRed)) << y;
  // The seconds axis on the right edge, blue.
  for (int y = 60; y < 700; y += 41) EXPECT_EQ(GraphCanvas->GetPixel(973, y), ColorAt(Blue)) << y;
}

TEST_F(AppScreen, NewRunClearsTheOldCurves) {
  Begin(true, true, false);
  // Forty steps cover days 0 to 39, enough to leave both red and blue segments that FirstScreen
  // has to clear.
  for (int i = 0; i < 40; ++i) DayStep();
  FirstScreen();
  const auto first = Snapshot();
  Begin(true, true, false);
  EXPECT_TRUE(Snapshot() == first) << "a new first screen looks like the very first one";
}

}  // namespace
