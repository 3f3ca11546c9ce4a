// The tests' near-equality of Real values: it compares in Real, not in double, and a
// failure names the values to the full precision of Real.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/real_near.h"

namespace {

// 2^-60: 1 + Tiny is a Real of its own, but the same double as 1.
constexpr Real Tiny = 1.0L / 1152921504606846976.0L;
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

TEST(RealNear, ComparesInRealNotInDouble) {
  ASSERT_NE(1 + Tiny, 1.0L);
  ASSERT_EQ(static_cast<double>(1 + Tiny), 1.0);
  struct Case {
    Real a, b, tolerance;
    bool near;
  };
  const Case cases[] = {
      {1, 1, 0, true},
      {1, 1 + Tiny, 0, false},         // the same as doubles
      {1, 1 + Tiny, Tiny, true},       // the distance is the tolerance
      {1, 1 + Tiny, Tiny / 2, false},  // a tolerance that double would round to 0 is kept
      {-2.8L, -2.8L - 1e-13L, 1e-12L, true},
      {-2.8L, -2.8L - 2e-12L, 1e-12L, false},
      {0, 3 * Tiny, 2 * Tiny, false},
      {NaN, NaN, 1, false},
      {NaN, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a = " << static_cast<double>(c.a)
                                    << ", tolerance = " << static_cast<double>(c.tolerance));
    EXPECT_EQ(static_cast<bool>(testsupport::RealNear("a", "b", "t", c.a, c.b, c.tolerance)), c.near);
    EXPECT_EQ(static_cast<bool>(testsupport::RealNear("b", "a", "t", c.b, c.a, c.tolerance)), c.near);
  }
}

TEST(RealNear, FailureShowsTheExpressionsAndTheFullValues) {
  const std::string message = testsupport::RealNear("x", "1 + Tiny", "0", 1, 1 + Tiny, 0).message();
  EXPECT_NE(message.find("x is 1,"), std::string::npos) << message;
  // 1 + 2^-60 = 1.000000000000000000867..., to the 21 digits that tell Reals apart.
  EXPECT_NE(message.find("1 + Tiny is 1.00000000000000000087"), std::string::npos) << message;
  EXPECT_NE(message.find("is 8.67361737988403547206e-19, more than 0"), std::string::npos) << message;
}

TEST(RealNear, MacroExpectsLikeExpectNear) {
  EXPECT_REAL_NEAR(1 + Tiny, 1, Tiny) << "within the tolerance";
  EXPECT_NONFATAL_FAILURE(EXPECT_REAL_NEAR(1 + Tiny, 1, 0) << "at day 7", "at day 7");
  EXPECT_NONFATAL_FAILURE(EXPECT_REAL_NEAR(-2.8L, -2.8L - 2e-12L, 1e-12L),
                          "-2.8L - 2e-12L is -2.8000000000019999999");
}

}  // namespace
