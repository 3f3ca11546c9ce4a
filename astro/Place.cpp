// The sun at a place: the hour angle from the equation of time, the meridian transit
// and the rising and setting, each found at its own instant.
#include "astro/Place.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "astro/RealSun.h"
#include "astro/TrueSun.h"
#include "math/Scalar.h"
#include "state/AppState.h"

namespace {

constexpr Real HoursPerDay = 24.0L;
constexpr Real MinutesPerHour = 60.0L;
constexpr Real MinutesPerDay = 1440.0L;
// Degrees of hour angle per hour, and minutes of time per degree.
constexpr Real DegreesPerHour = 15.0L;
constexpr Real MinutesPerDegree = 4.0L;
// An estimate is final when it moves by less than a millisecond.
constexpr Real Settled = 1.0e-3L / 3600.0L;
constexpr int MaxSteps = 20;
// The calendar's times are a zone time one hour ahead of the Julian dates' scale.
constexpr Real CalendarAheadHours = 1.0L;

[[noreturn]] void Refuse(const char* what, Real value) {
  std::ostringstream msg;
  msg.precision(10);
  msg << "SunOnDate: " << what << " " << value;
  throw MathError(msg.str());
}

// The hours east of Greenwich of the longitude, as the sun's hour angle counts them.
Real LongitudeHours(const Place& place) { return place.longitude / DegreesPerHour; }

// UT (hours since 0 h UT of the date) when the sun's hour angle at the place is h
// degrees, for the sun's equation of time eot (minutes): 15 UT + longitude + E/4 - 180 = h.
Real UtOfHourAngle(Real h, Real eot, const Place& place) {
  return (h + 180.0L - place.longitude - eot / MinutesPerDegree) / DegreesPerHour;
}

// The hour angle (degrees, 0 ... 180) at which the sun of declination dec stands at the
// rising and setting altitude at latitude phi; -1 where it stays above that altitude all
// day, -2 where it stays below. At a pole the altitude is the declination all day.
Real RiseSetHourAngle(Real phi, Real dec) {
  const Real above = std::sin(phi) * std::sin(dec) - std::sin(RiseSetAltitude * DegToRad);
  const Real swing = std::cos(phi) * std::cos(dec);
  if (swing <= 1.0e-15L) return above > 0.0L ? -1.0L : -2.0L;
  const Real c = -above / swing;
  if (c < -1.0L) return -1.0L;
  if (c > 1.0L) return -2.0L;
  return ArcCos(c) / DegToRad;
}

}  // namespace

Real JulianDateAtZeroUT(const CalDate& date) { return CalToJD(date, CalendarAheadHours); }

SunDay SunOnDate(const CalDate& date, const Place& place, Real zoneHours, const SunFunction& sun) {
  if (!(place.latitude >= -90.0L && place.latitude <= 90.0L))
    Refuse("latitude outside -90 ... 90:", place.latitude);
  if (!(place.longitude >= -180.0L && place.longitude <= 180.0L)) {
    Refuse("longitude outside -180 ... 180:", place.longitude);
  }
  if (!(zoneHours >= -14.0L && zoneHours <= 14.0L)) Refuse("zone outside -14 ... 14 h:", zoneHours);

  const Real jd0 = JulianDateAtZeroUT(date);
  // The zone's 0 h of the date, as hours after 0 h UT.
  const Real zoneMidnight = -zoneHours;
  const auto instant = [jd0](Real ut) { return jd0 + ut / HoursPerDay; };
  const Real phi = place.latitude * DegToRad;

  SunDay day;
  // True noon: the transit nearest the zone's noon of the date.
  Real ut = zoneMidnight + 12.0L;
  SunAt at = sun(instant(ut));
  for (int i = 0; i < MaxSteps; ++i) {
    Real next = UtOfHourAngle(0.0L, at.eot, place);
    // The transit of this date in the zone: within 12 h of the estimate.
    while (next - ut > 12.0L) next -= HoursPerDay;
    while (next - ut < -12.0L) next += HoursPerDay;
    const bool settled = std::fabs(next - ut) < Settled;
    ut = next;
    at = sun(instant(ut));
    if (settled) break;
  }
  day.trueNoon = ut - zoneMidnight;
  day.sundialCorrection = (zoneHours - LongitudeHours(place)) * MinutesPerHour - at.eot;
  day.noonAltitude = 90.0L - std::fabs(place.latitude - at.declination / DegToRad);
  const Real noonUt = ut;

  // Rising (sign -1) and setting (sign 1), each from noon by the hour angle at its instant.
  Real times[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const Real sign = k == 0 ? -1.0L : 1.0L;
    Real t = noonUt;
    SunAt s = at;
    for (int i = 0; i < MaxSteps; ++i) {
      const Real h0 = RiseSetHourAngle(phi, s.declination);
      if (h0 < 0.0L) {
        // The altitude is not reached at this estimate: at noon's declination the whole
        // day is polar; from a later estimate too, the sun turns before the horizon.
        day.kind = h0 == -1.0L ? DayKind::PolarDay : DayKind::PolarNight;
        break;
      }
      Real next = UtOfHourAngle(sign * h0, s.eot, place);
      while (next - noonUt > 12.0L) next -= HoursPerDay;
      while (next - noonUt < -12.0L) next += HoursPerDay;
      const bool settled = std::fabs(next - t) < Settled;
      t = next;
      s = sun(instant(t));
      if (settled) break;
    }
    if (day.kind != DayKind::RisesAndSets) break;
    times[k] = t - zoneMidnight;
  }
  if (day.kind == DayKind::RisesAndSets) {
    day.sunrise = times[0];
    day.sunset = times[1];
    day.daylight = day.sunset - day.sunrise;
  } else {
    day.daylight = day.kind == DayKind::PolarDay ? HoursPerDay : 0.0L;
  }
  return day;
}

SunAt ModelSunAt(Real jdUtc) {
  const TrueSunMemory memory = SaveTrueSun();
  SunAt at;
  try {
    const Real alpha = TrueSun(jdUtc, Eccentricity, ObliquityValue);
    at.declination = SunDeclination;
    Real alphaMean = (jdUtc - StartJD) * MeanMotion + StartAlpha;
    // The day step's E, brought into -12 h ... 12 h: the mean sun may be a turn ahead.
    Real eot = -(alpha - alphaMean) / DegToRad * MinutesPerDegree - EotOffset;
    eot = std::fmod(eot, MinutesPerDay);
    if (eot > MinutesPerDay / 2) eot -= MinutesPerDay;
    if (eot <= -MinutesPerDay / 2) eot += MinutesPerDay;
    at.eot = eot;
  } catch (...) {
    RestoreTrueSun(memory);
    throw;
  }
  RestoreTrueSun(memory);
  return at;
}

SunAt RealSunAt(Real jdUtc) {
  const RealSunOfDate real = RealSunAtInstant(jdUtc);
  return SunAt{real.eot, real.declination};
}

SunFunction SampledSun(const SunFunction& sun, Real jdFirst, Real jdLast) {
  constexpr Real Step = 0.5L;
  struct Samples {
    Real first = 0;
    std::vector<SunAt> at;
  };
  auto samples = std::make_shared<Samples>();
  samples->first = jdFirst - 1.0L;
  const auto count = static_cast<std::size_t>(std::ceil((jdLast - jdFirst + 2.0L) / Step)) + 1;
  samples->at.reserve(count);
  for (std::size_t i = 0; i < count; ++i) samples->at.push_back(sun(samples->first + static_cast<Real>(i) * Step));
  return [samples, sun](Real jd) {
    const Real x = (jd - samples->first) / Step;
    const Real cell = std::floor(x);
    // The four samples around the instant: cell - 1 ... cell + 2.
    if (!(cell >= 1.0L && cell + 2.0L < static_cast<Real>(samples->at.size()))) return sun(jd);
    const auto k = static_cast<std::size_t>(cell) - 1;
    const Real u = x - cell;  // 0 ... 1 between samples k + 1 and k + 2
    // Lagrange weights of the points -1, 0, 1, 2 at u.
    const Real w[4] = {-u * (u - 1.0L) * (u - 2.0L) / 6.0L, (u + 1.0L) * (u - 1.0L) * (u - 2.0L) / 2.0L,
                       -(u + 1.0L) * u * (u - 2.0L) / 2.0L, (u + 1.0L) * u * (u - 1.0L) / 6.0L};
    SunAt at{0, 0};
    for (std::size_t j = 0; j < 4; ++j) {
      at.eot += w[j] * samples->at[k + j].eot;
      at.declination += w[j] * samples->at[k + j].declination;
    }
    return at;
  };
}
