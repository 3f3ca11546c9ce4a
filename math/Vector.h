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
