// Shared set-up for the sphere tests: a square canvas with the unit sphere filling a
// 1000-pixel viewport, the sphere flags at their start values, and geometry helpers.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "diagram/drawing_fixture.h"
#include "math/Vector.h"
#include "sphere/Sphere.h"
#include "state/AppState.h"

namespace spheretest {

using drawingtest::ColorRef;
using drawingtest::kWhite;
using drawingtest::Rect;

// The rotation by RotX(xDeg) after RotZ(zDeg), both in degrees.
inline Matrix3 Turned(Real xDeg, Real zDeg) {
  Matrix3 x, z, m;
  RotX(x, xDeg * DegToRad);
  RotZ(z, zDeg * DegToRad);
  MatMul(x, z, m);
  return m;
}

inline Matrix3 Identity() {
  Matrix3 m;
  RotX(m, 0.0L);
  return m;
}

inline Real Distance(const Vector& a, const Vector& b) {
  const Real dx = a[1] - b[1], dy = a[2] - b[2], dz = a[3] - b[3];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline Real Norm(const Vector& a) { return std::sqrt(a[1] * a[1] + a[2] * a[2] + a[3] * a[3]); }

// The unturned vector of a spherical point.
inline Vector PointOf(Real r, Real lon, Real lat) {
  Vector v;
  SphToVec(SphCoord{r, lon, lat}, v);
  return v;
}

// The orientation, drawn half and ecliptic points that the first screen sets for a view
// from outside or inside, with or without obliquity; the sphere flags at their start values.
inline void PrepareSphereView(bool inside, bool obliquity) {
  constexpr Real kTilt = 0.698131700797731830793L;  // 40 degrees
  ResetSphereFlags();
  InsideView = inside;
  ObliquityOn = obliquity;
  RotX(SphereMatrix, inside ? kTilt : -kTilt);
  DrawFar = inside;
  DrawNear = !DrawFar;
  EquinoxPoint = SphCoord{1, 4.71238898038468985788L, 0};
  SolsticePoint = SphCoord{1, 0, obliquity ? ObliquityValue : 0};
}

class SphereTest : public drawingtest::DrawingTest {
 protected:
  void SetUp() override {
    Attach(1024, 1024);
    ResetSphereFlags();
    SetViewport(12, 1012, 12, 1012);
    SetWorld(-1, 1, -1, 1);
  }

  // The pixel a turned point is drawn at.
  int Px(const Vector& v) const { return ScreenX(v[1]); }
  int Py(const Vector& v) const { return ScreenY(v[3]); }

  // Whether a pixel of colour c lies within d pixels of (x, y).
  bool ColorNear(int x, int y, ColorRef c, int d = 1) const {
    return CountIn(Rect{x - d, y - d, x + d + 1, y + d + 1}, c) > 0;
  }
};

}  // namespace spheretest
