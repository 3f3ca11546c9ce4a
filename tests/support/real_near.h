// Near-equality of two Real values for the tests. GoogleTest's EXPECT_NEAR takes
// doubles, which would round both values and the tolerance before comparing them;
// EXPECT_REAL_NEAR compares them as they are.
#pragma once

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "math/Real.h"

namespace testsupport {

// Success when |a - b| <= tolerance, in Real; a failure (also for a NaN) shows the three
// expressions, their values and the distance to the full precision of Real.
inline ::testing::AssertionResult RealNear(const char* aText, const char* bText, const char* toleranceText, Real a,
                                           Real b, Real tolerance) {
  const Real distance = std::fabs(a - b);
  if (distance <= tolerance) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << std::setprecision(std::numeric_limits<Real>::max_digits10) << "The distance between " << aText << " and "
      << bText << " is " << distance << ", more than " << toleranceText << ", where\n"
      << aText << " is " << a << ",\n"
      << bText << " is " << b << ", and\n"
      << toleranceText << " is " << tolerance << ".";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace testsupport

// EXPECT_NEAR for Real: expects |a - b| <= tolerance without rounding to double.
#define EXPECT_REAL_NEAR(a, b, tolerance) EXPECT_PRED_FORMAT3(::testsupport::RealNear, a, b, tolerance)
