// The true sun by Kepler's equation: worked values, rates, switches and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/TrueSun.h"
#include "state/AppState.h"

namespace {

// The start Julian date of a run, 0 January 2002 at 0.00.
constexpr Real StartDay = 2452274.458333333333257542L;

class TrueSunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOrbitConstants();
    EccentricityOn = true;
    ObliquityOn = true;
    ResetTrueSun();
  }
  void TearDown() override {
    InitOrbitConstants();
    ResetTrueSun();
  }
};

Real Deg(Real rad) { return rad / DegToRad; }

void ExpectNear(Real actual, Real expected, const char* what, Real tolerance = 1e-9L) {
  EXPECT_LE(std::fabs(actual - expected), tolerance)
      << what << ": " << static_cast<double>(actual) << " instead of " << static_cast<double>(expected);
}

// The worked values of three calls in a row: the first of the program, the same date
// again, and the next day.
struct Row {
  const char* name;
  Real jd;
  int steps;
  Real meanAnomalyDeg, eccentricAnomalyDeg, lambdaDeg, alphaRad, alphaDeg, deltaRad, deltaDeg;
  Real lambdaRate, alphaRate;  // negative: a rate about 0 (or a hair below 360)
};

TEST_F(TrueSunTest, WorkedValuesBothSwitchesOn) {
  const Row rows[] = {
      {"first call", StartDay, 3, 356.5224479168L, 356.4633886610L, 279.1722685758L, 4.886673962049L,
       279.9857938819L, -0.404599335432L, -23.1818343140L, 279.1722685758L, 279.9857938819L},
      {"same date again", StartDay, 1, 356.5224479168L, 356.4633886610L, 279.1722685758L, 4.886673962049L,
       279.9857938819L, -0.404599335432L, -23.1818343140L, -1, -1},
      {"next day", StartDay + 1, 2, 357.5080579168L, 357.4657239714L, 280.1914706940L,
       std::numeric_limits<Real>::quiet_NaN(), 281.0912573690L, std::numeric_limits<Real>::quiet_NaN(),
       -23.1075044882L, 1.0192021182L, 1.1054634871L},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Real alpha = TrueSun(r.jd, Eccentricity, ObliquityValue);
    EXPECT_EQ(LastNewtonSteps, r.steps);
    ExpectNear(Deg(KeplerMeanAnomaly), r.meanAnomalyDeg, "M");
    EXPECT_EQ(KeplerEccentricity, Eccentricity);
    ExpectNear(Deg(EccentricAnomaly), r.eccentricAnomalyDeg, "E");
    ExpectNear(Deg(SunLongitude), r.lambdaDeg, "lambda");
    ExpectNear(Deg(alpha), r.alphaDeg, "alpha");
    EXPECT_EQ(alpha, SunRightAscension);
    ExpectNear(Deg(SunDeclination), r.deltaDeg, "delta");
    if (!std::isnan(r.alphaRad)) ExpectNear(alpha, r.alphaRad, "alpha (rad)");
    if (!std::isnan(r.deltaRad)) ExpectNear(SunDeclination, r.deltaRad, "delta (rad)");
    if (r.lambdaRate >= 0) {
      ExpectNear(LambdaRate, r.lambdaRate, "LambdaRate");
      ExpectNear(AlphaRate, r.alphaRate, "AlphaRate");
    } else {
      for (Real rate : {LambdaRate, AlphaRate}) {
        EXPECT_GE(rate, 0.0L);
        EXPECT_LT(rate, 360.0L);
        EXPECT_LT(std::min(rate, 360.0L - rate), 1e-12L) << static_cast<double>(rate);
      }
    }
  }
}

TEST_F(TrueSunTest, SolveStopsAtAStepOfAThousandthOfADegree) {
  // From the previous solution the first step moves E by about dM / (1 - e cos E), with
  // 1 - e cos E = 0.98329 here; a step up to 0.001 degree ends the solve.
  struct Case {
    Real days;  // after the previous call
    int steps;
  };
  const Case cases[] = {{0.0L, 1}, {0.0009L, 1}, {0.0011L, 2}, {0.5L, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "days " << static_cast<double>(c.days));
    TrueSun(StartDay, Eccentricity, ObliquityValue);
    TrueSun(StartDay + c.days, Eccentricity, ObliquityValue);
    EXPECT_EQ(LastNewtonSteps, c.steps);
  }
}

TEST_F(TrueSunTest, CircularOrbit) {
  EccentricityOn = false;
  struct Case {
    Real jd;
    int steps;
    Real lambdaDeg, alphaDeg, deltaDeg;
    Real lambdaRate, alphaRate;  // negative: not checked
  };
  const Case cases[] = {
      {StartDay, 2, 279.2908879168L, 280.1145149554L, -23.1735800967L, 279.2908879168L, 280.1145149554L},
      {StartDay + 1, 2, -1, -1, -1, 0.98561L, 1.0689095413L},
      {StartDay + 1, 1, -1, -1, -1, -1, -1},  // the start value already is the solution
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "jd " << static_cast<double>(c.jd));
    const Real alpha = TrueSun(c.jd, Eccentricity, ObliquityValue);
    EXPECT_EQ(KeplerEccentricity, 0.0L);
    EXPECT_EQ(LastNewtonSteps, c.steps);
    EXPECT_EQ(EccentricAnomaly, KeplerMeanAnomaly);
    if (c.lambdaDeg >= 0) {
      ExpectNear(Deg(SunLongitude), c.lambdaDeg, "lambda");
      ExpectNear(Deg(alpha), c.alphaDeg, "alpha");
      ExpectNear(Deg(SunDeclination), c.deltaDeg, "delta");
    }
    if (c.lambdaRate >= 0) {
      ExpectNear(LambdaRate, c.lambdaRate, "LambdaRate");
      ExpectNear(AlphaRate, c.alphaRate, "AlphaRate");
    }
  }
}

TEST_F(TrueSunTest, WithoutObliquityTheEquatorIsTheEcliptic) {
  ObliquityOn = false;
  for (int k = 0; k <= 366; k += 61) {
    SCOPED_TRACE(testing::Message() << "day " << k);
    const Real alpha = TrueSun(StartDay + k, Eccentricity, ObliquityValue);
    EXPECT_EQ(alpha, SunLongitude);
    EXPECT_EQ(AlphaRate, LambdaRate);
    EXPECT_EQ(SunDeclination, 0.0L);
    EXPECT_TRUE(std::signbit(SunDeclination));
  }
}

TEST_F(TrueSunTest, DailyRatesOverAYear) {
  TrueSun(StartDay, Eccentricity, ObliquityValue);
  int lambdaWraps = 0, alphaWraps = 0, meanWraps = 0;
  for (int k = 1; k <= 366; ++k) {
    SCOPED_TRACE(testing::Message() << "day " << k);
    const Real lambda0 = SunLongitude, alpha0 = SunRightAscension, m0 = KeplerMeanAnomaly;
    const Real alpha = TrueSun(StartDay + k, Eccentricity, ObliquityValue);
    if (SunLongitude < lambda0) ++lambdaWraps;
    if (alpha < alpha0) ++alphaWraps;
    // One or two steps from the previous day's solution; three on the day the mean
    // anomaly passes a full turn and the start value lies a turn away.
    if (KeplerMeanAnomaly < m0) {
      ++meanWraps;
      EXPECT_EQ(LastNewtonSteps, 3);
    } else {
      EXPECT_TRUE(LastNewtonSteps == 1 || LastNewtonSteps == 2) << LastNewtonSteps;
    }
    // The rates stay near one degree a day, also when the longitude passes 0.
    EXPECT_GT(LambdaRate, 0.95L);
    EXPECT_LT(LambdaRate, 1.03L);
    EXPECT_GT(AlphaRate, 0.89L);
    EXPECT_LT(AlphaRate, 1.13L);
    EXPECT_GT(alpha, 0.0L);
    EXPECT_LE(alpha, TwoPi);
    EXPECT_GE(SunLongitude, 0.0L);
    EXPECT_LT(SunLongitude, TwoPi);
    EXPECT_LE(std::fabs(SunDeclination), ObliquityValue);
    // The declination belongs to the right ascension on the ecliptic: tan delta = sin alpha tan eps.
    ExpectNear(std::tan(SunDeclination), std::sin(alpha) * std::tan(ObliquityValue), "tan delta", 1e-15L);
  }
  EXPECT_EQ(lambdaWraps, 1);
  EXPECT_EQ(alphaWraps, 1);
  EXPECT_EQ(meanWraps, 1);
}

TEST_F(TrueSunTest, FullTurnOfTheMeanAnomalyRemains) {
  // A mean anomaly of exactly 2 pi after reduction stays 2 pi; the sun then stands where
  // a mean anomaly of 0 puts it, opposite the perihelion.
  struct Case {
    Real atEpoch;
    Real reduced;
  };
  const Case cases[] = {{TwoPi, TwoPi}, {2 * TwoPi, TwoPi}, {0.0L, 0.0L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mean anomaly at epoch " << static_cast<double>(c.atEpoch));
    MeanAnomalyAtEpoch = c.atEpoch;
    TrueSun(EpochJD, Eccentricity, ObliquityValue);
    EXPECT_EQ(KeplerMeanAnomaly, c.reduced);
    ExpectNear(SunLongitude, PerihelionLongitude + Pi, "lambda", 1e-15L);
  }
}

TEST_F(TrueSunTest, AphelionUsesTheClampedHalfAngleTangent) {
  // At a mean anomaly of pi the eccentric anomaly is pi, its half-angle tangent is capped at
  // 1e7 in magnitude, and the true anomaly stays 2 atan(1 / (k 1e7)) short of pi, with
  // k = sqrt((1 + e) / (1 - e)): the sun stands that far from the perihelion direction.
  MeanAnomalyAtEpoch = Pi;
  TrueSun(EpochJD, Eccentricity, ObliquityValue);
  EXPECT_EQ(KeplerMeanAnomaly, Pi);
  ExpectNear(EccentricAnomaly, Pi, "E", 1e-12L);
  const Real k = std::sqrt((1 + Eccentricity) / (1 - Eccentricity));
  const Real shortfall = 2 * std::atan(1 / (k * 1e7L));
  const Real fromPerihelion = std::remainder(SunLongitude - PerihelionLongitude, TwoPi);
  ExpectNear(std::fabs(fromPerihelion), shortfall, "distance from the perihelion direction", 1e-15L);
}

TEST_F(TrueSunTest, DateBeforeTheEpochIsNotRaised) {
  MeanAnomalyAtEpoch = 0.0L;
  TrueSun(EpochJD - 10, Eccentricity, ObliquityValue);
  EXPECT_EQ(KeplerMeanAnomaly, -10 * MeanMotion);
}

TEST_F(TrueSunTest, ResetGivesTheProgramStart) {
  TrueSun(StartDay + 100, Eccentricity, ObliquityValue);
  ResetTrueSun();
  for (Real v : {KeplerMeanAnomaly, KeplerEccentricity, EccentricAnomaly, SunLongitude, LambdaRate,
                 SunRightAscension, AlphaRate, SunDeclination}) {
    EXPECT_EQ(v, 0.0L);
  }
  const Real alpha = TrueSun(StartDay, Eccentricity, ObliquityValue);
  EXPECT_EQ(LastNewtonSteps, 3);
  EXPECT_EQ(LambdaRate, Deg(SunLongitude));
  EXPECT_EQ(AlphaRate, Deg(alpha));
}

TEST_F(TrueSunTest, EccentricityOutsideTheEllipseThrows) {
  struct Case {
    bool eccentricityOn;
    Real ecc;
    bool throws;
  };
  const Case cases[] = {
      {true, 1.0L, true},    {true, 1.5L, true},
      {true, -1.5L, true},   {true, std::numeric_limits<Real>::quiet_NaN(), true},
      {true, 0.999L, false}, {false, 1.5L, false},  // switched off, the orbit is a circle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ecc " << static_cast<double>(c.ecc)
                                    << (c.eccentricityOn ? " on" : " off"));
    EccentricityOn = c.eccentricityOn;
    ResetTrueSun();
    if (c.throws) {
      EXPECT_THROW(TrueSun(StartDay, c.ecc, ObliquityValue), MathError);
    } else {
      const Real alpha = TrueSun(StartDay, c.ecc, ObliquityValue);
      EXPECT_TRUE(std::isfinite(alpha));
    }
  }
}

TEST_F(TrueSunTest, JulianDateWithoutAResultThrows) {
  for (Real jd : {std::numeric_limits<Real>::infinity(), std::numeric_limits<Real>::quiet_NaN(), 1e40L}) {
    SCOPED_TRACE(testing::Message() << "jd " << static_cast<double>(jd));
    EXPECT_THROW(TrueSun(jd, Eccentricity, ObliquityValue), MathError);
  }
}

TEST(RotatePair, TurnsCounterClockwise) {
  struct Case {
    Real p, q, angle, p1, q1;
  };
  const Case cases[] = {
      {1, 0, HalfPi, 0, 1},
      {0, 1, HalfPi, -1, 0},
      {1, 0, Pi, -1, 0},
      {2, 0, Pi / 6, std::sqrt(3.0L), 1},
      {3, 4, -0.25L, 3 * std::cos(0.25L) + 4 * std::sin(0.25L), -3 * std::sin(0.25L) + 4 * std::cos(0.25L)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << static_cast<double>(c.angle));
    Real p = c.p, q = c.q;
    RotatePair(p, q, std::sin(c.angle), std::cos(c.angle));
    ExpectNear(p, c.p1, "p", 1e-18L);
    ExpectNear(q, c.q1, "q", 1e-18L);
  }
}

TEST(CartToSph, RadiusLongitudeLatitude) {
  struct Case {
    Real x, y, z, r, lon, lat;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {1, 0, 0, 1, 0, 0},
      {0, 2, 0, 2, HalfPi, 0},
      {-1, 0, 0, 1, Pi, 0},
      {-1, -0.0L, 0, 1, Pi, 0},
      {0, -1, 0, 1, 3 * HalfPi, 0},
      {1, -1e-30L, 0, 1, TwoPi, 0},
      {0, 0, 1, 1, 0, HalfPi},
      {0, 0, -2, 2, 0, -HalfPi},
      {1, 1, std::sqrt(2.0L), 2, Pi / 4, Pi / 4},
      {-3, -4, -12, 13, Pi + std::atan(4.0L / 3), -std::atan(12.0L / 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.x) << ", " << static_cast<double>(c.y) << ", "
                                    << static_cast<double>(c.z));
    Real r = 99, lon = 99, lat = 99;
    CartToSph(r, lon, lat, c.x, c.y, c.z);
    ExpectNear(r, c.r, "r", 1e-18L);
    ExpectNear(lon, c.lon, "lon", 1e-18L);
    ExpectNear(lat, c.lat, "lat", 1e-18L);
    EXPECT_GE(lon, 0.0L);
    EXPECT_LE(lon, TwoPi);  // a longitude a hair below 0 is raised to 2 pi by rounding
  }
}

TEST(KeplerEquation, FunctionAndDerivativeFromTheModuleState) {
  struct Case {
    Real e, m, x;
  };
  const Case cases[] = {{0.5L, 1.0L, Pi / 6}, {0.01671L, 6.2L, 6.1L}, {0.0L, 2.0L, 3.0L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "e " << static_cast<double>(c.e));
    KeplerEccentricity = c.e;
    KeplerMeanAnomaly = c.m;
    ExpectNear(KeplerFunction(c.x), c.e * std::sin(c.x) + c.m - c.x, "f", 1e-18L);
    ExpectNear(KeplerDerivative(c.x), c.e * std::cos(c.x) - 1, "df", 1e-18L);
  }
  ResetTrueSun();
}

}  // namespace
