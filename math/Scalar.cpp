#include "math/Scalar.h"

#include <cmath>
#include <sstream>

char DegreeSign = static_cast<char>(176);

namespace {

// Arguments from this magnitude on are outside the range of the sine and cosine.
constexpr Real TrigLimit = 9223372036854775808.0L;  // 2^63

// Below this magnitude of the cosine the tangent is clamped to the clamp value.
constexpr Real TanThreshold = 1e-7L;
constexpr Real TanClamp = 1e7L;

// Formats a value with all the digits of a Real for an error message.
std::string Show(Real x) {
  std::ostringstream out;
  out.precision(21);
  out << x;
  return out.str();
}

}  // namespace

Real SinClamped(Real x) {
  if (std::fabs(x) >= TrigLimit) return 0.0L;
  return std::sin(x);
}

Real CosClamped(Real x) {
  if (std::fabs(x) >= TrigLimit) return 0.0L;
  return std::cos(x);
}

Real TanClamped(Real x) {
  const Real c = CosClamped(x);
  if (std::fabs(c) < TanThreshold) return c >= 0.0L ? TanClamp : -TanClamp;
  return SinClamped(x) / CosClamped(x);
}

Real ArcCos(Real x) {
  if (!(std::fabs(x) <= 1.0L)) throw MathError("ArcCos: argument " + Show(x) + " outside -1 ... 1");
  if (x == 0.0L) return HalfPi;
  const Real q = 1.0L / (x * x);
  // The square of a value below about 1e-2466 leaves no finite reciprocal.
  if (!std::isfinite(q)) throw MathError("ArcCos: argument " + Show(x) + " too close to 0 (overflow)");
  const Real t = std::atan(std::sqrt(q - 1.0L));
  if (x > 0.0L) return t;
  return Pi + -t;
}

Real ArcTan2(Real y, Real x) {
  if (x == 0.0L && y == 0.0L) return 0.0L;
  const Real ax = std::fabs(x);
  const Real ay = std::fabs(y);
  if (std::isinf(ax) && std::isinf(ay)) {
    throw MathError("ArcTan2: both arguments infinite (" + Show(y) + ", " + Show(x) + ")");
  }
  Real f;
  if (ay >= ax) {
    f = HalfPi - std::atan(ax / ay);
  } else {
    f = std::atan(ay / ax);
  }
  if (x < 0.0L) f = Pi - f;
  if (y < 0.0L) f = -f;
  return f;
}

namespace {

// One Newton step from x, with the checks that replace the floating-point traps.
Real NewtonStep(RealFunction f, RealFunction df, Real x) {
  const Real fx = f(x);
  const Real dfx = df(x);
  if (dfx == 0.0L) throw MathError("NewtonSolve: derivative is 0 at " + Show(x));
  if (!std::isfinite(dfx)) throw MathError("NewtonSolve: derivative " + Show(dfx) + " at " + Show(x));
  const Real xn = x - fx / dfx;
  if (!std::isfinite(xn)) {
    throw MathError("NewtonSolve: step from " + Show(x) + " gives " + Show(xn) + " (f = " + Show(fx) + ")");
  }
  return xn;
}

}  // namespace

Real NewtonSolve(RealFunction f, RealFunction df, std::int32_t maxIter, Real x0, Real eps) {
  Real x = x0;
  std::int32_t i = 0;
  Real xn = NewtonStep(f, df, x);
  for (;;) {
    if (eps >= std::fabs(x - xn)) break;
    if (i >= maxIter) break;
    ++i;
    x = xn;
    xn = NewtonStep(f, df, x);
  }
  return xn;
}
