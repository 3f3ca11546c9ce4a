// Meridians, parallels, great circles and the grid on the projected sphere.
#include "sphere/Sphere.h"

#include <cmath>

#include "diagram/Diagram.h"
#include "graphwin/Graph.h"

bool DrawNear = true;
bool DrawFar = false;
bool ThickNear = false;
bool ThickFar = false;

namespace {

// The full turn of a closed great circle.
constexpr Real FullTurn = 6.28318530717958647703L;

// Below this ratio of |a x b| to |a| |b| two points are taken as equal or opposite.
constexpr Real NoPlaneRatio = 1.0e-15L;

// The pen-width and drawing rule for a point of a meridian or parallel: the first
// point only gets its pen width and a move.
void PlotArcPoint(const Vector& v, std::int64_t index, int colour) {
  SetSpherePenWidth(v);
  if (index == 0) {
    MovePenWorld(v[1], v[3]);
  } else {
    DrawSpherePoint(v, colour);
  }
}

// A unit normal of a plane through the unit vector a: the plane through a and the
// polar axis, or through a and the x axis when a lies (almost) on the polar axis.
void PerpendicularTo(const Vector& a, Vector& n) {
  Vector axis;
  if (std::fabs(a[3]) < 0.9L) {
    VecSet(axis, 0.0L, 0.0L, 1.0L);
  } else {
    VecSet(axis, 1.0L, 0.0L, 0.0L);
  }
  VecCross(a, axis, n);
  VecNormalize(n);
}

}  // namespace

void ResetSphereFlags() {
  DrawNear = true;
  DrawFar = false;
  ThickNear = false;
  ThickFar = false;
}

void MovePenWorld(Real x, Real y) { MovePen(ScreenX(x), ScreenY(y)); }

void DrawPenLineWorld(int colour, Real x, Real y) { DrawPenLine(ScreenX(x), ScreenY(y), colour); }

void SetSpherePenWidth(const Vector& v) {
  const Real depth = v[2];
  if ((depth < 0.0L && ThickNear) || (depth > 0.0L && ThickFar)) {
    SetPenWidth(3);
  } else {
    SetPenWidth(1);
  }
}

void DrawSpherePoint(const Vector& v, int colour) {
  const Real depth = v[2];
  if ((depth > 0.0L && DrawFar) || depth == 0.0L || (depth < 0.0L && DrawNear)) {
    DrawPenLineWorld(colour, v[1], v[3]);
  } else {
    MovePenWorld(v[1], v[3]);
  }
}

void GreatArcFrame(const SphCoord& p1, const SphCoord& p2, Real r, bool full, Vector& a, Vector& b, Real& end) {
  SphCoord q1 = p1;
  SphCoord q2 = p2;
  q1.radius = r;
  q2.radius = r;
  SphToVec(q1, a);
  SphToVec(q2, b);
  Vector n;
  VecCross(a, b, n);
  const bool noPlane = !(n[0] > NoPlaneRatio * std::fabs(r * r));
  VecNormalize(n);
  VecNormalize(a);
  VecNormalize(b);
  Real cosine = VecDot(a, b);
  if (cosine > 1.0L) cosine = 1.0L;
  if (cosine < -1.0L) cosine = -1.0L;
  end = ArcCos(cosine);
  if (full) end = FullTurn;
  if (noPlane) PerpendicularTo(a, n);
  VecCross(n, a, b);
  VecScale(a, r);
  VecScale(b, r);
}

void DrawMeridian(const Matrix3& m, int colour, Real r, Real longitude, Real start, Real stop, Real step) {
  WalkMeridian(m, r, longitude, start, stop, step,
               [colour](const Vector& v, std::int64_t index) { PlotArcPoint(v, index, colour); });
}

void DrawParallel(const Matrix3& m, int colour, Real r, Real latitude, Real start, Real stop, Real step) {
  WalkParallel(m, r, latitude, start, stop, step,
               [colour](const Vector& v, std::int64_t index) { PlotArcPoint(v, index, colour); });
}

void DrawGreatArc(const Matrix3& m, const SphCoord& p1, const SphCoord& p2, Real r, Real step, int colour,
                  bool full) {
  WalkGreatArc(m, p1, p2, r, step, full, [colour](const Vector& v, std::int64_t index) {
    if (index == 0) {
      MovePenWorld(v[1], v[3]);
      return;
    }
    SetSpherePenWidth(v);
    DrawSpherePoint(v, colour);
  });
}

void DrawSphereGrid(const Matrix3& m, int colour, Real r, Real latSpacing, Real lonSpacing, Real step) {
  Matrix3 identity;
  RotX(identity, 0.0L);
  DrawMeridian(identity, colour, r, 0.0L, 0.0L, 360.0L, step);
  ForEachGridCircle(
      latSpacing, lonSpacing, [&](Real lat) { DrawParallel(m, colour, r, lat, 0.0L, 360.0L, step); },
      [&](Real lon) { DrawMeridian(m, colour, r, lon, -85.0L, 85.0L, step); });
}
