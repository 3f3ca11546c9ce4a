// A year of day steps with the sphere's curves taken from the point store and with
// every point computed afresh: the screens agree pixel for pixel after every step.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sphere/Sphere.h"
#include "tests/app/screen_fixture.h"
#include "tests/support/pixel_index.h"

namespace {

class FastPathTest : public AppScreen {
 protected:
  void TearDown() override { SphereStoreOn = true; }

  // The screen after the first screen and after each of 367 day steps (a year and the
  // wrap to day 0): a fingerprint of every row each time, and the whole screen on a few
  // days.
  struct Run {
    std::vector<std::vector<std::uint64_t>> rows;
    std::vector<std::vector<platform::ColorRef>> screens;
  };
  static constexpr int kSteps = 367;
  static bool Kept(int step) { return step == 0 || step % 61 == 0 || step == kSteps; }

  Run Year(bool stored, bool ecc, bool obl, bool inside) {
    SphereStoreOn = stored;
    ClearSphereStore();
    Begin(ecc, obl, inside);
    Run run;
    for (int step = 0; step <= kSteps; ++step) {
      if (step > 0) DayStep();
      run.rows.push_back(RowPrints());
      if (Kept(step)) run.screens.push_back(Snapshot());
    }
    SphereStoreOn = true;
    return run;
  }

  // FNV-1a over the pixels of each row.
  std::vector<std::uint64_t> RowPrints() const {
    const platform::Canvas& c = *GraphCanvas;
    std::vector<std::uint64_t> prints(static_cast<std::size_t>(c.Height()));
    for (int y = 0; y < c.Height(); ++y) {
      std::uint64_t h = 1469598103934665603ULL;
      const platform::ColorRef* row = c.Pixels() + testsupport::PixelIndex(0, y, c.Width());
      for (int x = 0; x < c.Width(); ++x) h = (h ^ row[x]) * 1099511628211ULL;
      prints[static_cast<std::size_t>(y)] = h;
    }
    return prints;
  }
};

struct Case {
  const char* name;
  bool ecc, obl, inside;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FastPathYear : public FastPathTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FastPathYear, IsTheSameWithAndWithoutTheStore) {
  const Case& c = GetParam();
  const Run fresh = Year(false, c.ecc, c.obl, c.inside);
  const Run stored = Year(true, c.ecc, c.obl, c.inside);
  ASSERT_EQ(fresh.rows.size(), stored.rows.size());
  int differingSteps = 0;
  for (std::size_t step = 0; step < fresh.rows.size(); ++step) {
    for (std::size_t y = 0; y < fresh.rows[step].size(); ++y) {
      if (fresh.rows[step][y] == stored.rows[step][y]) continue;
      if (differingSteps++ < 3) ADD_FAILURE() << "step " << step << ": row " << y << " differs";
      break;
    }
  }
  EXPECT_EQ(differingSteps, 0);
  ASSERT_EQ(fresh.screens.size(), stored.screens.size());
  for (std::size_t k = 0; k < fresh.screens.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(fresh.screens[k] == stored.screens[k]) << "a kept screen differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FastPathYear,
                         ::testing::Values(Case{"OutsideBoth", true, true, false},
                                           Case{"InsideBoth", true, true, true},
                                           Case{"OutsideObliquityOnly", false, true, false},
                                           Case{"InsideEccentricityOnly", true, false, true}),
                         [](const ::testing::TestParamInfo<Case>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
