// The year table: the values of every day of a run, written for a spreadsheet.
#include "app/YearTable.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/DayValues.h"
#include "astro/RealSun.h"
#include "astro/TrueSun.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"
#include "state/AppState.h"

namespace {

constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";
constexpr int DaysOfARun = 367;

// A number for a spreadsheet: 21 significant digits, with the dialect's decimal mark.
// The sign of a zero stays (the declination without obliquity is -0, as on the screen);
// a spreadsheet reads "-0" as 0.
std::string NumberField(Real v, char decimal) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21LG", v);
  for (char* p = buf; *p; ++p)
    if (*p == '.') *p = decimal;
  return buf;
}

// A field as the CSV holds it: one with a character that LibreOffice's import dialog
// splits at by default (comma, semicolon, tab) or with a quote or a line end (a decimal
// comma, a header naming a case) is quoted, so that the import keeps it whole.
std::string CsvField(const std::string& field) {
  if (field.find_first_of(",;\t\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The date as a spreadsheet reads it in every locale: 2001-12-30. It is the date the
// screen shows, with the year.
std::string IsoDate(const CalDate& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buf;
}

// The first day of a run has no previous day: its day-length deviation (the screen
// draws no blue point for it) and its true-sun rates (they compare the day with
// itself) are not known yet, and their cells stay empty.
bool HasPreviousDay(const DayValues& v) { return v.day > 0; }

// Which tables a column belongs to.
enum class Scope {
  Day,      // the same for every case: written once (day, date, the real sun)
  PerCase,  // compared across the cases: once per case with --answers all
  Single,   // only in the table of one case
};

constexpr Real SecondsPerMinute = 60.0L;

TableCell Number(Real v) { return TableCell{TableCell::Kind::Number, v, {}}; }
TableCell NumberAfterDayZero(const DayValues& v, Real x) { return HasPreviousDay(v) ? Number(x) : TableCell{}; }

// One column of the table: its header and what it means (Windows-1252), what it holds, the decimals a
// spreadsheet shows of it, the cell of a day from its values and the real sun's
// equation of time at its instant (minutes), and whether it is one of the real sun's
// columns, written only with --reference.
struct TableColumn {
  const char* header;
  const char* meaning;
  Scope scope;
  Quantity quantity;
  int decimals;
  TableCell (*cell)(const DayValues& v, Real realEot);
  bool realSun = false;
};

// The columns, in their order. Every table is made from this list.
const TableColumn Columns[] = {
    {TrNoop("Tag"),
     TrNoop("Tag des Laufs, 0 bis 366: Tag 0 ist der Start am 0. Januar 2002 (31. Dezember 2001), 0 Uhr MEZ, "
            "Tag k liegt k Tage danach"),
     Scope::Day, Quantity::Day, 0,
     [](const DayValues& v, Real) {
       return TableCell{TableCell::Kind::Whole, static_cast<Real>(v.day), {}};
     }},
    // The row's instant is 0 h CET of the day after, 23:00 UT of this date.
    {TrNoop("Datum (23 Uhr UT)"),
     TrNoop("das Datum des Zeitpunkts der Zeile in Weltzeit (UT), wie der Bildschirm es zeigt: die Werte "
            "gelten um 23 Uhr UT dieses Tages, 0 Uhr MEZ des folgenden"),
     Scope::Day, Quantity::Date, 0,
     [](const DayValues& v, Real) {
       return TableCell{TableCell::Kind::Date, 0.0L, v.date};
     }},
    {TrNoop("Zeitgleichung in min"),
     TrNoop("Zeitgleichung, mittlere minus wahre Sonne in Rektaszension, das ist wahre minus mittlere "
            "Sonnenzeit, in Minuten (die rote Kurve)"),
     Scope::PerCase, Quantity::EquationOfTime, 3, [](const DayValues& v, Real) { return Number(v.eot); }},
    {TrNoop("(Tagesl\xE4nge-24h) in s"),
     TrNoop("Abweichung des wahren Sonnentags von 24 h, in Sekunden (die blaue Kurve)"), Scope::PerCase,
     Quantity::DayLength, 2, [](const DayValues& v, Real) { return NumberAfterDayZero(v, v.dayLengthDiff); }},
    {TrNoop("Deklination delta in \xB0"), TrNoop("Deklination der Sonne, in Grad"), Scope::Single,
     Quantity::Declination, 3, [](const DayValues& v, Real) { return Number(v.declinationDegrees); }},
    {TrNoop("vlambda (ekliptikale L\xE4nge) in \xB0/d"),
     TrNoop("t\xE4gliche \xC4nderung der ekliptikalen L\xE4nge der Sonne, in Grad pro Tag"), Scope::Single,
     Quantity::Rate, 4, [](const DayValues& v, Real) { return NumberAfterDayZero(v, v.lambdaRate); }},
    {TrNoop("valpha (Rektaszension) in \xB0/d"),
     TrNoop("t\xE4gliche \xC4nderung der Rektaszension der Sonne, in Grad pro Tag"), Scope::Single, Quantity::Rate,
     4, [](const DayValues& v, Real) { return NumberAfterDayZero(v, v.alphaRate); }},
    {TrNoop("valpham (mittlere Sonne) in \xB0/d"),
     TrNoop("t\xE4gliche \xC4nderung der Rektaszension der mittleren Sonne, in Grad pro Tag"), Scope::Single,
     Quantity::Rate, 4, [](const DayValues& v, Real) { return Number(v.meanRate); }},
    // The real sun at the row's instant, the same in every case, and the model against it.
    {TrNoop("Zeitgleichung genau in min"),
     TrNoop("Zeitgleichung der wirklichen Sonne zum Zeitpunkt der Zeile, in Minuten (ERFA)"), Scope::Day,
     Quantity::RealEquationOfTime, 3, [](const DayValues&, Real realEot) { return Number(realEot); }, true},
    {TrNoop("Modell - genau in s"),
     TrNoop("Zeitgleichung des Modells minus die der wirklichen Sonne, in Sekunden"), Scope::PerCase,
     Quantity::ModelMinusReal, 2,
     [](const DayValues& v, Real realEot) { return Number((v.eot - realEot) * SecondsPerMinute); }, true},
};

// The four cases of --answers all, named as in the column headers.
struct Case {
  const char* name;
  bool eccentricity, obliquity;
};
const Case AllCases[] = {
    {TrNoop("mit Exzentrizit\xE4t, mit Schiefe"), true, true},
    {TrNoop("mit Exzentrizit\xE4t, ohne Schiefe"), true, false},
    {TrNoop("ohne Exzentrizit\xE4t, mit Schiefe"), false, true},
    {TrNoop("ohne Exzentrizit\xE4t, ohne Schiefe"), false, false},
};

// The values of every day of a run with the given switches: a run of its own, with the
// day step's computations in the day step's order, from the true sun's memory at program
// start. The switches are put back afterwards.
std::vector<DayValues> RunOfYear(bool eccentricity, bool obliquity) {
  const bool oldEcc = EccentricityOn, oldObl = ObliquityOn;
  EccentricityOn = eccentricity;
  ObliquityOn = obliquity;
  // The Newton solve of the true sun starts from the previous call's result, which moves
  // the last digits of a run that follows another; the table is always that of the first
  // run after the program starts.
  ResetTrueSun();
  StartRun();
  std::vector<DayValues> days(DaysOfARun);
  for (DayValues& v : days) {
    ComputeDay(v);
    AdvanceDay();
  }
  EccentricityOn = oldEcc;
  ObliquityOn = oldObl;
  return days;
}

// A whole table: one run without cases is the table of that run, with every column;
// runs[k] with cases[k] is the table of several cases: the day's columns once, each
// per-case column once for every case. The real sun's columns come only withReference.
YearTableData TableOf(const std::vector<std::vector<DayValues>>& runs, const std::vector<const Case*>& cases,
                      bool withReference) {
  const bool single = cases.empty();
  YearTableData table;
  table.withReference = withReference;
  for (const Case* c : cases) table.cases.push_back(platform::Windows1252ToUtf8(c->name));
  // The real sun of each day; every run has the same instants, StartJD + day.
  std::vector<Real> realEot(DaysOfARun, 0.0L);
  if (withReference) {
    for (std::size_t d = 0; d < realEot.size(); ++d) realEot[d] = RealEquationOfTime(runs[0][d].jd);
  }
  // Which run each column takes its cells from.
  std::vector<const TableColumn*> sources;
  std::vector<std::size_t> runOf;
  for (const TableColumn& c : Columns) {
    if (c.realSun && !withReference) continue;
    if (single || c.scope == Scope::Day) {
      table.columns.push_back({platform::Windows1252ToUtf8(platform::Tr(c.header)),
                               platform::Windows1252ToUtf8(platform::Tr(c.meaning)), c.quantity, c.decimals, -1});
      sources.push_back(&c);
      runOf.push_back(0);
    } else if (c.scope == Scope::PerCase) {
      for (std::size_t k = 0; k < cases.size(); ++k) {
        table.columns.push_back({platform::Windows1252ToUtf8(std::string(platform::Tr(c.header)) + " (" +
                                                             platform::Tr(cases[k]->name) + ")"),
                                 platform::Windows1252ToUtf8(platform::Tr(c.meaning)), c.quantity, c.decimals,
                                 static_cast<int>(k)});
        sources.push_back(&c);
        runOf.push_back(k);
      }
    }
  }
  table.rows.resize(DaysOfARun);
  for (std::size_t d = 0; d < table.rows.size(); ++d)
    for (std::size_t i = 0; i < sources.size(); ++i)
      table.rows[d].push_back(sources[i]->cell(runs[runOf[i]][d], realEot[d]));
  return table;
}

}  // namespace

YearTableData YearTableValues(bool allCases, bool withReference) {
  if (!allCases) return TableOf({RunOfYear(EccentricityOn, ObliquityOn)}, {}, withReference);
  std::vector<std::vector<DayValues>> runs;
  std::vector<const Case*> cases;
  for (const Case& c : AllCases) {
    runs.push_back(RunOfYear(c.eccentricity, c.obliquity));
    cases.push_back(&c);
  }
  return TableOf(runs, cases, withReference);
}

CsvDialect CsvDialectOfLanguage() {
  // TRANSLATORS: the field separator of a CSV file as a spreadsheet in this language reads it by default (one character).
  const char* separator = platform::TrContext("CSV separator", ";");
  // TRANSLATORS: the decimal mark of numbers in a CSV file in this language (one character, not the separator).
  const char* decimal = platform::TrContext("CSV decimal mark", ",");
  // One character each, two different ones, neither a part of a number or a quote.
  const auto single = [](const char* c) {
    return c[0] && !c[1] && std::string("0123456789+-Ee\"\r\n").find(c[0]) == std::string::npos;
  };
  const bool usable = single(separator) && single(decimal) && separator[0] != decimal[0];
  return usable ? CsvDialect{separator[0], decimal[0]} : CsvDialect{};
}

std::string CsvText(const YearTableData& table, const CsvDialect& dialect) {
  std::string text = ByteOrderMark;
  std::string row;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) row += dialect.separator;
    row += CsvField(table.columns[i].header);
  }
  text += row + "\r\n";
  for (const std::vector<TableCell>& cells : table.rows) {
    row.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) row += dialect.separator;
      const TableCell& c = cells[i];
      switch (c.kind) {
        case TableCell::Kind::Empty: break;
        case TableCell::Kind::Whole: row += std::to_string(static_cast<long long>(c.value)); break;
        case TableCell::Kind::Number: row += CsvField(NumberField(c.value, dialect.decimal)); break;
        case TableCell::Kind::Date: row += IsoDate(c.date); break;
      }
    }
    text += row + "\r\n";
  }
  return text;
}

std::string YearTable(bool withReference) { return CsvText(YearTableValues(false, withReference)); }

std::string YearTableOfAllCases(bool withReference) { return CsvText(YearTableValues(true, withReference)); }
