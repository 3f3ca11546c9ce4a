// The standard offset from Windows' time-zone setting.
#include <windows.h>

#include "platform/os/Zone.h"

namespace platform {

int StandardZoneMinutes() {
  TIME_ZONE_INFORMATION zone{};
  // UT = local time + Bias (+ StandardBias in standard time), in minutes.
  if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 0;
  return -static_cast<int>(zone.Bias + zone.StandardBias);
}

}  // namespace platform
