// Calendar dates with a time of day and Julian dates.
//
// Calendar times are a zone time one hour ahead of the time scale of the Julian dates.
// Dates before 15 October 1582 follow the Julian calendar, later ones the Gregorian.
// Times of day are in h.mm form: the integer part counts hours, the fraction is the
// minutes divided by 100 (12.30 is 12 h 30 min).
#pragma once

#include <cstdint>

#include "math/Real.h"

// A calendar date; years are astronomical (year 0 exists), day 0 is the last day of the
// previous month, and neither day nor month is limited to its usual range.
struct CalDate {
  std::int32_t day;
  std::int32_t month;
  std::int32_t year;
};

// Julian date (days) of the calendar date with the zone time hm (h.mm form). Valid from
// 1 March of year -4712 on.
Real CalToJD(const CalDate& date, Real hm);

// Calendar date and zone time (h.mm form) of the Julian date jd; date and hm are
// overwritten. Valid from jd -0.5 on; throws MathError when jd + 0.5 is not a number or
// outside the 32-bit day numbers.
void JDToCal(CalDate& date, Real& hm, Real jd);

// The time x in hours (any sign) in h.mm form, keeping the sign: 12.5 gives 12.30.
Real HoursToHM(Real x);
