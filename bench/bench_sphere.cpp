// Speed of the sphere's curves with their points taken from the store and computed
// afresh, on a 1024x768 screen as the application draws them.
#include <benchmark/benchmark.h>

#include <memory>

#include "diagram/Diagram.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/raster/Canvas.h"
#include "sphere/Sphere.h"
#include "sphere/SpherePanel.h"
#include "state/AppState.h"

namespace {

// A white 1024x768 canvas as the main window's surface, the panel's mapping and a
// sphere tilted as seen from outside.
struct Screen {
  explicit Screen(bool stored) : canvas(1024, 768) {
    GraphCanvas = &canvas;
    ScreenWidth = 1024;
    ScreenHeight = 768;
    ColorMode = 1;
    ResetDrawingState();
    InitPalette();
    SetFont("Courier", 10, 0);
    ResetAppState();
    ObliquityOn = true;
    RotX(SphereMatrix, -0.698131700797731830793L);
    EquinoxPoint = SphCoord{1, 4.71238898038468985788L, 0};
    SolsticePoint = SphCoord{1, 0, ObliquityValue};
    ResetSphereFlags();
    SetViewport(10, 210, 500, 700);
    SetWorld(-1, 1, -1, 1);
    SphereStoreOn = stored;
    ClearSphereStore();
  }
  ~Screen() {
    SphereStoreOn = true;
    GraphCanvas = nullptr;
  }
  platform::Canvas canvas;
};

// The sphere turned about its axis by a day's angle more on each call.
Matrix3 Turn(Real& alpha) {
  Matrix3 z, t;
  RotZ(z, -alpha);
  MatMul(SphereMatrix, z, t);
  alpha += 0.0172L;
  return t;
}

// The panel's grid: outline, 13 parallels and 25 meridians of 74 or 35 points.
void BM_SphereGrid(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  Real alpha = 0;
  for (auto _ : state) {
    const Matrix3 t = Turn(alpha);
    DrawSphereGrid(t, Black, 1.0L, 15.0L, 15.0L, 5.0L);
  }
}
BENCHMARK(BM_SphereGrid)->Arg(0)->Arg(1)->ArgName("stored");

// The equator and the ecliptic, thick on the near half.
void BM_EquatorAndEcliptic(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  ThickNear = true;
  Real alpha = 0;
  for (auto _ : state) {
    const Matrix3 t = Turn(alpha);
    DrawParallel(t, LightBlue, 1.0L, 0.0L, 0.0L, 360.0L, 5.0L);
    DrawGreatArc(t, EquinoxPoint, SolsticePoint, 1.0L, 5.0L, Red, true);
  }
}
BENCHMARK(BM_EquatorAndEcliptic)->Arg(0)->Arg(1)->ArgName("stored");

// The whole panel, seen from outside.
void BM_SpherePanel(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  DrawNear = true;
  DrawFar = false;
  Real alpha = 0;
  for (auto _ : state) {
    DrawSpherePanel(alpha, 0.3L);
    alpha += 0.0172L;
  }
}
BENCHMARK(BM_SpherePanel)->Arg(0)->Arg(1)->ArgName("stored");

}  // namespace
