// Sine and cosine range limit, clamped tangent, arccosine, two-argument arctangent,
// Newton solver and the degree sign.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "math/Scalar.h"

namespace {

// A power of two is exact in Real, so the limit can be tested at the value itself and at its
// direct neighbour.
constexpr Real Two63 = 9223372036854775808.0L;
constexpr Real Inf = std::numeric_limits<Real>::infinity();
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// The cast is needed where char is signed: there the character would compare as 176 - 256 = -80.
TEST(DegreeSign, IsCharacter176) { EXPECT_EQ(static_cast<unsigned char>(DegreeSign), 176u); }

TEST(SinCosClamped, ZeroFromTwoToThe63On) {
  // The largest Real below the limit. Together with Two63 it pins the limit to one exact value,
  // which itself already counts as out of range.
  const Real below = std::nextafter(Two63, Real{0});
  struct Case {
    Real x;
    bool zero;
  };
  const Case cases[] = {{0.5L, false}, {-3.0L, false}, {1e18L, false}, {below, false}, {-below, false},
                        {Two63, true}, {-Two63, true}, {1e30L, true},  {Inf, true},    {-Inf, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << static_cast<double>(c.x));
    if (c.zero) {
      EXPECT_EQ(SinClamped(c.x), 0.0L);
      EXPECT_EQ(CosClamped(c.x), 0.0L);
    } else {
      // Inside the range the result must equal the library's exactly, so the argument may not be
      // reduced or rounded on the way.
      EXPECT_EQ(SinClamped(c.x), std::sin(c.x));
      EXPECT_EQ(CosClamped(c.x), std::cos(c.x));
    }
  }
  // Just below the limit the true values are far from 0, so the limit is not 2^62 or so.
  EXPECT_GT(std::fabs(SinClamped(below)) + std::fabs(CosClamped(below)), 0.5L);
}

TEST(TanClamped, ClampsByTheSignOfTheCosine) {
  struct Case {
    Real x;
    Real expected;
    Real tolerance;
  };
  // Where |cos| is below 1e-7 the result is 1e7 with the sign of the cosine, not of the tangent.
  // Just above -HalfPi the tangent is hugely negative, yet the cosine is positive and the result
  // is +1e7. At a distance of 2e-7 the cosine is about 2e-7, so the true tangent of about 5e6
  // comes through.
  const Case cases[] = {
      {Pi / 4, 1.0L, 1e-18L},
      {0.0L, 0.0L, 0.0L},
      {HalfPi - 1e-8L, 1e7L, 0.0L},                     // cos positive, below 1e-7
      {HalfPi + 1e-8L, -1e7L, 0.0L},                    // cos negative
      {-HalfPi + 1e-8L, 1e7L, 0.0L},                    // true tangent very negative, cos positive
      {-HalfPi - 1e-8L, -1e7L, 0.0L},                   // cos negative
      {Two63, 1e7L, 0.0L},                              // cosine 0 by the range limit
      {HalfPi - 2e-7L, 1.0L / std::tan(2e-7L), 1e-3L},  // |cos| above the threshold
      {-HalfPi + 2e-7L, -1.0L / std::tan(2e-7L), 1e-3L},
      {3.0L, std::tan(3.0L), 1e-18L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << static_cast<double>(c.x));
    if (c.tolerance == 0.0L) {
      EXPECT_EQ(TanClamped(c.x), c.expected);
    } else {
      // The difference is formed in Real and only then converted. Converting both values first
      // would round away errors near 1e-18, as double resolves only about 2e-16 around 1.
      EXPECT_NEAR(static_cast<double>(TanClamped(c.x) - c.expected), 0.0, static_cast<double>(c.tolerance));
    }
  }
}

TEST(ArcCos, WorkedValues) {
  struct Case {
    Real x;
    Real expected;
    Real tolerance;  // 0: exactly
  };
  const Case cases[] = {
      {0.0L, HalfPi, 0.0L},
      {-0.0L, HalfPi, 0.0L},
      {1.0L, 0.0L, 0.0L},
      {-1.0L, Pi, 0.0L},
      {0.5L, Pi / 3, 1e-18L},
      {-0.5L, 2 * Pi / 3, 1e-18L},
      {std::cos(1.234L), 1.234L, 1e-18L},
      {std::cos(2.9L), 2.9L, 1e-17L},
      {1e-30L, HalfPi, 1e-18L},
      {-1e-30L, HalfPi, 1e-18L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << static_cast<double>(c.x));
    const Real r = ArcCos(c.x);
    if (c.tolerance == 0.0L) {
      EXPECT_EQ(r, c.expected);
    } else {
      EXPECT_LE(std::fabs(r - c.expected), c.tolerance);
    }
    // Both ends of the range are reached: x = 1 gives 0 and x = -1 gives Pi.
    EXPECT_GE(r, 0.0L);
    EXPECT_LE(r, Pi);
  }
}

TEST(ArcCos, OutsideTheDomainThrows) {
  // There is no rounding allowance at the edge: the next Real above 1 already throws, so callers
  // must clamp a computed cosine themselves. Lying between -1 and 1 is not sufficient either:
  // 1e-30 is accepted in the test above, but 1e-2470 throws.
  const Real cases[] = {1.0000001L, -1.0000001L, std::nextafter(1.0L, 2.0L), 2.0L, Inf, -Inf, NaN, 1e-2470L};
  for (Real x : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << static_cast<double>(x));
    EXPECT_THROW(ArcCos(x), MathError);
  }
}

TEST(ArcTan2, QuadrantsAndZeros) {
  struct Case {
    Real y, x, expected;
    bool negativeResult;  // the sign bit of the result
  };
  // The sign of a zero is ignored: y = -0 with x = -1 gives +Pi, where std::atan2 gives -Pi, and
  // the origin gives 0 instead of an error. One infinite argument is allowed.
  const Case cases[] = {
      {0.0L, 0.0L, 0.0L, false},    {-0.0L, -0.0L, 0.0L, false},       {0.0L, -1.0L, Pi, false},
      {-0.0L, -1.0L, Pi, false},    {-0.0L, 1.0L, 0.0L, false},        {0.0L, 1.0L, 0.0L, false},
      {1.0L, 0.0L, HalfPi, false},  {-1.0L, 0.0L, -HalfPi, true},      {1.0L, -0.0L, HalfPi, false},
      {1.0L, 1.0L, Pi / 4, false},  {-1.0L, -1.0L, -3 * Pi / 4, true}, {1.0L, -1.0L, 3 * Pi / 4, false},
      {-1.0L, 1.0L, -Pi / 4, true}, {Inf, 1.0L, HalfPi, false},        {2.0L, -Inf, Pi, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y = " << static_cast<double>(c.y) << ", x = " << static_cast<double>(c.x));
    const Real r = ArcTan2(c.y, c.x);
    EXPECT_LE(std::fabs(r - c.expected), 1e-18L);
    // The distance check above cannot tell -0 from 0, so the sign bit is compared separately.
    EXPECT_EQ(std::signbit(r), c.negativeResult);
  }
}

TEST(ArcTan2, AgreesWithTheLibraryOffTheAxes) {
  // A grid of points in all four quadrants, near the diagonals and near the axes.
  const Real coords[] = {-1e6L, -3.0L, -1.0000001L, -1.0L,      -0.3L, -1e-9L,
                         1e-9L, 0.3L,  1.0L,        1.0000001L, 3.0L,  1e6L};
  for (Real y : coords) {
    for (Real x : coords) {
      SCOPED_TRACE(testing::Message() << "y = " << static_cast<double>(y) << ", x = " << static_cast<double>(x));
      const Real r = ArcTan2(y, x);
      EXPECT_LE(std::fabs(r - std::atan2(y, x)), 4e-19L);
      // The range is open at -Pi and closed at Pi, so each direction has a single angle.
      EXPECT_GT(r, -Pi);
      EXPECT_LE(r, Pi);
    }
  }
}

TEST(ArcTan2, BothInfiniteThrows) {
  // With both arguments infinite the quotient y / x has no value, so no angle can be derived from
  // it.
  EXPECT_THROW(ArcTan2(Inf, Inf), MathError);
  EXPECT_THROW(ArcTan2(-Inf, Inf), MathError);
  EXPECT_THROW(ArcTan2(Inf, -Inf), MathError);
}

// Records every callback call of the solver: 'f' or 'd' and the iterate it was given.
struct Call {
  char which;
  Real x;
};
// The callbacks receive nothing but x, so the record has to be global. Clear it before each solve
// whose calls are examined, or steps of the previous one are counted too.
std::vector<Call> calls;

Real SquareMinusTwo(Real x) {
  calls.push_back({'f', x});
  return x * x - 2.0L;
}
Real TwiceX(Real x) {
  calls.push_back({'d', x});
  return 2.0L * x;
}
Real SquareMinusFour(Real x) {
  calls.push_back({'f', x});
  return x * x - 4.0L;
}
Real MinusQuarter(Real x) {
  calls.push_back({'f', x});
  // With the slope 1 of One, each Newton step is x - (-0.25) / 1 = x + 0.25, which is exact in
  // binary.
  return -0.25L;
}
Real One(Real x) {
  calls.push_back({'d', x});
  return 1.0L;
}
// This function and those below it record nothing, as they serve only the failure test, which does
// not look at the calls. Starting at 0, MinusOne and OneMinusX step to 0 + 1 / 1 = 1, where the
// derivative becomes 0.
Real MinusOne(Real) { return -1.0L; }
Real OneMinusX(Real x) { return 1.0L - x; }
Real InfiniteSlope(Real) { return Inf; }
Real NotANumber(Real) { return NaN; }
// Divided by Tiny this gives 1e9800, far outside the range of Real, although both values are
// finite.
Real Huge(Real) { return 1e4900L; }
Real Tiny(Real) { return 1e-4900L; }

// The iterates handed to f, in order; f must come right before df at the same iterate.
std::vector<Real> Iterates() {
  std::vector<Real> xs;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].which == 'f') {
      xs.push_back(calls[i].x);
      EXPECT_LT(i + 1, calls.size());
      // EXPECT_LT does not stop the function, so the access to the next call needs its own guard.
      if (i + 1 < calls.size()) {
        EXPECT_EQ(calls[i + 1].which, 'd');
        EXPECT_EQ(calls[i + 1].x, calls[i].x);
      }
    }
  }
  return xs;
}

TEST(NewtonSolve, SquareRootOfTwo) {
  // These are the points where f is evaluated, not the results: 1.5 - 0.25 / 3 = 17/12, and so on.
  // The solver returns the point after the last one evaluated, so maxIter = 2 takes 3 steps and
  // returns 577/408.
  const std::vector<Real> path = {1.0L, 1.5L, 17.0L / 12, 577.0L / 408, 665857.0L / 470832};
  struct Case {
    std::int32_t maxIter;
    std::size_t steps;
    Real result;
    Real tolerance;
  };
  const Case cases[] = {
      {1000, 5, 1.4142135623730950488L, 1e-18L},
      {2, 3, 1.4142156862745098039L, 1e-18L},
      {0, 1, 1.5L, 0.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "maxIter = " << c.maxIter);
    calls.clear();
    const Real r = NewtonSolve(SquareMinusTwo, TwiceX, c.maxIter, 1.0L, 1e-10L);
    EXPECT_LE(std::fabs(r - c.result), c.tolerance);
    const std::vector<Real> xs = Iterates();
    ASSERT_EQ(xs.size(), c.steps);
    // Two calls per step leave no room for an extra evaluation at the returned value.
    EXPECT_EQ(calls.size(), 2 * c.steps);
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_LE(std::fabs(xs[i] - path[i]), 1e-18L) << "step " << i;
  }
}

TEST(NewtonSolve, StartAtTheRootCostsOneStep) {
  calls.clear();
  // At the root the step is 0, which passes the tolerance test at once, so f and df are still
  // called once each.
  EXPECT_EQ(NewtonSolve(SquareMinusFour, TwiceX, 1000, 2.0L, 1e-10L), 2.0L);
  EXPECT_EQ(Iterates().size(), 1u);
}

TEST(NewtonSolve, StepEqualToTheToleranceStops) {
  // Every step moves the iterate by exactly 0.25.
  struct Case {
    Real eps;
    std::int32_t maxIter;
    std::size_t steps;
    Real result;
  };
  const Case cases[] = {
      {0.25L, 1000, 1, 1.25L},  // a step of exactly eps passes the test
      {0.2L, 4, 5, 2.25L},      // never converges: maxIter + 1 steps
      {NaN, 3, 4, 2.0L},        // a tolerance that is not a number never passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "eps = " << static_cast<double>(c.eps));
    calls.clear();
    EXPECT_EQ(NewtonSolve(MinusQuarter, One, c.maxIter, 1.0L, c.eps), c.result);
    EXPECT_EQ(Iterates().size(), c.steps);
  }
}

TEST(NewtonSolve, FailuresThrow) {
  struct Case {
    const char* name;
    RealFunction f;
    RealFunction df;
    Real x0;
  };
  // An infinite derivative has to be rejected explicitly: -1 / Inf is a step of 0, which would
  // pass as convergence and return the start value as a root.
  const Case cases[] = {
      {"zero derivative at the start", SquareMinusTwo, TwiceX, 0.0L},
      {"zero derivative at the second iterate", MinusOne, OneMinusX, 0.0L},
      {"infinite derivative", SquareMinusTwo, InfiniteSlope, 1.0L},
      {"derivative not a number", SquareMinusTwo, NotANumber, 1.0L},
      {"function not a number", NotANumber, One, 1.0L},
      {"step overflows", Huge, Tiny, 1.0L},
      {"start value not a number", SquareMinusTwo, TwiceX, NaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(NewtonSolve(c.f, c.df, 1000, c.x0, 1e-10L), MathError);
  }
}

}  // namespace
