// The place's columns of the year table: the run's own columns unchanged beside them,
// the cells of a day with and without sunrise (the polar cases at 70 N), the CSV's
// times, the command line's place and zone with their usage errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/YearTable.h"
#include "astro/TrueSun.h"
#include "state/AppState.h"
#include "tests/app/table_main_run.h"

namespace {

class PlaceTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    ResetTrueSun();
    InitOrbitConstants();
    EccentricityOn = ObliquityOn = true;
  }

  static std::size_t Column(const YearTableData& t, Quantity q) {
    for (std::size_t i = 0; i < t.columns.size(); ++i)
      if (t.columns[i].quantity == q) return i;
    ADD_FAILURE() << "no column of that quantity";
    return 0;
  }

  // The row of a date of 2002.
  static std::size_t Row(const YearTableData& t, int day, int month) {
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      const CalDate& d = t.rows[r][1].date;
      if (d.year == 2002 && d.month == month && d.day == day) return r;
    }
    ADD_FAILURE() << "no row for " << day << "." << month << ".";
    return 0;
  }
};

// The place's columns come after the run's, whose cells stay exactly as without a place,
// and every CSV line starts as the one without a place does.
TEST_F(PlaceTableTest, ThePlaceAddsColumnsAndChangesNoneOfTheRun) {
  const TablePlace karlsruhe{{49.01L, 8.40L}, 60, false};
  for (bool reference : {false, true}) {
    SCOPED_TRACE(reference ? "with the real sun" : "the model alone");
    const YearTableData plain = YearTableValues(false, reference);
    const YearTableData placed = YearTableValues(false, reference, karlsruhe);
    ASSERT_EQ(placed.rows.size(), plain.rows.size());
    ASSERT_EQ(placed.columns.size(), plain.columns.size() + (reference ? 14u : 7u));
    for (std::size_t r = 0; r < plain.rows.size(); ++r) {
      for (std::size_t c = 0; c < plain.columns.size(); ++c) {
        ASSERT_EQ(static_cast<int>(placed.rows[r][c].kind), static_cast<int>(plain.rows[r][c].kind));
        ASSERT_EQ(placed.rows[r][c].value, plain.rows[r][c].value) << r << " " << c;
      }
    }
    const CsvDialect german{';', ','};
    const std::string a = CsvText(plain, german), b = CsvText(placed, german);
    std::size_t i = 0, j = 0;
    while (i < a.size()) {
      const std::size_t end = a.find("\r\n", i);
      ASSERT_EQ(b.compare(j, end - i, a, i, end - i), 0) << "line from " << i;
      i = end + 2;
      j = b.find("\r\n", j) + 2;
    }
  }
}

// A day in Karlsruhe: the CSV writes times as hh:mm:ss and the correction as +m:ss; the
// numbers are those of the model at the place (true noon 12:27 in mid-June, the sun up
// from 4:21 to 20:33 zone time, 26 min 59 s to add to the sundial).
TEST_F(PlaceTableTest, ADayAtKarlsruhe) {
  const YearTableData t = YearTableValues(false, false, TablePlace{{49.01L, 8.40L}, 60, false});
  const std::size_t r = Row(t, 16, 6);
  EXPECT_EQ(TimeOfDayText(t.rows[r][Column(t, Quantity::TrueNoon)].value), "12:26:59");
  EXPECT_EQ(t.rows[r][Column(t, Quantity::SundialText)].text, "+26:59");
  EXPECT_EQ(TimeOfDayText(t.rows[r][Column(t, Quantity::Sunrise)].value), "04:21:04");
  EXPECT_EQ(TimeOfDayText(t.rows[r][Column(t, Quantity::Sunset)].value), "20:33:04");
  EXPECT_EQ(t.rows[r][Column(t, Quantity::PolarDay)].kind, TableCell::Kind::Empty);
  const std::string csv = CsvText(t, CsvDialect{';', ','});
  EXPECT_NE(csv.find(";12:26:59;\"26,98"), std::string::npos);
  EXPECT_NE(csv.find(";+26:59;04:21:04;20:33:04;\"16,2"), std::string::npos);
  // The earliest sunset comes before the shortest day, the latest sunrise after it.
  std::size_t earliest = 0, latest = 0, shortest = 0;
  const std::size_t set = Column(t, Quantity::Sunset), rise = Column(t, Quantity::Sunrise),
                    light = Column(t, Quantity::Daylight);
  for (std::size_t i = 2; i < t.rows.size(); ++i) {
    if (t.rows[i][set].value < t.rows[earliest][set].value) earliest = i;
    if (t.rows[i][rise].value > t.rows[latest][rise].value) latest = i;
    if (t.rows[i][light].value < t.rows[shortest][light].value) shortest = i;
  }
  EXPECT_EQ(t.rows[shortest][1].date.month, 12);
  EXPECT_LT(t.rows[earliest][1].date.day, t.rows[shortest][1].date.day);
  EXPECT_EQ(t.rows[latest][1].date.month, 1);
}

// At 70 N the sun does not set in June and does not rise in December: no times, the
// note in its column, 24 h and 0 h of daylight; with the real sun the same.
TEST_F(PlaceTableTest, PolarDayAndNightAt70North) {
  const YearTableData t = YearTableValues(false, true, TablePlace{{70.0L, 20.0L}, 60, false});
  struct Day {
    int day, month;
    const char* note;
    Real daylight;
  };
  for (const Day& d : {Day{21, 6, "Polartag", 24}, Day{21, 12, "Polarnacht", 0}}) {
    SCOPED_TRACE(d.note);
    const std::vector<TableCell>& row = t.rows[Row(t, d.day, d.month)];
    for (Quantity q : {Quantity::Sunrise, Quantity::Sunset, Quantity::RealSunrise, Quantity::RealSunset})
      EXPECT_EQ(row[Column(t, q)].kind, TableCell::Kind::Empty);
    EXPECT_EQ(row[Column(t, Quantity::PolarDay)].text, d.note);
    EXPECT_EQ(row[Column(t, Quantity::Daylight)].value, d.daylight);
    EXPECT_EQ(row[Column(t, Quantity::RealDaylight)].value, d.daylight);
    EXPECT_EQ(row[Column(t, Quantity::TrueNoon)].kind, TableCell::Kind::Time);
  }
  // In March the sun rises and sets there.
  const std::vector<TableCell>& march = t.rows[Row(t, 21, 3)];
  EXPECT_EQ(march[Column(t, Quantity::Sunrise)].kind, TableCell::Kind::Time);
  EXPECT_EQ(march[Column(t, Quantity::PolarDay)].kind, TableCell::Kind::Empty);
}

TEST_F(PlaceTableTest, TimesAndCorrectionsAsText) {
  EXPECT_EQ(TimeOfDayText(12.5L), "12:30:00");
  EXPECT_EQ(TimeOfDayText(4.0L + 21.0L / 60 + 3.6L / 3600), "04:21:04");
  EXPECT_EQ(TimeOfDayText(23.99999L), "24:00:00");
  EXPECT_EQ(TimeOfDayText(-1.0L / 6), "-00:10:00");
  EXPECT_EQ(MinutesSecondsText(26.4L), "+26:24");
  EXPECT_EQ(MinutesSecondsText(-3.0L - 5.0L / 60), "-3:05");
  EXPECT_EQ(MinutesSecondsText(0.004L), "+0:00");
}

// Wrong places and zones are usage errors naming the option and its range; a zone
// without a place too. Good ones write the table.
TEST_F(PlaceTableTest, PlaceAndZoneOnTheCommandLine) {
  const char* const PlaceRange = "--place needs the latitude (-90 to 90) and the longitude (-180 to 180)";
  const char* const ZoneRange = "--zone needs the zone's standard time as hours from UT, -14 to +14";
  struct Bad {
    std::vector<std::string> extra;
    const char* message;
  };
  const Bad bad[] = {
      {{"--place", "91,0"}, PlaceRange},
      {{"--place", "0,181"}, PlaceRange},
      {{"--place", "-90.5,0"}, PlaceRange},
      {{"--place", "Karlsruhe"}, PlaceRange},
      {{"--place", "49,01;8,40"}, PlaceRange},
      {{"--place", "49.01N,8.40N"}, PlaceRange},
      {{"--place", ""}, PlaceRange},
      {{"--place", "49,8", "--zone", "15"}, ZoneRange},
      {{"--place", "49,8", "--zone", "-14:30"}, ZoneRange},
      {{"--place", "49,8", "--zone", "CET"}, ZoneRange},
      {{"--place", "49,8", "--zone", "1.5"}, ZoneRange},
      {{"--zone", "1"}, "--zone needs --place"},
      {{"--place"}, "usage:"},
      {{"--place", "49,8", "--place", "50,8"}, "usage:"},
  };
  std::string err;
  for (const Bad& b : bad) {
    std::vector<std::string> args = {"--table", "/dev/null", "--answers", "jjn"};
    args.insert(args.end(), b.extra.begin(), b.extra.end());
    SCOPED_TRACE(b.extra.back());
    EXPECT_EQ(RunTableMain(args, err), 2);
    EXPECT_NE(err.find(b.message), std::string::npos) << err;
  }
  for (const std::vector<std::string>& good :
       {std::vector<std::string>{"--place", "49.01,8.40", "--zone", "+1"},
        std::vector<std::string>{"--place", "33.9S,18.4E", "--zone", "2"},
        std::vector<std::string>{"--zone", "-3:30", "--place", "47.6,-52.7"},
        std::vector<std::string>{"--place", "0,0"}}) {
    std::vector<std::string> args = {"--table", "/dev/null", "--answers", "all"};
    args.insert(args.end(), good.begin(), good.end());
    EXPECT_EQ(RunTableMain(args, err), 0) << err;
  }
}

}  // namespace
