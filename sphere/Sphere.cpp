// Meridians, parallels, great circles and the grid on the projected sphere.
#include "sphere/Sphere.h"

#include <array>
#include <cmath>

#include "diagram/Diagram.h"
#include "graphwin/Graph.h"
#include "sphere/CurveEstimate.h"
#include "sphere/SphereStore.h"

// The four flags with their program-start values (draw the near half, thin
// everywhere), written once: the definitions and ResetSphereFlags are both made from
// this list.
#define ZG_SPHERE_FLAGS(X)  \
  X(bool, DrawNear, true)   \
  X(bool, DrawFar, false)   \
  X(bool, ThickNear, false) \
  X(bool, ThickFar, false)

#define ZG_DEFINE(type, name, start) type name = start;
ZG_SPHERE_FLAGS(ZG_DEFINE)
#undef ZG_DEFINE

namespace {

using sphere_detail::TurnedComponent;

// Where a turned point lies by its depth: near half, outline plane, far half, or
// nowhere for a depth that is not a number.
enum class Side : std::uint8_t { Near, Plane, Far, Nowhere };

Side SideOf(Real depth) {
  if (depth < 0.0L) return Side::Near;
  if (depth > 0.0L) return Side::Far;
  if (depth == 0.0L) return Side::Plane;
  return Side::Nowhere;
}

// Whether the segment to a point on this side is drawn (always in the outline plane).
bool DrawnSide(Side side) {
  return (side == Side::Far && DrawFar) || side == Side::Plane || (side == Side::Near && DrawNear);
}

// The pen width for a point on this side: 3 on a thick half, else 1.
int PenWidthFor(Side side) { return (side == Side::Near && ThickNear) || (side == Side::Far && ThickFar) ? 3 : 1; }

// The drawing rule for a later point of any curve: a line to the pixel (x, y) on a
// drawn side, else a move.
void PlotLaterPoint(Side side, int x, int y, int color) {
  if (DrawnSide(side)) {
    DrawPenLine(x, y, color);
  } else {
    MovePen(x, y);
  }
}

// The pen-width and drawing rule for point `index` of a meridian or parallel at the
// pixel (x, y): every point gets its pen width, the first is only moved to.
void PlotArcPixel(Side side, int x, int y, std::int64_t index, int color) {
  SetPenWidth(PenWidthFor(side));
  if (index == 0) {
    MovePen(x, y);
  } else {
    PlotLaterPoint(side, x, y, color);
  }
}

// The pen-width and drawing rule for point `index` of a great arc at the pixel (x, y):
// the first point is only moved to, in the pen width in force.
void PlotGreatArcPixel(Side side, int x, int y, std::int64_t index, int color) {
  if (index == 0) {
    MovePen(x, y);
    return;
  }
  SetPenWidth(PenWidthFor(side));
  PlotLaterPoint(side, x, y, color);
}

// The two rules as function objects, so that the point loops call them directly.
struct ArcRule {
  void operator()(Side side, int x, int y, std::int64_t index, int color) const {
    PlotArcPixel(side, x, y, index, color);
  }
};
struct GreatArcRule {
  void operator()(Side side, int x, int y, std::int64_t index, int color) const {
    PlotGreatArcPixel(side, x, y, index, color);
  }
};

// Feeds a walk's turned point through a pixel drawing rule.
template <class PlotPixel>
auto ByPixel(PlotPixel plot, int color) {
  return [plot, color](const Vector& v, std::int64_t index) {
    plot(SideOf(v[2]), ScreenX(v[1]), ScreenY(v[3]), index, color);
  };
}

// Feeds the stored points of a curve, turned by m, through a pixel drawing rule that
// only moves to its first point and to any later point not on a drawn side, after
// setting the pen width for every later point. A point only moved to and followed by
// another point only moved to leaves no trace (the next one moves the pen again and
// sets its own pen width before anything is drawn), so it is passed over once the
// depths have shown that. Depths, columns and rows come from the quick estimates where
// these decide them and are otherwise computed exactly, then the points are drawn.
template <class PlotPixel>
void PlotStored(const Matrix3& m, const sphere_detail::StoredCurve& curve, PlotPixel&& plot, int color) {
  const std::vector<sphere_detail::StoredPoint>& points = curve.points;
  const std::size_t n = points.size();
  if (n == 0) return;
  std::array<Side, SphereStoreCurveLimit> sides;
  std::array<bool, SphereStoreCurveLimit + 1> moved;
  std::array<std::uint32_t, SphereStoreCurveLimit> which;
  std::array<int, SphereStoreCurveLimit> xs;
  std::array<int, SphereStoreCurveLimit> ys;
  const ScreenMapping map = CurrentMapping();
  const sphere_detail::CurveEstimate estimate(m, map, curve);
  const sphere_detail::ApproxPoint* approx = estimate.Usable() ? curve.approx.data() : nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    Side side;
    bool nearHalf;
    if (approx != nullptr && estimate.DecideSide(approx[i], nearHalf)) {
      side = nearHalf ? Side::Near : Side::Far;
    } else {
      side = SideOf(TurnedComponent(m, 2, points[i]));
    }
    sides[i] = side;
    moved[i] = !DrawnSide(side);
  }
  moved[0] = true;
  moved[n] = false;
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    which[count] = static_cast<std::uint32_t>(i);
    count += !(moved[i] && moved[i + 1]);
  }
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t i = which[k];
    if (approx == nullptr || !estimate.DecideColumn(approx[i], xs[k]))
      xs[k] = map.X(TurnedComponent(m, 1, points[i]));
    if (approx == nullptr || !estimate.DecideRow(approx[i], ys[k]))
      ys[k] = map.Y(TurnedComponent(m, 3, points[i]));
  }
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t i = which[k];
    plot(sides[i], xs[k], ys[k], static_cast<std::int64_t>(i), color);
  }
}

}  // namespace

void ResetSphereFlags() {
#define ZG_RESET(type, name, start) name = start;
  ZG_SPHERE_FLAGS(ZG_RESET)
#undef ZG_RESET
}
#undef ZG_SPHERE_FLAGS

void MovePenWorld(Real x, Real y) { MovePen(ScreenX(x), ScreenY(y)); }

void DrawPenLineWorld(int color, Real x, Real y) { DrawPenLine(ScreenX(x), ScreenY(y), color); }

void SetSpherePenWidth(const Vector& v) { SetPenWidth(PenWidthFor(SideOf(v[2]))); }

void DrawSpherePoint(const Vector& v, int color) {
  if (DrawnSide(SideOf(v[2]))) {
    DrawPenLineWorld(color, v[1], v[3]);
  } else {
    MovePenWorld(v[1], v[3]);
  }
}

void DrawMeridian(const Matrix3& m, int color, Real r, Real longitude, Real start, Real stop, Real step) {
  if (SphereStoreOn) {
    if (const auto* curve = sphere_detail::StoredMeridian(r, longitude, start, stop, step)) {
      PlotStored(m, *curve, ArcRule{}, color);
      return;
    }
  }
  WalkMeridian(m, r, longitude, start, stop, step, ByPixel(PlotArcPixel, color));
}

void DrawParallel(const Matrix3& m, int color, Real r, Real latitude, Real start, Real stop, Real step) {
  if (SphereStoreOn) {
    if (const auto* curve = sphere_detail::StoredParallel(r, latitude, start, stop, step)) {
      PlotStored(m, *curve, ArcRule{}, color);
      return;
    }
  }
  WalkParallel(m, r, latitude, start, stop, step, ByPixel(PlotArcPixel, color));
}

void DrawGreatArc(const Matrix3& m, const SphCoord& p1, const SphCoord& p2, Real r, Real step, int color,
                  bool full) {
  if (SphereStoreOn) {
    if (const auto* curve = sphere_detail::StoredGreatArc(p1, p2, r, step, full)) {
      PlotStored(m, *curve, GreatArcRule{}, color);
      return;
    }
  }
  WalkGreatArc(m, p1, p2, r, step, full, ByPixel(PlotGreatArcPixel, color));
}

void DrawSphereGrid(const Matrix3& m, int color, Real r, Real latSpacing, Real lonSpacing, Real step) {
  Matrix3 identity;
  RotX(identity, 0.0L);
  DrawMeridian(identity, color, r, 0.0L, 0.0L, 360.0L, step);
  ForEachGridCircle(
      latSpacing, lonSpacing, [&](Real lat) { DrawParallel(m, color, r, lat, 0.0L, 360.0L, step); },
      [&](Real lon) { DrawMeridian(m, color, r, lon, -85.0L, 85.0L, step); });
}
