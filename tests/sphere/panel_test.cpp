// Tests of the sphere panel: the noon view of the celestial sphere with the day's sun.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pictures/Bmp.h"
#include "sphere/SpherePanel.h"
#include "sphere_fixture.h"
#include "state/AppState.h"
#include "tests/support/picture_difference.h"
#include "tests/support/pixel_index.h"
#include "tests/support/temp_dir.h"

namespace spheretest {
namespace {

constexpr Real kTilt = 0.698131700797731830793L;  // 40 degrees

struct View {
  bool inside;
  bool obliquity;
};

class PanelTest : public drawingtest::DrawingTest {
 protected:
  void SetUp() override {
    Attach(1024, 768);
    ResetSphereFlags();
    ResetAppState();
  }

  // The orientation, hidden half and ecliptic points the first screen sets for a view.
  void Prepare(const View& v) {
    Attach(1024, 768);
    PrepareSphereView(v.inside, v.obliquity);
  }

  static std::string Name(const View& v, Real alpha, Real delta) {
    return std::string(v.inside ? "inside" : "outside") + (v.obliquity ? " with" : " without") +
           " obliquity, alpha " + std::to_string(static_cast<double>(alpha)) + ", delta " +
           std::to_string(static_cast<double>(delta));
  }
};

const View kViews[] = {{false, true}, {true, true}, {false, false}, {true, false}};
const Real kDays[][2] = {{0, 0}, {-1.35L, -0.4014L}, {0.75L, 0.3L}, {3.3L, 0.41L}, {5.9L, -0.1L}};

TEST_F(PanelTest, SunDiscStandsOnTheMeridianAtItsNoonHeight) {
  for (const View& v : kViews) {
    for (const auto& day : kDays) {
      SCOPED_TRACE(Name(v, day[0], day[1]));
      Prepare(v);
      DrawSpherePanel(day[0], day[1]);
      SetViewport(10, 210, 500, 700);
      SetWorld(-1, 1, -1, 1);
      // The disc is the only light red on the screen: its box is centred on the disc's centre.
      const Rect box = [&] {
        Rect r{1024, 768, 0, 0};
        for (int y = 0; y < 768; ++y)
          for (int x = 0; x < 1024; ++x)
            if (Pixel(x, y) == Color(LightRed)) {
              r.left = std::min(r.left, x);
              r.top = std::min(r.top, y);
              r.right = std::max(r.right, x + 1);
              r.bottom = std::max(r.bottom, y + 1);
            }
        return r;
      }();
      EXPECT_EQ(box.right - box.left, 10);
      EXPECT_EQ(box.bottom - box.top, 10);
      EXPECT_EQ((box.left + box.right) / 2, 110);
      EXPECT_EQ((box.top + box.bottom) / 2, ScreenY(std::sin(day[1] + kTilt)));
    }
  }
}

TEST_F(PanelTest, SunStandsOnTheDrawnEcliptic) {
  // The sun at ecliptic longitude lambda has right ascension alpha and declination delta;
  // the turned sphere brings that point of the red ecliptic under the disc.
  for (const View& v : kViews) {
    if (!v.obliquity) continue;
    for (const Real lambda : {0.3L, 1.4L, 2.5L, 3.9L, 5.2L}) {
      const Real alpha = std::atan2(std::sin(lambda) * std::cos(ObliquityValue), std::cos(lambda));
      const Real delta = std::asin(std::sin(lambda) * std::sin(ObliquityValue));
      SCOPED_TRACE(Name(v, alpha, delta));
      Prepare(v);
      DrawSpherePanel(alpha, delta);
      SetViewport(10, 210, 500, 700);
      SetWorld(-1, 1, -1, 1);
      const int cy = ScreenY(std::sin(delta + kTilt));
      // The ecliptic leaves the disc on both sides.
      EXPECT_GT(CountIn(Rect{110 - 10, cy - 8, 110 - 5, cy + 9}, Color(Red)), 0) << "left";
      EXPECT_GT(CountIn(Rect{110 + 5, cy - 8, 110 + 10, cy + 9}, Color(Red)), 0) << "right";
    }
  }
}

TEST_F(PanelTest, OnlyTheVisibleHalfOfTheEquatorIsDrawnAboveTheHorizon) {
  // The equator's visible half is its upper half in both views; its first segment starts
  // at the last hidden point, one step below the horizon (about 6 pixels).
  for (const View& v : kViews) {
    if (!v.obliquity) continue;
    for (const auto& day : kDays) {
      SCOPED_TRACE(Name(v, day[0], day[1]));
      Prepare(v);
      DrawSpherePanel(day[0], day[1]);
      const ColorRef blue = Color(LightBlue);
      EXPECT_GT(CountIn(Rect{10, 500, 211, 598}, blue), 100);
      EXPECT_EQ(CountIn(Rect{0, 609, 1024, 768}, blue), 0);
      EXPECT_GT(CountIn(Rect{10, 500, 211, 700}, Color(Red)), 100) << "the ecliptic";
    }
  }
}

TEST_F(PanelTest, WithoutObliquityTheEclipticCoversTheEquator) {
  for (const View& v : kViews) {
    if (v.obliquity) continue;
    for (const auto& day : kDays) {
      // For alpha = 0 the points at longitudes 0 and 180 lie on the outline: the equator
      // gives them depth 0 (drawn), the ecliptic a rounding error of either sign, so one
      // thin equator segment at the outline may stay uncovered.
      if (day[0] == 0) continue;
      SCOPED_TRACE(Name(v, day[0], day[1]));
      Prepare(v);
      DrawSpherePanel(day[0], day[1]);
      EXPECT_EQ(CountIn(Whole(), Color(LightBlue)), 0);
      EXPECT_GT(CountIn(Rect{10, 500, 211, 700}, Color(Red)), 100);
    }
  }
}

TEST_F(PanelTest, GridShowsTheHalfFacingTheViewer) {
  // Grid crossings well away from the outline: those on the visible half are drawn, those
  // on the hidden half stay white unless a visible line passes them.
  for (const View& v : kViews) {
    SCOPED_TRACE(Name(v, 0.75L, 0.3L));
    Prepare(v);
    DrawSpherePanel(0.75L, 0.3L);
    Matrix3 turn, t;
    RotZ(turn, v.inside ? -0.75L + 3.1415926535897932385L : -0.75L);
    MatMul(SphereMatrix, turn, t);
    int shownInk = 0, shown = 0, hiddenInk = 0, hidden = 0;
    for (int lat = -75; lat <= 75; lat += 15) {
      for (int lon = 0; lon < 360; lon += 15) {
        Vector p = PointOf(1, lon * DegToRad, lat * DegToRad);
        MatVecMul(t, p);
        if (std::fabs(p[2]) < 0.3L || std::fabs(p[3]) < 0.05L) continue;  // outline, horizon
        const bool visible = v.inside ? p[2] > 0 : p[2] < 0;
        const bool ink = Pixel(ScreenX(p[1]), ScreenY(p[3])) != kWhite;
        (visible ? shown : hidden) += 1;
        (visible ? shownInk : hiddenInk) += ink;
      }
    }
    ASSERT_GT(shown, 40);
    ASSERT_GT(hidden, 40);
    EXPECT_EQ(shownInk, shown);
    EXPECT_LT(hiddenInk * 4, hidden) << hiddenInk << " of " << hidden;
  }
}

TEST_F(PanelTest, HorizonIsDrawnLastAcrossTheSquare) {
  for (const View& v : kViews) {
    SCOPED_TRACE(Name(v, 3.3L, 0.41L));
    Prepare(v);
    DrawSpherePanel(3.3L, 0.41L);
    for (int y = 599; y <= 601; ++y)
      for (int x = 9; x <= 210; ++x) ASSERT_EQ(Pixel(x, y), Color(Black)) << x << "," << y;
    EXPECT_NE(Pixel(110, 598), Color(Black)) << "three pixels thick, no more";
    EXPECT_NE(Pixel(110, 602), Color(Black));
  }
}

TEST_F(PanelTest, CaptionNamesTheView) {
  const std::string outside[] = {"Himmelskugel von au\337en", "(Mittagsblick von Sueden)"};
  const std::string inside[] = {"Himmelskugel von innen", "(Mittagsblick nach Sueden)"};
  for (const View& v : {View{false, true}, View{true, true}}) {
    SCOPED_TRACE(v.inside ? "inside" : "outside");
    Prepare(v);
    DrawSpherePanel(0.75L, 0.3L);
    const std::string* mine = v.inside ? inside : outside;
    const std::string* other = v.inside ? outside : inside;
    EXPECT_TRUE(TextStandsThere(110, 495 - CharHeight, mine[0], Black, 1, 0));
    EXPECT_TRUE(TextStandsThere(110, 495, mine[1], Black, 1, 0));
    EXPECT_FALSE(TextStandsThere(110, 495 - CharHeight, other[0], Black, 1, 0));
    EXPECT_FALSE(TextStandsThere(110, 495, other[1], Black, 1, 0));
    EXPECT_EQ(InkIn(Rect{0, 0, 1024, 495 - 2 * CharHeight}), 0) << "nothing above the caption";
    EXPECT_EQ(InkIn(Rect{220, 0, 1024, 768}), 0) << "nothing right of the panel";
  }
}

TEST_F(PanelTest, RepaintsTheSquareCompletely) {
  for (const View& v : kViews) {
    SCOPED_TRACE(Name(v, 5.9L, -0.1L));
    Prepare(v);
    DrawSpherePanel(5.9L, -0.1L);
    const auto once = Snapshot();
    DrawSpherePanel(5.9L, -0.1L);
    EXPECT_TRUE(Snapshot() == once) << "the same picture again";
    // Another day over it, then this day again: the square shows no trace of the other
    // day (thick lines at its edge may leave a pixel just outside it).
    const Rect square{10, 500, 210, 700};
    DrawSpherePanel(1.0L, 0.2L);
    EXPECT_FALSE(Snapshot() == once);
    DrawSpherePanel(5.9L, -0.1L);
    const auto again = Snapshot();
    int differ = 0;
    for (int y = square.top; y < square.bottom; ++y)
      for (int x = square.left; x < square.right; ++x)
        differ += again[testsupport::PixelIndex(x, y, 1024)] != once[testsupport::PixelIndex(x, y, 1024)];
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(InkIn(Rect{220, 0, 1024, 768}), 0);
  }
}

TEST_F(PanelTest, LeavesThePanelMappingAndDrawingState) {
  for (const View& v : kViews) {
    SCOPED_TRACE(Name(v, 0.75L, 0.3L));
    Prepare(v);
    SetTextAlign(2, 2);
    SetViewport(250, 973, 50, 717);
    SetWorld(0, 366, -20, 20);
    SetPenWidth(1);
    DrawSpherePanel(0.75L, 0.3L);
    EXPECT_EQ(ViewX1, 10);
    EXPECT_EQ(ViewX2, 210);
    EXPECT_EQ(ViewY1, 500);
    EXPECT_EQ(ViewY2, 700);
    EXPECT_EQ(WorldX1, -1.0L);
    EXPECT_EQ(WorldX2, 1.0L);
    EXPECT_EQ(WorldY1, -1.0L);
    EXPECT_EQ(WorldY2, 1.0L);
    EXPECT_EQ(TextAlignH, 1);
    EXPECT_EQ(TextAlignV, 0);
    EXPECT_EQ(FillColor, Color(LightRed));
    EXPECT_EQ(OutlineColor, LightRed);
    EXPECT_FALSE(OutlineOn);
    EXPECT_EQ(C().PenWidth(), 3);
    EXPECT_EQ(ThickNear, !v.inside);
    EXPECT_EQ(ThickFar, v.inside);
    EXPECT_EQ(DrawNear, !v.inside) << "the view's drawn half is not touched";
    EXPECT_EQ(DrawFar, v.inside);
    // The pen stands at the ecliptic's last point, which closes the circle at the equinox.
    Matrix3 turn, t;
    RotZ(turn, v.inside ? -0.75L + 3.1415926535897932385L : -0.75L);
    MatMul(SphereMatrix, turn, t);
    Vector last{};
    WalkGreatArc(t, EquinoxPoint, SolsticePoint, 1, 5, true, [&](const Vector& p, std::int64_t) { last = p; });
    EXPECT_EQ(PenX, ScreenX(last[1]));
    EXPECT_EQ(PenY, ScreenY(last[3]));
  }
}

// The square of the panel as a picture, for the golden comparison.
platform::Bitmap SquareOf(const platform::Canvas& c) {
  platform::Bitmap b(200, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) b.SetPixel(x, y, c.GetPixel(10 + x, 500 + y));
  return b;
}

// Golden pictures of the square, tests/sphere/data/panel-*.bmp. To refresh them after an
// intended change of the drawing, run the test program with ZG_REFRESH_GOLDEN=1 and
// review the new pictures. A failure names the first differing pixel and the folder it
// wrote the actual picture to, beside a copy of the expected one. With ZG_PANEL_PICTURES=<folder> the whole panel with its
// caption is also saved there, for looking at it.
TEST_F(PanelTest, SquareMatchesTheGoldenPictures) {
  struct Golden {
    View view;
    Real alpha, delta;
    const char* file;
  };
  const Golden goldens[] = {
      {{false, true}, 0.75L, 0.3L, "panel-outside.bmp"},
      {{true, true}, 0.75L, 0.3L, "panel-inside.bmp"},
  };
  const std::filesystem::path data = std::filesystem::path(ZG_SOURCE_DIR) / "tests" / "sphere" / "data";
  const bool refresh = std::getenv("ZG_REFRESH_GOLDEN") != nullptr;
  const char* pictures = std::getenv("ZG_PANEL_PICTURES");
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.file);
    Prepare(g.view);
    DrawSpherePanel(g.alpha, g.delta);
    const platform::Bitmap got = SquareOf(C());
    if (pictures != nullptr) SavePicture((std::filesystem::path(pictures) / g.file).string(), 0, 460, 219, 709);
    if (refresh) {
      std::filesystem::create_directories(data);
      platform::SaveBmp((data / g.file).string(), got);
      continue;
    }
    const platform::Bitmap want = platform::LoadBmp((data / g.file).string());
    ASSERT_EQ(want.Width(), 200);
    ASSERT_EQ(want.Height(), 200);
    const testsupport::PictureDifference d = testsupport::ComparePictures(want, got);
    if (d.count != 0) {
      // The actual picture beside a copy of the expected one, in a folder of its own.
      const std::filesystem::path folder = MakeTempDir("zg-golden-");
      const std::filesystem::path actual =
          folder / (std::filesystem::path(g.file).stem().string() + "-actual.bmp");
      std::filesystem::copy_file(data / g.file, folder / g.file);
      platform::SaveBmp(actual.string(), got);
      ADD_FAILURE() << (data / g.file).string() << ": " << testsupport::DescribeDifference(d, want, got)
                    << "; the actual picture is " << actual.string();
    }
  }
}

}  // namespace
}  // namespace spheretest
