// Calendar dates and Julian dates, and times of day in h.mm form.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/Calendar.h"

namespace {

::testing::AssertionResult SameDate(const CalDate& a, const CalDate& b) {
  if (a.day == b.day && a.month == b.month && a.year == b.year) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.day << "." << a.month << "." << a.year << " instead of " << b.day
                                       << "." << b.month << "." << b.year;
}

// The calendar date of the proleptic Gregorian day k days after d.m.y, by the standard library.
CalDate GregorianPlusDays(int d, unsigned m, int y, int k) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days{year{y} / month{m} / day{static_cast<unsigned>(d)}} + days{k}};
  return CalDate{static_cast<int>(static_cast<unsigned>(ymd.day())),
                 static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

// The h.mm time that a calendar instant at 0.00 comes back as: just below 23.60 of the day before.
constexpr Real JustBeforeMidnight = 23.5999999999989L;

// A Julian date and the calendar date and hour JDToCal must give for it.
struct JDCase {
  Real jd;
  CalDate date;
  Real hm;
  Real tolerance;  // one unit of the last digit given; 0 for exactly
};

template <std::size_t N>
void ExpectDates(const JDCase (&cases)[N]) {
  for (const JDCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "jd " << static_cast<double>(c.jd));
    CalDate date{99, 99, 99};
    Real hm = 99;
    JDToCal(date, hm, c.jd);
    EXPECT_TRUE(SameDate(date, c.date));
    if (c.tolerance == 0.0L) {
      EXPECT_EQ(hm, c.hm);
    } else {
      EXPECT_LE(std::fabs(hm - c.hm), c.tolerance) << static_cast<double>(hm);
    }
  }
}

TEST(HoursToHM, WritesMinutesAsHundredthsAndKeepsTheSign) {
  struct Case {
    Real hours, hm;
  };
  const Case cases[] = {{12.5L, 12.30L}, {-1.75L, -1.45L}, {23.99L, 23.594L}, {0.0L, 0.0L},
                        {0.25L, 0.15L},  {-0.5L, -0.30L},  {7.0L, 7.0L},      {100.1L, 100.06L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hours " << static_cast<double>(c.hours));
    EXPECT_LE(std::fabs(HoursToHM(c.hours) - c.hm), 1e-16L);
  }
}

TEST(CalToJD, WorkedValues) {
  struct Case {
    CalDate date;
    Real hm;
    Real jd;
    Real tolerance;  // one unit of the last digit given; 0 for exactly
  };
  const Case cases[] = {
      {{0, 1, 2002}, 0.00L, 2452274.458333333333257542L, 0.0L},
      {{1, 1, 2000}, 13.00L, 2451545.0L, 0.0L},
      {{1, 1, 2000}, 12.30L, 2451544.979166666666515L, 1e-15L},
      {{28, 2, 2002}, 0.00L, 2452333.4583333333L, 1e-10L},
      {{1, 3, 2002}, 0.00L, 2452334.4583333333L, 1e-10L},
      {{15, 10, 1582}, 0.00L, 2299160.4583333333L, 1e-10L},
      {{4, 10, 1582}, 0.00L, 2299159.4583333333L, 1e-10L},
      {{14, 10, 1582}, 0.00L, 2299169.4583333333L, 1e-10L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year << " "
                                    << static_cast<double>(c.hm));
    const Real jd = CalToJD(c.date, c.hm);
    if (c.tolerance == 0.0L) {
      EXPECT_EQ(jd, c.jd);
    } else {
      EXPECT_LE(std::fabs(jd - c.jd), c.tolerance);
    }
  }
  // The start Julian date is 0 h on the Julian-date scale minus one hour.
  EXPECT_EQ(CalToJD(CalDate{0, 1, 2002}, 0.0L), 2452274.5L - 1.0L / 24.0L);
}

TEST(CalToJD, CalendarRulesAroundTheSwitch) {
  // Consecutive days across the switch, the ten dropped days counted by the Julian rule.
  const Real oct4 = CalToJD(CalDate{4, 10, 1582}, 0.0L);
  for (int d = 5; d <= 14; ++d) {
    SCOPED_TRACE(testing::Message() << d << ".10.1582");
    EXPECT_EQ(CalToJD(CalDate{d, 10, 1582}, 0.0L), oct4 + (d - 4));
  }
  EXPECT_EQ(CalToJD(CalDate{15, 10, 1582}, 0.0L), oct4 + 1);
  EXPECT_EQ(CalToJD(CalDate{16, 10, 1582}, 0.0L), oct4 + 2);
}

TEST(CalToJD, DayZeroAndMonthOverflowAreAccepted) {
  struct Case {
    CalDate odd, usual;
  };
  const Case cases[] = {
      {{0, 1, 2002}, {31, 12, 2001}}, {{0, 3, 2000}, {29, 2, 2000}}, {{0, 3, 1900}, {28, 2, 1900}},
      {{0, 3, 1500}, {29, 2, 1500}},  {{32, 1, 2002}, {1, 2, 2002}}, {{-1, 3, 2001}, {27, 2, 2001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.odd.day << "." << c.odd.month << "." << c.odd.year);
    EXPECT_EQ(CalToJD(c.odd, 0.0L), CalToJD(c.usual, 0.0L));
  }
}

TEST(CalToJD, LengthsOfYears) {
  // Julian years of 365.25 days on average before the switch; Gregorian leap rules after it.
  struct Case {
    int year;
    int days;
  };
  const Case cases[] = {{1500, 366}, {1501, 365}, {1600, 366}, {1700, 365}, {1900, 365},
                        {2000, 366}, {2001, 365}, {2004, 366}, {2100, 365}, {-4000, 366}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "year " << c.year);
    EXPECT_EQ(CalToJD(CalDate{1, 1, c.year + 1}, 6.0L) - CalToJD(CalDate{1, 1, c.year}, 6.0L), c.days);
  }
}

TEST(JDToCal, WorkedValues) {
  const JDCase cases[] = {
      {2451545.0L, {1, 1, 2000}, 13.0L, 0.0L},
      {2299160.5L, {15, 10, 1582}, 1.0L, 0.0L},
      {2299160.4L, {4, 10, 1582}, 22.3600000000013L, 1e-13L},
      {2451545.4791666666667L, {2, 1, 2000}, 0.3000000000022L, 1e-13L},
      {2452274.458333333333257542L, {30, 12, 2001}, JustBeforeMidnight, 1e-13L},
  };
  ExpectDates(cases);
}

TEST(JDToCal, MidnightCarry) {
  // An hour that comes out exactly 23 on the Julian-date scale stays on its date as 24.00:
  // a day fraction of (23 * 2^60 + 1) / 3 * 2^-63 times 24 rounds to 23 exactly.
  const std::uint64_t m = 23 * (((std::uint64_t{1} << 60) - 1) / 3) + 8;
  const Real exact23 = std::ldexp(static_cast<Real>(m), -63) - 0.5L;
  const JDCase cases[] = {
      {exact23, {1, 1, -4712}, 24.0L, 0.0L},
      {23.5L / 24 - 0.5L, {2, 1, -4712}, 0.30L, 1e-15L},
      {2451545.0L - 0.5L + 23.5L / 24, {2, 1, 2000}, 0.30L, 1e-11L},
      {2451545.0L - 0.5L + 22.75L / 24, {1, 1, 2000}, 23.45L, 1e-11L},
      {2452334.5L - 0.25L / 24, {1, 3, 2002}, 0.45L, 1e-11L},   // 28 February 2002 is the last of the month
      {2451603.5L + 23.25L / 24, {1, 3, 2000}, 0.15L, 1e-11L},  // 29 February 2000 exists
  };
  ExpectDates(cases);
}

TEST(JDToCal, DaysOfTheYearRoundTrip) {
  // Day k of the run comes back as 30 December 2001 plus k days just below 23.60, and
  // converting that forward again gives the Julian date back exactly.
  const Real start = CalToJD(CalDate{0, 1, 2002}, 0.0L);
  for (int k = 0; k <= 366; ++k) {
    SCOPED_TRACE(testing::Message() << "day " << k);
    CalDate date{};
    Real hm = 0;
    JDToCal(date, hm, start + k);
    EXPECT_TRUE(SameDate(date, GregorianPlusDays(30, 12, 2001, k)));
    EXPECT_LE(std::fabs(hm - JustBeforeMidnight), 1e-13L);
    EXPECT_LT(hm, 23.60L);
    EXPECT_EQ(CalToJD(date, hm), start + k);
  }
}

TEST(JDToCal, InstantsAtMidnightComeBackAsTheSameInstant) {
  // From Julian date 2^21 on (the year 1030) the subtraction of 1/24 rounds just below the
  // hour and the instant comes back as the day before just below 23.60; below 2^21 it
  // rounds to the hour and comes back as 0.00 of the same day.
  struct Case {
    CalDate date;
    CalDate back;
    Real hm;
  };
  const Case cases[] = {
      {{15, 10, 1582}, {4, 10, 1582}, 23.60L},  // the Julian-date day 2299160 is still Julian
      {{16, 10, 1582}, {15, 10, 1582}, 23.60L},
      {{1, 3, 2000}, {29, 2, 2000}, 23.60L},
      {{1, 3, 1900}, {28, 2, 1900}, 23.60L},
      {{1, 3, 1500}, {29, 2, 1500}, 23.60L},
      {{1, 1, 1200}, {31, 12, 1199}, 23.60L},
      {{1, 1, 2100}, {31, 12, 2099}, 23.60L},
      {{1, 1, 1}, {1, 1, 1}, 0.0L},
      {{1, 3, 1000}, {1, 3, 1000}, 0.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
    const Real jd = CalToJD(c.date, 0.0L);
    CalDate date{};
    Real hm = 0;
    JDToCal(date, hm, jd);
    EXPECT_TRUE(SameDate(date, c.back));
    EXPECT_LE(std::fabs(hm - c.hm), 2e-11L) << static_cast<double>(hm);
    EXPECT_LT(hm, 23.60L);
  }
}

TEST(JDToCal, OutsideTheDayNumbersThrows) {
  CalDate date{};
  Real hm = 0;
  for (Real jd : {3e9L, -3e9L, std::numeric_limits<Real>::infinity(), std::numeric_limits<Real>::quiet_NaN()}) {
    SCOPED_TRACE(testing::Message() << "jd " << static_cast<double>(jd));
    EXPECT_THROW(JDToCal(date, hm, jd), MathError);
  }
}

}  // namespace
