/*
 * Vector and rotation arithmetic that keeps a length in element 0: VecCross and MatVecMul end in
 * VecSet, which recomputes it, while VecNormalize divides by the stored value, so components
 * written directly need it refreshed first.
 */
#include "math/Vector.h"

#include <cmath>

#include "math/Scalar.h"

void VecSet(Vector& v, Real x, Real y, Real z) {
  v[1] = x;
  v[2] = y;
  v[3] = z;
  v[0] = std::sqrt((x * x + y * y) + z * z);
}

void VecNormalize(Vector& v) {
  const Real length = v[0];
  // A zero vector skips the division and keeps its zero components, yet still leaves with length
  // 1.
  if (length > 0.0L) {
    v[1] = v[1] / length;
    v[2] = v[2] / length;
    v[3] = v[3] / length;
  }
  v[0] = 1.0L;
}

void VecScale(Vector& v, Real s) {
  for (Real& e : v.e) e = s * e;
  // The loop scaled the length too: length 2 with s = -3 gives -6, stored as 6.
  v[0] = std::fabs(v[0]);
}

void VecCross(const Vector& a, const Vector& b, Vector& c) {
  const Vector p = a;
  const Vector q = b;
  VecSet(c, p[2] * q[3] - p[3] * q[2], p[3] * q[1] - p[1] * q[3], p[1] * q[2] - p[2] * q[1]);
}

Real VecDot(const Vector& a, const Vector& b) { return (a[1] * b[1] + a[2] * b[2]) + a[3] * b[3]; }

void SphToVec(const SphCoord& s, Vector& v) {
  const Real r = s.radius;
  const Real lon = s.longitude;
  const Real lat = s.latitude;
  // Distance from the z axis, shared by x and y.
  const Real t = r * CosClamped(lat);
  v[1] = t * CosClamped(lon);
  v[2] = t * SinClamped(lon);
  v[3] = r * SinClamped(lat);
  v[0] = r;
}

void MatVecMul(const Matrix3& m, Vector& v) {
  // Rows collect here because each later row still needs the old v.
  Real acc[3];
  for (int i = 1; i <= 3; ++i) {
    Real sum = 0.0L;
    for (int j = 1; j <= 3; ++j) sum = m(i, j) * v[j] + sum;
    acc[i - 1] = sum;
  }
  VecSet(v, acc[0], acc[1], acc[2]);
}

void RotX(Matrix3& m, Real angle) {
  for (Real& e : m.m) e = 0.0L;
  const Real s = SinClamped(angle);
  const Real c = CosClamped(angle);
  m(1, 1) = 1.0L;
  m(2, 2) = c;
  m(2, 3) = -s;
  m(3, 2) = s;
  m(3, 3) = c;
}

void RotZ(Matrix3& m, Real angle) {
  for (Real& e : m.m) e = 0.0L;
  const Real s = SinClamped(angle);
  const Real c = CosClamped(angle);
  m(1, 1) = c;
  m(1, 2) = -s;
  m(2, 1) = s;
  m(2, 2) = c;
  m(3, 3) = 1.0L;
}

void MatMul(const Matrix3& a, const Matrix3& b, Matrix3& c) {
  // c may be a or b, whose elements later entries still read.
  Matrix3 t;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      Real sum = 0.0L;
      for (int k = 1; k <= 3; ++k) sum = a(i, k) * b(k, j) + sum;
      t(i, j) = sum;
    }
  }
  c = t;
}
