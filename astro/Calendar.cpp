/*
 * Converts calendar dates with an h.mm zone time to Julian dates and back. CalToJD takes the
 * zone's hour off and JDToCal adds it again, carrying into the next day where needed. Both count
 * whole days with truncated products and correct for the Gregorian calendar separately.
 */
#include "astro/Calendar.h"

#include <cmath>
#include <sstream>

namespace {

// The nearest Real to 1/24: one hour in days.
constexpr Real OneHour = 1.0L / 24.0L;

// The first Gregorian date as the number YYYYMMDD.
constexpr Real GregorianStart = 15821015.0L;

// The last Julian-calendar day number of JDToCal.
constexpr std::int64_t LastJulianDay = 2299160;

// The integer part of x (truncated toward zero) as a 64-bit integer; x is within range.
std::int64_t Trunc64(Real x) { return static_cast<std::int64_t>(x); }

}  // namespace

// Works on the magnitude, so -1.5 gives -1.30.
Real HoursToHM(Real x) {
  const Real s = x >= 0.0L ? 1.0L : -1.0L;
  const Real a = std::fabs(x);
  const Real h = std::trunc(a);
  return s * ((a - h) * 0.6L + h);
}

Real CalToJD(const CalDate& date, Real hm) {
  const Real h = std::trunc(hm);
  const Real hours = (hm - h) / 0.6L + h;
  const Real dd = hours / 24.0L + static_cast<Real>(date.day);
  const Real datenum = static_cast<Real>(date.year) * 10000.0L + static_cast<Real>(date.month) * 100.0L + dd;
  Real b = -63.5L;
  std::int64_t y = std::int64_t{date.year} + 4712;
  std::int64_t m = std::int64_t{date.month} + 1;
  // January and February count as months of the previous year, which puts the leap day at the
  // year's end.
  if (m <= 3) {
    y = y - 1;
    m = m + 12;
  }
  if (datenum >= GregorianStart) {
    const std::int64_t a = (y + 88) / 100;
    const std::int64_t quarter = a / 4;
    // For January 2000, y is 6711, a 67 and quarter 16, so b is -76.5, 13 days below the Julian
    // value.
    b = static_cast<Real>(quarter) + ((b + 38.0L) - static_cast<Real>(a));
  }
  const std::int64_t days = Trunc64(static_cast<Real>(y) * 365.25L) + Trunc64(30.6001L * static_cast<Real>(m));
  const Real jd = (static_cast<Real>(days) + dd) + b;
  return jd - OneHour;
}

void JDToCal(CalDate& date, Real& hm, Real jd) {
  const Real z = jd + 0.5L;
  // Written as a negation so that NaN fails too; the bounds keep the cast to 32 bits defined.
  if (!(z > -2147483649.0L && z < 2147483648.0L)) {
    std::ostringstream msg;
    msg.precision(21);
    msg << "JDToCal: Julian date " << jd << " outside the 32-bit day numbers";
    throw MathError(msg.str());
  }
  const std::int32_t zday = static_cast<std::int32_t>(z);
  const Real f = z - static_cast<Real>(zday);
  std::int64_t a = zday;
  if (zday > LastJulianDay) {
    const std::int64_t alpha = Trunc64((static_cast<Real>(zday) - 1867216.25L) / 36524.25L);
    // Puts back the dropped Gregorian leap days: day 2451545 has alpha 15 and becomes 2451558.
    a = std::int64_t{zday} + 1 + alpha - alpha / 4;
  }
  const std::int64_t bv = a + 1524;
  const std::int64_t c = Trunc64((static_cast<Real>(bv) - 122.1L) / 365.25L);
  const std::int64_t d = Trunc64(365.25L * static_cast<Real>(c));
  const std::int64_t e = Trunc64(static_cast<Real>(bv - d) / 30.6001L);
  const Real dayf = static_cast<Real>((bv - d) - Trunc64(30.6001L * static_cast<Real>(e))) + f;
  date.day = static_cast<std::int32_t>(dayf);
  // e runs from 4 (March) to 15 (February).
  if (e <= 13) {
    date.month = static_cast<std::int32_t>(e - 1);
    date.year = static_cast<std::int32_t>(c - 4716);
  } else {
    date.month = static_cast<std::int32_t>(e - 13);
    date.year = static_cast<std::int32_t>(c - 4715);
  }
  hm = (dayf - std::trunc(dayf)) * 24.0L;
  hm = HoursToHM(hm) + 1.0L;
  // Past midnight the date must change as well: 23.30 becomes 24.30, the call one hour later
  // returns 1.30 on the next day, and taking off 1 leaves 0.30. Exactly 24.00 stays on the old
  // day.
  if (hm > 24.0L) {
    JDToCal(date, hm, jd + OneHour);
    hm = hm - 1.0L;
  }
}
