// Tests of the colour roles: the workbook draws the program's own curves in the RGB the
// screen shows them in, and each role is its colour variable at the time of drawing.
#include <cstdint>

#include "diagram/ColorRoles.h"
#include "drawing_fixture.h"

namespace drawingtest {
namespace {

// 0xRRGGBB of a colour value of the canvas (0x00BBGGRR).
std::uint32_t Rgb(ColorRef c) {
  return static_cast<std::uint32_t>(platform::RedOf(c)) << 16 |
         static_cast<std::uint32_t>(platform::GreenOf(c)) << 8 | static_cast<std::uint32_t>(platform::BlueOf(c));
}

TEST_F(DrawingTest, WorkbookCurvesTakeTheScreensColours) {
  struct Case {
    const char* name;
    const std::int32_t& screen;
    std::uint32_t workbook;
  };
  const Case cases[] = {
      {"equation of time", screen_color::EotCurve, workbook_color::EotCurve},
      {"first case of the equation of time", screen_color::EotCurve, workbook_color::EotCases[0]},
      {"day length", screen_color::DayLengthCurve, workbook_color::DayLengthCurve},
      {"first case of the day length", screen_color::DayLengthCurve, workbook_color::DayLengthCases[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The colour the loaded palette paints the role in, as the surface shows it.
    EXPECT_EQ(Rgb(ColorAt(c.screen)), c.workbook);
  }
}

TEST_F(DrawingTest, ScreenRolesFollowTheirColourVariables) {
  const std::int32_t before = LightRed;
  LightRed = Yellow;
  EXPECT_EQ(screen_color::EotCurve, Yellow);
  EXPECT_EQ(screen_color::Sun, Yellow);
  LightRed = before;
  EXPECT_EQ(screen_color::EotCurve, before);
}

}  // namespace
}  // namespace drawingtest
