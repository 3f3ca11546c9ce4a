// The year table: the same values as a year of day steps on the screen, the worked
// values of the four cases, the spreadsheet format, and a file that is either whole or
// left as it was.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/AppMain.h"
#include "app/TableFile.h"
#include "app/YearTable.h"
#include "astro/Calendar.h"
#include "astro/RealSun.h"
#include "math/Scalar.h"
#include "platform/text/PlatformError.h"
#include "tests/app/app_fixture.h"
#include "tests/app/table_main_run.h"
#include "tests/support/csv_fields.h"
#include "tests/support/read_file.h"
#include "tests/support/real_near.h"
#ifndef _WIN32
#include "tests/support/file_size_limit.h"
#include "tests/support/program_copy.h"
#include "tests/support/temp_dir.h"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 367;
constexpr int kColumns = 8;
// With --reference: the real sun's equation of time and the model's difference.
constexpr int kReferenceColumns = 10;

// One row of the table as read back: the day, the date text and the numbers.
struct Row {
  int day = -1;
  std::string date;
  Real value[8] = {};    // eot, day-length deviation, declination, three rates; real sun, difference
  bool empty[8] = {};    // the field was empty (value 0 then)
  std::string field[8];  // the fields as written
};
enum Column { Eot, DayLength, Declination, LambdaRateCol, AlphaRateCol, MeanRateCol, RealEot, ModelMinusReal };

// The fields that stay empty: those of day 0 that need a previous day.
bool EmptyOnDayZero(int col) { return col == DayLength || col == LambdaRateCol || col == AlphaRateCol; }

// An ISO date field as the date line writes day and month: "2002-01-01" gives " 1. 1.".
std::string ScreenDate(const std::string& iso) {
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return "not an ISO date: " + iso;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d.%2d.", std::atoi(iso.c_str() + 8), std::atoi(iso.c_str() + 5));
  return buf;
}

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(sep, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// A field without the quotes that a field with a comma has in the file.
std::string Unquoted(const std::string& field) {
  return field.size() >= 2 && field.front() == '"' && field.back() == '"' ? field.substr(1, field.size() - 2)
                                                                          : field;
}

// Reads a number written with a decimal comma; fails the test on anything else.
Real ParseNumber(const std::string& field) {
  EXPECT_EQ(field.find('.'), std::string::npos) << field;
  std::string c = field;
  for (char& ch : c)
    if (ch == ',') ch = '.';
  char* end = nullptr;
  const Real v = std::strtold(c.c_str(), &end);
  EXPECT_TRUE(end && *end == '\0' && !c.empty()) << "not a number: '" << field << "'";
  return v;
}

// The table's rows after the byte order mark and the header; checks the line ends and
// the number of fields of every line.
std::vector<Row> ParseTable(const std::string& text, int columns = kColumns) {
  std::vector<Row> rows;
  EXPECT_EQ(text.compare(0, 3, "\xEF\xBB\xBF"), 0) << "no UTF-8 byte order mark";
  std::vector<std::string> lines = Split(text.substr(3), '\n');
  EXPECT_EQ(lines.back(), "") << "the last line has no line end";
  lines.pop_back();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line " << i + 1 << " does not end in CRLF";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f = Split(line, ';');
    // A field with a comma is quoted, and only such a field: the quotes come off here.
    for (std::string& field : f) {
      const bool quoted = field != Unquoted(field);
      field = Unquoted(field);
      EXPECT_EQ(quoted, field.find(',') != std::string::npos) << "line " << i + 1 << ": " << field;
    }
    EXPECT_EQ(f.size(), static_cast<std::size_t>(columns)) << "line " << i + 1 << ": " << line;
    if (i == 0 || f.size() != static_cast<std::size_t>(columns)) continue;
    Row r;
    r.day = std::atoi(f[0].c_str());
    EXPECT_EQ(f[0], std::to_string(r.day));
    r.date = f[1];
    for (std::size_t c = 0; c + 2 < f.size(); ++c) {
      r.field[c] = f[2 + c];
      r.empty[c] = f[2 + c].empty();
      if (!r.empty[c]) r.value[c] = ParseNumber(f[2 + c]);
    }
    rows.push_back(r);
  }
  return rows;
}

using testsupport::ReadWholeFile;

[[maybe_unused]] void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The table for the given switches, as YearTable writes it.
std::vector<Row> TableFor(bool ecc, bool obl, bool withReference = false) {
  InitOrbitConstants();
  EccentricityOn = ecc;
  ObliquityOn = obl;
  return ParseTable(YearTable(withReference), withReference ? kReferenceColumns : kColumns);
}

// ---------------------------------------------------------------------------------
// A year of day steps in the running program against the table.

// What one day step left behind: its values and the five text lines as read back.
struct StepRecord {
  int day = -1;
  CalDate date{};
  Real value[6] = {};
};
std::vector<StepRecord> Steps;

// The program's timer procedure, and after every tick that made a day step the values
// that step used for its curves and text lines.
void RecordingTimer() {
  const int before = DayCount;
  AppTimerStep();
  if (DayCount == before) return;
  StepRecord s;
  s.day = before;
  Real hm = 0;
  JDToCal(s.date, hm, StartJD + before);
  s.value[Eot] = PrevEot;
  s.value[DayLength] = PrevDayLengthDiff;
  s.value[Declination] = SunDeclination / DegToRad;
  s.value[LambdaRateCol] = LambdaRate;
  s.value[AlphaRateCol] = AlphaRate;
  s.value[MeanRateCol] = MeanMotion / DegToRad;
  Steps.push_back(s);
}

std::vector<platform::ColorRef> ScreenPixels() {
  return std::vector<platform::ColorRef>(GraphCanvas->Pixels(),
                                         GraphCanvas->Pixels() + GraphCanvas->Width() * GraphCanvas->Height());
}

struct Case {
  const char* name;
  const char* ecc;
  const char* obl;
  const char* inside;
};

class TableAgainstScreen : public AppRun, public ::testing::WithParamInterface<Case> {};

// The answers go through the dialogs, "e" starts continuous stepping, and every tick
// is a day step of the real program; afterwards the table for the same answers must
// hold exactly the same numbers, and the screen must show the table's date and the
// table's values as the text lines round them.
TEST_P(TableAgainstScreen, YearOfDayStepsGivesTheTablesValues) {
  const Case& c = GetParam();
  Steps.clear();
  Start("ticks 1\n" + Answers(c.ecc, c.obl, c.inside) + "type e\nticks 367\n", 1024, 768, RecordingTimer);
  ASSERT_EQ(Steps.size(), static_cast<std::size_t>(kDays));

  // What the screen shows on the last day (366), read before the table's run changes the state.
  SetTextAlign(0, 0);
  const std::vector<Row> table = [&] {
    const bool ecc = EccentricityOn, obl = ObliquityOn;
    const std::vector<platform::ColorRef> snapshot = ScreenPixels();
    // The screen's run was the first of its program, with the true sun's memory at its start.
    std::vector<Row> rows = TableFor(ecc, obl);
    // The table's run draws nothing.
    EXPECT_TRUE(ScreenPixels() == snapshot);
    return rows;
  }();
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kDays));

  for (std::size_t d = 0; d < kDays; ++d) {
    SCOPED_TRACE("day " + std::to_string(d));
    EXPECT_EQ(Steps[d].day, d);
    EXPECT_EQ(table[d].day, d);
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", Steps[d].date.year, Steps[d].date.month, Steps[d].date.day);
    EXPECT_EQ(table[d].date, iso);
    for (int col = 0; col < 6; ++col) {
      // Day 0 has no previous day: its day length and true-sun rates are empty cells.
      EXPECT_EQ(table[d].empty[col], d == 0 && EmptyOnDayZero(col)) << "column " << col + 2;
      if (table[d].empty[col]) continue;
      // 21 digits give every bit back, the sign of a zero included.
      EXPECT_EQ(table[d].value[col], Steps[d].value[col]) << "column " << col + 2;
      EXPECT_EQ(std::signbit(table[d].value[col]), std::signbit(Steps[d].value[col])) << "column " << col + 2;
    }
  }

  // The last day's text lines are the table's last row, rounded as the screen rounds.
  const Row& last = table.back();
  const auto stands = [](int y, const std::string& text) {
    const std::vector<platform::ColorRef> before = ScreenPixels();
    DrawText(0, y, text, Black);
    return ScreenPixels() == before;
  };
  const std::string deg(1, DegreeSign);
  EXPECT_TRUE(stands(180, "   Datum = " + ScreenDate(last.date)));
  EXPECT_TRUE(stands(200, "   delta =" + RealToText(last.value[Declination], 2.1L) + deg));
  EXPECT_TRUE(stands(220, " vlambda =" + RealToText(last.value[LambdaRateCol], 1.3L) + deg + "/d"));
  EXPECT_TRUE(stands(240, "  valpha =" + RealToText(last.value[AlphaRateCol], 1.3L) + deg + "/d"));
  EXPECT_TRUE(stands(260, " valpham =" + RealToText(last.value[MeanRateCol], 1.3L) + deg + "/d"));
}

INSTANTIATE_TEST_SUITE_P(Answers, TableAgainstScreen,
                         ::testing::Values(Case{"jjn", "j", "j", "n"}, Case{"jnj", "j", "n", "j"},
                                           Case{"njj", "n", "j", "j"}, Case{"nnn", "n", "n", "n"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---------------------------------------------------------------------------------
// The worked values.

class YearTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAppState();
    ResetTrueSun();
  }
};

TEST_F(YearTableTest, DayZeroOfEveryCase) {
  for (bool ecc : {true, false}) {
    for (bool obl : {true, false}) {
      SCOPED_TRACE(std::string(ecc ? "with" : "without") + " eccentricity, " + (obl ? "with" : "without") +
                   " obliquity");
      const std::vector<Row> t = TableFor(ecc, obl);
      ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
      // The date the screen shows for day 0 (the start instant converts back to a hair
      // before midnight of 31 December), as an ISO date.
      EXPECT_EQ(t[0].date, "2001-12-30");
      // The day length and the rates would compare day 0 with itself: empty cells, where
      // the program has no value yet; the other columns are filled.
      for (int col = 0; col < 6; ++col) EXPECT_EQ(t[0].empty[col], EmptyOnDayZero(col)) << col;
      for (std::size_t d = 1; d < kDays; ++d)
        for (int col = 0; col < 6; ++col) EXPECT_FALSE(t[d].empty[col]) << d << " " << col;
      // Day 0's equation of time is the offset alone: mean and true sun start together.
      EXPECT_REAL_NEAR(t[0].value[Eot], obl ? -2.8L : 0, 1e-12L);
      for (const Row& r : t) EXPECT_REAL_NEAR(r.value[MeanRateCol], 0.98561L, 1e-15L) << r.day;
      EXPECT_EQ(t[1].date, "2001-12-31");
      EXPECT_EQ(t[2].date, "2002-01-01");
      EXPECT_EQ(t[33].date, "2002-02-01");
      EXPECT_EQ(t[366].date, "2002-12-31");
      for (std::size_t d = 0; d < kDays; ++d) EXPECT_EQ(t[d].day, d);
    }
  }
}

TEST_F(YearTableTest, WithBothSwitchesTheTrueSunsWorkedValues) {
  const std::vector<Row> t = TableFor(true, true);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
  EXPECT_REAL_NEAR(t[0].value[Declination], -23.1818343140L, 1e-9L);
  EXPECT_REAL_NEAR(t[1].value[Declination], -23.1075044882L, 1e-9L);
  EXPECT_REAL_NEAR(t[1].value[LambdaRateCol], 1.0192021182L, 1e-9L);
  EXPECT_REAL_NEAR(t[1].value[AlphaRateCol], 1.1054634871L, 1e-9L);
  // From the true sun's right ascensions 279.9857938819 (day 0) and 281.0912573690 (day 1):
  // -(281.0912573690 - 279.9857938819 - 0.98561) * 4 - 2.8 minutes.
  EXPECT_REAL_NEAR(t[1].value[Eot], -3.2794139484L, 1e-8L);
  // The day length: the decrease of the equation of time, in seconds.
  EXPECT_REAL_NEAR(t[1].value[DayLength], (t[0].value[Eot] - t[1].value[Eot]) * 60, 1e-12L);
  // The curve as every almanac has it: its minimum of about -14.3 minutes around 11
  // February (day 43), its maximum of about +16.4 around 3 November (day 308).
  const auto low =
      std::min_element(t.begin(), t.end(), [](const Row& a, const Row& b) { return a.value[Eot] < b.value[Eot]; });
  const auto high =
      std::max_element(t.begin(), t.end(), [](const Row& a, const Row& b) { return a.value[Eot] < b.value[Eot]; });
  EXPECT_NEAR(low->day, 43, 3);
  EXPECT_REAL_NEAR(low->value[Eot], -14.3L, 0.2L);
  EXPECT_NEAR(high->day, 308, 3);
  EXPECT_REAL_NEAR(high->value[Eot], 16.4L, 0.2L);
}

TEST_F(YearTableTest, WithoutEccentricityTheMeanMotionAndTheWorkedRates) {
  const std::vector<Row> t = TableFor(false, true);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
  EXPECT_REAL_NEAR(t[0].value[Declination], -23.1735800967L, 1e-9L);
  EXPECT_REAL_NEAR(t[1].value[AlphaRateCol], 1.0689095413L, 1e-9L);
  for (std::size_t d = 1; d < kDays; ++d) EXPECT_REAL_NEAR(t[d].value[LambdaRateCol], 0.98561L, 1e-12L) << d;
}

TEST_F(YearTableTest, WithoutObliquityRightAscensionIsLongitude) {
  const std::vector<Row> t = TableFor(true, false);
  for (const Row& r : t) {
    EXPECT_EQ(r.value[Declination], 0) << r.day;
    EXPECT_EQ(r.value[AlphaRateCol], r.value[LambdaRateCol]) << r.day;
  }
}

TEST_F(YearTableTest, WithoutEitherTheCurvesLieOnZero) {
  const std::vector<Row> t = TableFor(false, false);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
  for (const Row& r : t) {
    EXPECT_REAL_NEAR(r.value[Eot], 0, 1e-12L) << r.day;
    EXPECT_REAL_NEAR(r.value[DayLength], 0, 1e-10L) << r.day;
    EXPECT_EQ(r.value[Declination], 0) << r.day;
  }
}

TEST_F(YearTableTest, HeaderAndFormatForAGermanSpreadsheet) {
  InitOrbitConstants();
  EccentricityOn = ObliquityOn = true;
  const std::string text = YearTable();
  const std::string header =
      "\xEF\xBB\xBFTag;Datum (23 Uhr UT);Zeitgleichung in min;(Tagesl\xC3\xA4nge-24h) in s;Deklination delta in \xC2\xB0;"
      "vlambda (ekliptikale L\xC3\xA4nge) in \xC2\xB0/d;valpha (Rektaszension) in \xC2\xB0/d;"
      "valpham (mittlere Sonne) in \xC2\xB0/d\r\n";
  EXPECT_EQ(text.compare(0, header.size(), header), 0) << text.substr(0, header.size());
  // A header and one row per day; ParseTable checks the line ends and field counts.
  EXPECT_EQ(ParseTable(text).size(), static_cast<std::size_t>(kDays));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kDays + 1);
  // Full precision: far more digits than the screen's three decimals.
  const std::vector<std::string> row1 = Split(Split(text, '\n')[2], ';');
  EXPECT_EQ(row1[0], "1");
  EXPECT_GE(row1[2].size(), 20u) << row1[2];
  EXPECT_EQ(row1[2].compare(0, 9, "\"-3,27941"), 0) << row1[2];
  EXPECT_EQ(row1[2].back(), '"') << "a number with a decimal comma is quoted";
}

// The four cases side by side hold exactly the fields of the four single tables, in
// columns named by the case: first the four equations of time, then the four day lengths.
TEST_F(YearTableTest, AllCasesSideBySideAreTheFourSingleTables) {
  InitOrbitConstants();
  EccentricityOn = true;
  ObliquityOn = false;
  const std::string all = YearTableOfAllCases();
  // The switches of the program stay as they were.
  EXPECT_TRUE(EccentricityOn);
  EXPECT_FALSE(ObliquityOn);

  struct Single {
    const char* name;
    bool ecc, obl;
  };
  const Single cases[] = {{"mit Exzentrizit\xC3\xA4t, mit Schiefe", true, true},
                          {"mit Exzentrizit\xC3\xA4t, ohne Schiefe", true, false},
                          {"ohne Exzentrizit\xC3\xA4t, mit Schiefe", false, true},
                          {"ohne Exzentrizit\xC3\xA4t, ohne Schiefe", false, false}};
  std::vector<std::vector<Row>> singles;
  for (const Single& c : cases) singles.push_back(TableFor(c.ecc, c.obl));

  ASSERT_EQ(all.compare(0, 3, "\xEF\xBB\xBF"), 0);
  std::vector<std::string> lines = Split(all.substr(3), '\n');
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDays + 2));
  EXPECT_EQ(lines.back(), "");
  for (std::string& l : lines) {
    if (l.empty()) continue;
    EXPECT_EQ(l.back(), '\r');
    l.pop_back();
  }
  std::string header = "Tag;Datum (23 Uhr UT)";
  for (const char* column : {"Zeitgleichung in min", "(Tagesl\xC3\xA4nge-24h) in s"})
    for (const Single& c : cases) header += std::string(";\"") + column + " (" + c.name + ")\"";
  EXPECT_EQ(lines[0], header);
  for (std::size_t d = 0; d < kDays; ++d) {
    SCOPED_TRACE("day " + std::to_string(d));
    const std::vector<std::string> f = Split(lines[d + 1], ';');
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ(f[0], std::to_string(d));
    EXPECT_EQ(f[1], singles[0][d].date);
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(Unquoted(f[2 + k]), singles[k][d].field[Eot]) << cases[k].name;
      EXPECT_EQ(Unquoted(f[6 + k]), singles[k][d].field[DayLength]) << cases[k].name;
    }
  }
  // The cases differ: each column is its own case's.
  EXPECT_NE(singles[0][100].field[Eot], singles[1][100].field[Eot]);
  EXPECT_NE(singles[1][100].field[Eot], singles[2][100].field[Eot]);
}

// The lines of a CSV text after its byte order mark, without their CRLF.
std::vector<std::string> CsvLines(const std::string& text) {
  std::vector<std::string> lines = Split(text.substr(3), '\n');
  lines.pop_back();
  for (std::string& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  return lines;
}

// The English dialect (commas, decimal points) holds the German table's fields, each
// number with a point for its comma; every field an import splits at (comma, semicolon)
// is quoted, so both dialects split into the same columns with LibreOffice's defaults.
TEST_F(YearTableTest, TheEnglishDialectHoldsTheGermanFields) {
  InitOrbitConstants();
  EccentricityOn = ObliquityOn = true;
  for (const bool allCases : {false, true}) {
    SCOPED_TRACE(allCases ? "all cases" : "one case");
    const YearTableData table = YearTableValues(allCases, true);
    const std::string german = CsvText(table, CsvDialect{';', ','});
    const std::string english = CsvText(table, CsvDialect{',', '.'});
    EXPECT_EQ(german, CsvText(table)) << "German is the default here";
    const std::vector<std::string> de = CsvLines(german), en = CsvLines(english);
    ASSERT_EQ(de.size(), en.size());
    for (std::size_t i = 0; i < de.size(); ++i) {
      std::vector<std::string> want = testsupport::CsvFields(de[i], ';');
      if (i > 0)
        for (std::string& f : want) std::replace(f.begin(), f.end(), ',', '.');
      EXPECT_EQ(testsupport::CsvFields(en[i], ','), want) << "line " << i + 1;
      // Split at every separator the import dialog takes, the columns stay.
      for (const char other : {',', ';', '\t'}) {
        EXPECT_EQ(testsupport::CsvFields(en[i], other).size(), other == ',' ? want.size() : 1u) << en[i];
        EXPECT_EQ(testsupport::CsvFields(de[i], other).size(), other == ';' ? want.size() : 1u) << de[i];
      }
    }
    EXPECT_NE(en[1].find(",-2.8000000000001"), std::string::npos) << en[1];
  }
}

// The date of every row is the UT date of its instant, 23:00 UT (0 h CET of the next day).
TEST_F(YearTableTest, TheDateIsTheInstantsDateInUT) {
  const std::vector<Row> t = TableFor(true, true);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
  for (const Row& r : t) {
    const Real jd = StartJD + r.day;
    // The hour in UT: a Julian day begins at noon.
    const Real hours = (jd + 0.5L - std::floor(jd + 0.5L)) * 24;
    EXPECT_REAL_NEAR(hours, 23, 1e-6L) << r.day;
    // The civil date of the Julian day number (Fliegel and Van Flandern).
    const long j = static_cast<long>(std::floor(jd + 0.5L));
    long l = j + 68569;
    const long n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long k = 80 * l / 2447;
    const long day = l - 2447 * k / 80;
    l = k / 11;
    const long month = k + 2 - 12 * l, year = 100 * (n - 49) + i + l;
    char iso[64];
    std::snprintf(iso, sizeof iso, "%04ld-%02ld-%02ld", year, month, day);
    EXPECT_EQ(r.date, iso) << r.day;
  }
  EXPECT_EQ(t[0].date, "2001-12-30");
  EXPECT_EQ(t[2].date, "2002-01-01") << "day 1 is 1 January 0 h CET, day 2 its 23:00 UT";
}

// The true sun's solve starts from the previous result, which moves the last digits;
// every table is that of the first run of a program, whatever ran before it.
TEST_F(YearTableTest, TwoTablesInARowAreEqual) {
  InitOrbitConstants();
  EccentricityOn = true;
  ObliquityOn = true;
  const std::string first = YearTable();
  EXPECT_EQ(YearTable(), first);
}

// ---------------------------------------------------------------------------------
// The real sun beside the model (--reference).

const std::string ReferenceHeaderFields = ";Zeitgleichung genau in min;Modell - genau in s\r\n";

// The two columns come only with the option, after the model's eight, which stay as
// they are, field for field.
TEST_F(YearTableTest, ReferenceColumnsOnlyWithTheOption) {
  InitOrbitConstants();
  EccentricityOn = ObliquityOn = true;
  const std::vector<std::string> plain = Split(YearTable(), '\n');
  const std::vector<std::string> withReference = Split(YearTable(true), '\n');
  ASSERT_EQ(plain.size(), withReference.size());
  EXPECT_EQ(plain[0].find("genau"), std::string::npos) << plain[0];
  const std::string header = withReference[0] + "\n";
  ASSERT_GE(header.size(), ReferenceHeaderFields.size());
  EXPECT_EQ(header.substr(header.size() - ReferenceHeaderFields.size()), ReferenceHeaderFields) << header;
  for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    const std::string model = plain[i].substr(0, plain[i].size() - 1);  // without the CR
    EXPECT_EQ(withReference[i].compare(0, model.size(), model), 0) << withReference[i];
    EXPECT_EQ(withReference[i][model.size()], ';') << withReference[i];
  }
  EXPECT_EQ(ParseTable(YearTable(true), kReferenceColumns).size(), static_cast<std::size_t>(kDays));
}

// The real sun at each row's instant (StartJD + day, UTC), checked at four days by an
// independent computation given to three decimals; it is the same in every case.
TEST_F(YearTableTest, ReferenceIsTheRealSunAtTheRowsInstant) {
  const std::vector<Row> both = TableFor(true, true, true);
  ASSERT_EQ(both.size(), static_cast<std::size_t>(kDays));
  const struct {
    std::size_t day;
    Real minutes;
  } checked[] = {{0, -2.796L}, {42, -14.225L}, {135, 3.698L}, {307, 16.427L}};
  for (const auto& c : checked)
    EXPECT_REAL_NEAR(both[c.day].value[RealEot], c.minutes, 0.0005L) << "day " << c.day;
  for (std::size_t d = 0; d < kDays; ++d) EXPECT_EQ(both[d].value[RealEot], RealEquationOfTime(StartJD + d)) << d;
  for (bool ecc : {true, false}) {
    for (bool obl : {true, false}) {
      const std::vector<Row> t = TableFor(ecc, obl, true);
      for (std::size_t d = 0; d < kDays; ++d) EXPECT_EQ(t[d].field[RealEot], both[d].field[RealEot]) << d;
    }
  }
}

// The difference is the model's equation of time minus the real sun's, in seconds,
// from the two numbers as written, to the last of its 21 digits; in every case.
TEST_F(YearTableTest, DifferenceIsModelMinusReference) {
  for (bool ecc : {true, false}) {
    for (bool obl : {true, false}) {
      SCOPED_TRACE(std::string(ecc ? "with" : "without") + " eccentricity, " + (obl ? "with" : "without") +
                   " obliquity");
      const std::vector<Row> t = TableFor(ecc, obl, true);
      ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
      for (const Row& r : t) {
        const Real difference = (r.value[Eot] - r.value[RealEot]) * 60;
        char written[64];
        std::snprintf(written, sizeof written, "%.21LG", difference);
        std::string expected = written;
        std::replace(expected.begin(), expected.end(), '.', ',');
        EXPECT_EQ(r.field[ModelMinusReal], expected) << "day " << r.day;
      }
    }
  }
}

// With --answers all the real sun comes once, after the four cases' columns, and then
// the model's difference for each case, each exactly as in the single table of its case.
TEST_F(YearTableTest, AllCasesWithTheRealSun) {
  InitOrbitConstants();
  const std::vector<std::string> plain = Split(YearTableOfAllCases(), '\n');
  const std::vector<std::string> lines = Split(YearTableOfAllCases(true), '\n');
  ASSERT_EQ(lines.size(), plain.size());
  const struct {
    const char* name;
    bool ecc, obl;
  } cases[] = {{"mit Exzentrizit\xC3\xA4t, mit Schiefe", true, true},
               {"mit Exzentrizit\xC3\xA4t, ohne Schiefe", true, false},
               {"ohne Exzentrizit\xC3\xA4t, mit Schiefe", false, true},
               {"ohne Exzentrizit\xC3\xA4t, ohne Schiefe", false, false}};
  std::vector<std::vector<Row>> singles;
  for (const auto& c : cases) singles.push_back(TableFor(c.ecc, c.obl, true));

  std::string header = plain[0].substr(0, plain[0].size() - 1) + ";Zeitgleichung genau in min";
  for (const auto& c : cases) header += std::string(";\"Modell - genau in s (") + c.name + ")\"";
  EXPECT_EQ(lines[0], header + "\r");
  for (std::size_t d = 0; d < kDays; ++d) {
    SCOPED_TRACE("day " + std::to_string(d));
    const std::string& line = lines[d + 1];
    const std::string& model = plain[d + 1];
    // The four cases' columns stay as they are.
    EXPECT_EQ(line.compare(0, model.size() - 1, model, 0, model.size() - 1), 0) << line;
    const std::vector<std::string> f = Split(line.substr(0, line.size() - 1), ';');
    ASSERT_EQ(f.size(), 15u);
    EXPECT_EQ(Unquoted(f[10]), singles[0][d].field[RealEot]);
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(Unquoted(f[11 + k]), singles[k][d].field[ModelMinusReal]) << cases[k].name;
  }
}

// How good the model is: with both causes, over days 1 ... 365, the model is off the
// real sun by 7.2 s at most and by 3.7 s root mean square. Without obliquity the
// difference grows to minutes: the model then lacks the larger cause.
TEST_F(YearTableTest, ModelAgainstTheRealSun) {
  const std::vector<Row> t = TableFor(true, true, true);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
  Real largest = 0, squares = 0;
  for (std::size_t d = 1; d <= 365; ++d) {
    largest = std::max(largest, std::fabs(t[d].value[ModelMinusReal]));
    squares += t[d].value[ModelMinusReal] * t[d].value[ModelMinusReal];
  }
  EXPECT_REAL_NEAR(largest, 7.2L, 0.05L);
  EXPECT_REAL_NEAR(std::sqrt(squares / 365), 3.7L, 0.05L);

  const std::vector<Row> eccentricityOnly = TableFor(true, false, true);
  Real largestWithout = 0;
  for (const Row& r : eccentricityOnly)
    largestWithout = std::max(largestWithout, std::fabs(r.value[ModelMinusReal]));
  EXPECT_GT(largestWithout, 5 * 60) << static_cast<double>(largestWithout);
}

// ---------------------------------------------------------------------------------
// The file and the command line (POSIX files: pipes, links, a full disk; the Windows
// build's file behaviour is tested in tests/platform/files_test.cpp).
#ifndef _WIN32

class TableFileTest : public YearTableTest {
 protected:
  void SetUp() override {
    YearTableTest::SetUp();
    dir_ = MakeTempDir("zg-table-");
    InitOrbitConstants();
    EccentricityOn = ObliquityOn = true;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The names in the folder, to see that no temporary file is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The table mode as the program's entry runs it, with its stderr.
  int Run(std::vector<std::string> args, std::string& err) { return RunTableMain(std::move(args), err); }

  fs::path dir_;
};

TEST_F(TableFileTest, ReplacesAnExistingFileWithTheWholeTable) {
  const fs::path file = dir_ / "jahr.csv";
  WriteFile(file, "old contents");
  WriteYearTable(file.string());
  EXPECT_EQ(ReadWholeFile(file), YearTable());
  EXPECT_EQ(Names(), std::vector<std::string>{"jahr.csv"});
}

TEST_F(TableFileTest, UnwritablePlacesGiveAClearErrorAndKeepWhatIsThere) {
  const fs::path folder = dir_ / "ordner";
  fs::create_directory(folder);
  WriteFile(folder / "inhalt.txt", "bleibt");
  const fs::path underFile = dir_ / "datei";
  WriteFile(underFile, "bleibt auch");
  ASSERT_EQ(mkfifo((dir_ / "rohr").c_str(), 0600), 0);
  const std::vector<std::string> before = Names();

  for (const fs::path& target : {dir_ / "fehlt" / "jahr.csv", folder, underFile / "jahr.csv", dir_ / "rohr"}) {
    SCOPED_TRACE(target.string());
    try {
      WriteYearTable(target.string());
      ADD_FAILURE() << "no error";
    } catch (const platform::PlatformError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Die Datei " + target.string() + " kann nicht geschrieben werden: "), std::string::npos)
          << what;
    }
    EXPECT_EQ(Names(), before);
  }
  EXPECT_EQ(ReadWholeFile(folder / "inhalt.txt"), "bleibt");
  EXPECT_EQ(ReadWholeFile(underFile), "bleibt auch");
  EXPECT_TRUE(fs::is_fifo(dir_ / "rohr"));
}

TEST_F(TableFileTest, DiskFullHalfWayKeepsTheOldFile) {
  const fs::path file = dir_ / "jahr.csv";
  WriteFile(file, "old contents");
  {
    FileSizeLimit limit(16 * 1024);
    ASSERT_TRUE(limit.Ok());
    EXPECT_THROW(WriteYearTable(file.string()), platform::PlatformError);
  }
  EXPECT_EQ(ReadWholeFile(file), "old contents");
  EXPECT_EQ(Names(), std::vector<std::string>{"jahr.csv"});
}

TEST_F(TableFileTest, ALinkStaysALink) {
  const fs::path real = dir_ / "echt.csv";
  const fs::path link = dir_ / "verweis.csv";
  WriteFile(real, "old contents");
  fs::create_symlink(real, link);
  WriteYearTable(link.string());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(real), YearTable());
}

TEST_F(TableFileTest, CommandLine) {
  std::string err;
  const fs::path file = dir_ / "jahr.csv";
  EXPECT_EQ(Run({"--table", file.string(), "--answers", "nJn"}, err), 0) << err;
  EXPECT_EQ(err, "");
  // n: no eccentricity; J: obliquity.
  EXPECT_FALSE(EccentricityOn);
  EXPECT_TRUE(ObliquityOn);
  const std::vector<Row> t = ParseTable(ReadWholeFile(file));
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kDays));
  EXPECT_REAL_NEAR(t[1].value[AlphaRateCol], 1.0689095413L, 1e-9L);

  // The four cases side by side, from the command line.
  const fs::path allFile = dir_ / "alle.csv";
  EXPECT_EQ(Run({"--table", allFile.string(), "--answers", "all"}, err), 0) << err;
  EXPECT_EQ(ReadWholeFile(allFile), YearTableOfAllCases());
  // In capitals too: ALL is no set of three answers.
  for (const char* all : {"ALL", "All"}) {
    fs::remove(allFile);
    EXPECT_EQ(Run({"--table", allFile.string(), "--answers", all}, err), 0) << err;
    EXPECT_EQ(ReadWholeFile(allFile), YearTableOfAllCases()) << all;
  }
  EXPECT_EQ(Run({"--table", allFile.string(), "--answers", "all", "--reference"}, err), 0) << err;
  EXPECT_EQ(ReadWholeFile(allFile), YearTableOfAllCases(true));
  fs::remove(allFile);

  // Each letter of j J y Y says yes and n N no, whatever letter the dialogs take for yes
  // (j in German, y in English, o in a French catalogue): y is j on the command line.
  struct Good {
    const char* answers;
    bool eccentricity, obliquity;
  };
  const Good good[] = {{"yyn", true, true},  {"YyN", true, true},  {"jJn", true, true},
                       {"yJN", true, true},  {"nYn", false, true}, {"Nny", false, false},
                       {"jnn", true, false}, {"Ynj", true, false}, {"NNN", false, false}};
  for (const char yes : {'j', 'y', 'o'}) {
    SetYesLetter(yes);
    for (const Good& g : good) {
      SCOPED_TRACE(std::string(g.answers) + " with the yes letter " + yes);
      EccentricityOn = !g.eccentricity;
      ObliquityOn = !g.obliquity;
      ASSERT_EQ(Run({"--table", file.string(), "--answers", g.answers}, err), 0) << err;
      EXPECT_EQ(EccentricityOn, g.eccentricity);
      EXPECT_EQ(ObliquityOn, g.obliquity);
      EXPECT_EQ(ReadWholeFile(file), YearTable());
    }
    std::string answers = "jj";
    answers += yes == 'o' ? 'o' : 'x';
    EXPECT_EQ(Run({"--table", file.string(), "--answers", answers}, err), 2) << answers;
  }
  SetYesLetter('j');

  // The order of the two options does not matter.
  EXPECT_EQ(Run({"--answers", "jjj", "--table", file.string()}, err), 0) << err;
  EXPECT_TRUE(EccentricityOn);
  EXPECT_EQ(ParseTable(ReadWholeFile(file)).size(), static_cast<std::size_t>(kDays));

  // --reference anywhere adds the real sun's two columns.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--table", file.string(), "--answers", "jjn", "--reference"},
        std::vector<std::string>{"--reference", "--answers", "jjn", "--table", file.string()}}) {
    EXPECT_EQ(Run(args, err), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(ReadWholeFile(file), YearTable(true));
  }

  // The message names the letters.
  const char* const Letters = "each one of the letters j J y Y (yes) or n N (no)";
  struct Bad {
    std::vector<std::string> args;
    const char* message;
    int status = 2;  // a wrong command line; 1: the file cannot be written
  };
  const Bad bad[] = {
      {{"--table", file.string()}, "usage:"},
      {{"--answers", "jjn"}, "usage:"},
      {{"--table", file.string(), "--answers"}, "usage:"},
      {{"--table", file.string(), "--answers", "jjn", "--table", "b.csv"}, "usage:"},
      {{"--table", file.string(), "--answers", "jjn", "--size", "10x10"}, "usage:"},
      {{"--table", file.string(), "--answers", "jjn", "--reference", "--reference"}, "usage:"},
      {{"--reference", "--table", file.string()}, "usage:"},
      {{"--reference"}, "usage:"},
      {{"--table", file.string(), "--reference", "--answers", "jj"}, Letters},
      {{"--table", file.string(), "--answers", "jj"}, Letters},
      {{"--table", file.string(), "--answers", "jjnn"}, Letters},
      // Three characters, but not each a yes or a no letter.
      {{"--table", file.string(), "--answers", "yes"}, Letters},
      {{"--table", file.string(), "--answers", "nnX"}, Letters},
      {{"--table", file.string(), "--answers", "jaj"}, Letters},
      {{"--table", file.string(), "--answers", "j n"}, Letters},
      {{"--table", file.string(), "--answers", ""}, Letters},
      {{"--table", file.string(), "--answers", "jj\xC3\xA4"}, Letters},
      {{"--table", file.string(), "--answers", "\xFF\xFEj"}, Letters},
      {{"--table", file.string(), "--answers", "<&>"}, Letters},
      {{"--table", (dir_ / "fehlt" / "a.csv").string(), "--answers", "jjn"},
       "kann nicht geschrieben werden: Datei oder Ordner nicht gefunden",
       1},
      {{"--table", file.string(), "--answers", "alle"}, Letters},
      // The file name stays as given (UTF-8), the program's own texts become UTF-8.
      {{"--table", (dir_ / "fehlt" / "Jahres\xC3\274bersicht.csv").string(), "--answers", "jjn"},
       "fehlt/Jahres\xC3\274bersicht.csv kann nicht geschrieben werden: ",
       1},
      {{"--table", (dir_ / "rohr").string(), "--answers", "jjn"},
       "rohr kann nicht geschrieben werden: Ger\xC3\xA4t oder Adresse nicht vorhanden (niemand liest aus der Pipe)",
       1},
  };
  ASSERT_EQ(mkfifo((dir_ / "rohr").c_str(), 0600), 0);
  const std::string before = ReadWholeFile(file);
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.args.back());
    EXPECT_EQ(Run(b.args, err), b.status);
    EXPECT_NE(err.find(b.message), std::string::npos) << err;
  }
  EXPECT_EQ(ReadWholeFile(file), before);
  EXPECT_EQ(Names(), (std::vector<std::string>{"jahr.csv", "rohr"}));
}

// Standard output, and a link that leads to it as /dev/stdout does (its target,
// "pipe:[...]", is no path): the table goes down the pipe and the link stays.
TEST_F(TableFileTest, TheProgramWritesToStandardOutputAndThroughLinksToIt) {
  const fs::path out = dir_ / "aus.csv";
  const fs::path link = dir_ / "stdout";
  fs::create_symlink("/proc/self/fd/1", link);
  for (const std::string& target : {std::string("-"), link.string()}) {
    SCOPED_TRACE(target);
    fs::remove(out);
    const std::string command = std::string("env -u DISPLAY ") + ZG_PROGRAM + " --table " + target +
                                " --answers jjn | cat >" + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(ReadWholeFile(out) == YearTable());
    EXPECT_TRUE(fs::is_symlink(link));
  }
  // A reader that stops early: the program ends, and nothing replaces the link.
  const std::string head = std::string("env -u DISPLAY ") + ZG_PROGRAM + " --table " + link.string() +
                           " --answers jjn | head -c 100 >" + out.string();
  ASSERT_EQ(std::system(head.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(out).size(), 100u);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Names(), (std::vector<std::string>{"aus.csv", "stdout"}));
}

// A name that leads to one of the program's descriptors (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N) is written through that descriptor, at its place, appending where it
// appends: what the shell wrote before and after stays, whatever file is behind it.
TEST_F(TableFileTest, DescriptorNamesAreWrittenThroughTheirDescriptor) {
  const fs::path f = dir_ / "log.txt";
  const std::string program = std::string("env -u DISPLAY ") + ZG_PROGRAM;
  const std::string table = YearTable();
  // As an ordinary user where the test runs as root: the folder below is not writable.
  // That user runs a copy of the program in the test's folder, which it may enter
  // wherever the checkout lies.
  std::string user, userProgram = program;
  if (geteuid() == 0) {
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(EveryoneMayEnter(dir_)) << dir_ << " cannot be entered by another user (TMPDIR?)";
    user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    userProgram = "env -u DISPLAY " + CopyProgramForAnyUser(ZG_PROGRAM, dir_ / "programm").string();
  }
  const fs::path locked = dir_ / "gesperrt";
  fs::create_directory(locked);
  std::ofstream(locked / "log.txt") << "LOG\n";
  if (geteuid() == 0) {
    ASSERT_EQ(chown((locked / "log.txt").c_str(), 65534, 65534), 0);
  }
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  struct Command {
    std::string command;
    fs::path file;
    std::string contents;
  };
  const Command cases[] = {
      {"echo LOG >" + f.string() + "; " + program + " --table /dev/stdout --answers jjn >>" + f.string(), f,
       "LOG\n" + table},
      {"{ echo BEFORE; " + program + " --table /dev/stdout --answers jjn; echo AFTER; } >" + f.string(), f,
       "BEFORE\n" + table + "AFTER\n"},
      {"echo OLD >" + f.string() + "; " + program + " --table /dev/fd/3 --answers jjn 3>>" + f.string(), f,
       "OLD\n" + table},
      {program + " --table /proc/self/fd/1 --answers jjn >" + f.string(), f, table},
      {"cd " + locked.string() + " && " + user + userProgram + " --table /dev/stdout --answers jjn >>log.txt",
       locked / "log.txt", "LOG\n" + table},
  };
  for (const Command& c : cases) {
    SCOPED_TRACE(c.command);
    const int status = std::system(c.command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ReadWholeFile(c.file) == c.contents) << ReadWholeFile(c.file).substr(0, 200);
    EXPECT_FALSE(fs::is_symlink(c.file));
  }
  fs::permissions(locked, fs::perms::owner_all);
  if (geteuid() == 0) fs::remove_all(dir_ / "programm");
  EXPECT_EQ(Names(), (std::vector<std::string>{"gesperrt", "log.txt"}));
}

// Output meant for a standard output that was closed at the start has nowhere to go:
// an error, not a table quietly sent to the null device. A terminal the program does
// not have is named as such.
TEST_F(TableFileTest, AClosedStandardOutputAndAMissingTerminalAreErrors) {
  const fs::path log = dir_ / "stderr.txt";
  const std::string program = std::string("env -u DISPLAY ") + ZG_PROGRAM;
  struct Command {
    std::string command;
    const char* message;
  };
  const Command cases[] = {
      {program + " --table - --answers jjn >&- 2>" + log.string(),
       "Die Datei - kann nicht geschrieben werden: ung\xC3\xBCltiger Dateideskriptor (die Standardausgabe war "
       "beim Start des Programms geschlossen)"},
      {program + " --table /dev/stdout --answers jjn >&- 2>" + log.string(),
       "(der Datenstrom war beim Start des Programms geschlossen)"},
      {"setsid -w " + program + " --table /dev/tty --answers jjn 2>" + log.string() + " </dev/null",
       "(das Programm hat kein Terminal)"},
  };
  for (const Command& c : cases) {
    SCOPED_TRACE(c.command);
    const int status = std::system(c.command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadWholeFile(log);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(err.find("Pipe"), std::string::npos) << err;
  }
}

// A standard output that its owner made non-blocking (a pipe whose reader is slow) is
// waited for: the whole table arrives.
TEST_F(TableFileTest, ANonBlockingPipeIsWaitedFor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(ZG_PROGRAM, ZG_PROGRAM, "--table", "-", "--answers", "jjn", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  usleep(300000);  // the pipe fills up meanwhile
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(got == YearTable()) << got.size() << " bytes";
}

// The built program writes the table without any display.
TEST_F(TableFileTest, TheProgramNeedsNoDisplay) {
  const fs::path file = dir_ / "jahr.csv";
  const fs::path log = dir_ / "stderr.txt";
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + ZG_PROGRAM + " --table " +
                              file.string() + " --answers jjn 2>" + log.string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(log);
  EXPECT_EQ(ReadWholeFile(log), "");
  EXPECT_EQ(ReadWholeFile(file), YearTable());

  const std::string bad = std::string("env -u DISPLAY ") + ZG_PROGRAM + " --table " +
                          (dir_ / "fehlt" / "a.csv").string() + " --answers jjn 2>" + log.string();
  const int badStatus = std::system(bad.c_str());
  ASSERT_TRUE(WIFEXITED(badStatus));
  EXPECT_EQ(WEXITSTATUS(badStatus), 1);
  EXPECT_NE(ReadWholeFile(log).find("kann nicht geschrieben werden"), std::string::npos) << ReadWholeFile(log);
}

#endif  // _WIN32

}  // namespace
