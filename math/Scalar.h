// Scalar functions on Real: sine and cosine with a range limit, a clamped tangent, an
// arccosine and a two-argument arctangent built from the one-argument arctangent and the
// square root, and a Newton solver driven by two callbacks.
#pragma once

#include <cstdint>

#include "math/Real.h"

// A real function of one real argument, used as the function and derivative of NewtonSolve.
using RealFunction = Real (*)(Real);

// The degree sign of the Windows-1252 code page (character 176), printed behind angles.
extern char DegreeSign;

// Sine of x (radians); 0 when |x| >= 2^63 (and for infinite x).
Real SinClamped(Real x);

// Cosine of x (radians); 0 when |x| >= 2^63 (and for infinite x).
Real CosClamped(Real x);

// Tangent of x (radians), or +1e7 / -1e7 by the sign of cos x where |cos x| < 1e-7.
Real TanClamped(Real x);

// Arccosine of x in [0, pi] for -1 <= x <= 1; throws MathError for any other x (or NaN).
Real ArcCos(Real x);

// Angle of the point (x, y) in (-pi, pi], y first; 0 for the origin. Throws MathError
// when both arguments are infinite.
Real ArcTan2(Real y, Real x);

// Newton iteration x - f(x)/df(x) from x0 until a step is at most eps or maxIter further
// steps are made; returns the newest iterate. Throws MathError when df is 0 or not finite
// at an iterate, or when a step gives a value that is not finite.
Real NewtonSolve(RealFunction f, RealFunction df, std::int32_t maxIter, Real x0, Real eps);
