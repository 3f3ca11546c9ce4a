// The program's model at a place: its E and declination at the day step's instants are
// the day step's own, computing them leaves a run's values as they are, and over the
// year its true noon, sunrise and sunset stay close to the real sun's (ERFA).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/DayValues.h"
#include "astro/Place.h"
#include "astro/TrueSun.h"
#include "state/AppState.h"
#include "tests/support/real_near.h"

namespace {

class PlaceModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    ResetTrueSun();
    InitOrbitConstants();
    EccentricityOn = ObliquityOn = true;
  }

  // The values of a whole run's day steps, days 0 ... 366.
  static std::vector<DayValues> Year(bool interleavePlace) {
    ResetTrueSun();
    StartRun();
    std::vector<DayValues> year;
    for (int d = 0; d <= 366; ++d) {
      DayValues v;
      ComputeDay(v);
      year.push_back(v);
      if (interleavePlace) {
        // A place's computations between two day steps, at instants of their own.
        SunOnDate(CalDate{v.date.day, v.date.month, v.date.year}, {49.01L, 8.40L}, 1, ModelSunAt);
      }
      AdvanceDay();
    }
    return year;
  }
};

// At the day step's instants the model's sun is the day step's: the same E and
// declination in every case of the answers (to the last digits only: Kepler's equation
// is solved from another start, the last day's, and its Newton steps end a hair apart).
TEST_F(PlaceModelTest, AtTheDayStepsInstantsTheModelIsTheDayStep) {
  for (bool ecc : {true, false}) {
    for (bool obl : {true, false}) {
      SCOPED_TRACE(std::string(ecc ? "E" : "e") + (obl ? "O" : "o"));
      EccentricityOn = ecc;
      ObliquityOn = obl;
      const std::vector<DayValues> year = Year(false);
      for (const DayValues& v : year) {
        const SunAt at = ModelSunAt(v.jd);
        EXPECT_REAL_NEAR(at.eot, v.eot, 1e-9L) << "day " << v.day;
        EXPECT_REAL_NEAR(at.declination, v.declination, 1e-12L) << "day " << v.day;
      }
    }
  }
}

// The place's computations between the day steps change none of a run's values.
TEST_F(PlaceModelTest, ThePlacesComputationsLeaveTheRunAsItIs) {
  const std::vector<DayValues> plain = Year(false);
  const std::vector<DayValues> mixed = Year(true);
  ASSERT_EQ(plain.size(), mixed.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE("day " + std::to_string(i));
    EXPECT_EQ(plain[i].eot, mixed[i].eot);
    EXPECT_EQ(plain[i].dayLengthDiff, mixed[i].dayLengthDiff);
    EXPECT_EQ(plain[i].declination, mixed[i].declination);
    EXPECT_EQ(plain[i].lambdaRate, mixed[i].lambdaRate);
    EXPECT_EQ(plain[i].alphaRate, mixed[i].alphaRate);
  }
}

struct Accuracy {
  const char* name;
  Place place;
  Real zone;
  Real noonLimit, riseSetLimit;  // seconds
};

// Every day of 2002 with both causes, the model against the real sun: true noon within
// 20 s everywhere, sunrise and sunset within a minute up to 55 deg of latitude; at 60 N
// the fixed obliquity of 23.5 deg moves them further in June (the limit there is what
// the model gives, with a margin). The worst and the root mean square are printed.
TEST_F(PlaceModelTest, TheModelAgainstTheRealSunOverTheYear) {
  StartRun();
  const Accuracy places[] = {
      {"54.3 N 10.1 E (Kiel)", {54.3L, 10.1L}, 1, 20, 60},
      {"49.0 N 8.4 E (Karlsruhe)", {49.01L, 8.40L}, 1, 20, 60},
      {"40.4 N 3.7 W (Madrid)", {40.4L, -3.7L}, 1, 20, 60},
      {"0.0 N 32.6 E (Kampala)", {0.0L, 32.6L}, 3, 20, 60},
      {"33.9 S 18.4 E (Cape Town)", {-33.9L, 18.4L}, 2, 20, 60},
      {"60.0 N 10.8 E (Oslo)", {60.0L, 10.8L}, 1, 20, 90},
  };
  for (const Accuracy& p : places) {
    SCOPED_TRACE(p.name);
    Real worstNoon = 0, worstRiseSet = 0, sumNoon = 0, sumRiseSet = 0;
    int days = 0, events = 0;
    for (int d = 1; d <= 365; ++d) {
      const CalDate date{d, 1, 2002};
      const SunDay model = SunOnDate(date, p.place, p.zone, ModelSunAt);
      const SunDay real = SunOnDate(date, p.place, p.zone, RealSunAt);
      const Real noon = std::fabs(model.trueNoon - real.trueNoon) * 3600;
      worstNoon = std::fmax(worstNoon, noon);
      sumNoon += noon * noon;
      ++days;
      ASSERT_EQ(model.kind, real.kind) << "day " << d;
      if (model.kind != DayKind::RisesAndSets) continue;
      for (const Real diff : {model.sunrise - real.sunrise, model.sunset - real.sunset}) {
        const Real s = std::fabs(diff) * 3600;
        worstRiseSet = std::fmax(worstRiseSet, s);
        sumRiseSet += s * s;
        ++events;
      }
    }
    std::printf("%-28s true noon: worst %5.1f s, rms %5.1f s; sunrise and sunset: worst %5.1f s, rms %5.1f s\n",
                p.name, static_cast<double>(worstNoon), static_cast<double>(std::sqrt(sumNoon / days)),
                static_cast<double>(worstRiseSet), static_cast<double>(std::sqrt(sumRiseSet / events)));
    EXPECT_LE(worstNoon, p.noonLimit);
    EXPECT_LE(worstRiseSet, p.riseSetLimit);
  }
}

}  // namespace
