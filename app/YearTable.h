// The year as a table for worksheets: one row per day of a run, for a spreadsheet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/Calendar.h"
#include "astro/Place.h"
#include "math/Real.h"

// What a column of the table holds, for the charts made from it.
enum class Quantity {
  Day,                 // the day of the run, 0 ... 366
  Date,                // its calendar date
  EquationOfTime,      // minutes, mean sun minus true sun
  DayLength,           // the day length's deviation from 24 h, seconds
  Declination,         // degrees
  Rate,                // degrees per day
  RealEquationOfTime,  // the real sun's (ERFA), minutes
  ModelMinusReal,      // the model's equation of time minus the real sun's, seconds
  // The sun at the place (--place), zone time of the row's date:
  TrueNoon,             // the meridian transit, a time of day
  SundialCorrection,    // minutes to add to the sundial's reading for the zone's time
  SundialText,          // the same as +m:ss
  Sunrise,              // a time of day
  Sunset,               // a time of day
  Daylight,             // hours from sunrise to sunset
  PolarDay,             // text: polar day or polar night, else empty
  RealTrueNoon,         // the real sun's (ERFA) true noon, a time of day
  RealSunrise,          // the real sun's sunrise
  RealSunset,           // the real sun's sunset
  RealDaylight,         // the real sun's daylight, hours
  PlaceModelMinusReal,  // the model's time of an event minus the real sun's, seconds
};

// One column: its header and what it means (UTF-8), what it holds, how many decimals a
// spreadsheet shows of it, and the case it belongs to (an index into
// YearTableData::cases, or -1).
struct YearTableColumn {
  std::string header;
  std::string meaning;
  Quantity quantity;
  int decimals;
  int caseIndex;
};

// One cell: empty (a value the run does not have yet), a whole number, a number, a
// date, a time of day (value in hours since 0 h of the row's date) or a text (UTF-8).
struct TableCell {
  enum class Kind { Empty, Whole, Number, Date, Time, Text } kind = Kind::Empty;
  Real value = 0;
  CalDate date{};
  std::string text{};
};

// The place of the place's columns (--place, --zone): its latitude and longitude, the
// zone's standard offset from UT in minutes, and whether that offset is the computer's
// (no --zone given).
struct TablePlace {
  Place place;
  int zoneMinutes = 0;
  bool zoneOfComputer = false;
};

// The sun at the place at 12:00 of the zone's clock, as a camera pointed at the meridian
// (south, or north south of the equator) records it, in degrees: across, its angle from
// the meridian's plane, west positive in the camera's picture right; up, its angle above
// the horizon in the camera's vertical plane (above 90 where it stands behind the
// zenith).
struct SkyPoint {
  Real across = 0;
  Real up = 0;
};

// The days the place's charts and plaque need: the model's sun on each row's date and
// at 12:00 zone time.
struct PlaceDay {
  CalDate date{};
  SunDay sun;
  SkyPoint noonSky;
};

// The table as values: its columns and one row of cells per day.
struct YearTableData {
  std::vector<YearTableColumn> columns;
  std::vector<std::vector<TableCell>> rows;
  std::vector<std::string> cases;  // the cases' names (UTF-8) with --answers all, else none
  bool withReference = false;
  std::optional<TablePlace> place;  // with the place's columns (--place)
  std::vector<PlaceDay> placeDays;  // the place's values of each row, with a place
};

// The values of YearTable (or with allCases of YearTableOfAllCases), cell by cell. With a
// place, its columns follow the others: true noon, the sundial's correction (minutes,
// and as +m:ss), sunrise, sunset, the daylight in hours and a note for a polar day or
// night, each of the row's date (the date column's) at the place in the zone's standard
// time, from the model with the run's answers (with all cases: eccentricity and
// obliquity both on), each at its own instant; withReference adds the real sun's true
// noon, sunrise, sunset and daylight and the model's differences from them in seconds.
// The run's values (the day step's) are the same with a place and without.
YearTableData YearTableValues(bool allCases, bool withReference, const std::optional<TablePlace>& place = {});

// The time of day t (hours) as hh:mm:ss, rounded to the second ("-00:10:00" before
// midnight, "24:05:00" after the next).
std::string TimeOfDayText(Real hours);

// Minutes as +m:ss or -m:ss, rounded to the second ("+26:24", "-3:05").
std::string MinutesSecondsText(Real minutes);

// The sun's direction at 12:00 of the zone at the place on the date, for the model sun.
SkyPoint NoonSky(const CalDate& date, const TablePlace& place, const SunFunction& sun);

// How a CSV file writes its fields: the field separator and the decimal mark.
struct CsvDialect {
  char separator = ';';
  char decimal = ',';
};

// The dialect of the texts' language, as its spreadsheets read a CSV file with their
// default import: semicolons and a decimal comma in German (and the program's own
// texts), commas and a decimal point in English (the catalogue's "CSV separator" and
// "CSV decimal mark"; a translation that would make the file ambiguous gives German's).
CsvDialect CsvDialectOfLanguage();

// The table's CSV text, as YearTable describes it, in the given dialect.
std::string CsvText(const YearTableData& table, const CsvDialect& dialect = CsvDialectOfLanguage());

// The table of a whole run, day 0 to day 366, for the switches in force
// (EccentricityOn, ObliquityOn): a run of its own, with the day step's computations in
// the day step's order, starting from the true sun's memory at program start, so the
// values are those of the program's first run with these answers. UTF-8 with a byte
// order mark, CRLF line ends, a header row, fields separated by the language's separator
// (CsvDialectOfLanguage: semicolons in German, commas in English), the date as
// YYYY-MM-DD (the date in UT of the row's instant, 23:00 UT), numbers with the
// language's decimal mark and 21 significant digits (enough to give back every bit of
// the values), a field with a comma, semicolon, tab or quote in quotes (so that an
// import that splits at all of them, as LibreOffice's default does, keeps the field
// whole); values the run does not have yet (the day length and
// the true sun's rates of day 0, which has no previous day) are empty fields.
// withReference adds two columns after the model's: the equation of time of the real
// sun at the row's instant (RealEquationOfTime of StartJD + day, minutes) and the
// model's equation of time minus it, in seconds.
std::string YearTable(bool withReference = false);

// The table of the four cases side by side (--answers all): day and date, then the
// equation of time of each case, then the day-length deviation of each case, each
// column named by its case ("... (mit Exzentrizit\xE4t, ohne Schiefe)"); every column
// holds exactly the values of YearTable() for that case. withReference adds the real
// sun's equation of time once (it is the same in every case) and then the model's
// difference from it for each case.
std::string YearTableOfAllCases(bool withReference = false);
