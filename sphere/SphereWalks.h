// The curve walks of the sphere: the points of meridians, parallels and great arcs, unturned
// or turned by a rotation matrix, handed one by one to a visitor; and the grid's circles.
//
// The walks compute the points only: WalkMeridianPoints, WalkParallelPoints and
// WalkGreatArcPoints the unturned ones, WalkMeridian, WalkParallel and WalkGreatArc the
// rotated ones. They know nothing of drawing or of the point store; both build on them.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "math/Real.h"
#include "math/Scalar.h"
#include "math/Vector.h"

namespace sphere_detail {

// Calls visit with the arguments and tells whether the walk goes on: a visitor
// returning bool stops the walk with false, one returning nothing never stops it.
template <class Visit, class... Args>
bool Proceed(Visit& visit, Args&&... args) {
  if constexpr (std::is_same_v<decltype(visit(std::forward<Args>(args)...)), bool>) {
    return visit(std::forward<Args>(args)...);
  } else {
    visit(std::forward<Args>(args)...);
    return true;
  }
}

}  // namespace sphere_detail

// Calls visit(angle, index) with the curve parameter (radians) of an arc from start to
// stop (degrees, either direction) in steps of step degrees: repeated addition of the
// step, the last value set to exactly stop; index 0 is the point at start. A step that
// is not positive gives no points; one too small to advance the angle ends the walk, as
// does a visitor returning false.
template <class Visit>
void WalkArcAngles(Real start, Real stop, Real step, Visit&& visit) {
  const Real dir = stop >= start ? 1.0L : -1.0L;
  const Real a = start * DegToRad;
  const Real b = stop * DegToRad;
  const Real s = step * DegToRad;
  if (!(s > 0.0L)) return;
  Real t = a - dir * s;
  Real previous = 0.0L;
  std::int64_t index = 0;
  while (dir * t < dir * b) {
    t = dir * s + t;
    if (dir * t > dir * b) t = b;
    if (index > 0 && t == previous) return;
    if (!sphere_detail::Proceed(visit, static_cast<Real>(t), index)) return;
    previous = t;
    ++index;
  }
}

// Calls visit(v, index) for the unturned points of the meridian at longitude (degrees)
// from latitude start to stop (degrees) with radius r; a visitor returning false stops.
template <class Visit>
void WalkMeridianPoints(Real r, Real longitude, Real start, Real stop, Real step, Visit&& visit) {
  const Real lon = longitude * DegToRad;
  Vector v;
  WalkArcAngles(start, stop, step, [&](Real t, std::int64_t index) {
    SphToVec(SphCoord{r, lon, t}, v);
    return sphere_detail::Proceed(visit, static_cast<const Vector&>(v), index);
  });
}

// Calls visit(v, index) for the unturned points of the parallel at latitude (degrees)
// from longitude start to stop (degrees) with radius r; a visitor returning false stops.
template <class Visit>
void WalkParallelPoints(Real r, Real latitude, Real start, Real stop, Real step, Visit&& visit) {
  const Real lat = latitude * DegToRad;
  Vector v;
  WalkArcAngles(start, stop, step, [&](Real t, std::int64_t index) {
    SphToVec(SphCoord{r, t, lat}, v);
    return sphere_detail::Proceed(visit, static_cast<const Vector&>(v), index);
  });
}

// Calls visit(w, index) with each point of a walk turned by m: w is the point after
// MatVecMul(m, .), index as the walk gives it.
template <class Visit>
auto TurnedBy(const Matrix3& m, Visit& visit) {
  return [&m, &visit](const Vector& v, std::int64_t index) {
    Vector w = v;
    MatVecMul(m, w);
    return sphere_detail::Proceed(visit, static_cast<const Vector&>(w), index);
  };
}

// Calls visit(v, index) for the rotated points of the meridian at longitude (degrees)
// from latitude start to stop (degrees) with radius r.
template <class Visit>
void WalkMeridian(const Matrix3& m, Real r, Real longitude, Real start, Real stop, Real step, Visit&& visit) {
  WalkMeridianPoints(r, longitude, start, stop, step, TurnedBy(m, visit));
}

// Calls visit(v, index) for the rotated points of the parallel at latitude (degrees)
// from longitude start to stop (degrees) with radius r.
template <class Visit>
void WalkParallel(const Matrix3& m, Real r, Real latitude, Real start, Real stop, Real step, Visit&& visit) {
  WalkParallelPoints(r, latitude, start, stop, step, TurnedBy(m, visit));
}

// The circle's in-plane unit vectors for a great arc from p1 towards p2 on a sphere of
// radius r: a at p1 and b a quarter turn further towards p2, both scaled to r, and the
// angle from p1 to p2 (radians, [0, pi]) or the full turn. The stored radii of p1 and p2
// are ignored. Two points without a plane of their own (equal or opposite) get the plane
// through p1 and the polar axis (or through p1 and the x axis when p1 lies on that axis).
void GreatArcFrame(const SphCoord& p1, const SphCoord& p2, Real r, bool full, Vector& a, Vector& b, Real& end);

// Calls visit(w, index) for the unturned points of the great arc from p1 to p2 (or the
// full circle from p1 through p2 back to p1) in steps of step degrees; index 0 is p1.
// A step that is not positive, or too small to advance the angle, gives p1 alone; a
// visitor returning false stops the walk.
template <class Visit>
void WalkGreatArcPoints(const SphCoord& p1, const SphCoord& p2, Real r, Real step, bool full, Visit&& visit) {
  const Real s = step * DegToRad;
  Vector a, b, w;
  Real end = 0.0L;
  GreatArcFrame(p1, p2, r, full, a, b, end);
  const Real dir = end > 0.0L ? 1.0L : -1.0L;
  auto place = [&](Real u) {
    const Real c = CosClamped(u);
    const Real sn = SinClamped(u);
    VecSet(w, c * a[1] + sn * b[1], c * a[2] + sn * b[2], c * a[3] + sn * b[3]);
  };
  Real u = 0.0L;
  place(u);
  if (!sphere_detail::Proceed(visit, static_cast<const Vector&>(w), std::int64_t{0})) return;
  std::int64_t index = 1;
  if (!(s > 0.0L)) return;
  while (u < dir * end) {
    const Real previous = u;
    u = dir * s + u;
    if (u > dir * end) u = end;
    if (u == previous) return;
    place(u);
    if (!sphere_detail::Proceed(visit, static_cast<const Vector&>(w), index)) return;
    ++index;
  }
}

// Calls visit(v, index) for the rotated points of the great arc from p1 to p2 (or the
// full circle from p1 through p2 back to p1) in steps of step degrees; index 0 is p1.
// A step that is not positive, or too small to advance the angle, gives p1 alone.
template <class Visit>
void WalkGreatArc(const Matrix3& m, const SphCoord& p1, const SphCoord& p2, Real r, Real step, bool full,
                  Visit&& visit) {
  WalkGreatArcPoints(p1, p2, r, step, full, TurnedBy(m, visit));
}

// Calls parallel(latitude) for each parallel of a grid with latitude spacing latSpacing
// (from the first multiple at or below -90 up to the last at or below 90), then
// meridian(longitude) for each meridian with spacing lonSpacing from 0 up to the last
// multiple at or below 360, all in degrees by repeated addition. A family whose spacing
// is not positive, or too small to advance, is left out.
template <class Parallel, class Meridian>
void ForEachGridCircle(Real latSpacing, Real lonSpacing, Parallel&& parallel, Meridian&& meridian) {
  if (latSpacing > 0.0L && -90.0L - latSpacing != -90.0L) {
    Real lat = 0.0L;
    while (lat > -90.0L) lat = lat - latSpacing;
    Real previous;
    do {
      parallel(lat);
      previous = lat;
      lat = lat + latSpacing;
    } while (!(lat > 90.0L) && lat != previous);
  }
  if (lonSpacing > 0.0L) {
    Real lon = 0.0L;
    Real previous;
    do {
      meridian(lon);
      previous = lon;
      lon = lon + lonSpacing;
    } while (!(lon > 360.0L) && lon != previous);
  }
}
