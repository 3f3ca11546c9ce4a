// The plane of a great arc, for the great-arc walk.
#include "sphere/SphereWalks.h"

#include <cmath>

namespace {

// Below this ratio of |a x b| to |a| |b| two points are taken as equal or opposite.
constexpr Real NoPlaneRatio = 1.0e-15L;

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
  if (full) end = TwoPi;
  if (noPlane) PerpendicularTo(a, n);
  VecCross(n, a, b);
  VecScale(a, r);
  VecScale(b, r);
}
