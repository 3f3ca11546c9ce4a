// The equation of time of the real sun from ERFA's ephemeris, aberration, precession-
// nutation and sidereal time routines.
#include "astro/RealSun.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace {

// Julian date of J2000.0: the first part of every two-part date handed to ERFA, so
// the second part is small and keeps the fraction of the day to full precision.
constexpr Real J2000 = 2451545.0L;
constexpr Real SecondsPerDay = 86400.0L;
constexpr Real MinutesPerDay = 1440.0L;

// The sun's apparent direction of date (a unit vector on the true equator and equinox)
// at the TT date tt1 + tt2; npb receives the bias-precession-nutation matrix of that date.
void ApparentDirection(double tt1, double tt2, double npb[3][3], double ofDate[3]) {
  // Heliocentric and barycentric position (au) and velocity (au/d) of the Earth.
  double pvh[2][3];
  double pvb[2][3];
  eraEpv00(tt1, tt2, pvh, pvb);

  // The geometric direction to the sun and its distance.
  double toSun[3];
  for (int i = 0; i < 3; ++i) toSun[i] = -pvh[0][i];
  double distance = 0;
  double natural[3];
  eraPn(toSun, &distance, natural);

  // Annual aberration: the Earth's barycentric velocity in units of c.
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = pvb[1][i] * ERFA_AULT / ERFA_DAYSEC;
  const double bm1 = std::sqrt(1.0 - eraPdp(v, v));
  double proper[3];
  eraAb(natural, v, distance, bm1, proper);

  // From the GCRS to the true equator and equinox of date.
  eraPnm06a(tt1, tt2, npb);
  eraRxp(npb, proper, ofDate);
}

// The sun's apparent right ascension of date (radians, [0, 2pi)) at the TT date
// tt1 + tt2; npb receives the bias-precession-nutation matrix of that date.
Real ApparentRightAscension(double tt1, double tt2, double npb[3][3]) {
  double ofDate[3];
  ApparentDirection(tt1, tt2, npb, ofDate);
  return static_cast<Real>(eraAnp(std::atan2(ofDate[1], ofDate[0])));
}

}  // namespace

Real RealSunRightAscension(Real jdTT) {
  double npb[3][3];
  return ApparentRightAscension(static_cast<double>(J2000), static_cast<double>(jdTT - J2000), npb);
}

RealSunOfDate RealSunAtInstant(Real jdUtc) {
  const Real jdTT = jdUtc + TTMinusUTC2002 / SecondsPerDay;
  const double tt1 = static_cast<double>(J2000);
  const double tt2 = static_cast<double>(jdTT - J2000);
  double npb[3][3];
  double ofDate[3];
  ApparentDirection(tt1, tt2, npb, ofDate);
  const Real alpha = static_cast<Real>(eraAnp(std::atan2(ofDate[1], ofDate[0])));
  // GAST as eraGst06a computes it, eraGst06 with the matrix of eraPnm06a, here the one
  // just used for the sun; UT1 = UTC.
  const double gast = eraGst06(static_cast<double>(J2000), static_cast<double>(jdUtc - J2000), tt1, tt2, npb);
  // Mean solar time at Greenwich as an angle: UT, the fraction of the day since 0 h.
  const Real dayFraction = (jdUtc - 0.5L) - std::floor(jdUtc - 0.5L);
  const Real ut = dayFraction * TwoPi;
  // Apparent solar time minus mean solar time, brought into -pi ... pi (-12 h ... 12 h).
  Real e = std::fmod(static_cast<Real>(gast) - alpha + Pi - ut, TwoPi);
  if (e > Pi) e = e - TwoPi;
  if (e < -Pi) e = e + TwoPi;
  RealSunOfDate sun;
  sun.eot = e / TwoPi * MinutesPerDay;
  sun.declination = static_cast<Real>(std::atan2(ofDate[2], std::hypot(ofDate[0], ofDate[1])));
  return sun;
}

Real RealEquationOfTime(Real jdUtc) { return RealSunAtInstant(jdUtc).eot; }
