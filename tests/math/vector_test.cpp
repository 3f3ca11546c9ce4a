// Vectors with a stored length, 3x3 matrices and spherical coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/Vector.h"

namespace {

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// The length is stored as given and not computed, so tests can build vectors whose element 0 does
// not fit their components.
Vector Make(Real length, Real x, Real y, Real z) { return Vector{{length, x, y, z}}; }

void ExpectVector(const Vector& v, Real length, Real x, Real y, Real z, Real tolerance = 0.0L) {
  const Real expected[4] = {length, x, y, z};
  for (int i = 0; i < 4; ++i) {
    // Without a tolerance the comparison is exact, though 0 and -0 count as equal; tests that care
    // about the sign of a zero check it themselves.
    if (tolerance == 0.0L) {
      EXPECT_EQ(v[i], expected[i]) << "element " << i;
    } else {
      EXPECT_LE(std::fabs(v[i] - expected[i]), tolerance) << "element " << i << ": " << static_cast<double>(v[i]);
    }
  }
}

// A matrix with distinct, non-symmetric entries.
Matrix3 Sample(Real base) {
  Matrix3 m;
  // The offsets from base are 0, -2, -2, 0, 4, 10, 18, 28, 40. Elements 1 and 3 differ, so a
  // transposed result is noticed, and the values are small enough for products to be exact.
  for (int k = 0; k < 9; ++k) m.m[k] = base + k * k - 3 * k;
  return m;
}

// The reference for MatMul. It writes to a matrix of its own, so aliasing cannot affect it, and
// the indices of operator() start at 1.
Matrix3 Product(const Matrix3& a, const Matrix3& b) {
  Matrix3 c;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) c(i, j) = a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
  return c;
}

void ExpectMatrix(const Matrix3& m, const Matrix3& expected) {
  for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m[k], expected.m[k]) << "element " << k;
}

TEST(VecSet, SetsComponentsAndNorm) {
  struct Case {
    Real x, y, z, length;
  };
  const Case cases[] = {{3, 4, 12, 13}, {0, 0, 0, 0}, {-2, 0, 0, 2}, {0, -6, 8, 10}, {1, 1, 1, std::sqrt(3.0L)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
    // The 99s show up in the result if VecSet leaves one of the four elements unwritten.
    Vector v = Make(99, 99, 99, 99);
    VecSet(v, c.x, c.y, c.z);
    ExpectVector(v, c.length, c.x, c.y, c.z);
  }
}

TEST(VecNormalize, DividesByTheStoredLength) {
  struct Case {
    const char* name;
    Vector in;
    Vector out;
  };
  // Element 0 is trusted as the divisor: components 6, 4, 0 with stored length 5 become 6/5, 4/5,
  // 0, not a true unit vector. If the stored length is zero, negative or not a number, the
  // components stay as they are and only the length becomes 1.
  const Case cases[] = {
      {"fresh length", Make(13, 3, 4, 12), Make(1, 3.0L / 13, 4.0L / 13, 12.0L / 13)},
      {"zero vector", Make(0, 0, 0, 0), Make(1, 0, 0, 0)},
      {"stale length", Make(5, 6, 4, 0), Make(1, 6.0L / 5, 4.0L / 5, 0)},
      {"negative length", Make(-1, -0.5L, 0.25L, 2), Make(1, -0.5L, 0.25L, 2)},
      {"length not a number", Make(NaN, 1, 2, 3), Make(1, 1, 2, 3)},
      {"zero length, non-zero components", Make(0, 1, 2, 3), Make(1, 1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vector v = c.in;
    VecNormalize(v);
    ExpectVector(v, c.out[0], c.out[1], c.out[2], c.out[3]);
  }
}

TEST(VecScale, ScalesAllFourAndKeepsTheLengthNonNegative) {
  struct Case {
    Vector in;
    Real s;
    Vector out;
  };
  // The new length is |length * s|: 7 with s = -0.5 gives 3.5, while the components take the sign
  // of s. A length that was wrong before stays wrong in proportion.
  const Case cases[] = {
      {Make(1, 1, 0, 0), -2, Make(2, -2, 0, 0)},
      {Make(1, 0.5L, -0.75L, 0), 3, Make(3, 1.5L, -2.25L, 0)},
      {Make(-1, 1, 2, 3), 3, Make(3, 3, 6, 9)},                 // a negative stored length comes out positive
      {Make(7, 1, 2, 3), -0.5L, Make(3.5L, -0.5L, -1, -1.5L)},  // stale length scaled, not recomputed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "s = " << static_cast<double>(c.s));
    Vector v = c.in;
    VecScale(v, c.s);
    ExpectVector(v, c.out[0], c.out[1], c.out[2], c.out[3]);
  }
}

TEST(VecCross, RightHandedWithNorm) {
  struct Case {
    Vector a, b, c;
  };
  // The input length elements are garbage on purpose: they must not be used.
  const Case cases[] = {
      {Make(7, 1, 0, 0), Make(-3, 0, 1, 0), Make(1, 0, 0, 1)},
      {Make(7, 0, 1, 0), Make(-3, 0, 0, 1), Make(1, 1, 0, 0)},
      {Make(7, 0, 0, 1), Make(-3, 1, 0, 0), Make(1, 0, 1, 0)},
      {Make(7, 1, 2, 3), Make(-3, 4, 5, 6), Make(std::sqrt(54.0L), -3, 6, -3)},
      {Make(7, 1, 2, 3), Make(-3, 2, 4, 6), Make(0, 0, 0, 0)},  // parallel
      {Make(7, 1, 2, 3), Make(-3, 0, 0, 0), Make(0, 0, 0, 0)},  // with the zero vector
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a = (" << static_cast<double>(c.a[1]) << ", "
                                    << static_cast<double>(c.a[2]) << ", " << static_cast<double>(c.a[3]) << ")");
    Vector out = Make(99, 99, 99, 99);
    VecCross(c.a, c.b, out);
    ExpectVector(out, c.c[0], c.c[1], c.c[2], c.c[3]);
    Vector a = c.a;
    // Writing the first component straight into the output would change an input still needed for
    // the other two, so the results must be held back until all are computed.
    VecCross(a, c.b, a);  // output is the first input
    ExpectVector(a, c.c[0], c.c[1], c.c[2], c.c[3]);
    Vector b = c.b;
    VecCross(c.a, b, b);  // output is the second input
    ExpectVector(b, c.c[0], c.c[1], c.c[2], c.c[3]);
  }
  Vector a = Make(1, 1, 2, 3);
  VecCross(a, a, a);
  ExpectVector(a, 0, 0, 0, 0);
}

TEST(VecDot, ComponentsOnlyInOrder) {
  // 4 + 10 + 18 = 32; the stored lengths 100 and -7 must not enter the sum.
  EXPECT_EQ(VecDot(Make(100, 1, 2, 3), Make(-7, 4, 5, 6)), 32.0L);
  // (x + y) + z: the 1 is lost against 1e20 before the z term cancels it.
  EXPECT_EQ(VecDot(Make(0, 1e20L, 1, -1e20L), Make(0, 1, 1, 1)), 0.0L);
  EXPECT_EQ(VecDot(Make(0, 1, 1e20L, -1e20L), Make(0, 1, 1, 1)), 0.0L);
  // Here the large terms cancel first, so the 1 survives. Reordering the sum would change these
  // results.
  EXPECT_EQ(VecDot(Make(0, 1e20L, -1e20L, 1), Make(0, 1, 1, 1)), 1.0L);
}

TEST(SphToVec, CartesianPointAndRadiusAsLength) {
  struct Case {
    SphCoord s;
    Vector v;
    Real tolerance;
  };
  // x = r cos(lat) cos(lon), y = r cos(lat) sin(lon), z = r sin(lat). For radius 2, longitude Pi/4
  // and latitude Pi/6, z is 2 * 0.5 = 1 and x = y = sqrt(1.5). A negative radius mirrors the point
  // and is stored as a negative length.
  const Case cases[] = {
      {{1, 0, 0}, Make(1, 1, 0, 0), 0.0L},
      {{2, HalfPi, 0}, Make(2, 0, 2, 0), 1e-18L},
      {{1, Pi, 0}, Make(1, -1, 0, 0), 1e-18L},
      {{3, 0, -HalfPi}, Make(3, 0, 0, -3), 1e-18L},
      {{2, Pi / 4, Pi / 6}, Make(2, std::sqrt(1.5L), std::sqrt(1.5L), 1), 1e-18L},
      {{-1, 0.3L, 0.2L},
       Make(-1, -std::cos(0.2L) * std::cos(0.3L), -std::cos(0.2L) * std::sin(0.3L), -std::sin(0.2L)),
       1e-18L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << static_cast<double>(c.s.radius) << ", lon "
                                    << static_cast<double>(c.s.longitude) << ", lat "
                                    << static_cast<double>(c.s.latitude));
    Vector v = Make(99, 99, 99, 99);
    SphToVec(c.s, v);
    // The length is the radius itself, without rounding, even where the components have a
    // tolerance.
    EXPECT_EQ(v[0], c.s.radius);
    ExpectVector(v, c.v[0], c.v[1], c.v[2], c.v[3], c.tolerance);
  }
}

TEST(SphToVec, PoleKeepsTinyHorizontalComponents) {
  for (Real lat : {HalfPi, -HalfPi}) {
    SCOPED_TRACE(testing::Message() << "lat " << static_cast<double>(lat));
    Vector v;
    SphToVec(SphCoord{2, 0.7L, lat}, v);
    // HalfPi is a rounded value, so its cosine is tiny but not 0. The remainder must not be set to
    // 0, as it still carries the longitude.
    EXPECT_NE(v[1], 0.0L);
    EXPECT_NE(v[2], 0.0L);
    EXPECT_LT(std::fabs(v[1]), 1e-18L);
    EXPECT_LT(std::fabs(v[2]), 1e-18L);
    EXPECT_EQ(v[3], lat > 0 ? 2.0L : -2.0L);
  }
}

TEST(RotXRotZ, ZeroAngleIsTheIdentityWithOneNegativeZero) {
  struct Case {
    const char* name;
    void (*rot)(Matrix3&, Real);
    int negativeZero;  // index of the element holding -sin 0
  };
  // Elements are stored row by row, so -sin sits at index 5 (row 2, column 3) for RotX and at
  // index 1 (row 1, column 2) for RotZ.
  const Case cases[] = {{"RotX", RotX, 5}, {"RotZ", RotZ, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a filled matrix shows that the rotation writes all nine elements, zeros
    // included.
    Matrix3 m = Sample(5);
    c.rot(m, 0.0L);
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(m.m[k], (k % 4 == 0) ? 1.0L : 0.0L) << "element " << k;
      // A comparison with 0 accepts -0 as well, so only the sign bit shows where the negated sine
      // stands.
      EXPECT_EQ(std::signbit(m.m[k]), k == c.negativeZero) << "element " << k;
    }
  }
}

TEST(RotXRotZ, TurnCounterClockwiseAboutTheirAxis) {
  // RotX turns +y towards +z and leaves x; RotZ turns +x towards +y and leaves z.
  for (Real angle : {0.3L, -1.2L, HalfPi, Pi, 4.0L}) {
    SCOPED_TRACE(testing::Message() << "angle " << static_cast<double>(angle));
    const Real c = std::cos(angle), s = std::sin(angle);
    Matrix3 m = Sample(-2);
    RotX(m, angle);
    // The stored length is 0 here and in the vectors below; MatVecMul has to compute it from the
    // result.
    Vector v = Make(0, 0, 1, 0);
    MatVecMul(m, v);
    ExpectVector(v, 1, 0, c, s, 1e-18L);
    v = Make(0, 0, 0, 1);
    MatVecMul(m, v);
    ExpectVector(v, 1, 0, -s, c, 1e-18L);
    v = Make(0, 2, 0, 0);
    MatVecMul(m, v);
    // A vector along the axis comes back exactly, without a tolerance, because its row and column
    // hold only 0 and 1.
    ExpectVector(v, 2, 2, 0, 0);

    m = Sample(-2);
    RotZ(m, angle);
    v = Make(0, 1, 0, 0);
    MatVecMul(m, v);
    ExpectVector(v, 1, c, s, 0, 1e-18L);
    v = Make(0, 0, 1, 0);
    MatVecMul(m, v);
    ExpectVector(v, 1, -s, c, 0, 1e-18L);
    v = Make(0, 0, 0, 3);
    MatVecMul(m, v);
    ExpectVector(v, 3, 0, 0, 3);
  }
}

TEST(MatVecMul, ProductWithRecomputedLength) {
  Matrix3 m;
  for (int k = 0; k < 9; ++k) m.m[k] = k + 1;  // rows (1 2 3), (4 5 6), (7 8 9)
  Vector v = Make(-5, 1, 2, 3);
  MatVecMul(m, v);
  // The rows give 1 + 4 + 9 = 14, 4 + 10 + 18 = 32 and 7 + 16 + 27 = 50. The vector is input and
  // output at once, so each row must still see the original components.
  ExpectVector(v, std::sqrt(14.0L * 14 + 32 * 32 + 50 * 50), 14, 32, 50);

  Matrix3 identity;
  RotX(identity, 0.0L);
  v = Make(42, 3, -4, 12);  // stale length
  MatVecMul(identity, v);
  ExpectVector(v, 13, 3, -4, 12);

  // Rows accumulate j = 1, 2, 3 as m(i,j) v_j + acc: the 1 is lost against 1e20 (the other
  // order would keep it).
  Matrix3 ones;
  for (Real& e : ones.m) e = 1;
  v = Make(0, 1, 1e20L, -1e20L);
  MatVecMul(ones, v);
  ExpectVector(v, 0, 0, 0, 0);
}

TEST(MatMul, ProductInAnyAliasing) {
  const Matrix3 a = Sample(1.5L), b = Sample(-4);
  const Matrix3 expected = Product(a, b);
  // Without this check, sample matrices that happened to commute would let swapped factors pass.
  ASSERT_NE(expected.m[1], Product(b, a).m[1]);  // the order of the factors matters
  // The old contents must be overwritten; a product that adds to them would come out about 100 too
  // large.
  Matrix3 c = Sample(100);
  MatMul(a, b, c);
  ExpectMatrix(c, expected);

  Matrix3 x = a;
  // The output may be either factor or both, so the product must be complete before it is stored.
  MatMul(x, b, x);
  ExpectMatrix(x, expected);

  Matrix3 y = b;
  MatMul(a, y, y);
  ExpectMatrix(y, expected);

  Matrix3 z = a;
  MatMul(z, z, z);
  ExpectMatrix(z, Product(a, a));
}

TEST(MatMul, RightFactorActsFirst) {
  Matrix3 rx, rz, m;
  RotX(rx, HalfPi);
  RotZ(rz, HalfPi);
  // In the other order RotX would leave the x axis alone and RotZ would turn it to y, giving (0,
  // 1, 0) instead of (0, 0, 1).
  MatMul(rx, rz, m);  // x -> y by RotZ, then y -> z by RotX
  Vector v = Make(0, 1, 0, 0);
  MatVecMul(m, v);
  ExpectVector(v, 1, 0, 0, 1, 1e-18L);
}

}  // namespace
