// The true sun on a Keplerian orbit: right ascension, ecliptic longitude, declination
// and their daily rates, from Kepler's equation solved by the Newton solver.
//
// The orbit constants and the switches EccentricityOn and ObliquityOn come from the
// application state. The module keeps the last call's results to form the rates and to
// start the next solve; it is not reentrant.
#pragma once

#include <cstdint>

#include "math/Real.h"

// Mean anomaly M of the current call (radians), read by KeplerFunction and KeplerDerivative.
extern Real KeplerMeanAnomaly;
// Eccentricity in force for the current call (the argument, or 0), read by the same two.
extern Real KeplerEccentricity;
// Eccentric anomaly E solved by the last call (radians); the start value of the next solve.
extern Real EccentricAnomaly;
// Geocentric ecliptic longitude of the sun from the last call (radians, [0, 2pi)).
extern Real SunLongitude;
// Change of the longitude since the previous call, in degrees, 0 <= rate < 360.
extern Real LambdaRate;
// Right ascension of the sun from the last call (radians, (0, 2pi]).
extern Real SunRightAscension;
// Change of the right ascension since the previous call, in degrees, 0 <= rate < 360.
extern Real AlphaRate;
// Declination of the sun from the last call (radians).
extern Real SunDeclination;
// Number of Newton steps the last call made to solve Kepler's equation.
extern std::int32_t LastNewtonSteps;

// Right ascension of the true sun (radians, in (0, 2pi]) at Julian date jd, for the
// eccentricity ecc and the obliquity eps (radians); updates the module state. Throws
// MathError when the eccentricity in force lies outside -1 ... 1 (1 excluded).
Real TrueSun(Real jd, Real ecc, Real eps);

// Turns the pair (p, q) counter-clockwise by the angle whose sine is s and cosine is c.
void RotatePair(Real& p, Real& q, Real s, Real c);

// Spherical coordinates of the point (x, y, z): radius, longitude in [0, 2pi) and
// latitude in [-pi/2, pi/2] (radians); the origin gives longitude and latitude 0.
void CartToSph(Real& r, Real& lon, Real& lat, Real x, Real y, Real z);

// Kepler's equation as a root problem: KeplerEccentricity sin E + KeplerMeanAnomaly - E.
Real KeplerFunction(Real e);

// Derivative of KeplerFunction: KeplerEccentricity cos E - 1.
Real KeplerDerivative(Real e);

// Puts the module state back to its program-start value, all zero.
void ResetTrueSun();

// Every variable of the module with its program-start value, written once: the
// definitions, ResetTrueSun and the memory below are all made from this list.
#define ZG_TRUE_SUN_STATE(X)        \
  X(Real, KeplerMeanAnomaly, 0.0L)  \
  X(Real, KeplerEccentricity, 0.0L) \
  X(Real, EccentricAnomaly, 0.0L)   \
  X(Real, SunLongitude, 0.0L)       \
  X(Real, LambdaRate, 0.0L)         \
  X(Real, SunRightAscension, 0.0L)  \
  X(Real, AlphaRate, 0.0L)          \
  X(Real, SunDeclination, 0.0L)     \
  X(std::int32_t, LastNewtonSteps, 0)

// The whole module state as one value, for a computation at instants of its own (the
// sun at a place) that must leave the run's memory as it found it.
struct TrueSunMemory {
#define ZG_MEMBER(type, name, start) type name = start;
  ZG_TRUE_SUN_STATE(ZG_MEMBER)
#undef ZG_MEMBER
};

// The module state now, and the module state put back to one saved before.
TrueSunMemory SaveTrueSun();
void RestoreTrueSun(const TrueSunMemory& memory);
