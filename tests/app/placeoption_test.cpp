// The place and zone of the command line: the forms a teacher writes, and everything
// else refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/PlaceOption.h"

namespace {

TEST(PlaceOptionTest, PlacesInDecimalDegreesWithSignsOrHemispheres) {
  // S and W negate their number, so "33.9S" and "-33.9" give the same latitude; letters count in
  // either case. The limits 90 and 180 themselves are accepted.
  const struct {
    const char* text;
    Real latitude, longitude;
  } good[] = {
      {"49.01,8.40", 49.01L, 8.40L},
      {"49.01N,8.40E", 49.01L, 8.40L},
      {"33.9S,18.4E", -33.9L, 18.4L},
      {"-33.9,18.4", -33.9L, 18.4L},
      {"40.4n,3.7w", 40.4L, -3.7L},
      {"+0,-0", 0, 0},
      {"90,180", 90, 180},
      {"-90,-180", -90, -180},
      {"90S,180W", -90, -180},
      {".5,5.", 0.5L, 5},
  };
  for (const auto& g : good) {
    SCOPED_TRACE(g.text);
    const std::optional<Place> p = ParsePlace(g.text);
    ASSERT_TRUE(p.has_value());
    // EXPECT_NEAR works on doubles. Neighbouring doubles near 49 lie about 7e-15 apart, so 1e-15
    // there demands the same double.
    EXPECT_NEAR(static_cast<double>(p->latitude), static_cast<double>(g.latitude), 1e-15);
    EXPECT_NEAR(static_cast<double>(p->longitude), static_cast<double>(g.longitude), 1e-15);
  }
  // Refused are values just past a limit, a letter of the wrong axis, a sign together with a
  // letter, blanks, and forms strtod would take, such as "1e1", "nan" and "0x10".
  for (const char* bad :
       {"",       ",",      "49.01",  "49.01;8.40",         "49,01,8,40", "90.5,0", "0,180.1", "-91,0",
        "49N,8S", "49E,8N", "-49S,8", "49 N,8 E",           " 49,8",      "49,8 ",  "1e1,2",   "nan,0",
        "inf,0",  ".,1",    "0x10,1", "1234567890123456,0", "49..0,8",    "N,E",    "49,8EE"}) {
    EXPECT_FALSE(ParsePlace(bad).has_value()) << bad;
  }
}

TEST(PlaceOptionTest, ZonesInHoursAndMinutesUpTo14Hours) {
  // The sign covers the minutes too: "-03:30" is -(3 * 60 + 30) = -210, not -150.
  const struct {
    const char* text;
    int minutes;
  } good[] = {{"0", 0},        {"+1", 60},       {"1", 60},    {"-5", -300},     {"5:30", 330},
              {"+05:45", 345}, {"-03:30", -210}, {"+14", 840}, {"-14:00", -840}, {"+12:45", 765}};
  for (const auto& g : good) {
    SCOPED_TRACE(g.text);
    EXPECT_EQ(ParseZoneMinutes(g.text), std::optional<int>(g.minutes));
  }
  // Minutes need exactly two digits below 60, and "-14:01" is one minute past the limit.
  for (const char* bad : {"", "+", "15", "-14:01", "+100", "1:3", "1:60", "1:030", "1.5", "1h", " 1", "++1", "UTC",
                          "CET", "1:", ":30"}) {
    EXPECT_FALSE(ParseZoneMinutes(bad).has_value()) << bad;
  }
  // The way back writes a sign even for zero and pads hours to two digits.
  EXPECT_EQ(ZoneText(60), "+01:00");
  EXPECT_EQ(ZoneText(-210), "-03:30");
  EXPECT_EQ(ZoneText(0), "+00:00");
}

}  // namespace
