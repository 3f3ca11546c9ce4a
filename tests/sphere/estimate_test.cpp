// Tests of the quick estimates in double behind the stored curves: every side, column
// and row an estimate decides is the one the long-double computation gives, also for
// points within rounding of a pixel boundary or of the outline plane; inputs outside
// the estimates' range turn them off; and points clear of every boundary are decided.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sphere/CurveEstimate.h"
#include "sphere/Sphere.h"
#include "sphere_fixture.h"

namespace spheretest {
namespace {

using sphere_detail::CurveEstimate;
using sphere_detail::StoredCurve;
using sphere_detail::TurnedComponent;

// How many of a curve's sides, columns and rows the estimates decided.
struct Decided {
  int sides = 0, columns = 0, rows = 0, points = 0;
};

// Checks every decision of the estimates for the curve, turned by m and mapped by map,
// against the long-double computation, and counts the decisions.
Decided CheckEstimates(const Matrix3& m, const ScreenMapping& map, const StoredCurve& curve) {
  Decided decided;
  const CurveEstimate estimate(m, map, curve);
  if (!estimate.Usable()) return decided;
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const auto& p = curve.points[i];
    const auto& a = curve.approx[i];
    ++decided.points;
    bool nearHalf = false;
    if (estimate.DecideSide(a, nearHalf)) {
      ++decided.sides;
      const Real depth = TurnedComponent(m, 2, p);
      EXPECT_NE(depth, 0.0L);
      EXPECT_EQ(nearHalf, depth < 0.0L) << static_cast<double>(depth);
    }
    int x = 0, y = 0;
    if (estimate.DecideColumn(a, x)) {
      ++decided.columns;
      EXPECT_EQ(x, map.X(TurnedComponent(m, 1, p)));
    }
    if (estimate.DecideRow(a, y)) {
      ++decided.rows;
      EXPECT_EQ(y, map.Y(TurnedComponent(m, 3, p)));
    }
  }
  return decided;
}

// The stored points of a parallel, taken afresh from an empty store.
const StoredCurve& Parallel(Real r, Real latitude, Real start, Real stop, Real step) {
  ClearSphereStore();
  const StoredCurve* curve = sphere_detail::StoredParallel(r, latitude, start, stop, step);
  EXPECT_NE(curve, nullptr);
  return *curve;
}

// The mapping of a viewport and world window as SetViewport and SetWorld set it.
ScreenMapping MappingOf(int vx1, int vx2, int vy1, int vy2, Real wx1, Real wx2, Real wy1, Real wy2) {
  return ScreenMapping{static_cast<Real>(vx1), wx1, static_cast<Real>(vx2 - vx1) / (wx2 - wx1),
                       static_cast<Real>(vy1), wy2, static_cast<Real>(vy2 - vy1) / (wy2 - wy1)};
}

TEST(CurveEstimate, DecidesAsTheLongDoubleComputationAndDecidesMostPoints) {
  const ScreenMapping square = MappingOf(20, 420, 20, 420, -1, 1, -1, 1);
  const ScreenMapping halfway = MappingOf(0, 401, 0, 401, -1, 3, -3, 1);
  const ScreenMapping offCentre = MappingOf(10, 430, 15, 425, -1.3L, 0.9L, -0.7L, 1.6L);
  const ScreenMapping screen = MappingOf(12, 236, 200, 424, -1.05L, 1.05L, -1.05L, 1.05L);
  const ScreenMapping maps[] = {square, halfway, offCentre, screen};
  const Matrix3 matrices[] = {Identity(), Turned(-40, 0), Turned(40, 0), Turned(-40, 33), Turned(17.3L, -101)};
  Decided all;
  for (const ScreenMapping& map : maps) {
    for (const Matrix3& m : matrices) {
      for (const Real lat : {-85.0L, -30.0L, 0.0L, 23.5L, 60.0L, 89.5L}) {
        SCOPED_TRACE("latitude " + std::to_string(static_cast<double>(lat)));
        const Decided d = CheckEstimates(m, map, Parallel(1, lat, 0, 360, 5));
        all.sides += d.sides;
        all.columns += d.columns;
        all.rows += d.rows;
        all.points += d.points;
      }
    }
  }
  // Points on the outline plane and halfway between pixels are left to the exact
  // computation; nearly all others are decided.
  ASSERT_GT(all.points, 0);
  EXPECT_GT(all.sides, all.points * 9 / 10);
  EXPECT_GT(all.columns, all.points * 9 / 10);
  EXPECT_GT(all.rows, all.points * 9 / 10);
}

TEST(CurveEstimate, PointsWithinRoundingOfAPixelBoundaryAreLeftToTheExactComputation) {
  // One point of a parallel and a mapping that puts it within a few units of roundoff
  // of column 300.5 and row 100.5: whatever is decided must be the exact pixel.
  const Matrix3 turned = Turned(-40, 33);
  for (int i = 0; i < 100; ++i) {
    const Matrix3& m = i % 2 == 0 ? turned : Identity();
    const Real lat = 5 + 0.37L * i;
    const Real lon = 80 - 0.37L * i;
    const StoredCurve& curve = Parallel(1, lat, lon, lon, 5);
    // The walk from lon to lon gives the point at lon, or two within an ulp of it.
    ASSERT_FALSE(curve.points.empty());
    const Real x = TurnedComponent(m, 1, curve.points.back());
    const Real z = TurnedComponent(m, 3, curve.points.back());
    for (const Real nudge : {-3e-19L, -1e-19L, 0.0L, 1e-19L, 3e-19L}) {
      SCOPED_TRACE(std::to_string(i) + ", nudge " + std::to_string(static_cast<double>(nudge * 1e19L)));
      const ScreenMapping map{200, 0, (100.5L + nudge) / x, 200, 0, (99.5L + nudge) / z};
      const Decided d = CheckEstimates(m, map, curve);
      EXPECT_EQ(d.points, static_cast<int>(curve.points.size()));
      EXPECT_EQ(d.columns, 0) << "a column within rounding of a boundary is computed exactly";
      EXPECT_EQ(d.rows, 0) << "a row within rounding of a boundary is computed exactly";
    }
  }
}

TEST(CurveEstimate, DepthsWithinRoundingOfTheOutlinePlaneAreLeftToTheExactComputation) {
  const ScreenMapping square = MappingOf(20, 420, 20, 420, -1, 1, -1, 1);
  for (int i = 0; i < 100; ++i) {
    const Real lon = 3 + 1.7L * i;
    for (const Real nudge : {-1e-18L, 0.0L, 1e-18L}) {
      SCOPED_TRACE(std::to_string(i) + ", nudge " + std::to_string(static_cast<double>(nudge * 1e18L)));
      Matrix3 m;
      RotZ(m, -lon * DegToRad + nudge);
      const StoredCurve& curve = Parallel(1, 0, lon, lon, 5);
      const Decided d = CheckEstimates(m, square, curve);
      EXPECT_EQ(d.points, static_cast<int>(curve.points.size()));
      EXPECT_EQ(d.sides, 0) << "a depth of a few units of roundoff is computed exactly";
    }
  }
}

TEST(CurveEstimate, InputsOutsideTheRangeOfTheEstimatesTurnThemOff) {
  const ScreenMapping square = MappingOf(20, 420, 20, 420, -1, 1, -1, 1);
  const Matrix3 turned = Turned(-40, 33);
  Matrix3 tinyEntry = turned;
  tinyEntry.m[4] = 0x1p-401L;
  Matrix3 hugeEntry = turned;
  hugeEntry.m[1] = 0x1p401L;
  ScreenMapping hugeScale = square;
  hugeScale.scaleX = 0x1p401L;
  ScreenMapping tinyWorld = square;
  tinyWorld.worldY2 = 0x1p-401L;
  struct Case {
    const char* name;
    Real radius;
    const Matrix3& m;
    const ScreenMapping& map;
    bool usable;
  };
  const Case cases[] = {
      {"plain", 1, turned, square, true},
      {"largest usable radius", 0x1p400L, turned, square, true},
      {"tiny radius", 1e-200L, turned, square, false},
      {"huge radius", 0x1p402L, turned, square, false},
      {"tiny matrix entry", 1, tinyEntry, square, false},
      {"huge matrix entry", 1, hugeEntry, square, false},
      {"huge scale", 1, turned, hugeScale, false},
      {"tiny world value", 1, turned, tinyWorld, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoredCurve& curve = Parallel(c.radius, 30, 0, 360, 45);
    EXPECT_EQ(CurveEstimate(c.m, c.map, curve).Usable(), c.usable);
    CheckEstimates(c.m, c.map, curve);
  }
}

TEST(CurveEstimate, AnAxisWhoseMarginReachesAQuarterPixelDecidesNothing) {
  // A scale so large that 2^-40 of the mapped values reaches a quarter pixel: the
  // double estimate could be off by a pixel, so no column or row is decided.
  const Matrix3 turned = Turned(-40, 33);
  const StoredCurve& curve = Parallel(1, 30, 0, 360, 45);
  const ScreenMapping wide{0, 0, 0x1p39L, 0, 0, 0x1p39L};
  const Decided d = CheckEstimates(turned, wide, curve);
  EXPECT_EQ(d.columns, 0);
  EXPECT_EQ(d.rows, 0);
  EXPECT_GT(d.sides, 0) << "the depth does not depend on the mapping";
}

}  // namespace
}  // namespace spheretest
