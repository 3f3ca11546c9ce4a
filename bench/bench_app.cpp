// Benchmarks of the application's drawing on a headless 1024x768 screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/Workbook.h"
#include "app/YearTable.h"
#include "astro/TrueSun.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/pictures/Bmp.h"
#include "platform/pictures/Png.h"
#include "platform/ui/EventLoop.h"
#include "sphere/SpherePanel.h"
#include "state/AppState.h"
#include "tests/support/temp_dir.h"

namespace {

// A headless screen with the first screen of the case with eccentricity and obliquity.
void PrepareRun(bool inside, int width = 1024, int height = 768) {
  InitHeadless(width, height, "");
  StartRunWithSwitches(true, true, inside);
}

// The benchmarks' pictures go into a folder of this run's own.
std::string BenchFile(const std::string& name) {
  static const TempFolder folder("zg-bench-");
  return folder.Name(name);
}

// One day step, cycling through the year (the wrap included).
void BM_DayStep(benchmark::State& state) {
  PrepareRun(state.range(0) != 0);
  for (auto _ : state) DayStep();
}
BENCHMARK(BM_DayStep)->Arg(0)->Arg(1)->ArgName("inside");

// The sphere panel alone, for a right ascension that moves by a day each call.
void BM_DrawSpherePanel(benchmark::State& state) {
  PrepareRun(false);
  Real alpha = 0;
  for (auto _ : state) {
    DrawSpherePanel(alpha, 0.3L);
    alpha += 0.0172L;
    if (alpha > TwoPi) alpha -= TwoPi;
  }
}
BENCHMARK(BM_DrawSpherePanel);

// The first screen of a run.
void BM_FirstScreen(benchmark::State& state) {
  PrepareRun(false);
  for (auto _ : state) FirstScreen();
}
BENCHMARK(BM_FirstScreen);

// Saving the whole 1024x768 screen as a 24-bit picture.
void BM_SavePicture(benchmark::State& state) {
  PrepareRun(false);
  const std::string name = BenchFile("zeitgleichung-bench.bmp");
  for (auto _ : state) SavePicture(name, 0, 0, ScreenMaxX(), ScreenMaxY());
  std::remove(name.c_str());
}
BENCHMARK(BM_SavePicture)->Unit(benchmark::kMillisecond);

// Saving the screen of a whole year (the case with both switches) as the numbered
// pictures are saved: BMP or PNG, at 1024x768 and 1920x1080. The file goes to a
// temporary folder through the program's writer, which flushes it to the disk. The counters give the
// file's size in bytes.
void BM_SaveYearPicture(benchmark::State& state) {
  const bool png = state.range(0) != 0;
  const int width = static_cast<int>(state.range(1));
  const int height = width == 1920 ? 1080 : 768;
  PrepareRun(false, width, height);
  for (int day = 0; day <= 366; ++day) DayStep();
  const std::string name = BenchFile(png ? "zeitgleichung-bench.png" : "zeitgleichung-bench.bmp");
  for (auto _ : state) SavePicture(name, 0, 0, ScreenMaxX(), ScreenMaxY());
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    state.counters["bytes"] = static_cast<double>(std::ftell(f));
    std::fclose(f);
  }
  std::remove(name.c_str());
}
BENCHMARK(BM_SaveYearPicture)
    ->ArgsProduct({{0, 1}, {1024, 1920}})
    ->ArgNames({"png", "width"})
    ->Unit(benchmark::kMillisecond);

// The PNG encoding of the year's 1920x1080 screen alone, in memory.
void BM_EncodeYearPng(benchmark::State& state) {
  PrepareRun(false, 1920, 1080);
  for (int day = 0; day <= 366; ++day) DayStep();
  const platform::Bitmap bmp = platform::CanvasToBitmap(*GraphCanvas, platform::Rect{0, 0, 1920, 1080});
  for (auto _ : state) benchmark::DoNotOptimize(platform::EncodePng(bmp));
}
BENCHMARK(BM_EncodeYearPng)->Unit(benchmark::kMillisecond);

// The year table of a whole run in memory (367 true-sun days and their formatting).
void BM_YearTable(benchmark::State& state) {
  InitOrbitConstants();
  EccentricityOn = true;
  ObliquityOn = true;
  for (auto _ : state) benchmark::DoNotOptimize(YearTable());
}
BENCHMARK(BM_YearTable)->Unit(benchmark::kMicrosecond);

// The same table with the real sun's two columns: 367 ERFA computations more.
void BM_YearTableWithReference(benchmark::State& state) {
  InitOrbitConstants();
  EccentricityOn = true;
  ObliquityOn = true;
  for (auto _ : state) benchmark::DoNotOptimize(YearTable(true));
}
BENCHMARK(BM_YearTableWithReference)->Unit(benchmark::kMillisecond);

// The four cases with the real sun (--answers all --reference), as CSV text and as a
// workbook (the library's files in a temporary folder included), from the same values;
// the counter gives the file's size in bytes.
void BM_AllCasesTableFile(benchmark::State& state) {
  const bool workbook = state.range(0) != 0;
  InitOrbitConstants();
  const YearTableData table = YearTableValues(true, true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file =
        workbook ? YearWorkbookBytes(table, WorkbookInfo{"all", "alle vier F\xC3\xA4lle"}) : CsvText(table);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AllCasesTableFile)->Arg(0)->Arg(1)->ArgName("xlsx")->Unit(benchmark::kMillisecond);

// A workbook for a place with the real sun (--place 49.01,8.40 --zone +1 --reference):
// the values (the place's days from the model and from the sampled real sun) and the
// workbook with its place sheets, all of it as the command writes it.
void BM_PlaceWorkbookWithReference(benchmark::State& state) {
  InitOrbitConstants();
  EccentricityOn = true;
  ObliquityOn = true;
  const TablePlace karlsruhe{{49.01L, 8.40L}, 60, false};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const YearTableData table = YearTableValues(false, true, karlsruhe);
    const std::string file = YearWorkbookBytes(table, WorkbookInfo{"jjn", "mit Exzentrizit\xC3\xA4t"});
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlaceWorkbookWithReference)->Unit(benchmark::kMillisecond);

}  // namespace
