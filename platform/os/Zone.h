// The computer's standard time zone: the offset of its clock from UT without summer
// time, as the place's times of the year table default to it.
#pragma once

namespace platform {

// Minutes east of UT of the computer's standard time. Where the zone has summer time,
// the smaller of the offsets of 1 January and 1 July of this year (summer time moves
// the clock ahead, in either hemisphere); where the time zone is unknown, UT itself.
// On Linux the TZ variable or /etc/localtime, on Windows the time-zone setting, in the
// browser the browser's zone.
int StandardZoneMinutes();

}  // namespace platform
