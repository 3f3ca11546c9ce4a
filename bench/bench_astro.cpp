// Benchmarks of the true sun and of the calendar conversions.
#include <benchmark/benchmark.h>

#include "astro/Calendar.h"
#include "astro/TrueSun.h"
#include "state/AppState.h"

namespace {

constexpr Real StartDay = 2452274.458333333333257542L;

// The switches and orbit constants of a run with eccentricity and obliquity.
void PrepareSun() {
  InitOrbitConstants();
  EccentricityOn = true;
  ObliquityOn = true;
  ResetTrueSun();
}

// One daily call: the solve starts from the previous day's solution.
void BM_TrueSunOneDay(benchmark::State& state) {
  PrepareSun();
  Real jd = StartDay;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TrueSun(jd, Eccentricity, ObliquityValue));
    jd = jd + 1;
    if (jd > StartDay + 366) jd = StartDay;
  }
}
BENCHMARK(BM_TrueSunOneDay);

// A whole run from the program start: the days 0 to 366, 367 calls.
void BM_TrueSunYear(benchmark::State& state) {
  PrepareSun();
  for (auto _ : state) {
    ResetTrueSun();
    for (int k = 0; k <= 366; ++k) benchmark::DoNotOptimize(TrueSun(StartDay + k, Eccentricity, ObliquityValue));
  }
}
BENCHMARK(BM_TrueSunYear);

void BM_CalToJD(benchmark::State& state) {
  CalDate date{0, 1, 2002};
  for (auto _ : state) {
    benchmark::DoNotOptimize(CalToJD(date, 0.0L));
    date.day = date.day == 366 ? 0 : date.day + 1;
  }
}
BENCHMARK(BM_CalToJD);

void BM_JDToCal(benchmark::State& state) {
  CalDate date{};
  Real hm = 0;
  int k = 0;
  for (auto _ : state) {
    JDToCal(date, hm, StartDay + k);
    benchmark::DoNotOptimize(date);
    benchmark::DoNotOptimize(hm);
    k = k == 366 ? 0 : k + 1;
  }
}
BENCHMARK(BM_JDToCal);

}  // namespace
