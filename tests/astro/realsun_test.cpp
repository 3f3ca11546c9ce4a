// The real sun's equation of time from ERFA: the values checked by hand for the
// program's days, and the whole year against an independent low-precision formula.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/RealSun.h"
#include "tests/support/real_near.h"

namespace {

// The program's day 0: 0 January 2002 at 0.00 zone time, 30 December 2001 23:00 UTC.
constexpr Real StartDay = 2452274.458333333333257542L;

// Equation of time (minutes) at the instants of the program's days, from the same
// recipe computed independently and given to three decimals.
struct Value {
  int day;
  Real minutes;
};

TEST(RealSunTest, EquationOfTimeAtTheProgramsDays) {
  const Value values[] = {{0, -2.796L}, {42, -14.225L}, {135, 3.698L}, {307, 16.427L}};
  for (const Value& v : values) {
    SCOPED_TRACE("day " + std::to_string(v.day));
    const Real e = RealEquationOfTime(StartDay + v.day);
    // Half a unit of the third decimal: 0.03 s of time.
    EXPECT_LE(std::fabs(e - v.minutes), 0.0005L)
        << static_cast<double>(e) << " instead of " << static_cast<double>(v.minutes);
  }
}

// The approximate solar coordinates of the U.S. Naval Observatory's almanac office
// (about 1 arcminute within two centuries of 2000, a few seconds of time): the mean
// sun's right ascension q minus the apparent sun's, in minutes.
Real ApproximateEquationOfTime(Real jd) {
  const Real d = jd - 2451545.0L;
  const Real g = (357.529L + 0.98560028L * d) * DegToRad;
  const Real q = 280.459L + 0.98564736L * d;
  const Real l = (q + 1.915L * std::sin(g) + 0.020L * std::sin(2 * g)) * DegToRad;
  const Real e = (23.439L - 0.00000036L * d) * DegToRad;
  const Real alpha = std::atan2(std::cos(e) * std::sin(l), std::cos(l)) / DegToRad;
  Real diff = std::fmod(q - alpha, 360.0L);
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  return diff * 4;
}

// Every day of the run and the hours between, so a fault in the time of day or in the
// fold into -12 h ... 12 h shows. The tolerance is the formula's 1 arcminute, 4 s of
// time; the largest difference over the year is 2.1 s.
TEST(RealSunTest, WholeYearAgreesWithTheAlmanacsApproximation) {
  for (int quarter = 0; quarter <= 4 * 366; ++quarter) {
    const Real jd = StartDay + quarter * 0.25L;
    const Real e = RealEquationOfTime(jd);
    ASSERT_LE(std::fabs(e - ApproximateEquationOfTime(jd)) * 60, 4.0L)
        << "at day " << quarter * 0.25 << ": " << static_cast<double>(e);
  }
}

// The apparent right ascension near the December solstice, 21 December 2001: 18 h.
TEST(RealSunTest, RightAscensionAtTheSolstice) {
  // 2001-12-21 19:21 UTC, the solstice; TT is 64 s later.
  const Real jdTT = 2452265.30625L + 64.184L / 86400;
  const Real alpha = RealSunRightAscension(jdTT);
  EXPECT_REAL_NEAR(alpha / DegToRad, 270.0L, 0.001L);
}

}  // namespace
