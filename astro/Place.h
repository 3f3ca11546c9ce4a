// The sun at a place on the Earth for one date: true noon, the sundial's correction,
// sunrise, sunset and the length of daylight, in the zone's standard time.
//
// Contract:
// - A place is a latitude (-90 ... 90) and a longitude (-180 ... 180), in degrees, north
//   and east positive; a zone is its standard offset from UT in hours (-14 ... 14).
//   Summer time is never computed: it is a note for whoever reads the times.
// - A sun is a function of the instant, a Julian date in UTC, that gives the sun's
//   equation of time E (apparent minus mean solar time, minutes) and its declination
//   (radians): ModelSunAt for the program's two-cause model, RealSunAt for the real sun
//   (astro/RealSun.h). The sun's local hour angle is then H = 15 deg UT + longitude +
//   E / 4 - 180 deg (UT in hours, E in minutes): apparent solar time at Greenwich is
//   UT + 12 h + E, at the place the longitude's 4 minutes a degree later.
// - True noon is the meridian transit, H = 0; sunrise and sunset are the instants when
//   the sun's centre stands at -0.833 deg, the upper limb on the horizon with the
//   standard refraction of 34' and a semi-diameter of 16'. Each is computed at its own
//   instant: the sun's values are taken anew at each estimate until it moves by less
//   than a millisecond (the declination changes by up to 0.4 deg a day).
// - The sundial's correction is what to add to a sundial's reading (local apparent solar
//   time) to get the zone's standard time: zone offset - longitude / 15 - E, at true
//   noon, in minutes. It is positive when the clock is ahead of the sundial.
// - Where the sun at the estimated instant of rising or setting does not reach the
//   altitude (polar day: it stays above; polar night: it stays below), the day has no
//   sunrise and no sunset and its daylight is 24 h or 0 h.
// - Times are hours of the zone's clock since 0 h of the date; true noon lies within
//   the date for every place whose zone is within about 11 h of its longitude's, and
//   sunrise and sunset may fall on the day before or after (below 0 or from 24 on)
//   where the zone is far from the longitude.
#pragma once

#include <functional>

#include "astro/Calendar.h"
#include "math/Real.h"

// A place on the Earth, in degrees, north and east positive.
struct Place {
  Real latitude = 0;
  Real longitude = 0;
};

// The two values of a sun that its position at a place needs.
struct SunAt {
  Real eot = 0;          // equation of time, apparent minus mean solar time, minutes
  Real declination = 0;  // radians
};

// A sun as a function of the instant (Julian date in UTC).
using SunFunction = std::function<SunAt(Real jdUtc)>;

// Whether the sun rises and sets on a day.
enum class DayKind {
  RisesAndSets,
  PolarDay,    // above the horizon all day
  PolarNight,  // below the horizon all day
};

// The sun at a place on one date.
struct SunDay {
  Real trueNoon = 0;           // zone time of the meridian transit, hours since 0 h of the date
  Real sundialCorrection = 0;  // minutes to add to the sundial's reading at noon to get zone time
  Real noonAltitude = 0;       // the sun's altitude at true noon, degrees
  DayKind kind = DayKind::RisesAndSets;
  Real sunrise = 0;   // zone time, hours since 0 h of the date (only when it rises and sets)
  Real sunset = 0;    // the same for the setting
  Real daylight = 0;  // hours from sunrise to sunset; 24 on a polar day, 0 in a polar night
};

// The altitude of the sun's centre at rising and setting, degrees.
inline constexpr Real RiseSetAltitude = -0.833L;

// Julian date (UTC) of 0 h UT of a Gregorian date.
Real JulianDateAtZeroUT(const CalDate& date);

// The sun of the Gregorian date at the place, in the zone (hours east of UT), for the
// given sun. Throws MathError for a place or zone outside its range.
SunDay SunOnDate(const CalDate& date, const Place& place, Real zoneHours, const SunFunction& sun);

// The program's model at the instant jdUtc: the true sun of TrueSun (eccentricity and
// obliquity as the switches have them) against the mean sun of the run in force
// (StartJD, StartAlpha and EotOffset of the application state, set by the start of a
// run), E as the day step forms it. The true sun's memory (the last call's values, the
// start of its next solve) is put back before it returns, so a run's day step gives
// the same values whatever was computed here in between.
SunAt ModelSunAt(Real jdUtc);

// The real sun at the instant jdUtc, from ERFA (RealEquationOfTime and the apparent
// declination of date, astro/RealSun.h).
SunAt RealSunAt(Real jdUtc);

// The sun sampled every half day from jdFirst - 1 to jdLast + 1 and interpolated
// between the samples (a cubic through the four nearest): for the real sun, each of
// whose values costs ERFA's whole nutation series, while a year of places asks for
// thousands. Its values differ from the sun's by less than ten microseconds of E and a
// nanoradian of declination (measured over 2002: 3.6 us and 0.14 nrad; the real sun's
// fourth derivatives are that small over half a day); outside the span it asks the
// sun itself.
SunFunction SampledSun(const SunFunction& sun, Real jdFirst, Real jdLast);
