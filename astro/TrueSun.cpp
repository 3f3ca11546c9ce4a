#include "astro/TrueSun.h"

#include <cmath>
#include <sstream>

#include "math/Scalar.h"
#include "state/AppState.h"

#define ZG_DEFINE(type, name, start) type name = start;
ZG_TRUE_SUN_STATE(ZG_DEFINE)
#undef ZG_DEFINE

namespace {

// Newton tolerance 0.001 degree in radians, and the iteration limit.
constexpr Real KeplerTolerance = 1.74532925199432957692369076848861271e-5L;
constexpr std::int32_t KeplerMaxIter = 1000;

// The Kepler derivative as handed to the solver: counts the steps of the current solve.
Real CountedKeplerDerivative(Real e) {
  ++LastNewtonSteps;
  return KeplerDerivative(e);
}

[[noreturn]] void Fail(const char* what, Real value) {
  std::ostringstream msg;
  msg.precision(21);
  msg << "TrueSun: " << what << " " << value;
  throw MathError(msg.str());
}

}  // namespace

void RotatePair(Real& p, Real& q, Real s, Real c) {
  const Real t = c * p - s * q;
  q = s * p + c * q;
  p = t;
}

void CartToSph(Real& r, Real& lon, Real& lat, Real x, Real y, Real z) {
  r = std::sqrt((x * x + y * y) + z * z);
  lat = ArcTan2(z, std::sqrt(x * x + y * y));
  lon = ArcTan2(y, x);
  if (lon < 0.0L) lon = lon + TwoPi;
}

Real KeplerFunction(Real e) { return KeplerEccentricity * SinClamped(e) + KeplerMeanAnomaly - e; }

Real KeplerDerivative(Real e) { return KeplerEccentricity * CosClamped(e) - 1.0L; }

Real TrueSun(Real jd, Real ecc, Real eps) {
  if (!ObliquityOn) eps = 0.0L;
  KeplerMeanAnomaly = (jd - EpochJD) * MeanMotion + MeanAnomalyAtEpoch;
  KeplerEccentricity = EccentricityOn ? ecc : 0.0L;
  const Real e = KeplerEccentricity;
  // The half-angle step to the true anomaly needs an ellipse, -1 <= e < 1.
  if (!(e < 1.0L && e >= -1.0L)) Fail("eccentricity outside the elliptic orbit (-1 <= e < 1):", e);
  if (std::isinf(KeplerMeanAnomaly)) Fail("mean anomaly is infinite:", KeplerMeanAnomaly);
  while (KeplerMeanAnomaly > TwoPi) {
    const Real reduced = KeplerMeanAnomaly - TwoPi;
    // A mean anomaly this large no longer changes when a turn is taken off.
    if (reduced == KeplerMeanAnomaly) Fail("mean anomaly too large to reduce:", KeplerMeanAnomaly);
    KeplerMeanAnomaly = reduced;
  }

  LastNewtonSteps = 0;
  EccentricAnomaly =
      NewtonSolve(KeplerFunction, CountedKeplerDerivative, KeplerMaxIter, EccentricAnomaly, KeplerTolerance);

  // True anomaly from the half-angle tangent of the eccentric anomaly.
  const Real t = TanClamped(EccentricAnomaly * 0.5L);
  const Real nu = 2.0L * std::atan(std::sqrt((1.0L + e) / (1.0L - e)) * t);

  const Real r = SemiLatusRectum / (e * CosClamped(nu) + 1.0L);
  const Real u = (nu + PerihelionLongitude) - AscendingNode;

  // Heliocentric ecliptic coordinates of the Earth.
  const Real cu = CosClamped(u), su = SinClamped(u);
  const Real cn = CosClamped(AscendingNode), sn = SinClamped(AscendingNode);
  const Real ci = CosClamped(OrbitInclination), si = SinClamped(OrbitInclination);
  Real x = (cu * cn - ci * (su * sn)) * r;
  Real y = (cu * sn + ci * (su * cn)) * r;
  Real z = (su * r) * si;

  // The sun stands opposite the Earth.
  Real rs, lon, lat;
  CartToSph(rs, lon, lat, x, y, z);
  Real lambda = lon + Pi;
  if (lambda > TwoPi) lambda = lambda - TwoPi;
  LambdaRate = (lambda - SunLongitude) / DegToRad;
  if (LambdaRate < 0.0L) LambdaRate = LambdaRate + 360.0L;
  SunLongitude = lambda;

  // Ecliptic to equatorial coordinates: a rotation about the x axis by the obliquity.
  RotatePair(y, z, SinClamped(eps), CosClamped(eps));
  CartToSph(rs, lon, lat, x, y, z);
  Real alpha = lon + Pi;
  if (alpha > TwoPi) alpha = alpha - TwoPi;
  AlphaRate = (alpha - SunRightAscension) / DegToRad;
  if (AlphaRate < 0.0L) AlphaRate = AlphaRate + 360.0L;
  SunRightAscension = alpha;

  SunDeclination = -lat;
  return alpha;
}

void ResetTrueSun() {
#define ZG_RESET(type, name, start) name = start;
  ZG_TRUE_SUN_STATE(ZG_RESET)
#undef ZG_RESET
}

TrueSunMemory SaveTrueSun() {
  TrueSunMemory m;
#define ZG_SAVE(type, name, start) m.name = name;
  ZG_TRUE_SUN_STATE(ZG_SAVE)
#undef ZG_SAVE
  return m;
}

void RestoreTrueSun(const TrueSunMemory& m) {
#define ZG_RESTORE(type, name, start) name = m.name;
  ZG_TRUE_SUN_STATE(ZG_RESTORE)
#undef ZG_RESTORE
}
