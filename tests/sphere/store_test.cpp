// Tests of the point store behind the sphere's curves: with the store, curves and panel
// come out pixel for pixel as when every point is computed afresh, with the same pen
// left behind, and the store keeps within its bounds.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sphere/SpherePanel.h"
#include "sphere_fixture.h"
#include "state/AppState.h"

namespace spheretest {
namespace {

// What a drawing leaves: the picture and the pen.
struct Outcome {
  std::vector<ColorRef> pixels;
  int penX, penY, penWidth;
  ColorRef penColor;
};

class StoreTest : public drawingtest::DrawingTest {
 protected:
  void SetUp() override {
    Attach(kSize, kSize);
    ResetSphereFlags();
    ClearSphereStore();
  }
  void TearDown() override {
    SphereStoreOn = true;
    DrawingTest::TearDown();
  }

  // Clears the canvas, puts the pen back, sets the store on or off and draws.
  Outcome Run(bool stored, const std::function<void()>& draw) {
    C().SetBrushColor(kWhite);
    C().FillRect(Whole());
    SetPenWidth(1);
    SetPenColor(Black);
    MovePen(0, 0);
    SphereStoreOn = stored;
    draw();
    SphereStoreOn = true;
    return Outcome{Snapshot(), PenX, PenY, C().PenWidth(), C().PenColor()};
  }

  // Draws once computing every point and once from the store, and compares.
  void ExpectSameBothWays(const std::function<void()>& draw) {
    const Outcome fresh = Run(false, draw);
    const Outcome stored = Run(true, draw);
    ExpectSame(fresh, stored);
  }

  void ExpectSame(const Outcome& fresh, const Outcome& stored) {
    int differ = 0, first = -1;
    const bool same = fresh.pixels == stored.pixels;
    for (std::size_t i = 0; !same && i < fresh.pixels.size(); ++i) {
      if (fresh.pixels[i] == stored.pixels[i]) continue;
      if (differ++ == 0) first = static_cast<int>(i);
    }
    const int w = C().Width();
    EXPECT_EQ(differ, 0) << "pixels differ, the first at (" << first % w << ", " << first / w << ")";
    EXPECT_EQ(stored.penX, fresh.penX);
    EXPECT_EQ(stored.penY, fresh.penY);
    EXPECT_EQ(stored.penWidth, fresh.penWidth);
    EXPECT_EQ(stored.penColor, fresh.penColor);
  }

  static void SetPenColor(int color) { DrawLine(-5, -5, -5, -5, color); }

  static constexpr int kSize = 440;
};

// Rotations, a general matrix, one with an entry too small for the quick estimates (so
// that every point is computed exactly) and one with a small entry they still take.
std::vector<std::pair<std::string, Matrix3>> Matrices() {
  Matrix3 general;
  const Real g[9] = {1.7L, -0.3L, 0.2L, 0.5L, 0.9L, -1.1L, -0.4L, 0.8L, 1.3L};
  for (int k = 0; k < 9; ++k) general.m[k] = g[k];
  Matrix3 tiny = Turned(-40, 33);
  tiny(1, 2) = 1.0e-200L;
  Matrix3 small = Turned(-40, 33);
  small(2, 3) = 1.0e-100L;
  return {{"identity", Identity()},         {"outside tilt", Turned(-40, 33)},
          {"inside tilt", Turned(40, 200)}, {"general", general},
          {"entry 1e-200", tiny},           {"entry 1e-100", small}};
}

// Mappings of the 440-pixel canvas: a plain square, one that puts the points (+-1, 0, 0)
// and (0, 0, +-1) exactly halfway between two pixels, an off-centre window, and one that
// maps most points far outside the pixel range.
struct Mapping {
  const char* name;
  int vx1, vx2, vy1, vy2;
  Real wx1, wx2, wy1, wy2;
};
const Mapping kMappings[] = {
    {"square", 20, 420, 20, 420, -1, 1, -1, 1},
    {"halfway", 0, 401, 0, 401, -1, 3, -3, 1},
    {"off centre", 10, 430, 15, 425, -1.3L, 0.9L, -0.7L, 1.6L},
    {"far outside", 0, 400, 0, 400, -1e-9L, 1e-9L, -1e-9L, 1e-9L},
};

// The curves: parallels and meridians up and down, with points on the outline, near
// the pole, on a tiny radius and too many for the store; great arcs and circles,
// also through equal and opposite points.
struct Curve {
  std::string name;
  std::function<void(const Matrix3&)> draw;
  bool long_ = false;  // many points: drawn with a few of the flag settings only
};
std::vector<Curve> Curves() {
  const SphCoord equinox{1, 4.71238898038468985788L, 0};
  const SphCoord solstice{1, 0, 0.41L};
  const SphCoord a{7, 0.3L, 0.2L}, b{0.5L, 2.0L, -0.7L};
  const SphCoord opposite{1, 0.3L + 3.14159265358979323846L, -0.2L};
  return {
      {"equator", [](const Matrix3& m) { DrawParallel(m, LightBlue, 1, 0, 0, 360, 5); }},
      {"parallel 30 by 7", [](const Matrix3& m) { DrawParallel(m, Black, 1, 30, 0, 360, 7); }},
      {"parallel -60 down", [](const Matrix3& m) { DrawParallel(m, Red, 0.75L, -60, 360, 0, 5); }},
      {"parallel by the pole", [](const Matrix3& m) { DrawParallel(m, Black, 1, 89.5L, 10, 300, 0.5L); }},
      {"outline meridian", [](const Matrix3& m) { DrawMeridian(m, Black, 1, 0, 0, 360, 5); }},
      {"meridian 137.5", [](const Matrix3& m) { DrawMeridian(m, Black, 1, 137.5L, -85, 85, 5); }},
      {"meridian 90 down", [](const Matrix3& m) { DrawMeridian(m, Red, 1.2L, 90, 85, -85, 3); }},
      {"tiny meridian", [](const Matrix3& m) { DrawMeridian(m, Black, 1e-200L, 45, -85, 85, 5); }},
      {"meridian too long to store", [](const Matrix3& m) { DrawMeridian(m, Black, 1, 20, 0, 360, 0.1L); }, true},
      {"ecliptic", [=](const Matrix3& m) { DrawGreatArc(m, equinox, solstice, 1, 5, Red, true); }},
      {"arc", [=](const Matrix3& m) { DrawGreatArc(m, a, b, 0.9L, 2.5L, Red, false); }},
      {"circle through equal points", [=](const Matrix3& m) { DrawGreatArc(m, a, a, 1, 5, Red, true); }},
      {"circle through opposite points", [=](const Matrix3& m) { DrawGreatArc(m, a, opposite, 1, 5, Red, true); }},
      {"grid", [](const Matrix3& m) { DrawSphereGrid(m, Black, 1, 15, 15, 5); }, true},
  };
}

TEST_F(StoreTest, CurvesAreTheSameWithAndWithoutTheStore) {
  const auto matrices = Matrices();
  const auto curves = Curves();
  int k = 0;
  for (const auto& entry : matrices) {
    const std::string& matrixName = entry.first;
    const Matrix3& m = entry.second;
    for (const Curve& curve : curves) {
      const Mapping& map = kMappings[k++ % 4];
      // All sixteen settings of the drawn and the thick halves (a few for long curves).
      for (int flags = 0; flags < 16; ++flags) {
        if (curve.long_ && flags != 1 && flags != 2 && flags != 7 && flags != 14) continue;
        SCOPED_TRACE(matrixName + ", " + curve.name + ", " + map.name + ", flags " + std::to_string(flags));
        ExpectSameBothWays([&] {
          SetViewport(map.vx1, map.vx2, map.vy1, map.vy2);
          SetWorld(map.wx1, map.wx2, map.wy1, map.wy2);
          DrawNear = (flags & 1) != 0;
          DrawFar = (flags & 2) != 0;
          ThickNear = (flags & 4) != 0;
          ThickFar = (flags & 8) != 0;
          curve.draw(m);
        });
      }
    }
  }
}

TEST_F(StoreTest, PointsHalfwayBetweenPixelsRoundAsWithoutTheStore) {
  // On the "halfway" mapping the equator's points at longitudes 0 and 180 map to
  // 200.5 and 0.5 (both rounded down to even), those at 90 and 270 to 100.25 +- 100.25.
  SetViewport(0, 401, 0, 401);
  SetWorld(-1, 3, -3, 1);
  ASSERT_EQ(ScreenX(1), 200);
  ASSERT_EQ(ScreenX(-1), 0);
  ASSERT_EQ(ScreenY(0), 100);
  for (const int flags : {0, 1, 3, 5, 15}) {
    SCOPED_TRACE(flags);
    ExpectSameBothWays([&] {
      SetViewport(0, 401, 0, 401);
      SetWorld(-1, 3, -3, 1);
      DrawNear = (flags & 1) != 0;
      DrawFar = (flags & 2) != 0;
      ThickNear = (flags & 4) != 0;
      ThickFar = (flags & 8) != 0;
      DrawParallel(Identity(), Black, 1, 0, 0, 360, 90);
      DrawMeridian(Identity(), Red, 1, 0, -90, 90, 45);
    });
  }
}

TEST_F(StoreTest, PointsWithinRoundingOfHalfwayRoundAsWithoutTheStore) {
  // One point of a parallel, unturned or turned, and a world window chosen so that it
  // maps to within a few units of roundoff of column 300.5 and row 100.5: only the
  // exact computation can tell on which side of the boundary it lies.
  const Matrix3 turned = Turned(-40, 33);
  for (int i = 0; i < 200; ++i) {
    const Matrix3& m = i % 2 == 0 ? turned : Identity();
    const Real lat = 5 + 0.37L * i;
    const Real lon = 80 - 0.37L * i;
    Vector p{};
    WalkParallel(m, 1, lat, lon, lon, 5, [&](const Vector& v, std::int64_t) { p = v; });
    for (const Real nudge : {-3e-19L, 0.0L, 3e-19L}) {
      SCOPED_TRACE(std::to_string(i) + ", nudge " + std::to_string(static_cast<double>(nudge * 1e19L)));
      // Column 200 + 200 x / w, row 200 - 200 z / h.
      const Real w = 200 * p[1] / (100.5L + nudge);
      const Real h = 200 * p[3] / (99.5L + nudge);
      ExpectSameBothWays([&] {
        SetViewport(0, 400, 0, 400);
        SetWorld(-w, w, -h, h);
        DrawParallel(m, Black, 1, lat, lon, lon, 5);
      });
    }
  }
}

TEST_F(StoreTest, PointsWithinRoundingOfTheOutlinePlaneAreSidedAsWithoutTheStore) {
  // The sphere turned about its axis so that one point of the equator comes to lie
  // within rounding of the outline plane: whether the segment to it is drawn depends on
  // the sign of a depth of a few units of roundoff, or on its being exactly 0.
  for (int i = 0; i < 200; ++i) {
    const Real lon = 3 + 1.7L * i;
    for (const Real nudge : {-1e-18L, 0.0L, 1e-18L}) {
      SCOPED_TRACE(std::to_string(i) + ", nudge " + std::to_string(static_cast<double>(nudge * 1e18L)));
      Matrix3 m;
      RotZ(m, -lon * DegToRad + nudge);
      ExpectSameBothWays([&] {
        SetViewport(20, 420, 20, 420);
        SetWorld(-1, 1, -1, 1);
        DrawNear = true;
        DrawFar = false;
        DrawParallel(m, Black, 1, 0, lon - 40, lon, 40);
      });
    }
  }
}

TEST_F(StoreTest, StoreHoldsEachCurveOnceWhateverTheTurn) {
  Attach(1024, 768);
  PrepareSphereView(false, true);
  ClearSphereStore();
  EXPECT_EQ(SphereStoreCurves(), 0u);
  EXPECT_EQ(SphereStorePoints(), 0u);
  DrawSpherePanel(0.0L, 0.0L);
  const std::size_t curves = SphereStoreCurves();
  const std::size_t points = SphereStorePoints();
  EXPECT_GT(curves, 30u) << "the grid's circles are stored";
  EXPECT_GT(points, 30u * 35u);
  for (int day = 1; day <= 40; ++day) DrawSpherePanel(0.0172L * day, 0.01L * day);
  EXPECT_EQ(SphereStoreCurves(), curves) << "another day turns the same stored points";
  EXPECT_EQ(SphereStorePoints(), points);
  ClearSphereStore();
  EXPECT_EQ(SphereStoreCurves(), 0u);
  EXPECT_EQ(SphereStorePoints(), 0u);
}

TEST_F(StoreTest, StoreKeepsWithinItsBoundsAndForgetsTheOldestCurves) {
  SetViewport(20, 420, 20, 420);
  SetWorld(-1, 1, -1, 1);
  const Matrix3 m = Turned(-40, 33);
  // Ever new parallels of 74 points, far more than the store holds.
  for (int i = 0; i < 400; ++i) {
    DrawParallel(m, Black, 1, -80 + 0.4L * i, 0, 360, 5);
    ASSERT_LE(SphereStorePoints(), SphereStoreCapacity);
    ASSERT_LE(SphereStoreCurves(), SphereStoreCurveCapacity);
  }
  EXPECT_GT(SphereStoreCurves(), 0u);
  // The first ones have been forgotten and come back as before; so do the newest.
  for (const int i : {0, 1, 399}) {
    SCOPED_TRACE(i);
    ExpectSameBothWays([&] {
      SetViewport(20, 420, 20, 420);
      SetWorld(-1, 1, -1, 1);
      DrawParallel(m, Black, 1, -80 + 0.4L * i, 0, 360, 5);
    });
  }
  // A curve with more points than the store takes for one curve is not stored.
  ClearSphereStore();
  DrawMeridian(m, Black, 1, 20, 0, 360, 0.1L);
  EXPECT_EQ(SphereStoreCurves(), 0u);
  DrawMeridian(m, Black, 1, 20, 0, 360, 360.0L / (SphereStoreCurveLimit - 1));
  EXPECT_EQ(SphereStoreCurves(), 1u) << "one that just fits is";
  EXPECT_EQ(SphereStorePoints(), SphereStoreCurveLimit);
}

TEST_F(StoreTest, GreatArcThroughAPointThatIsNotANumberFailsBothWays) {
  const SphCoord p{1, std::numeric_limits<Real>::quiet_NaN(), 0.2L};
  const SphCoord q{1, 0.5L, 0.1L};
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored);
    SphereStoreOn = stored;
    EXPECT_THROW(DrawGreatArc(Identity(), p, q, 1, 5, Red, false), MathError);
    SphereStoreOn = true;
    EXPECT_EQ(InkIn(Whole()), 0);
    EXPECT_EQ(SphereStoreCurves(), 0u) << "nothing is stored";
  }
}

// The panel both ways, in both views, with and without obliquity, through the year.
TEST_F(StoreTest, PanelIsTheSameWithAndWithoutTheStore) {
  Attach(1024, 768);
  struct View {
    bool inside, obliquity;
  };
  const View views[] = {{false, true}, {true, true}, {false, false}, {true, false}};
  const Real deltas[] = {-0.409L, -0.2L, 0.0L, 0.13L, 0.3L, 0.409L};
  for (const View& v : views) {
    for (int day = 0; day < 24; ++day) {
      const Real alpha = -3.2L + 0.2731L * day;
      const Real delta = deltas[day % 6];
      SCOPED_TRACE(std::string(v.inside ? "inside" : "outside") + (v.obliquity ? " with" : " without") +
                   " obliquity, alpha " + std::to_string(static_cast<double>(alpha)) + ", delta " +
                   std::to_string(static_cast<double>(delta)));
      PrepareSphereView(v.inside, v.obliquity);
      ExpectSameBothWays([&] { DrawSpherePanel(alpha, delta); });
    }
  }
}

}  // namespace
}  // namespace spheretest
