// Meridians, parallels, great circles and the grid on the projected sphere.
#include "sphere/Sphere.h"

#include <array>
#include <cmath>

#include "diagram/Diagram.h"
#include "graphwin/Graph.h"
#include "sphere/SphereStore.h"

bool DrawNear = true;
bool DrawFar = false;
bool ThickNear = false;
bool ThickFar = false;

namespace {

// Below this ratio of |a x b| to |a| |b| two points are taken as equal or opposite.
constexpr Real NoPlaneRatio = 1.0e-15L;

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
void PlotLaterPoint(Side side, int x, int y, int colour) {
  if (DrawnSide(side)) {
    DrawPenLine(x, y, colour);
  } else {
    MovePen(x, y);
  }
}

// The pen-width and drawing rule for point `index` of a meridian or parallel at the
// pixel (x, y): every point gets its pen width, the first is only moved to.
void PlotArcPixel(Side side, int x, int y, std::int64_t index, int colour) {
  SetPenWidth(PenWidthFor(side));
  if (index == 0) {
    MovePen(x, y);
  } else {
    PlotLaterPoint(side, x, y, colour);
  }
}

// The pen-width and drawing rule for point `index` of a great arc at the pixel (x, y):
// the first point is only moved to, in the pen width in force.
void PlotGreatArcPixel(Side side, int x, int y, std::int64_t index, int colour) {
  if (index == 0) {
    MovePen(x, y);
    return;
  }
  SetPenWidth(PenWidthFor(side));
  PlotLaterPoint(side, x, y, colour);
}

// The two rules as function objects, so that the point loops call them directly.
struct ArcRule {
  void operator()(Side side, int x, int y, std::int64_t index, int colour) const {
    PlotArcPixel(side, x, y, index, colour);
  }
};
struct GreatArcRule {
  void operator()(Side side, int x, int y, std::int64_t index, int colour) const {
    PlotGreatArcPixel(side, x, y, index, colour);
  }
};

// Feeds a walk's turned point through a pixel drawing rule.
template <class PlotPixel>
auto ByPixel(PlotPixel plot, int colour) {
  return [plot, colour](const Vector& v, std::int64_t index) {
    plot(SideOf(v[2]), ScreenX(v[1]), ScreenY(v[3]), index, colour);
  };
}

// Component i (1 ... 3) of m p for a stored point, summed in the order of MatVecMul,
// so it is the very component MatVecMul gives.
inline Real TurnedComponent(const Matrix3& m, int i, const sphere_detail::StoredPoint& p) {
  Real sum = 0.0L;
  sum = m(i, 1) * p.x + sum;
  sum = m(i, 2) * p.y + sum;
  sum = m(i, 3) * p.z + sum;
  return sum;
}

// Quick estimates of the turned points of a stored curve, in double, that decide the
// exact long-double results wherever they are clear of a decision boundary.
//
// With u = 2^-53: a row c = m_i1 p_x + m_i2 p_y + m_i3 p_z of m p computed in double from
// the rounded m and p differs from the exact value by at most 5.01 u A, A = sum |m_ij p_j|,
// and the long-double sum by at most 3.01 * 2^-64 A, as long as every input passes
// ApproxUsable (no product leaves the normal range). A <= B, the row's sum of |m_ij| times
// the curve's largest component, up to a few units of roundoff. So an estimated depth
// beyond 2^-40 B has the sign of the exact depth, which is not 0.
// Mapped as a = v + (c - w) s (v + (w - c) s for the rows), the double and the
// long-double value differ by at most 9.1 u G, plus 2^-1075 for an underflowing product,
// G = |v| + (B + |w|) |s|. An estimate closer than 0.5 - E to its nearest integer k,
// E = 2^-40 G + 2^-1000 < 0.25, therefore has k as the rounded exact value: no tie, and
// within the pixel range for |a| < 2147483646. Everything else is computed exactly.
class CurveEstimate {
 public:
  CurveEstimate(const Matrix3& m, const ScreenMapping& map, const sphere_detail::StoredCurve& curve) {
    usable_ = curve.approxUsable && sphere_detail::ApproxUsable(map.worldX1) &&
              sphere_detail::ApproxUsable(map.scaleX) && sphere_detail::ApproxUsable(map.worldY2) &&
              sphere_detail::ApproxUsable(map.scaleY);
    for (const Real& e : m.m) usable_ = usable_ && sphere_detail::ApproxUsable(e);
    if (!usable_) return;
    for (int k = 0; k < 9; ++k) m_[k] = static_cast<double>(m.m[k]);
    double bound[3];
    for (int i = 0; i < 3; ++i)
      bound[i] = (std::fabs(m_[3 * i]) + std::fabs(m_[3 * i + 1]) + std::fabs(m_[3 * i + 2])) * curve.largest;
    depthLimit_ = Margin * bound[1];
    x_ = Axis(static_cast<double>(map.viewX1), static_cast<double>(map.worldX1), static_cast<double>(map.scaleX),
              bound[0]);
    y_ = Axis(static_cast<double>(map.viewY1), static_cast<double>(map.worldY2), static_cast<double>(map.scaleY),
              bound[2]);
    x_.usable = x_.usable && usable_;
    y_.usable = y_.usable && usable_;
  }

  // Whether the estimates may be used at all.
  bool Usable() const { return usable_; }

  // The side of the point p when its estimated depth decides it.
  bool DecideSide(const sphere_detail::ApproxPoint& p, Side& side) const {
    const double d = Row(1, p);
    if (!(std::fabs(d) > depthLimit_)) return false;
    side = d < 0.0 ? Side::Near : Side::Far;
    return true;
  }

  // The pixel column of the point p when its estimate decides it.
  bool DecideColumn(const sphere_detail::ApproxPoint& p, int& x) const {
    return x_.usable && x_.Pixel(x_.view + (Row(0, p) - x_.world) * x_.scale, x);
  }

  // The pixel row of the point p when its estimate decides it.
  bool DecideRow(const sphere_detail::ApproxPoint& p, int& y) const {
    return y_.usable && y_.Pixel(y_.view + (y_.world - Row(2, p)) * y_.scale, y);
  }

 private:
  // 2^-40: the relative margin, far above the 9.1 u of the bounds.
  static constexpr double Margin = 0x1p-40;

  // One screen axis: view pixel, world value and scale rounded to double, and E.
  struct Axis {
    Axis() = default;
    Axis(double v, double w, double s, double bound)
        : view(v), world(w), scale(s),
          margin(Margin * (std::fabs(v) + (bound + std::fabs(w)) * std::fabs(s)) + 0x1p-1000) {
      usable = margin < 0.25;
    }

    // The pixel of the estimate a, when a decides it: k is the integer nearest to a
    // (halfway values, which never decide, go either way).
    bool Pixel(double a, int& pixel) const {
      if (!(std::fabs(a) < 2147483646.0)) return false;
      const int k = static_cast<int>(a + (a < 0.0 ? -0.5 : 0.5));
      if (!(std::fabs(a - static_cast<double>(k)) < 0.5 - margin)) return false;
      pixel = k;
      return true;
    }

    double view = 0.0, world = 0.0, scale = 0.0, margin = 1.0;
    bool usable = false;
  };

  double Row(int i, const sphere_detail::ApproxPoint& p) const {
    return m_[3 * i] * p.x + m_[3 * i + 1] * p.y + m_[3 * i + 2] * p.z;
  }

  double m_[9] = {};
  double depthLimit_ = 0.0;
  Axis x_, y_;
  bool usable_ = false;
};

// Feeds the stored points of a curve, turned by m, through a pixel drawing rule that
// only moves to its first point and to any later point not on a drawn side, after
// setting the pen width for every later point. A point only moved to and followed by
// another point only moved to leaves no trace (the next one moves the pen again and
// sets its own pen width before anything is drawn), so it is passed over once the
// depths have shown that. Depths, columns and rows come from the quick estimates where
// these decide them and are otherwise computed exactly, then the points are drawn.
template <class PlotPixel>
void PlotStored(const Matrix3& m, const sphere_detail::StoredCurve& curve, PlotPixel&& plot, int colour) {
  const std::vector<sphere_detail::StoredPoint>& points = curve.points;
  const std::size_t n = points.size();
  if (n == 0) return;
  std::array<Side, SphereStoreCurveLimit> sides;
  std::array<bool, SphereStoreCurveLimit + 1> moved;
  std::array<std::uint32_t, SphereStoreCurveLimit> which;
  std::array<int, SphereStoreCurveLimit> xs;
  std::array<int, SphereStoreCurveLimit> ys;
  const ScreenMapping map = CurrentMapping();
  const CurveEstimate estimate(m, map, curve);
  const sphere_detail::ApproxPoint* approx = estimate.Usable() ? curve.approx.data() : nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    Side side;
    if (approx == nullptr || !estimate.DecideSide(approx[i], side)) side = SideOf(TurnedComponent(m, 2, points[i]));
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
    if (approx == nullptr || !estimate.DecideColumn(approx[i], xs[k])) xs[k] = map.X(TurnedComponent(m, 1, points[i]));
    if (approx == nullptr || !estimate.DecideRow(approx[i], ys[k])) ys[k] = map.Y(TurnedComponent(m, 3, points[i]));
  }
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t i = which[k];
    plot(sides[i], xs[k], ys[k], static_cast<std::int64_t>(i), colour);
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

void SetSpherePenWidth(const Vector& v) { SetPenWidth(PenWidthFor(SideOf(v[2]))); }

void DrawSpherePoint(const Vector& v, int colour) { PlotLaterPoint(SideOf(v[2]), ScreenX(v[1]), ScreenY(v[3]), colour); }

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

void DrawMeridian(const Matrix3& m, int colour, Real r, Real longitude, Real start, Real stop, Real step) {
  if (SphereStoreOn) {
    if (const auto* curve = sphere_detail::StoredMeridian(r, longitude, start, stop, step)) {
      PlotStored(m, *curve, ArcRule{}, colour);
      return;
    }
  }
  WalkMeridian(m, r, longitude, start, stop, step, ByPixel(PlotArcPixel, colour));
}

void DrawParallel(const Matrix3& m, int colour, Real r, Real latitude, Real start, Real stop, Real step) {
  if (SphereStoreOn) {
    if (const auto* curve = sphere_detail::StoredParallel(r, latitude, start, stop, step)) {
      PlotStored(m, *curve, ArcRule{}, colour);
      return;
    }
  }
  WalkParallel(m, r, latitude, start, stop, step, ByPixel(PlotArcPixel, colour));
}

void DrawGreatArc(const Matrix3& m, const SphCoord& p1, const SphCoord& p2, Real r, Real step, int colour,
                  bool full) {
  if (SphereStoreOn) {
    if (const auto* curve = sphere_detail::StoredGreatArc(p1, p2, r, step, full)) {
      PlotStored(m, *curve, GreatArcRule{}, colour);
      return;
    }
  }
  WalkGreatArc(m, p1, p2, r, step, full, ByPixel(PlotGreatArcPixel, colour));
}

void DrawSphereGrid(const Matrix3& m, int colour, Real r, Real latSpacing, Real lonSpacing, Real step) {
  Matrix3 identity;
  RotX(identity, 0.0L);
  DrawMeridian(identity, colour, r, 0.0L, 0.0L, 360.0L, step);
  ForEachGridCircle(
      latSpacing, lonSpacing, [&](Real lat) { DrawParallel(m, colour, r, lat, 0.0L, 360.0L, step); },
      [&](Real lon) { DrawMeridian(m, colour, r, lon, -85.0L, 85.0L, step); });
}
