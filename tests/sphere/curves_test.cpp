// Tests of the curves on the projected sphere: their points, which segments are drawn
// and in which pen width.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sphere/Sphere.h"
#include "sphere_fixture.h"

namespace spheretest {
namespace {

// Checks the sphere's curve walks against points computed directly with PointOf and MatVecMul, and
// the Draw operations against the walks. Small helpers run a walk with a collecting callback and
// return its angles or points as a list. The drawing tests map those points to pixels, look for
// ink at segment midpoints, and read the pen's width and position. Drawing depends on shared
// globals (DrawNear, DrawFar, ThickNear, ThickFar, SphereStoreOn and the pen), so a test sets the
// flags it relies on before it draws.
std::vector<Real> AnglesOf(Real start, Real stop, Real step) {
  std::vector<Real> t;
  WalkArcAngles(start, stop, step, [&](Real a, std::int64_t index) {
    EXPECT_EQ(index, static_cast<std::int64_t>(t.size()));
    t.push_back(a);
  });
  return t;
}

// Collects the turned points in walking order. The index is ignored here; AnglesOf and ArcPoints
// are the helpers that check it.
std::vector<Vector> ParallelPoints(const Matrix3& m, Real r, Real lat, Real start, Real stop, Real step) {
  std::vector<Vector> p;
  WalkParallel(m, r, lat, start, stop, step, [&](const Vector& v, std::int64_t) { p.push_back(v); });
  return p;
}

std::vector<Vector> MeridianPoints(const Matrix3& m, Real r, Real lon, Real start, Real stop, Real step) {
  std::vector<Vector> p;
  WalkMeridian(m, r, lon, start, stop, step, [&](const Vector& v, std::int64_t) { p.push_back(v); });
  return p;
}

// The size of p before the push is the expected index, so a skipped or repeated index fails in
// whichever test uses this helper.
std::vector<Vector> ArcPoints(const Matrix3& m, const SphCoord& p1, const SphCoord& p2, Real r, Real step,
                              bool full) {
  std::vector<Vector> p;
  WalkGreatArc(m, p1, p2, r, step, full, [&](const Vector& v, std::int64_t index) {
    EXPECT_EQ(index, static_cast<std::int64_t>(p.size()));
    p.push_back(v);
  });
  return p;
}

// Covers rising, falling and single-point walks. From 0 to 10 by 3 the walk gives 0, 3, 6, 9 and
// then 10: the last step is cut short so that the walk ends on stop.
TEST(ArcAngles, StepByAdditionAndEndExactlyAtStop) {
  struct Case {
    Real start, stop, step;
    std::vector<Real> degrees;  // expected values; empty: only the general properties
  };
  const Case cases[] = {
      {0, 10, 3, {0, 3, 6, 9, 10}},
      {10, 0, 3, {10, 7, 4, 1, 0}},
      {30, 30, 5, {30}},
      {-85, 85, 5, {}},
      {0, 360, 5, {}},
      {360, 0, 5, {}},
      {0, 360, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.start)) + " ... " +
                 std::to_string(static_cast<double>(c.stop)) + " by " +
                 std::to_string(static_cast<double>(c.step)));
    const std::vector<Real> t = AnglesOf(c.start, c.stop, c.step);
    ASSERT_FALSE(t.empty());
    EXPECT_NEAR(static_cast<double>(t.front()), static_cast<double>(c.start * DegToRad), 1e-17);
    // Compared without tolerance: the walk must hand out stop itself, not a sum of steps that
    // lands close to it.
    EXPECT_EQ(t.back(), c.stop * DegToRad) << "the last value is exactly stop";
    // Makes the differences below positive for falling walks too, so one set of checks serves both
    // directions.
    const Real dir = c.stop >= c.start ? 1 : -1;
    for (std::size_t i = 1; i < t.size(); ++i) {
      SCOPED_TRACE(i);
      const Real d = dir * (t[i] - t[i - 1]);
      EXPECT_GT(d, 0.0L);
      // The step into the last point is exempt, since it may be shorter than the others; the check
      // after this one only bounds it from above.
      if (i + 1 < t.size()) {
        EXPECT_NEAR(static_cast<double>(d), static_cast<double>(c.step * DegToRad), 1e-15);
      }
      EXPECT_LE(d, c.step * DegToRad + 1e-15L);
    }
    if (!c.degrees.empty()) {
      ASSERT_EQ(t.size(), c.degrees.size());
      for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_NEAR(static_cast<double>(t[i]), static_cast<double>(c.degrees[i] * DegToRad), 1e-17) << i;
    }
  }
}

// 72 steps of 5 degrees make 73 points. Added up in radians, the sum after 72 steps falls just
// short of 360 degrees, so the walk adds stop as a 74th point. Other tests rely on this count and
// leave out the tiny last segment.
TEST(ArcAngles, FullCircleInStepsOfFiveHasSeventyFourPoints) {
  const std::vector<Real> t = AnglesOf(0, 360, 5);
  ASSERT_EQ(t.size(), 74u);
  EXPECT_LT(t[72], t[73]);
  EXPECT_LT(t[73] - t[72], 1e-15L) << "the last two points are a rounding error apart";
  EXPECT_EQ(t[73], 360 * DegToRad);
}

// A step of zero or less gives no point at all. At 1e22 degrees, adding one degree is lost to
// rounding and the angle stays the same, so the walk must end after its first point instead of
// looping forever.
TEST(ArcAngles, StepsThatCannotAdvanceEndTheWalk) {
  EXPECT_TRUE(AnglesOf(0, 360, 0).empty());
  EXPECT_TRUE(AnglesOf(0, 360, -5).empty());
  EXPECT_EQ(AnglesOf(1.0e22L, 2.0e22L, 1).size(), 1u);
}

TEST(SphereCurves, MeridianAndParallelPlaceTheirPointsOnTheTurnedSphere) {
  const Matrix3 m = Turned(-40, 33);
  const std::vector<Vector> mer = MeridianPoints(m, 2, 30, -85, 85, 5);
  const std::vector<Vector> par = ParallelPoints(m, 2, -60, 0, 360, 5);
  // 170 degrees in steps of 5 are 34 steps and so 35 points. Here the sum reaches stop without an
  // extra point, unlike the full parallel with its 74.
  ASSERT_EQ(mer.size(), 35u);
  ASSERT_EQ(par.size(), 74u);
  for (std::size_t i = 0; i < mer.size(); ++i) {
    SCOPED_TRACE(i);
    Vector v = PointOf(2, 30 * DegToRad, (-85 + 5 * static_cast<Real>(i)) * DegToRad);
    MatVecMul(m, v);
    EXPECT_LT(Distance(mer[i], v), 1e-15L);
  }
  for (std::size_t i = 0; i < par.size(); ++i) {
    SCOPED_TRACE(i);
    // The minimum serves the extra last point: for i = 73 the product would be 365, while the walk
    // stands at 360.
    Vector v = PointOf(2, std::min<Real>(5 * static_cast<Real>(i), 360) * DegToRad, -60 * DegToRad);
    MatVecMul(m, v);
    EXPECT_LT(Distance(par[i], v), 1e-15L);
  }
}

// The midpoint pixel of the segment from a to b.
struct Mid {
  int x, y;
};
// Integer division may shift the midpoint by up to half a pixel, so callers look for colour near
// it or count ink in a small square around it.
Mid MidOf(int x1, int y1, int x2, int y2) { return Mid{(x1 + x2) / 2, (y1 + y2) / 2}; }

TEST_F(SphereTest, ParallelDrawsTheSegmentsThatEndOnADrawnSide) {
  // Turned by 2.5 degrees no point lies on the outline: point i (longitude 5i) is near for
  // i = 36 ... 71 and far otherwise.
  const Matrix3 m = Turned(-40, 2.5L);
  const std::vector<Vector> p = ParallelPoints(m, 1, 0, 0, 360, 5);
  ASSERT_EQ(p.size(), 74u);
  // Component 2 of a turned point is its depth, and a negative depth means the near half. The
  // segment ranges in the cases below rest on this split.
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i][2] < 0, i >= 36 && i <= 71) << i;

  struct Case {
    const char* name;
    bool near, far;
    // Two ranges are needed because the far half lies on both sides of the near one: segments 1 to
    // 35 and segment 72. A range of 0 to -1 is empty.
    int firstA, lastA, firstB, lastB;  // the drawn segments i (ending at point i)
  };
  const Case cases[] = {
      {"near half: from the last far point up to the last near point", true, false, 36, 71, 0, -1},
      {"far half: before and after the near half", false, true, 1, 35, 72, 72},
      {"both halves", true, true, 1, 72, 0, -1},
      {"neither half", false, false, 0, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a blank canvas; ink left by an earlier case would count as a drawn segment.
    SetUp();
    DrawNear = c.near;
    DrawFar = c.far;
    DrawParallel(m, Red, 1, 0, 0, 360, 5);
    // Stops at 72 because segment 73 joins two points a rounding error apart and has no midpoint
    // of its own to look at.
    for (int i = 1; i <= 72; ++i) {
      SCOPED_TRACE("segment " + std::to_string(i));
      // The end point decides: segment 36 runs from far point 35 to near point 36 and belongs to
      // the near half, while segment 72 ends at a far point and belongs to the far half.
      const bool drawn = (i >= c.firstA && i <= c.lastA) || (i >= c.firstB && i <= c.lastB);
      const std::size_t k = static_cast<std::size_t>(i);
      const Mid mid = MidOf(Px(p[k - 1]), Py(p[k - 1]), Px(p[k]), Py(p[k]));
      EXPECT_EQ(ColorNear(mid.x, mid.y, Color(Red)), drawn);
    }
    // The pen must follow the curve through undrawn segments as well; otherwise the next drawn
    // segment would start at a stale position.
    EXPECT_EQ(PenX, Px(p.back()));
    EXPECT_EQ(PenY, Py(p.back()));
  }
}

TEST_F(SphereTest, ThickPointsGetPenWidthThree) {
  const Matrix3 m = Turned(-40, 2.5L);
  const std::vector<Vector> p = ParallelPoints(m, 1, 0, 0, 360, 5);
  for (const bool thickNear : {true, false}) {
    SCOPED_TRACE(thickNear ? "thick near" : "thick far");
    SetUp();
    DrawNear = DrawFar = true;
    ThickNear = thickNear;
    ThickFar = !thickNear;
    DrawParallel(m, Red, 1, 0, 0, 360, 5);
    for (std::size_t i = 1; i <= 72; ++i) {
      SCOPED_TRACE("segment " + std::to_string(i));
      const Mid mid = MidOf(Px(p[i - 1]), Py(p[i - 1]), Px(p[i]), Py(p[i]));
      // Counts red in a 7 by 7 square around the midpoint. A line one pixel wide leaves about 7
      // pixels there and one three pixels wide about 21, so the limits of 9 and 14 tell them apart
      // with room for slanted lines.
      const int ink = CountIn(Rect{mid.x - 3, mid.y - 3, mid.x + 4, mid.y + 4}, Color(Red));
      // As with drawing, the side of the segment's end point chooses the width.
      const bool thick = (p[i][2] < 0) == thickNear;
      if (thick) {
        EXPECT_GE(ink, 14);
      } else {
        EXPECT_LE(ink, 9);
      }
    }
    // The width of the last point stays set on the canvas after the curve is done.
    EXPECT_EQ(C().PenWidth(), (p.back()[2] < 0) == thickNear ? 3 : 1);
  }
}

TEST_F(SphereTest, PenWidthIsChosenEvenForAPointThatIsOnlyMovedTo) {
  const Matrix3 m = Turned(-40, 0);
  struct Case {
    const char* name;
    Real lon;
    bool thickNear, thickFar;
    int width;
  };
  // Longitude 270 is near, 90 far.
  const Case cases[] = {
      {"near point, thick near", 270, true, false, 3},
      {"near point, thick far", 270, false, true, 1},
      {"far point, thick far", 90, false, true, 3},
      {"far point, thick near", 90, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool parallel : {true, false}) {
      SetUp();
      DrawNear = DrawFar = false;
      ThickNear = c.thickNear;
      ThickFar = c.thickFar;
      // 7 is neither of the two widths a curve uses, so a result of 1 or 3 proves that the draw
      // call set the width itself.
      SetPenWidth(7);
      // A curve of one point: the point at start is only moved to.
      std::vector<Vector> p;
      if (parallel) {
        // With start equal to stop the walk gives one point, so there is a move but no segment.
        DrawParallel(m, Red, 1, 0, c.lon, c.lon, 5);
        p = ParallelPoints(m, 1, 0, c.lon, c.lon, 5);
      } else {
        DrawMeridian(m, Red, 1, c.lon, 0, 0, 5);
        p = MeridianPoints(m, 1, c.lon, 0, 0, 5);
      }
      ASSERT_EQ(p.size(), 1u);
      EXPECT_EQ(C().PenWidth(), c.width);
      EXPECT_EQ(PenX, Px(p[0]));
      EXPECT_EQ(PenY, Py(p[0]));
      EXPECT_EQ(InkIn(Whole()), 0);
    }
  }
  // Two points, the second near but not drawn: still width 3.
  SetUp();
  DrawNear = false;
  ThickNear = true;
  // Both 265 and 270 degrees are near. With DrawNear off the segment leaves no ink, yet the pen
  // must still become thick.
  DrawParallel(m, Red, 1, 0, 265, 270, 5);
  EXPECT_EQ(C().PenWidth(), 3);
  EXPECT_EQ(InkIn(Whole()), 0);
}

// Points of depth exactly 0 belong to neither half. They are drawn even with both halves off, and
// thin even with both thick flags on.
TEST_F(SphereTest, MeridianInTheOutlinePlaneIsDrawnThinWhateverTheFlags) {
  const std::vector<Vector> p = MeridianPoints(Identity(), 1, 0, 0, 360, 5);
  ASSERT_EQ(p.size(), 74u);
  // The zero must be exact: a rounding error of either sign would put the point on one of the
  // halves and hide it.
  for (const Vector& v : p) EXPECT_EQ(v[2], 0.0L);
  DrawNear = DrawFar = false;
  ThickNear = ThickFar = true;
  // Starts with a thick pen, so that the width of 1 found afterwards must come from the drawing.
  SetPenWidth(3);
  DrawMeridian(Identity(), Blue, 1, 0, 0, 360, 5);
  EXPECT_EQ(C().PenWidth(), 1);
  for (std::size_t i = 1; i <= 72; ++i) {
    SCOPED_TRACE(i);
    const Mid mid = MidOf(Px(p[i - 1]), Py(p[i - 1]), Px(p[i]), Py(p[i]));
    EXPECT_TRUE(ColorNear(mid.x, mid.y, Color(Blue)));
  }
  // Thin: the circle crosses the horizontal centre row in one pixel on either side.
  EXPECT_EQ(CountIn(Rect{0, 512, 1024, 513}, Color(Blue)), 2);
}

TEST_F(SphereTest, CurvesRunDownwardsWhenStopIsBelowStart) {
  const Matrix3 m = Turned(-40, 10);
  const std::vector<Vector> down = ParallelPoints(m, 1, 20, 90, 0, 10);
  const std::vector<Vector> up = ParallelPoints(m, 1, 20, 0, 90, 10);
  // 90 down to 0 by 10 gives ten points, or one more if rounding leaves the sum just short of
  // stop.
  ASSERT_GE(down.size(), 10u);
  Vector first = PointOf(1, 90 * DegToRad, 20 * DegToRad), last = PointOf(1, 0, 20 * DegToRad);
  MatVecMul(m, first);
  MatVecMul(m, last);
  EXPECT_LT(Distance(down.front(), first), 1e-17L);
  // No tolerance, because the last angle is exactly stop and the same computation then gives the
  // same point.
  EXPECT_EQ(Distance(down.back(), last), 0.0L);
  // The same points as upwards, one step apart.
  const Real chord = 2 * std::cos(20 * DegToRad) * std::sin(5 * DegToRad);
  for (std::size_t i = 1; i < down.size(); ++i) {
    SCOPED_TRACE(i);
    Real nearest = 1;
    for (const Vector& u : up) nearest = std::min(nearest, Distance(down[i], u));
    EXPECT_LT(nearest, 1e-15L);
    // A parallel at latitude 20 is a circle of radius cos 20, so a step of 10 degrees spans 2 *
    // cos 20 * sin 5, about 0.164. The last step may be shorter and is left out.
    if (i + 1 < down.size()) {
      EXPECT_NEAR(static_cast<double>(Distance(down[i], down[i - 1])), static_cast<double>(chord), 1e-15);
    }
  }
  DrawNear = DrawFar = true;
  DrawParallel(m, Red, 1, 20, 90, 0, 10);
  // The falling curve ends at longitude 0, where the rising one starts.
  EXPECT_EQ(PenX, Px(up.front()));
  EXPECT_EQ(PenY, Py(up.front()));
  const std::vector<Vector> merDown = MeridianPoints(m, 1, 40, 50, -30, 20);
  // The latitudes are 50, 30, 10, -10 and -30.
  ASSERT_EQ(merDown.size(), 5u);
  Vector merLast = PointOf(1, 40 * DegToRad, -30 * DegToRad);
  MatVecMul(m, merLast);
  EXPECT_EQ(Distance(merDown.back(), merLast), 0.0L);
}

TEST_F(SphereTest, GreatArcFromOnePointToTheOther) {
  const Matrix3 m = Turned(-40, 20);
  const SphCoord p1{1, 0.3L, 0.2L};
  const SphCoord p2{1, 1.2L, -0.4L};
  const std::vector<Vector> arc = ArcPoints(m, p1, p2, 2, 5, false);
  Vector a = PointOf(2, p1.longitude, p1.latitude), b = PointOf(2, p2.longitude, p2.latitude);
  // Both vectors have length 2, so their dot product is divided by 4 to get the cosine of the
  // angle between them.
  const Real angle = std::acos((a[1] * b[1] + a[2] * b[2] + a[3] * b[3]) / 4);
  MatVecMul(m, a);
  MatVecMul(m, b);
  // The angle is about 61.1 degrees, or 12.2 steps of 5. That gives 13 segments, the last one
  // short, and 14 points.
  ASSERT_EQ(arc.size(), static_cast<std::size_t>(std::ceil(angle / (5 * DegToRad))) + 1);
  EXPECT_LT(Distance(arc.front(), a), 1e-17L);
  EXPECT_LT(Distance(arc.back(), b), 1e-15L);
  // The chord of one 5 degree step on a circle of radius 2, about 0.174.
  const Real chord = 2 * 2 * std::sin(2.5L * DegToRad);
  for (std::size_t i = 0; i < arc.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(static_cast<double>(Norm(arc[i])), 2.0, 1e-15);
    if (i > 0 && i + 1 < arc.size()) {
      EXPECT_NEAR(static_cast<double>(Distance(arc[i], arc[i - 1])), static_cast<double>(chord), 1e-15);
    }
  }
}

TEST_F(SphereTest, FullGreatCircleStartsAtP1PassesP2AndCloses) {
  // The panel's two ecliptic points, a quarter circle apart.
  const SphCoord p1{1, 4.712388980384689858L, 0};
  const SphCoord p2{1, 0, 0.4101523742186674506L};
  const Matrix3 m = Turned(-40, -70);
  const std::vector<Vector> circle = ArcPoints(m, p1, p2, 1, 5, true);
  // 73 points if the sum of the steps reaches the full turn, 74 if rounding leaves it just short.
  ASSERT_GE(circle.size(), 73u);
  ASSERT_LE(circle.size(), 74u);
  Vector a = PointOf(1, p1.longitude, p1.latitude), b = PointOf(1, p2.longitude, p2.latitude);
  MatVecMul(m, a);
  MatVecMul(m, b);
  EXPECT_LT(Distance(circle.front(), a), 1e-17L);
  // Index 18 is 18 * 5 = 90 degrees along the circle. It also shows that the walk leaves p1
  // towards p2 and not the other way round.
  EXPECT_LT(Distance(circle[18], b), 1e-15L) << "90 degrees after p1";
  EXPECT_LT(Distance(circle.back(), a), 1e-15L) << "closed after the full turn";
  for (const Vector& v : circle) EXPECT_NEAR(static_cast<double>(Norm(v)), 1.0, 1e-15);
}

TEST_F(SphereTest, GreatArcIgnoresTheStoredRadii) {
  const Matrix3 m = Turned(-40, 20);
  const SphCoord p1{1, 0.3L, 0.2L};
  const SphCoord p2{1, 2.2L, -0.4L};
  DrawNear = DrawFar = true;
  const std::vector<Vector> reference = ArcPoints(m, p1, p2, 0.8L, 5, false);
  DrawGreatArc(m, p1, p2, 0.8L, 5, Green, false);
  const auto picture = Snapshot();
  // Using the stored radius would show at once: 0 collapses the point to the centre and -2 moves
  // it to the opposite side of the sphere.
  for (const Real radius : {0.0L, 5.0L, -2.0L}) {
    SCOPED_TRACE(static_cast<double>(radius));
    const SphCoord q1{radius, p1.longitude, p1.latitude};
    const SphCoord q2{radius, p2.longitude, p2.latitude};
    const std::vector<Vector> got = ArcPoints(m, q1, q2, 0.8L, 5, false);
    ASSERT_EQ(got.size(), reference.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(Distance(got[i], reference[i]), 0.0L) << i;
    // A fresh canvas with the mapping set again, so that the snapshot holds this arc alone and can
    // be compared with the reference picture.
    Attach(1024, 1024);
    SetViewport(12, 1012, 12, 1012);
    SetWorld(-1, 1, -1, 1);
    DrawGreatArc(m, q1, q2, 0.8L, 5, Green, false);
    EXPECT_EQ(Snapshot(), picture);
  }
}

TEST_F(SphereTest, GreatArcBetweenEqualPointsDrawsNothing) {
  const Matrix3 m = Turned(-40, 20);
  DrawNear = DrawFar = true;
  ThickNear = ThickFar = true;
  // The unit vectors' dot product is exactly 1 for the first point: a single move. For the
  // others it may round just below 1, which leaves a second point a rounding error away.
  const SphCoord points[] = {{1, 0, 0}, {1, 0.3L, 0.2L}, {1, 4.0L, -1.1L}, {3, 2.0L, 0.5L}};
  for (const SphCoord& p : points) {
    SCOPED_TRACE(static_cast<double>(p.longitude));
    Vector a = PointOf(1, p.longitude, p.latitude);
    VecNormalize(a);
    // Repeats the normalising and the dot product to predict the outcome: at 1 or above the angle
    // is 0 and the arc has one point, just below 1 it has two.
    const bool exact = VecDot(a, a) >= 1;
    if (p.longitude == 0) {
      ASSERT_TRUE(exact);
    }
    // Width 2 is not one a curve sets, so finding it afterwards shows that the move to the first
    // point left the pen alone. Parallels and meridians do set the width there.
    SetPenWidth(2);
    DrawGreatArc(m, p, p, 1, 5, Green, false);
    const std::vector<Vector> arc = ArcPoints(m, p, p, 1, 5, false);
    ASSERT_EQ(arc.size(), exact ? 1u : 2u);
    EXPECT_EQ(PenX, Px(arc[0]));
    EXPECT_EQ(PenY, Py(arc[0]));
    if (exact) {
      EXPECT_EQ(C().PenWidth(), 2) << "no pen-width change for the first point";
    } else {
      // The arc cosine is steep near 1: with a 64-bit mantissa, a product one rounding unit below
      // 1 gives an angle of about 3e-10. Hence the tolerance is far wider than elsewhere.
      EXPECT_LT(Distance(arc[1], arc[0]), 1e-9L);
    }
    EXPECT_EQ(InkIn(Whole()), 0);
  }
}

// Outside -1 to 1 the arc cosine is not a number, and a walk with such an angle would have no
// usable end. Rounding can push the dot product of two unit vectors that far.
TEST_F(SphereTest, GreatArcClampsARoundedDotProduct) {
  // Find equal and opposite point pairs whose unit vectors' dot product rounds beyond +-1.
  bool above = false, below = false;
  for (int k = 0; k < 2000 && !(above && below); ++k) {
    const SphCoord p{1, 0.001L * k, 0.0007L * k - 0.7L};
    // The opposite point: half a turn further in longitude, with the latitude negated.
    const SphCoord q{1, p.longitude + 3.1415926535897932385L, -p.latitude};
    Vector a = PointOf(1, p.longitude, p.latitude), b = PointOf(1, q.longitude, q.latitude);
    VecNormalize(a);
    VecNormalize(b);
    if (VecDot(a, a) > 1) {
      above = true;
      EXPECT_NO_THROW(DrawGreatArc(Identity(), p, p, 1, 5, Green, false));
      // Clamped to 1, the product gives the angle 0 and therefore a single point.
      EXPECT_EQ(ArcPoints(Identity(), p, p, 1, 5, false).size(), 1u);
    }
    if (VecDot(a, b) < -1) {
      below = true;
      EXPECT_NO_THROW(DrawGreatArc(Identity(), p, q, 1, 5, Green, false));
    }
  }
  // Without these two checks the test would pass even if the search never met a product beyond the
  // limits.
  EXPECT_TRUE(above) << "no equal pair rounds above 1";
  EXPECT_TRUE(below) << "no opposite pair rounds below -1";
}

// Equal or opposite points have a zero cross product, or one that is only rounding noise, so they
// fix no plane for the circle. The walk must still choose one that contains p1 and keep its points
// on the sphere.
TEST_F(SphereTest, GreatCircleWithoutAPlaneOfItsOwnIsStillACircleThroughP1) {
  struct Case {
    const char* name;
    SphCoord p1, p2;
    bool full;
    bool opposite;
  };
  const Real pi = 3.1415926535897932385L, half = 1.5707963267948966193L;
  const Case cases[] = {
      {"equal points, full circle", {1, 0.7L, 0.3L}, {1, 0.7L, 0.3L}, true, false},
      {"equal points at the pole", {1, 0, half}, {1, 0, half}, true, false},
      {"the two poles", {1, 0, half}, {1, 0, -half}, false, true},
      {"the two poles, full circle", {1, 0, half}, {1, 0, -half}, true, true},
      {"opposite points on the equator", {1, 0, 0}, {1, pi, 0}, false, true},
  };
  const Matrix3 m = Turned(-40, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vector> arc = ArcPoints(m, c.p1, c.p2, 1, 5, c.full);
    // Half a turn is 36 steps and 37 points, a full turn 72 steps and 73 points; rounding may add
    // one more.
    ASSERT_GE(arc.size(), c.full ? 73u : 37u);
    Vector a = PointOf(1, c.p1.longitude, c.p1.latitude), b = PointOf(1, c.p2.longitude, c.p2.latitude);
    MatVecMul(m, a);
    MatVecMul(m, b);
    EXPECT_LT(Distance(arc.front(), a), 1e-17L);
    if (c.opposite) {
      // Index 36 is 36 * 5 = 180 degrees along the arc.
      EXPECT_LT(Distance(arc[36], b), 1e-9L) << "half a turn after p1";
    }
    if (!c.full && c.opposite) {
      EXPECT_LT(Distance(arc.back(), b), 1e-9L);
    }
    for (std::size_t i = 0; i < arc.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(static_cast<double>(Norm(arc[i])), 1.0, 1e-15) << "not on the sphere";
      if (i > 0 && i + 1 < arc.size()) {
        EXPECT_NEAR(static_cast<double>(Distance(arc[i], arc[i - 1])),
                    static_cast<double>(2 * std::sin(2.5L * DegToRad)), 1e-15);
      }
    }
  }
}

// The parallels start at the highest multiple of the spacing that is not above -90: spacing 20
// starts at -100, and spacing 7 at -91, from where 25 steps lead to 84. Meridians run from 0 up to
// at most 360, so spacing 50 ends at 350. A spacing of zero or less gives no circles of that kind.
TEST(SphereGrid, ParallelsStartAtOrBelowMinusNinetyAndMeridiansRunToThreeSixty) {
  struct Case {
    Real latSpacing, lonSpacing;
    Real firstLat, lastLat, firstLon, lastLon;
    std::size_t parallels, meridians;
  };
  const Case cases[] = {
      {15, 15, -90, 90, 0, 360, 13, 25}, {20, 20, -100, 80, 0, 360, 10, 19}, {7, 50, -91, 84, 0, 350, 26, 8},
      {0, 15, 0, 0, 0, 360, 0, 25},      {15, -1, -90, 90, 0, 0, 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.latSpacing)) + " / " +
                 std::to_string(static_cast<double>(c.lonSpacing)));
    std::vector<Real> lats, lons;
    ForEachGridCircle(
        c.latSpacing, c.lonSpacing, [&](Real lat) { lats.push_back(lat); },
        [&](Real lon) {
          EXPECT_EQ(lats.size(), c.parallels) << "meridians come after all parallels";
          lons.push_back(lon);
        });
    ASSERT_EQ(lats.size(), c.parallels);
    ASSERT_EQ(lons.size(), c.meridians);
    // Compared exactly: whole degrees and their multiples carry no rounding error.
    for (std::size_t i = 0; i < lats.size(); ++i)
      EXPECT_EQ(lats[i], c.firstLat + c.latSpacing * static_cast<Real>(i));
    for (std::size_t i = 0; i < lons.size(); ++i)
      EXPECT_EQ(lons[i], c.firstLon + c.lonSpacing * static_cast<Real>(i));
    if (!lats.empty()) {
      EXPECT_EQ(lats.back(), c.lastLat);
    }
    if (!lons.empty()) {
      EXPECT_EQ(lons.back(), c.lastLon);
    }
  }
}

TEST_F(SphereTest, GridOutlineIsAlwaysDrawnThinAndUnturned) {
  // With neither half drawn only the points in the outline plane are drawn: the outline.
  DrawNear = DrawFar = false;
  ThickNear = ThickFar = true;
  DrawSphereGrid(Turned(-40, 33), Black, 0.9L, 15, 15, 5);
  const ColorRef black = Color(Black);
  int off = 0;
  // A sphere radius of 0.9 is 450 pixels here, around the centre 512,512. Black further than 1.5
  // pixels from that circle would mean that a parallel or meridian was drawn as well.
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x)
      if (Pixel(x, y) == black && std::fabs(std::hypot(x - 512.0, y - 512.0) - 450.0) > 1.5) ++off;
  EXPECT_EQ(off, 0) << "ink off the outline";
  // The opposite check: at every degree the outline must have ink, so it has no gaps. The sine is
  // subtracted because screen rows grow downwards.
  for (int k = 0; k < 360; ++k) {
    SCOPED_TRACE(k);
    const double a = k * 3.14159265358979 / 180;
    EXPECT_TRUE(ColorNear(static_cast<int>(std::lround(512 + 450 * std::cos(a))),
                          static_cast<int>(std::lround(512 - 450 * std::sin(a))), black));
  }
  EXPECT_EQ(CountIn(Rect{0, 512, 1024, 513}, black), 2) << "thin";
}

TEST_F(SphereTest, GridDrawsTheVisibleHalfOfItsParallelsAndMeridians) {
  const Matrix3 m = Turned(-40, 33);
  DrawNear = true;
  DrawFar = false;
  DrawSphereGrid(m, Black, 1, 15, 15, 5);
  // Every grid crossing away from the outline: on the near half it is drawn, on the
  // far half the pixel stays white unless a near line happens to pass it.
  int nearInk = 0, nearAll = 0, farInk = 0, farAll = 0;
  for (int lat = -75; lat <= 75; lat += 15) {
    for (int lon = 0; lon < 360; lon += 15) {
      Vector v = PointOf(1, lon * DegToRad, lat * DegToRad);
      MatVecMul(m, v);
      // Close to the outline, lines of both halves crowd together and a pixel there says nothing
      // about its own crossing.
      if (std::fabs(v[2]) < 0.2L) continue;
      const bool ink = Pixel(Px(v), Py(v)) != kWhite;
      if (v[2] < 0) {
        ++nearAll;
        nearInk += ink;
      } else {
        ++farAll;
        farInk += ink;
      }
    }
  }
  // Guards the comparisons below against running on too few crossings to mean anything.
  ASSERT_GT(nearAll, 50);
  ASSERT_GT(farAll, 50);
  EXPECT_EQ(nearInk, nearAll);
  // Near lines may cross a far crossing's pixel by chance, so up to a fifth of them may carry ink.
  EXPECT_LT(farInk * 5, farAll) << farInk << " of " << farAll;
}

// The Draw operations draw what the drawing rule draws when every point goes through the
// world pen (MovePenWorld, DrawPenLineWorld) one by one: from their stored points and
// from a walk, for each kind of curve, both drawn halves and a thick half.
TEST_F(SphereTest, CurvesDrawWhatTheWorldPenDrawsPointByPoint) {
  const Matrix3 m = Turned(-40, 33);
  const SphCoord p1{1, 0.3L, 0.2L}, p2{1, 2.0L, -0.4L};
  struct Curve {
    const char* name;
    std::function<void()> draw;
    std::vector<Vector> points;
    // Marks the curves whose first point leaves the pen width alone; the loop that draws point by
    // point must do the same.
    bool greatArc;
  };
  const Curve curves[] = {
      {"parallel", [&] { DrawParallel(m, Red, 1, 20, 0, 360, 5); }, ParallelPoints(m, 1, 20, 0, 360, 5), false},
      {"meridian", [&] { DrawMeridian(m, Red, 1, 50, -85, 85, 5); }, MeridianPoints(m, 1, 50, -85, 85, 5), false},
      {"great arc", [&] { DrawGreatArc(m, p1, p2, 1, 5, Red, false); }, ArcPoints(m, p1, p2, 1, 5, false), true},
      {"great circle", [&] { DrawGreatArc(m, p1, p2, 1, 5, Red, true); }, ArcPoints(m, p1, p2, 1, 5, true), true},
  };
  const std::vector<ColorRef> blank = Snapshot();
  int ink[std::size(curves)] = {};
  for (const bool stored : {true, false}) {
    for (const bool nearHalf : {true, false}) {
      for (const Curve& c : curves) {
        SCOPED_TRACE(std::string(c.name) + (stored ? ", stored" : ", walked") + (nearHalf ? ", near" : ", far"));
        // Switches between drawing from stored points and walking the curve anew; both ways must
        // give the same picture.
        SphereStoreOn = stored;
        DrawNear = nearHalf;
        DrawFar = !nearHalf;
        ThickNear = nearHalf;
        ThickFar = false;
        Restore(blank);
        SetPenWidth(1);
        c.draw();
        const std::vector<ColorRef> drawn = Snapshot();
        Restore(blank);
        // Both drawings start from the same canvas and the same pen width, as a great arc does not
        // set the width at its first point.
        SetPenWidth(1);
        for (std::size_t i = 0; i < c.points.size(); ++i) {
          const Vector& v = c.points[i];
          if (i == 0) {
            if (!c.greatArc) SetSpherePenWidth(v);
            MovePenWorld(v[1], v[3]);
          } else {
            SetSpherePenWidth(v);
            DrawSpherePoint(v, Red);
          }
        }
        EXPECT_TRUE(Snapshot() == drawn);
        // The position of c in the array picks its counter, which adds up the ink over both halves
        // and both ways of drawing.
        ink[&c - curves] += CountIn(Whole(), ColorAt(Red));
      }
    }
  }
  // The flag is global and the last round left it off, so it is switched on again here.
  SphereStoreOn = true;
  // Two blank pictures would also be equal, so each curve must have left ink somewhere.
  for (const Curve& c : curves) EXPECT_NE(ink[&c - curves], 0) << c.name << " was drawn on neither half";
}

}  // namespace
}  // namespace spheretest
