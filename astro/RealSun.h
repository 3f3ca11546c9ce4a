// The equation of time of the real sun, from ERFA, the IAU's Essential Routines for
// Fundamental Astronomy: a reference to set the two-cause model of TrueSun against.
//
// Contract:
// - Formula: E = GAST - alpha + 12 h - UT, brought into -12 h ... 12 h. GAST - alpha is
//   the Greenwich hour angle of the apparent sun, so GAST - alpha + 12 h is apparent
//   solar time and UT mean solar time at Greenwich; E is apparent minus mean solar time,
//   the sign of the program's curve (positive when the sundial is ahead of the clock).
//   Source: the equation of time as the hour angle of the apparent sun against mean
//   solar time, Hughes, Yallop and Hohenkerk, "The equation of time", Monthly Notices of
//   the Royal Astronomical Society 238 (1989), 1529-1535.
// - alpha, the sun's apparent right ascension of date: the geocentric sun as the
//   negated heliocentric Earth of eraEpv00 (BCRS, au), annual aberration by eraAb (the
//   Earth's barycentric velocity in units of c, the sun-Earth distance), then the
//   bias-precession-nutation matrix of IAU 2006/2000A, eraPnm06a, applied by eraRxp.
// - GAST, Greenwich apparent sidereal time: eraGst06a (IAU 2006/2000A), computed as
//   eraGst06a does it, by eraGst06 with the eraPnm06a matrix already formed for alpha.
// - Time scales: the argument is a Julian date in UTC, the scale of the program's Julian
//   dates (whose calendar is a zone time one hour ahead). TT = UTC + 64.184 s (TAI - UTC
//   = 32 s throughout 2002, TT - TAI = 32.184 s). UT1 is taken as UTC: they differed by
//   0.1 to 0.3 s in 2002, and since sidereal time and UT move together, 0.3 s of UT1 - UTC
//   moves E by less than a millisecond (0.8 ms at most over the year).
// - ERFA computes in double precision: the rounding of E is far below a microsecond.
#pragma once

#include "math/Real.h"

// TT - UTC in 2002, in seconds.
inline constexpr Real TTMinusUTC2002 = 64.184L;

// Equation of time of the real sun (apparent minus mean solar time) at the UTC
// Julian date jdUtc, in minutes of time, in -720 ... 720.
Real RealEquationOfTime(Real jdUtc);

// Apparent right ascension of date of the real sun (radians, in [0, 2pi)) at the TT
// Julian date jdTT: eraEpv00, eraAb, eraPnm06a.
Real RealSunRightAscension(Real jdTT);

// The real sun at the UTC Julian date jdUtc: its equation of time (as
// RealEquationOfTime, which is this value's eot) and its apparent declination of date
// (radians, from the same direction as RealSunRightAscension), from one pass through
// ERFA.
struct RealSunOfDate {
  Real eot = 0;          // minutes
  Real declination = 0;  // radians
};
RealSunOfDate RealSunAtInstant(Real jdUtc);
