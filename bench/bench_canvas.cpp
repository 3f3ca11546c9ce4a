// Speed of the software canvas: lines, fills and text as the sphere panel and the
// diagram use them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/Canvas.h"

namespace {

using platform::Canvas;
using platform::MakeColor;
using platform::Rect;

// A line across a 200-pixel panel, thin or 3 pixels wide, in varying directions.
void BM_LineAcross200(benchmark::State& state) {
  Canvas c(200, 200);
  c.SetPenWidth(static_cast<int>(state.range(0)));
  int k = 0;
  for (auto _ : state) {
    const int d = k++ % 200;
    c.PolyLine(0, d, 199, 199 - d);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineAcross200)->Arg(1)->Arg(3);

// The sphere panel's curves: 40 closed curves of 74 points (73 short segments each) on
// a 200x200 panel.
void BM_SphereCurves(benchmark::State& state) {
  Canvas c(200, 200);
  c.SetPenWidth(static_cast<int>(state.range(0)));
  std::vector<std::vector<std::pair<int, int>>> curves(40);
  for (int k = 0; k < 40; ++k) {
    const double rx = 95.0 - 2.0 * k, ry = 95.0 - (k % 7) * 12.0;
    for (int i = 0; i < 74; ++i) {
      const double t = 2.0 * M_PI * i / 73.0 + 0.1 * k;
      curves[static_cast<std::size_t>(k)].emplace_back(static_cast<int>(std::lround(100 + rx * std::cos(t))),
                                                       static_cast<int>(std::lround(100 + ry * std::sin(t))));
    }
  }
  for (auto _ : state) {
    for (const auto& curve : curves)
      for (std::size_t i = 1; i < curve.size(); ++i)
        c.PolyLine(curve[i - 1].first, curve[i - 1].second, curve[i].first, curve[i].second);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SphereCurves)->Arg(1)->Arg(3);

void BM_FillRect200(benchmark::State& state) {
  Canvas c(200, 200);
  c.SetBrushColor(MakeColor(10, 20, 30));
  for (auto _ : state) {
    c.FillRect(Rect{0, 0, 200, 200});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillRect200);

void BM_TextOutCourier10(benchmark::State& state) {
  Canvas c(400, 40);
  c.SetFontName("Courier");
  c.SetFontSize(10);
  const std::string line = "Zeitgleichung: -14.25 min \xB0\xE4\xF6\xFC";  // 30 characters
  c.TextOut(0, 0, line);  // the glyphs are rendered once, then cached
  for (auto _ : state) {
    c.TextOut(2, 5, line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextOutCourier10);

void BM_EllipseFilled(benchmark::State& state) {
  Canvas c(200, 200);
  c.SetBrushColor(MakeColor(200, 200, 0));
  for (auto _ : state) {
    c.Ellipse(90, 90, 110, 110);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EllipseFilled);

}  // namespace
