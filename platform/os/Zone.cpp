// The standard offset from the C library's local time of two days of the year.
#include "platform/os/Zone.h"

#include <algorithm>
#include <ctime>

namespace platform {

namespace {

// The local time's offset (seconds east of UT) at noon of the day of this year.
long OffsetOn(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  std::tm local{};
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

int StandardZoneMinutes() {
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  const int year = localtime_r(&now, &today) ? today.tm_year + 1900 : 2002;
  const long standard = std::min(OffsetOn(year, 1, 1), OffsetOn(year, 7, 1));
  return static_cast<int>(standard / 60);
}

}  // namespace platform
