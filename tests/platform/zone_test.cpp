// The computer's standard offset from UT, under zones with and without summer time in
// both hemispheres, given as POSIX TZ rules (no time-zone database needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/os/Zone.h"

#ifndef _WIN32
namespace {

// Sets TZ while it lives and puts the old value back.
class ZoneVariable {
 public:
  explicit ZoneVariable(const char* value) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", value, 1);
    tzset();
  }
  ~ZoneVariable() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneVariable(const ZoneVariable&) = delete;
  ZoneVariable& operator=(const ZoneVariable&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

TEST(ZoneTest, TheStandardOffsetLeavesSummerTimeOut) {
  const struct {
    const char* tz;
    int minutes;
  } cases[] = {
      {"UTC0", 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 60},           // summer time in July
      {"EST5EDT,M3.2.0,M11.1.0", -300},             // west of Greenwich
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 600},        // summer time in January
      {"IST-5:30", 330},                            // half an hour, no summer time
      {"<-0330>3:30<-0230>,M3.2.0,M11.1.0", -210},  // Newfoundland
      {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", 765},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    const ZoneVariable zone(c.tz);
    EXPECT_EQ(platform::StandardZoneMinutes(), c.minutes);
  }
}

}  // namespace
#endif
