// Three-dimensional vectors with a stored length, 3x3 matrices and spherical coordinates.
//
// Every operation reads its inputs completely before it writes its output, so an
// output may be the same object as an input.
#pragma once

#include "math/Real.h"

// Element 0 is the length as last set by an operation, elements 1, 2, 3 are x, y, z.
struct Vector {
  Real e[4];
  Real& operator[](int i) { return e[i]; }
  Real operator[](int i) const { return e[i]; }
};

// Row-major 3x3 matrix acting on column vectors: element (i, j) is m[3*(i-1) + (j-1)].
struct Matrix3 {
  Real m[9];
  Real& operator()(int i, int j) { return m[3 * (i - 1) + (j - 1)]; }
  Real operator()(int i, int j) const { return m[3 * (i - 1) + (j - 1)]; }
};

// Spherical coordinates: radius, longitude and latitude in radians.
struct SphCoord {
  Real radius;
  Real longitude;
  Real latitude;
};

// Sets the components to (x, y, z) and the length element to their norm.
void VecSet(Vector& v, Real x, Real y, Real z);

// Divides the components by the stored length when it is greater than 0; the length becomes 1.
void VecNormalize(Vector& v);

// Multiplies all four elements by s; the length element becomes |s| times the old one.
void VecScale(Vector& v, Real s);

// c := a x b (right-handed, from the components only), with the norm as its length.
void VecCross(const Vector& a, const Vector& b, Vector& c);

// Returns the dot product of the components of a and b; the length elements are ignored.
Real VecDot(const Vector& a, const Vector& b);

// Cartesian vector of the spherical point s; the length element is the radius unchanged.
void SphToVec(const SphCoord& s, Vector& v);

// v := m v, in place, with the length recomputed from the new components.
void MatVecMul(const Matrix3& m, Vector& v);

// Sets m to the rotation about the +x axis by angle (radians; +y turns towards +z).
void RotX(Matrix3& m, Real angle);

// Sets m to the rotation about the +z axis by angle (radians; +x turns towards +y).
void RotZ(Matrix3& m, Real angle);

// c := a b, so that c applied to a vector applies b first and a second.
void MatMul(const Matrix3& a, const Matrix3& b, Matrix3& c);
