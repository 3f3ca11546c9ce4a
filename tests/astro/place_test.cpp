// The sun at a place: true noon, the sundial's correction, rising and setting and the
// polar days, for suns whose answers are known in closed form, and the real sun's
// answers checked against the altitude and hour angle they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/Place.h"
#include "math/Scalar.h"
#include "tests/support/real_near.h"

namespace {

constexpr Real kSecond = 1.0L / 3600.0L;  // in hours

// A sun that stands still: E and the declination the same at every instant.
SunFunction FixedSun(Real eotMinutes, Real declinationDegrees) {
  return [=](Real) { return SunAt{eotMinutes, declinationDegrees * DegToRad}; };
}

// The altitude (degrees) and hour angle (degrees, -180 ... 180) of the sun at the place
// at the instant jd, from the sun's values there: the relations the contract states.
void AltitudeAndHourAngle(const SunFunction& sun, const Place& place, Real jd, Real& altitude, Real& hourAngle) {
  const SunAt at = sun(jd);
  const Real ut = (jd - 0.5L - std::floor(jd - 0.5L)) * 24.0L;
  hourAngle = std::fmod(15.0L * ut + place.longitude + at.eot / 4.0L - 180.0L, 360.0L);
  if (hourAngle > 180.0L) hourAngle -= 360.0L;
  if (hourAngle <= -180.0L) hourAngle += 360.0L;
  const Real phi = place.latitude * DegToRad;
  altitude = std::asin(std::sin(phi) * std::sin(at.declination) +
                       std::cos(phi) * std::cos(at.declination) * std::cos(hourAngle * DegToRad)) /
             DegToRad;
}

const CalDate kDate{21, 3, 2002};

struct Fixed {
  const char* what;
  Place place;
  Real zone, eot, declination;
  Real noon, correction;  // hours, minutes
  Real sunrise, sunset;   // hours
};

// On the equator with the sun on it, the hour angle of rising is 90.833 deg: 6 h 3 min 20 s
// before noon. The longitude moves noon by 4 minutes a degree against the zone's
// meridian, E moves it back by itself; the correction is noon's distance from 12 h.
TEST(PlaceTest, NoonAndTheSundialsCorrectionFollowLongitudeZoneAndEquationOfTime) {
  const Real h0 = 90.833L / 15.0L;
  const Fixed cases[] = {
      {"Greenwich", {0, 0}, 0, 0, 0, 12, 0, 12 - h0, 12 + h0},
      {"on the zone's meridian", {0, 15}, 1, 0, 0, 12, 0, 12 - h0, 12 + h0},
      {"half a zone west of it", {0, 7.5L}, 1, 0, 0, 12.5L, 30, 12.5L - h0, 12.5L + h0},
      {"Karlsruhe, 8.4 E", {0, 8.4L}, 1, 0, 0, 12.44L, 26.4L, 12.44L - h0, 12.44L + h0},
      {"the sundial ahead by 14 min",
       {0, 0},
       0,
       14,
       0,
       12 - 14.0L / 60,
       -14,
       12 - 14.0L / 60 - h0,
       12 - 14.0L / 60 + h0},
      {"west of Greenwich, zone -5", {0, -75}, -5, -3, 0, 12.05L, 3, 12.05L - h0, 12.05L + h0},
  };
  for (const Fixed& c : cases) {
    SCOPED_TRACE(c.what);
    const SunDay day = SunOnDate(kDate, c.place, c.zone, FixedSun(c.eot, c.declination));
    EXPECT_EQ(day.kind, DayKind::RisesAndSets);
    EXPECT_REAL_NEAR(day.trueNoon, c.noon, 1e-9L);
    EXPECT_REAL_NEAR(day.sundialCorrection, c.correction, 1e-9L);
    EXPECT_REAL_NEAR(day.sunrise, c.sunrise, 1e-9L);
    EXPECT_REAL_NEAR(day.sunset, c.sunset, 1e-9L);
    EXPECT_REAL_NEAR(day.daylight, 2 * h0, 1e-9L);
    EXPECT_REAL_NEAR(day.noonAltitude, 90.0L - std::fabs(c.place.latitude), 1e-12L);
  }
}

struct Polar {
  const char* what;
  Real latitude, declination;
  DayKind kind;
  Real daylight;
};

// Where the sun does not reach -0.833 deg or never sinks to it: no rising, no setting.
// At the pole the altitude is the declination all day; -0.5 deg is up (refraction).
TEST(PlaceTest, PolarDaysAndNightsHaveNoRisingAndSetting) {
  const Polar cases[] = {
      {"70 N in June", 70, 23.4L, DayKind::PolarDay, 24},
      {"70 N in December", 70, -23.4L, DayKind::PolarNight, 0},
      {"70 S in June", -70, 23.4L, DayKind::PolarNight, 0},
      {"the north pole, sun at -0.5 deg", 90, -0.5L, DayKind::PolarDay, 24},
      {"the north pole, sun at -1 deg", 90, -1, DayKind::PolarNight, 0},
      {"the south pole in December", -90, -23.4L, DayKind::PolarDay, 24},
  };
  for (const Polar& c : cases) {
    SCOPED_TRACE(c.what);
    const SunDay day = SunOnDate(kDate, {c.latitude, 10}, 1, FixedSun(2, c.declination));
    EXPECT_EQ(day.kind, c.kind);
    EXPECT_EQ(day.daylight, c.daylight);
    EXPECT_REAL_NEAR(day.trueNoon, 12.0L + (15.0L - 10.0L) / 15.0L - 2.0L / 60.0L, 1e-9L);
  }
  // Just inside the polar circle's limit the sun still rises and sets.
  const Real limit = 90.0L - 23.4L - 0.833L;
  const SunDay near = SunOnDate(kDate, {limit - 0.01L, 0}, 0, FixedSun(0, 23.4L));
  EXPECT_EQ(near.kind, DayKind::RisesAndSets);
  EXPECT_GT(near.daylight, 23.0L);
  EXPECT_EQ(SunOnDate(kDate, {limit + 0.01L, 0}, 0, FixedSun(0, 23.4L)).kind, DayKind::PolarDay);
}

// A sun whose declination runs fast (0.4 deg an hour) is found at its own instant: at the
// rising and setting the returned times give -0.833 deg from the values there, not from
// noon's, and at true noon the hour angle is 0.
TEST(PlaceTest, EachEventIsFoundAtItsOwnInstant) {
  const Real jd0 = JulianDateAtZeroUT(kDate);
  const SunFunction moving = [jd0](Real jd) {
    return SunAt{5.0L * std::sin((jd - jd0) * 6.0L), (10.0L + 9.6L * (jd - jd0)) * DegToRad};
  };
  const Place place{48, 8};
  const Real zone = 1;
  const SunDay day = SunOnDate(kDate, place, zone, moving);
  ASSERT_EQ(day.kind, DayKind::RisesAndSets);
  Real altitude = 0, hourAngle = 0;
  AltitudeAndHourAngle(moving, place, jd0 + (day.trueNoon - zone) / 24.0L, altitude, hourAngle);
  EXPECT_LE(std::fabs(hourAngle), 1e-6L);
  for (const Real t : {day.sunrise, day.sunset}) {
    AltitudeAndHourAngle(moving, place, jd0 + (t - zone) / 24.0L, altitude, hourAngle);
    EXPECT_REAL_NEAR(altitude, RiseSetAltitude, 1e-5L);
  }
  // With the declination of noon kept all day, the setting would come minutes earlier.
  const SunAt noon = moving(jd0 + (day.trueNoon - zone) / 24.0L);
  const SunDay frozen = SunOnDate(kDate, place, zone, FixedSun(noon.eot, noon.declination / DegToRad));
  EXPECT_GT(day.sunset - frozen.sunset, 5 * 60 * kSecond);
}

// The real sun from ERFA through the same relations: at Karlsruhe's solstices the
// altitude at rising and setting is -0.833 deg and noon's hour angle 0, and the days
// are as long as the declination of the solstices makes them (16.2 h and 8.2 h).
TEST(PlaceTest, TheRealSunAtKarlsruhe) {
  const Place karlsruhe{49.01L, 8.40L};
  struct Day {
    CalDate date;
    Real daylight;
  };
  for (const Day& d : {Day{{21, 6, 2002}, 16.2L}, Day{{21, 12, 2002}, 8.2L}}) {
    SCOPED_TRACE(std::to_string(d.date.day) + "." + std::to_string(d.date.month));
    const SunDay day = SunOnDate(d.date, karlsruhe, 1, RealSunAt);
    ASSERT_EQ(day.kind, DayKind::RisesAndSets);
    EXPECT_REAL_NEAR(day.daylight, d.daylight, 0.05L);
    const Real jd0 = JulianDateAtZeroUT(d.date);
    Real altitude = 0, hourAngle = 0;
    AltitudeAndHourAngle(RealSunAt, karlsruhe, jd0 + (day.trueNoon - 1) / 24.0L, altitude, hourAngle);
    EXPECT_LE(std::fabs(hourAngle), 1e-5L);
    EXPECT_REAL_NEAR(altitude, day.noonAltitude, 1e-4L);
    for (const Real t : {day.sunrise, day.sunset}) {
      AltitudeAndHourAngle(RealSunAt, karlsruhe, jd0 + (t - 1) / 24.0L, altitude, hourAngle);
      EXPECT_REAL_NEAR(altitude, RiseSetAltitude, 1e-5L);
    }
  }
}

// The sampled real sun stands in for ERFA's: between its samples (and at them) the same
// E to ten microseconds and the same declination to a nanoradian; outside its span it
// is ERFA's own.
TEST(PlaceTest, TheSampledSunIsTheSunBetweenItsSamples) {
  const Real first = JulianDateAtZeroUT({1, 1, 2002}), last = JulianDateAtZeroUT({31, 12, 2002});
  const SunFunction sampled = SampledSun(RealSunAt, first, last);
  Real worstEot = 0, worstDec = 0;
  for (Real jd = first - 0.9L; jd < last + 0.9L; jd += 0.3701L) {
    const SunAt a = sampled(jd), b = RealSunAt(jd);
    worstEot = std::fmax(worstEot, std::fabs(a.eot - b.eot));
    worstDec = std::fmax(worstDec, std::fabs(a.declination - b.declination));
  }
  EXPECT_LE(worstEot, 1e-5L / 60.0L);
  EXPECT_LE(worstDec, 1e-9L);
  EXPECT_EQ(sampled(last + 5).eot, RealSunAt(last + 5).eot);
}

TEST(PlaceTest, PlacesAndZonesOutsideTheirRangesAreRefused) {
  const SunFunction sun = FixedSun(0, 0);
  const struct {
    Place place;
    Real zone;
  } bad[] = {{{90.5L, 0}, 0}, {{-91, 0}, 0}, {{0, 180.5L}, 0}, {{0, -181}, 0}, {{0, 0}, 14.5L},
             {{0, 0}, -15},   {{NAN, 0}, 0}, {{0, NAN}, 0},    {{0, 0}, NAN}};
  for (const auto& b : bad) EXPECT_THROW(SunOnDate(kDate, b.place, b.zone, sun), MathError);
  EXPECT_NO_THROW(SunOnDate(kDate, {-90, 180}, 14, sun));
  EXPECT_NO_THROW(SunOnDate(kDate, {90, -180}, -14, sun));
}

}  // namespace
