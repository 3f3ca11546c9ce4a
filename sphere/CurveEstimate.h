// Quick estimates in double of the turned and mapped points of a stored curve.
//
// The Draw operations of sphere/Sphere.h turn every stored point by the sphere's matrix
// and map it to a pixel in long double (TurnedComponent, then ScreenMapping::X and Y).
// The estimates compute the same in double, from the points the store keeps rounded to
// double (StoredCurve::approx), and decide a point's side, column or row wherever the
// estimate is so far from a decision boundary that the long-double result must agree;
// everything else is computed exactly. The pixels are therefore exactly those of the
// long-double computation.
//
// Why an estimate that decides is right, with u = 2^-53 (double) and U = 2^-64 (long
// double), for one row c = m_i1 p_x + m_i2 p_y + m_i3 p_z of m p:
//
//  1. Rounding of the inputs and the products. Every matrix entry, point component and
//     mapping value passes ApproxUsable: 0 or a normal value of binary exponent -400 ...
//     400. Rounded to double it stays normal, and a product of two such values lies
//     between 2^-800 and 2^802, far inside the normal double range: no product
//     underflows or overflows. Each of m_ij and p_j is rounded once (relative error at
//     most u) and each product once more: three roundings per term.
//  2. The double sum. Row() adds the three products left to right, two more roundings
//     for the first two terms and one for the third; at most five roundings per term in
//     all, so the estimate differs from the exact real value of the row by at most
//     ((1 + u)^5 - 1) A <= 5.01 u A, with A = sum |m_ij p_j|.
//  3. The long-double sum. TurnedComponent (the exact path) rounds each product and
//     adds it to the running sum, in the order of MatVecMul, at most three roundings per
//     term: it differs from the exact real value by at most 3.01 U A. Together the
//     estimate and the long-double value lie within 5.01 u A + 3.01 U A < 5.02 u A of
//     each other.
//  4. The bound B. A is not known in double; B = (|m_i1| + |m_i2| + |m_i3|) * largest,
//     from the rounded entries and the curve's largest rounded component, is, and A <= B
//     up to a few units of roundoff (the roundings of the inputs and of B itself, at most
//     (1 - u)^-5). So the depth row's estimate d and its long-double value differ by less
//     than 5.1 u B.
//  5. The depth decision. An estimated depth with |d| > 2^-40 B therefore has the sign
//     of the long-double depth, and that depth is not 0 (DecideSide).
//  6. The mapping. A column is mapped as a = v + (c - w) s, a row as a = v + (w - c) s,
//     with view pixel v (an integer, exact in double), world value w and scale s. Besides
//     the 5.1 u B of the row, rounding w and s and the subtraction, the product and the
//     sum (each once, in double) add at most u (B + |w|) |s| for each of them and u |v|,
//     and the long-double mapping's own roundings a few U G: the double and the
//     long-double value of a differ by at most 9.1 u G, G = |v| + (B + |w|) |s|. A product
//     (c - w) s that underflows adds at most 2^-1075; a subtraction never loses more than
//     its rounding (a difference that underflows is exact).
//  7. The margin. Axis::margin is E = 2^-40 G + 2^-1000, bounding the 9.1 u G + 2^-1075
//     of note 6 with room to spare, also for the roundings of E's own computation. An
//     estimate a with |a - k| < 0.5 - E for its nearest integer k has a long-double value
//     within 0.5 of k, not on 0.5: k is its rounded value whatever the rounding of ties,
//     as MappedToPixel rounds it. An axis with E >= 0.25 decides nothing; |a| < 2147483646
//     keeps k and the long-double value below the 2147483647 that MappedToPixel caps at.
//  8. The headroom. The margins 2^-40 B and 2^-40 G stand about 1000 times above the
//     bounds they cover (2^-40 / (9.1 u) = 2^13 / 9.1, about 900; for the depth 2^13 / 5.1,
//     about 1600), so the terms left out above (products of two roundings, the roundings
//     of B and E) cannot reach them. The cost: only points within about 2^-40 of a pixel
//     boundary or of the outline plane, relative to the curve's size, are computed
//     exactly, which almost never happens.
//
// The tests that check this against the long-double path, pixel for pixel and pen for
// pen: in tests/sphere/store_test.cpp CurvesAreTheSameWithAndWithoutTheStore (curves
// with points on the outline, a tiny radius that ApproxUsable turns down, mappings
// halfway between pixels and far outside the pixel range),
// PointsHalfwayBetweenPixelsRoundAsWithoutTheStore,
// PointsWithinRoundingOfHalfwayRoundAsWithoutTheStore (points a few units of roundoff
// from a pixel boundary), PointsWithinRoundingOfTheOutlinePlaneAreSidedAsWithoutTheStore
// (depths of a few units of roundoff, or exactly 0) and
// PanelIsTheSameWithAndWithoutTheStore; in tests/sphere/estimate_test.cpp every decision
// of CurveEstimate against TurnedComponent and ScreenMapping:
// DecidesAsTheLongDoubleComputationAndDecidesMostPoints,
// PointsWithinRoundingOfAPixelBoundaryAreLeftToTheExactComputation (notes 6, 7),
// DepthsWithinRoundingOfTheOutlinePlaneAreLeftToTheExactComputation (note 5),
// InputsOutsideTheRangeOfTheEstimatesTurnThemOff (note 1) and
// AnAxisWhoseMarginReachesAQuarterPixelDecidesNothing (note 7); and the whole year's
// screens in tests/app/fastpath_test.cpp (FastPathYear.IsTheSameWithAndWithoutTheStore).
#pragma once

#include <cmath>

#include "diagram/Diagram.h"
#include "math/Real.h"
#include "math/Vector.h"
#include "sphere/SphereStore.h"

namespace sphere_detail {

// Component i (1 ... 3) of m p for a stored point, summed in the order of MatVecMul,
// so it is the very component MatVecMul gives (note 3).
inline Real TurnedComponent(const Matrix3& m, int i, const StoredPoint& p) {
  Real sum = 0.0L;
  sum = m(i, 1) * p.x + sum;
  sum = m(i, 2) * p.y + sum;
  sum = m(i, 3) * p.z + sum;
  return sum;
}

// The estimates for one matrix, one mapping and one stored curve (see the notes above).
class CurveEstimate {
 public:
  CurveEstimate(const Matrix3& m, const ScreenMapping& map, const StoredCurve& curve) {
    usable_ = curve.approxUsable && ApproxUsable(map.worldX1) && ApproxUsable(map.scaleX) &&
              ApproxUsable(map.worldY2) && ApproxUsable(map.scaleY);
    for (const Real& e : m.m) usable_ = usable_ && ApproxUsable(e);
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

  // Whether the estimated depth of the point p decides its side (note 5); nearHalf then
  // tells whether the depth is negative (the near half) or positive (the far half).
  bool DecideSide(const ApproxPoint& p, bool& nearHalf) const {
    const double d = Row(1, p);
    if (!(std::fabs(d) > depthLimit_)) return false;
    nearHalf = d < 0.0;
    return true;
  }

  // The pixel column of the point p when its estimate decides it (notes 6 and 7).
  bool DecideColumn(const ApproxPoint& p, int& x) const {
    return x_.usable && x_.Pixel(x_.view + (Row(0, p) - x_.world) * x_.scale, x);
  }

  // The pixel row of the point p when its estimate decides it (notes 6 and 7).
  bool DecideRow(const ApproxPoint& p, int& y) const {
    return y_.usable && y_.Pixel(y_.view + (y_.world - Row(2, p)) * y_.scale, y);
  }

 private:
  // 2^-40: the relative margin, about 1000 times the bounds it covers (note 8).
  static constexpr double Margin = 0x1p-40;

  // One screen axis: view pixel, world value and scale rounded to double, and E (note 7).
  struct Axis {
    Axis() = default;
    Axis(double v, double w, double s, double bound)
        : view(v),
          world(w),
          scale(s),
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

  // Row i (0 ... 2) of m p in double, added left to right (note 2).
  double Row(int i, const ApproxPoint& p) const {
    return m_[3 * i] * p.x + m_[3 * i + 1] * p.y + m_[3 * i + 2] * p.z;
  }

  double m_[9] = {};
  double depthLimit_ = 0.0;
  Axis x_, y_;
  bool usable_ = false;
};

}  // namespace sphere_detail
