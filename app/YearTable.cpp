// The year table: the values of every day of a run, written for a spreadsheet.
#include "app/YearTable.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/DayValues.h"
#include "app/PlaceOption.h"
#include "astro/Place.h"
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

TableCell Number(Real v) { return TableCell{TableCell::Kind::Number, v, {}, {}}; }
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
       return TableCell{TableCell::Kind::Whole, static_cast<Real>(v.day), {}, {}};
     }},
    // The row's instant is 0 h CET of the day after, 23:00 UT of this date.
    {TrNoop("Datum (23 Uhr UT)"),
     TrNoop("das Datum des Zeitpunkts der Zeile in Weltzeit (UT), wie der Bildschirm es zeigt: die Werte "
            "gelten um 23 Uhr UT dieses Tages, 0 Uhr MEZ des folgenden"),
     Scope::Day, Quantity::Date, 0,
     [](const DayValues& v, Real) {
       return TableCell{TableCell::Kind::Date, 0.0L, v.date, {}};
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

// ---------------------------------------------------------------------------------
// The place's columns: the model's sun and, with --reference, the real sun's, on each
// row's date.

TableCell Time(Real hours) { return TableCell{TableCell::Kind::Time, hours, {}, {}}; }
TableCell Text(const std::string& utf8) { return TableCell{TableCell::Kind::Text, 0.0L, {}, utf8}; }

// The model's and the real sun's day at the place (real only with --reference).
struct PlaceCells {
  const SunDay& model;
  const SunDay* real;
};

bool Rises(const SunDay& d) { return d.kind == DayKind::RisesAndSets; }

struct PlaceColumn {
  const char* header;
  const char* meaning;
  Quantity quantity;
  int decimals;
  TableCell (*cell)(const PlaceCells& c);
  bool realSun = false;
};

constexpr Real SecondsPerHour = 3600.0L;

const PlaceColumn PlaceColumns[] = {
    {TrNoop("Wahrer Mittag"),
     TrNoop("wahrer Mittag am Ort: die Uhrzeit (Zonenzeit ohne Sommerzeit, siehe Info), zu der die Sonne durch "
            "den Meridian geht"),
     Quantity::TrueNoon, 0, [](const PlaceCells& c) { return Time(c.model.trueNoon); }},
    {TrNoop("Sonnenuhr-Korrektur in min"),
     TrNoop("was zur Anzeige einer Sonnenuhr am Ort zu addieren ist, um die Zonenzeit zu erhalten, in Minuten: "
            "positiv, wenn die Uhr der Sonnenuhr vorausgeht (L\xE4nge und Zeitgleichung zusammen)"),
     Quantity::SundialCorrection, 2, [](const PlaceCells& c) { return Number(c.model.sundialCorrection); }},
    {TrNoop("Sonnenuhr-Korrektur (min:s)"), TrNoop("dieselbe Korrektur in Minuten und Sekunden"),
     Quantity::SundialText, 0,
     [](const PlaceCells& c) { return Text(MinutesSecondsText(c.model.sundialCorrection)); }},
    {TrNoop("Sonnenaufgang"),
     TrNoop("Sonnenaufgang am Ort (der obere Sonnenrand am Horizont, mit der \xFC"
            "blichen Refraktion: die Sonnenmitte 0,833\xB0 unter dem Horizont), Zonenzeit"),
     Quantity::Sunrise, 0,
     [](const PlaceCells& c) { return Rises(c.model) ? Time(c.model.sunrise) : TableCell{}; }},
    {TrNoop("Sonnenuntergang"), TrNoop("Sonnenuntergang am Ort, ebenso"), Quantity::Sunset, 0,
     [](const PlaceCells& c) { return Rises(c.model) ? Time(c.model.sunset) : TableCell{}; }},
    {TrNoop("Tageslicht in h"), TrNoop("Zeit vom Sonnenaufgang bis zum Sonnenuntergang, in Stunden"),
     Quantity::Daylight, 3, [](const PlaceCells& c) { return Number(c.model.daylight); }},
    {TrNoop("Polartag/Polarnacht"),
     TrNoop("Polartag (die Sonne geht nicht unter) oder Polarnacht (sie geht nicht auf); sonst leer"),
     Quantity::PolarDay, 0,
     [](const PlaceCells& c) {
       if (Rises(c.model)) return TableCell{};
       return Text(platform::Windows1252ToUtf8(
           platform::Tr(c.model.kind == DayKind::PolarDay ? TrNoop("Polartag") : TrNoop("Polarnacht"))));
     }},
    {TrNoop("Wahrer Mittag genau"), TrNoop("wahrer Mittag der wirklichen Sonne (ERFA), Zonenzeit"),
     Quantity::RealTrueNoon, 0, [](const PlaceCells& c) { return Time(c.real->trueNoon); }, true},
    {TrNoop("Sonnenaufgang genau"), TrNoop("Sonnenaufgang der wirklichen Sonne (ERFA), Zonenzeit"),
     Quantity::RealSunrise, 0,
     [](const PlaceCells& c) { return Rises(*c.real) ? Time(c.real->sunrise) : TableCell{}; }, true},
    {TrNoop("Sonnenuntergang genau"), TrNoop("Sonnenuntergang der wirklichen Sonne (ERFA), Zonenzeit"),
     Quantity::RealSunset, 0,
     [](const PlaceCells& c) { return Rises(*c.real) ? Time(c.real->sunset) : TableCell{}; }, true},
    {TrNoop("Tageslicht genau in h"), TrNoop("Tageslicht der wirklichen Sonne (ERFA), in Stunden"),
     Quantity::RealDaylight, 3, [](const PlaceCells& c) { return Number(c.real->daylight); }, true},
    {TrNoop("Mittag Modell - genau in s"),
     TrNoop("wahrer Mittag des Modells minus der wirklichen Sonne, in Sekunden"), Quantity::PlaceModelMinusReal, 1,
     [](const PlaceCells& c) { return Number((c.model.trueNoon - c.real->trueNoon) * SecondsPerHour); }, true},
    {TrNoop("Aufgang Modell - genau in s"),
     TrNoop("Sonnenaufgang des Modells minus der wirklichen Sonne, in Sekunden"), Quantity::PlaceModelMinusReal, 1,
     [](const PlaceCells& c) {
       return Rises(c.model) && Rises(*c.real) ? Number((c.model.sunrise - c.real->sunrise) * SecondsPerHour)
                                               : TableCell{};
     },
     true},
    {TrNoop("Untergang Modell - genau in s"),
     TrNoop("Sonnenuntergang des Modells minus der wirklichen Sonne, in Sekunden"), Quantity::PlaceModelMinusReal,
     1,
     [](const PlaceCells& c) {
       return Rises(c.model) && Rises(*c.real) ? Number((c.model.sunset - c.real->sunset) * SecondsPerHour)
                                               : TableCell{};
     },
     true},
};

// The place's days for the rows' dates, for the switches given: a run of its own (the
// mean sun of that run), the day step's state put back as RunOfYear leaves it.
void AddPlace(YearTableData& table, const TablePlace& place, bool eccentricity, bool obliquity,
              bool withReference) {
  const bool oldEcc = EccentricityOn, oldObl = ObliquityOn;
  EccentricityOn = eccentricity;
  ObliquityOn = obliquity;
  ResetTrueSun();
  StartRun();
  const Real zone = static_cast<Real>(place.zoneMinutes) / 60.0L;
  std::vector<CalDate> dates;
  for (const std::vector<TableCell>& row : table.rows) dates.push_back(row[1].date);
  SunFunction real;
  if (withReference && !dates.empty()) {
    real = SampledSun(RealSunAt, JulianDateAtZeroUT(dates.front()), JulianDateAtZeroUT(dates.back()) + 1.0L);
  }
  for (std::size_t d = 0; d < dates.size(); ++d) {
    PlaceDay day;
    day.date = dates[d];
    day.sun = SunOnDate(dates[d], place.place, zone, ModelSunAt);
    day.noonSky = NoonSky(dates[d], place, ModelSunAt);
    SunDay realDay;
    if (withReference) realDay = SunOnDate(dates[d], place.place, zone, real);
    const PlaceCells cells{day.sun, withReference ? &realDay : nullptr};
    for (const PlaceColumn& c : PlaceColumns) {
      if (c.realSun && !withReference) continue;
      table.rows[d].push_back(c.cell(cells));
    }
    table.placeDays.push_back(day);
  }
  // The times' headers name the zone they are given in: "Wahrer Mittag (UT+01:00)".
  const std::string zoneName = " (UT" + ZoneText(place.zoneMinutes) + ")";
  for (const PlaceColumn& c : PlaceColumns) {
    if (c.realSun && !withReference) continue;
    const bool time = c.quantity == Quantity::TrueNoon || c.quantity == Quantity::Sunrise ||
                      c.quantity == Quantity::Sunset || c.quantity == Quantity::RealTrueNoon ||
                      c.quantity == Quantity::RealSunrise || c.quantity == Quantity::RealSunset;
    table.columns.push_back({platform::Windows1252ToUtf8(platform::Tr(c.header)) + (time ? zoneName : ""),
                             platform::Windows1252ToUtf8(platform::Tr(c.meaning)), c.quantity, c.decimals, -1});
  }
  table.place = place;
  ResetTrueSun();
  EccentricityOn = oldEcc;
  ObliquityOn = oldObl;
}

}  // namespace

YearTableData YearTableValues(bool allCases, bool withReference, const std::optional<TablePlace>& place) {
  YearTableData table;
  if (!allCases) {
    table = TableOf({RunOfYear(EccentricityOn, ObliquityOn)}, {}, withReference);
    if (place) AddPlace(table, *place, EccentricityOn, ObliquityOn, withReference);
    return table;
  }
  std::vector<std::vector<DayValues>> runs;
  std::vector<const Case*> cases;
  for (const Case& c : AllCases) {
    runs.push_back(RunOfYear(c.eccentricity, c.obliquity));
    cases.push_back(&c);
  }
  table = TableOf(runs, cases, withReference);
  // With all four cases the place is the real one's: eccentricity and obliquity both on.
  if (place) AddPlace(table, *place, true, true, withReference);
  return table;
}

std::string TimeOfDayText(Real hours) {
  long long seconds = std::llround(static_cast<double>(hours * 3600.0L));
  const bool negative = seconds < 0;
  if (negative) seconds = -seconds;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return buf;
}

std::string MinutesSecondsText(Real minutes) {
  long long seconds = std::llround(static_cast<double>(minutes * 60.0L));
  const char sign = seconds < 0 ? '-' : '+';
  if (seconds < 0) seconds = -seconds;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%lld:%02lld", sign, seconds / 60, seconds % 60);
  return buf;
}

SkyPoint NoonSky(const CalDate& date, const TablePlace& place, const SunFunction& sun) {
  const Real zone = static_cast<Real>(place.zoneMinutes) / 60.0L;
  const Real ut = 12.0L - zone;
  const SunAt at = sun(JulianDateAtZeroUT(date) + ut / 24.0L);
  const Real h = (15.0L * ut + place.place.longitude + at.eot / 4.0L - 180.0L) * DegToRad;
  const Real phi = place.place.latitude * DegToRad;
  const Real dec = at.declination;
  // The sun's direction: towards the south, the west and the zenith.
  const Real south = std::sin(phi) * std::cos(dec) * std::cos(h) - std::cos(phi) * std::sin(dec);
  const Real west = std::cos(dec) * std::sin(h);
  const Real up = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h);
  // The camera looks south north of the equator, north south of it; its right is then
  // the west, or the east.
  const bool facingSouth = place.place.latitude >= 0.0L;
  const Real forward = facingSouth ? south : -south;
  const Real right = facingSouth ? west : -west;
  SkyPoint p;
  p.across = std::asin(std::fmax(-1.0L, std::fmin(1.0L, right))) / DegToRad;
  p.up = std::atan2(up, forward) / DegToRad;
  return p;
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
        case TableCell::Kind::Time: row += TimeOfDayText(c.value); break;
        case TableCell::Kind::Text: row += CsvField(c.text); break;
      }
    }
    text += row + "\r\n";
  }
  return text;
}

std::string YearTable(bool withReference) { return CsvText(YearTableValues(false, withReference)); }

std::string YearTableOfAllCases(bool withReference) { return CsvText(YearTableValues(true, withReference)); }
