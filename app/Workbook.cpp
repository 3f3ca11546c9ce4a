// The year table as an xlsx workbook, made with libxlsxwriter in a private temporary
// folder and then written through the file writer like every other file.
#include "app/Workbook.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <system_error>
#include <vector>

#include "app/PlaceOption.h"
#include "astro/Calendar.h"
#include "diagram/ColorRoles.h"
#include "platform/files/FileWrite.h"
#include "platform/os/Process.h"
#include "platform/text/Cp1252.h"
#include "platform/text/PlatformError.h"
#include "platform/text/Translate.h"

namespace {

namespace fs = std::filesystem;

// The sheet of values, as the charts' ranges name it.
const char* const ValuesSheet = TrNoop("Werte");

// The system's temporary folder: TMPDIR when it names one, else /tmp (an empty TMPDIR
// is as good as none).
fs::path TemporaryBase() {
#ifdef _WIN32
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec)
    throw platform::PlatformError(platform::TrFormat("kein Ordner f\xFCr tempor\xE4re Dateien: %s",
                                                     platform::ErrorReason(ec.value()).c_str()));
  return base;
#else
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir && *tmpdir ? fs::path(tmpdir) : fs::path("/tmp");
#endif
}

// A folder of this program's own below the system's temporary folder, for the library's
// files; removed with everything in it when this ends. It is private from the moment it
// exists (made by mkdtemp with mode 0700, whatever the umask), so that in a shared
// temporary folder nobody else can put a file or a link into it; a termination signal's
// hard end removes it too.
class PrivateFolder {
 public:
  PrivateFolder() {
    const fs::path base = TemporaryBase();
#ifdef _WIN32
    std::mt19937_64 random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::random_device{}());
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path dir = base / ("zg-xlsx-" + std::to_string(random()));
      if (fs::create_directory(dir, ec)) {
        path_ = dir;
        return;
      }
      if (ec) break;
    }
    throw platform::PlatformError(platform::TrFormat("kein Ordner f\xFCr tempor\xE4re Dateien: %s",
                                                     platform::ErrorReason(ec.value()).c_str()));
#else
    std::string pattern = (base / "zg-xlsx-XXXXXX").string();
    if (!platform::MakeUnfinishedFolder(pattern.data())) {
      const int err = errno;
      throw platform::PlatformError(platform::TrFormat("kein Ordner f\xFCr tempor\xE4re Dateien in %s: %s",
                                                       platform::FileNameText(base.string()).c_str(),
                                                       platform::ErrorReason(err).c_str()));
    }
    path_ = pattern;
#endif
  }
  ~PrivateFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
#ifndef _WIN32
    platform::ForgetUnfinishedFolder();
#endif
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // A path in the folder as the library takes it (UTF-8).
  std::string Utf8(const std::string& name = {}) const {
    const std::u8string s = (name.empty() ? path_ : path_ / name).u8string();
    return std::string(s.begin(), s.end());
  }
  fs::path Path(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A role's colour (diagram/ColorRoles.h) as libxlsxwriter takes it: black is
// LXW_COLOR_BLACK, since 0x000000 is its "no colour", which leaves the curve to the
// chart's automatic colour.
constexpr lxw_color_t ChartColor(std::uint32_t rgb) {
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// The number format of a column's decimals: "0.000" for 3.
std::string DecimalFormat(int decimals) {
  return decimals <= 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

// A text of the workbook: translated, as UTF-8.
std::string Utf8(const char* cp1252) { return platform::Windows1252ToUtf8(platform::Tr(cp1252)); }

// Fails with the library's reason.
void Check(lxw_error err, const char* what) {
  if (err != LXW_NO_ERROR)
    throw platform::PlatformError(platform::TrFormat("die Arbeitsmappe kann nicht erstellt werden (%s): %s",
                                                     platform::Tr(what), lxw_strerror(err)));
}

// Text from the command line as a cell's text: the workbook's XML takes only valid UTF-8
// without control characters, so every other byte becomes an escape such as \xff (and a
// backslash \\), whatever bytes came in.
std::string XmlText(const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80                    ? 1
                         : byte >= 0xC2 && byte <= 0xDF ? 2
                         : byte >= 0xE0 && byte <= 0xEF ? 3
                         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                        : 0;
    std::uint32_t code = length == 1 ? byte : byte & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
      if ((next & 0xC0) != 0x80) {
        length = 0;
        break;
      }
      code = code << 6 | (next & 0x3Fu);
    }
    const bool wellFormed = length > 0 && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
                            code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    const bool allowed = wellFormed && code >= 0x20 && code != 0x7F && !(code >= 0x80 && code <= 0x9F) &&
                         code != 0xFFFE && code != 0xFFFF && code != '\\';
    if (allowed) {
      out.append(text, i, length);
      i += length;
    } else if (wellFormed && code == '\\') {
      out += "\\\\";
      ++i;
    } else {
      out += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
      ++i;
    }
  }
  return out;
}

// The columns that hold one quantity, in their order.
std::vector<std::size_t> ColumnsOf(const YearTableData& table, Quantity q) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    if (table.columns[i].quantity == q) found.push_back(i);
  return found;
}

lxw_col_t Col(std::size_t i) { return static_cast<lxw_col_t>(i); }
lxw_row_t LastRow(const YearTableData& table) { return static_cast<lxw_row_t>(table.rows.size()); }

// The name of a curve in a chart's legend: the case with --answers all, else what it is.
std::string SeriesName(const YearTableData& table, std::size_t column, const char* single) {
  const int k = table.columns[column].caseIndex;
  return k >= 0 ? table.cases[static_cast<std::size_t>(k)] : Utf8(single);
}

// Adds a curve of values column over the days (or over xColumn) to a chart, in the
// colour color of its role (0xRRGGBB).
void AddSeries(lxw_chart* chart, const YearTableData& table, std::size_t xColumn, std::size_t column,
               const std::string& name, std::uint32_t color) {
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  const std::string values = Utf8(ValuesSheet);
  chart_series_set_categories(series, values.c_str(), 1, Col(xColumn), LastRow(table), Col(xColumn));
  chart_series_set_values(series, values.c_str(), 1, Col(column), LastRow(table), Col(column));
  chart_series_set_name(series, name.c_str());
  chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
  lxw_chart_line line{};
  line.color = ChartColor(color);
  line.width = 1.5f;
  chart_series_set_line(series, &line);
}

// A chart on a sheet of its own, with its title and the names of its axes; its curves
// are added to chart, then Place puts it on its sheet.
struct ChartSheet {
  lxw_chartsheet* sheet;
  lxw_chart* chart;
  void Place() const { Check(chartsheet_set_chart(sheet, chart), TrNoop("Diagramm")); }
};

// A chart's title with the case it shows: "Zeitgleichung (mit Exzentrizit\xE4t, ohne
// Ekliptikschiefe)", so that a printed chart says what it is.
std::string ChartTitle(const char* title, const std::string& caseName) {
  return Utf8(title) + " (" + caseName + ")";
}

lxw_chart* AddChart(lxw_workbook* book, const std::string& title, const char* xName, const char* yName) {
  lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_SMOOTH);
  if (!chart) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, TrNoop("Diagramm"));
  chart_title_set_name(chart, title.c_str());
  chart_axis_set_name(chart->x_axis, Utf8(xName).c_str());
  chart_axis_set_name(chart->y_axis, Utf8(yName).c_str());
  // The numbers at the plot's edges, not on the zero lines through the curves.
  chart_axis_set_label_position(chart->x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
  chart_axis_set_label_position(chart->y_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
  return chart;
}

// A chart sheet printed as a page of its own, landscape.
ChartSheet AddChartSheet(lxw_workbook* book, const char* sheetName, const std::string& title, const char* xName,
                         const char* yName) {
  lxw_chartsheet* sheet = workbook_add_chartsheet(book, Utf8(sheetName).c_str());
  if (!sheet) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, TrNoop("Diagrammblatt"));
  chartsheet_set_landscape(sheet);
  lxw_chart* chart = AddChart(book, title, xName, yName);
  chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
  return ChartSheet{sheet, chart};
}

// A chart over the days of the run, 0 to 366, as the screen's horizontal axis.
ChartSheet AddDayChart(lxw_workbook* book, const char* sheetName, const std::string& title, const char* yName) {
  const ChartSheet c = AddChartSheet(book, sheetName, title, TrNoop("Tag"), yName);
  chart_axis_set_min(c.chart->x_axis, 0);
  chart_axis_set_max(c.chart->x_axis, 366);
  chart_axis_set_major_unit(c.chart->x_axis, 30);
  return c;
}

// The number of characters of a UTF-8 text (its code points).
std::size_t Characters(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The words of a header, in characters, as a spreadsheet wraps it at its spaces.
std::vector<std::size_t> WordLengths(const std::string& utf8) {
  std::vector<std::size_t> words;
  std::size_t start = 0;
  while (start <= utf8.size()) {
    const std::size_t end = std::min(utf8.find(' ', start), utf8.size());
    if (end > start) words.push_back(Characters(utf8.substr(start, end - start)));
    start = end + 1;
  }
  return words;
}

// How many lines the words take, wrapped at their spaces in lines of width characters.
int WrappedLines(const std::vector<std::size_t>& words, std::size_t width) {
  int lines = 0;
  std::size_t used = 0;
  for (std::size_t w : words) {
    if (lines == 0 || used + 1 + w > width) {
      ++lines;
      used = w;
    } else {
      used += 1 + w;
    }
  }
  return lines;
}

// The header's lines at most, and the width of a column in characters of the default
// font: wide enough for its longest word in bold (a word is never cut), for the header
// in HeaderLines lines and for the numbers (a sign, two digits, the decimals).
constexpr int HeaderLines = 4;
double ColumnWidth(const YearTableColumn& c) {
  const std::vector<std::size_t> words = WordLengths(c.header);
  // Bold letters are about a tenth wider than the width's unit; one and a half for the
  // margins.
  const auto room = [](std::size_t chars) { return static_cast<double>(chars) * 1.1 + 1.5; };
  std::size_t chars = words.empty() ? 1 : *std::max_element(words.begin(), words.end());
  while (WrappedLines(words, chars) > HeaderLines) ++chars;
  const double numbers = static_cast<double>(4 + c.decimals) + 2;
  return std::max({room(chars), numbers, 8.0});
}

// The page setup of a sheet of values: landscape, at full size (as many pages across as
// that takes, each page across before the next down), the header row and the columns
// before firstValue on every page, a footer with the sheet's name and the page.
void SetValuesPages(lxw_worksheet* sheet, lxw_col_t firstValue) {
  worksheet_set_landscape(sheet);
  worksheet_print_across(sheet);
  Check(worksheet_repeat_rows(sheet, 0, 0), TrNoop("Seiteneinrichtung"));
  if (firstValue > 0) Check(worksheet_repeat_columns(sheet, 0, firstValue - 1), TrNoop("Seiteneinrichtung"));
  worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
  Check(worksheet_set_footer(sheet, "&L&A&R&P / &N"), TrNoop("Seiteneinrichtung"));
}

void WriteValuesSheet(lxw_workbook* book, const YearTableData& table) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, Utf8(ValuesSheet).c_str());
  if (!sheet) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, TrNoop("Tabellenblatt"));
  lxw_format* header = workbook_add_format(book);
  format_set_bold(header);
  format_set_text_wrap(header);
  format_set_align(header, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* date = workbook_add_format(book);
  // TRANSLATORS: the number format of the workbook's dates (day and month), as spreadsheets write it.
  format_set_num_format(date, platform::Windows1252ToUtf8(platform::TrContext("spreadsheet", "DD.MM.")).c_str());
  lxw_format* time = workbook_add_format(book);
  format_set_num_format(time, "hh:mm:ss");
  std::vector<lxw_format*> formats;
  for (const YearTableColumn& c : table.columns) {
    lxw_format* f = workbook_add_format(book);
    format_set_num_format(f, DecimalFormat(c.decimals).c_str());
    formats.push_back(f);
  }
  lxw_col_t firstValue = 0;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const YearTableColumn& c = table.columns[i];
    Check(worksheet_write_string(sheet, 0, Col(i), c.header.c_str(), header), TrNoop("Kopfzeile"));
    worksheet_set_column(sheet, Col(i), Col(i), ColumnWidth(c), nullptr);
    if (firstValue == Col(i) && (c.quantity == Quantity::Day || c.quantity == Quantity::Date)) ++firstValue;
  }
  // The header's lines of bold text.
  worksheet_set_row(sheet, 0, 15.0 * HeaderLines + 3, nullptr);
  for (std::size_t d = 0; d < table.rows.size(); ++d) {
    const lxw_row_t row = static_cast<lxw_row_t>(d + 1);
    for (std::size_t i = 0; i < table.rows[d].size(); ++i) {
      const TableCell& cell = table.rows[d][i];
      switch (cell.kind) {
        case TableCell::Kind::Empty: break;
        case TableCell::Kind::Whole:
        case TableCell::Kind::Number:
          Check(worksheet_write_number(sheet, row, Col(i), static_cast<double>(cell.value), formats[i]),
                TrNoop("Zahl"));
          break;
        case TableCell::Kind::Date: {
          lxw_datetime when{cell.date.year, cell.date.month, cell.date.day, 0, 0, 0.0};
          Check(worksheet_write_datetime(sheet, row, Col(i), &when, date), TrNoop("Datum"));
          break;
        }
        case TableCell::Kind::Time:
          // A time of day is the fraction of a day, as spreadsheets keep times.
          Check(worksheet_write_number(sheet, row, Col(i), static_cast<double>(cell.value / 24.0L), time),
                TrNoop("Uhrzeit"));
          break;
        case TableCell::Kind::Text:
          Check(worksheet_write_string(sheet, row, Col(i), cell.text.c_str(), nullptr), TrNoop("Text"));
          break;
      }
    }
  }
  worksheet_freeze_panes(sheet, 1, 0);
  SetValuesPages(sheet, firstValue);
}

// The equation of time as an angle: minutes of time times a quarter degree.
constexpr double DegreesPerMinute = 0.25;

// The analemma's axes in degrees, and its chart's size in pixels: the plot area (the
// chart less its title, the axes' numbers and names and its margins, about the margins
// below as LibreOffice lays it out, measured on its print) gives a degree about the same
// length on both axes, as on the sky.
constexpr double AnalemmaXMin = -10, AnalemmaXMax = 10, AnalemmaXUnit = 2;
constexpr double AnalemmaYMin = -25, AnalemmaYMax = 25, AnalemmaYUnit = 5;
// Small enough for the chart to fit an upright A4 or Letter page at full size.
constexpr double AnalemmaPixelsPerDegree = 13;
constexpr double AnalemmaMarginX = 90, AnalemmaMarginY = 190;
// libxlsxwriter's chart is 480 x 288 pixels before scaling.
constexpr double DefaultChartWidth = 480, DefaultChartHeight = 288;

// A figure in degrees on both axes (the analemmas), its axes and the length of a degree.
struct DegreeAxes {
  double xMin, xMax, xUnit, yMin, yMax, yUnit, pixelsPerDegree;
};

// The values a degree sheet's chart draws: a first column (day or date), then its x and
// y in degrees, row by row.
using DegreeRowWriter = std::function<void(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t first)>;

// A sheet of its own for a figure in degrees: the chart, sized so that a degree is as
// long across as up, and the values it draws beside it (headers: the three columns'
// headers; writeRow writes rows 1 ... rows). Printed, the chart alone on one portrait
// page, at its size.
void WriteDegreeSheet(lxw_workbook* book, const char* sheetName, const std::string (&headers)[3], lxw_row_t rows,
                      const DegreeRowWriter& writeRow, const std::string& title, double titleSize,
                      const char* xName, const char* yName, const DegreeAxes& axes, const char* seriesName) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, Utf8(sheetName).c_str());
  if (!sheet) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, TrNoop("Tabellenblatt"));
  lxw_format* header = workbook_add_format(book);
  format_set_bold(header);
  // The values from the column after the chart's.
  const double width = axes.pixelsPerDegree * (axes.xMax - axes.xMin) + AnalemmaMarginX;
  const double height = axes.pixelsPerDegree * (axes.yMax - axes.yMin) + AnalemmaMarginY;
  constexpr double ColumnPixels = 64, RowPixels = 20;
  const lxw_col_t first = static_cast<lxw_col_t>(width / ColumnPixels) + 2;
  const lxw_row_t chartRows = static_cast<lxw_row_t>((height + 20) / RowPixels) + 1;
  // The cells under the chart at sizes of their own, which every spreadsheet keeps (a
  // default row is 20 pixels in Excel, 17 in LibreOffice): the chart's size is theirs.
  worksheet_set_column(sheet, 0, first - 1, (ColumnPixels - 5) / 7, nullptr);
  for (lxw_row_t r = 0; r <= std::max(chartRows, rows); ++r)
    worksheet_set_row(sheet, r, RowPixels * 0.75, nullptr);
  for (lxw_col_t i = 0; i < 3; ++i) {
    Check(worksheet_write_string(sheet, 0, first + i, headers[i].c_str(), header), TrNoop("Kopfzeile"));
    // The header on one line: the rows keep their size.
    worksheet_set_column(sheet, first + i, first + i, static_cast<double>(Characters(headers[i])) * 1.1 + 2,
                         nullptr);
  }
  for (lxw_row_t row = 1; row <= rows; ++row) writeRow(sheet, row, first);
  lxw_chart* chart = AddChart(book, title, xName, yName);
  chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  lxw_chart_font titleFont{};
  titleFont.size = titleSize;
  titleFont.bold = LXW_TRUE;
  chart_title_set_name_font(chart, &titleFont);
  chart_axis_set_min(chart->x_axis, axes.xMin);
  chart_axis_set_max(chart->x_axis, axes.xMax);
  chart_axis_set_major_unit(chart->x_axis, axes.xUnit);
  chart_axis_set_min(chart->y_axis, axes.yMin);
  chart_axis_set_max(chart->y_axis, axes.yMax);
  chart_axis_set_major_unit(chart->y_axis, axes.yUnit);
  chart_axis_major_gridlines_set_visible(chart->x_axis, LXW_TRUE);
  chart_axis_major_gridlines_set_visible(chart->y_axis, LXW_TRUE);
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  const std::string name = Utf8(sheetName);
  chart_series_set_categories(series, name.c_str(), 1, first + 1, rows, first + 1);
  chart_series_set_values(series, name.c_str(), 1, first + 2, rows, first + 2);
  chart_series_set_name(series, Utf8(seriesName).c_str());
  chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
  lxw_chart_line line{};
  line.color = ChartColor(workbook_color::Analemma);
  line.width = 1.5f;
  chart_series_set_line(series, &line);
  lxw_chart_options place{};
  place.x_offset = 10;
  place.y_offset = 10;
  place.x_scale = width / DefaultChartWidth;
  place.y_scale = height / DefaultChartHeight;
  Check(worksheet_insert_chart_opt(sheet, 0, 0, chart, &place), TrNoop("Diagramm"));
  worksheet_set_portrait(sheet);
  Check(worksheet_print_area(sheet, 0, 0, chartRows, first - 1), TrNoop("Seiteneinrichtung"));
}

// The analemma: where the sun stands at the same clock time each day, its declination
// over the equation of time as an angle, both in degrees: the tall figure eight, with
// the day, the equation of time in degrees and the declination beside it.
void WriteAnalemma(lxw_workbook* book, const YearTableData& table, std::size_t eot, std::size_t declination,
                   const std::string& caseName) {
  lxw_format* degrees = workbook_add_format(book);
  format_set_num_format(degrees, "0.000");
  const std::string headers[] = {table.columns[0].header, Utf8(TrNoop("Zeitgleichung als Winkel in \xB0")),
                                 table.columns[declination].header};
  const DegreeRowWriter writeRow = [&](lxw_worksheet* sheet, lxw_row_t row, lxw_col_t first) {
    const std::vector<TableCell>& cells = table.rows[row - 1];
    Check(worksheet_write_number(sheet, row, first, static_cast<double>(cells[0].value), nullptr), TrNoop("Zahl"));
    Check(worksheet_write_number(sheet, row, first + 1, static_cast<double>(cells[eot].value) * DegreesPerMinute,
                                 degrees),
          TrNoop("Zahl"));
    Check(worksheet_write_number(sheet, row, first + 2, static_cast<double>(cells[declination].value), degrees),
          TrNoop("Zahl"));
  };
  WriteDegreeSheet(
      book, TrNoop("Analemma"), headers, LastRow(table), writeRow, ChartTitle(TrNoop("Analemma"), caseName), 12,
      TrNoop("Zeitgleichung als Winkel in \xB0 (1 min = 0,25\xB0)"), TrNoop("Deklination delta in \xB0"),
      DegreeAxes{AnalemmaXMin, AnalemmaXMax, AnalemmaXUnit, AnalemmaYMin, AnalemmaYMax, AnalemmaYUnit,
                 AnalemmaPixelsPerDegree},
      TrNoop("Sonne zur selben Uhrzeit"));
}

std::string IsoDate(const CalDate& d);

// ---------------------------------------------------------------------------------
// The place: true noon and the sun's rising and setting over the year, the analemma as
// a camera at the place records it, and the sundial's plaque.

// The extremes of the place's year (dates of the calendar year of the run's days 1 ...
// 366 only): the earliest sunset, the latest sunrise, the shortest and the longest day.
struct PlaceExtremes {
  const PlaceDay* earliestSunset = nullptr;
  const PlaceDay* latestSunrise = nullptr;
  const PlaceDay* shortestDay = nullptr;
  const PlaceDay* longestDay = nullptr;
};

PlaceExtremes ExtremesOf(const YearTableData& table) {
  PlaceExtremes x;
  if (table.placeDays.empty()) return x;
  const std::int32_t year = table.placeDays.back().date.year;
  for (const PlaceDay& d : table.placeDays) {
    if (d.date.year != year) continue;
    if (!x.shortestDay || d.sun.daylight < x.shortestDay->sun.daylight) x.shortestDay = &d;
    if (!x.longestDay || d.sun.daylight > x.longestDay->sun.daylight) x.longestDay = &d;
    if (d.sun.kind != DayKind::RisesAndSets) continue;
    if (!x.earliestSunset || d.sun.sunset < x.earliestSunset->sun.sunset) x.earliestSunset = &d;
    if (!x.latestSunrise || d.sun.sunrise > x.latestSunrise->sun.sunrise) x.latestSunrise = &d;
  }
  return x;
}

// The day's date and the time as "2002-12-12, 16:24:05" (or the date alone without a time).
std::string DateAndTime(const PlaceDay* d, Real hours, bool withTime = true) {
  if (!d) return "-";
  return IsoDate(d->date) + (withTime ? ", " + TimeOfDayText(hours) : "");
}

// The place as text: "49.01, 8.40" with the language's decimal mark.
std::string PlaceText(const TablePlace& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10Lg; %.10Lg", p.place.latitude, p.place.longitude);
  std::string text = buf;
  const char decimal = CsvDialectOfLanguage().decimal;
  for (char& c : text)
    if (c == '.') c = decimal;
  return text;
}

std::string ZoneOfPlaceText(const TablePlace& p) {
  return "UT" + ZoneText(p.zoneMinutes) + " " +
         Utf8(p.zoneOfComputer ? TrNoop("(die Zeitzone des Rechners ohne Sommerzeit)") : TrNoop("(--zone)"));
}

// A chart over the days whose values are times of day: its axis in hours and minutes,
// a line every step minutes.
void TimeAxis(lxw_chart* chart, double stepMinutes) {
  chart_axis_set_num_format(chart->y_axis, "hh:mm");
  chart_axis_set_major_unit(chart->y_axis, stepMinutes / 1440.0);
}

// Degrees rounded out to whole steps: the smallest multiple of step at or below v, or at or above.
double Floor(double v, double step) { return std::floor(v / step) * step; }
double Ceil(double v, double step) { return std::ceil(v / step) * step; }

void WritePlaceAnalemma(lxw_workbook* book, const YearTableData& table) {
  lxw_format* degrees = workbook_add_format(book);
  format_set_num_format(degrees, "0.000");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd");
  double minX = 0, maxX = 0, minY = 90, maxY = 0;
  for (const PlaceDay& d : table.placeDays) {
    minX = std::min(minX, static_cast<double>(d.noonSky.across));
    maxX = std::max(maxX, static_cast<double>(d.noonSky.across));
    minY = std::min(minY, static_cast<double>(d.noonSky.up));
    maxY = std::max(maxY, static_cast<double>(d.noonSky.up));
  }
  // At least 20 degrees across, as the analemma of the whole sky has: the chart's
  // margins (the axes' numbers and names) then take about the same room as there.
  double xMin = Floor(minX, 5), xMax = Ceil(maxX, 5);
  if (xMax - xMin < 20) {
    xMin = Floor((minX + maxX) / 2 - 10, 5);
    xMax = std::max(xMin + 20, Ceil(maxX, 5));
  }
  const double yMin = Floor(minY, 5), yMax = Ceil(maxY, 5);
  // A degree as long across as up, the chart small enough for an upright page.
  const double ppd = std::min(13.0, 650.0 / std::max(1.0, yMax - yMin));
  const std::string headers[] = {Utf8(TrNoop("Datum")), Utf8(TrNoop("seitlich vom Meridian in \xB0")),
                                 Utf8(TrNoop("H\xF6he in \xB0"))};
  const DegreeRowWriter writeRow = [&](lxw_worksheet* sheet, lxw_row_t row, lxw_col_t first) {
    const PlaceDay& p = table.placeDays[row - 1];
    lxw_datetime when{p.date.year, p.date.month, p.date.day, 0, 0, 0.0};
    Check(worksheet_write_datetime(sheet, row, first, &when, date), TrNoop("Datum"));
    Check(worksheet_write_number(sheet, row, first + 1, static_cast<double>(p.noonSky.across), degrees),
          TrNoop("Zahl"));
    Check(worksheet_write_number(sheet, row, first + 2, static_cast<double>(p.noonSky.up), degrees),
          TrNoop("Zahl"));
  };
  const bool south = table.place->place.latitude >= 0;
  std::string title = Utf8(TrNoop("Analemma am Ort: die Sonne um 12 Uhr Zonenzeit")) + " (" +
                      PlaceText(*table.place) + ", UT" + ZoneText(table.place->zoneMinutes) + ")";
  if (maxY > 90)
    title += " - " + Utf8(TrNoop("die Mittagssonne geht hier durch den Zenit: \xFC"
                                 "ber 90\xB0 steht sie hinter der Kamera"));
  WriteDegreeSheet(book, TrNoop("Analemma am Ort"), headers, static_cast<lxw_row_t>(table.placeDays.size()),
                   writeRow, title, 11,
                   south ? TrNoop("Winkel vom Meridian in \xB0 (Blick nach S\xFC"
                                  "den, links Osten)")
                         : TrNoop("Winkel vom Meridian in \xB0 (Blick nach Norden, links Westen)"),
                   TrNoop("H\xF6he \xFC"
                          "ber dem Horizont in \xB0"),
                   DegreeAxes{xMin, xMax, 5, yMin, yMax, 5, ppd}, TrNoop("Sonne um 12 Uhr Zonenzeit"));
}

// The sundial's plaque: the correction of every date of the year, days down and months
// across, as minutes and seconds, on one upright A4 page whose header names the place,
// the zone and summer time.
void WriteSundialSheet(lxw_workbook* book, const YearTableData& table) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, Utf8(TrNoop("Sonnenuhr")).c_str());
  if (!sheet) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, TrNoop("Tabellenblatt"));
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  format_set_align(bold, LXW_ALIGN_CENTER);
  lxw_format* cell = workbook_add_format(book);
  format_set_align(cell, LXW_ALIGN_CENTER);
  format_set_border(cell, LXW_BORDER_THIN);
  lxw_format* title = workbook_add_format(book);
  format_set_bold(title);
  format_set_font_size(title, 12);
  static const char* const months[] = {TrNoop("Jan"), TrNoop("Feb"), TrNoop("M\xE4r"), TrNoop("Apr"),
                                       TrNoop("Mai"), TrNoop("Jun"), TrNoop("Jul"),    TrNoop("Aug"),
                                       TrNoop("Sep"), TrNoop("Okt"), TrNoop("Nov"),    TrNoop("Dez")};
  const std::string heading = Utf8(TrNoop("Sonnenuhr-Korrektur in min:s: zur Anzeige der Sonnenuhr addieren")) +
                              " (" + PlaceText(*table.place) + ", " + ZoneOfPlaceText(*table.place) + ")";
  Check(worksheet_write_string(sheet, 0, 0, heading.c_str(), title), TrNoop("Text"));
  Check(worksheet_write_string(sheet, 1, 0, Utf8(TrNoop("In der Sommerzeit eine Stunde addieren.")).c_str(),
                               nullptr),
        TrNoop("Text"));
  constexpr lxw_row_t Top = 3;
  Check(worksheet_write_string(sheet, Top, 0, Utf8(TrNoop("Tag")).c_str(), bold), TrNoop("Kopfzeile"));
  for (lxw_col_t m = 0; m < 12; ++m)
    Check(worksheet_write_string(sheet, Top, m + 1, platform::Windows1252ToUtf8(platform::Tr(months[m])).c_str(),
                                 bold),
          TrNoop("Kopfzeile"));
  for (lxw_row_t d = 1; d <= 31; ++d)
    Check(worksheet_write_number(sheet, Top + d, 0, static_cast<double>(d), bold), TrNoop("Zahl"));
  const std::int32_t year = table.placeDays.empty() ? 2002 : table.placeDays.back().date.year;
  for (const PlaceDay& p : table.placeDays) {
    if (p.date.year != year) continue;
    Check(worksheet_write_string(sheet, Top + static_cast<lxw_row_t>(p.date.day),
                                 static_cast<lxw_col_t>(p.date.month),
                                 MinutesSecondsText(p.sun.sundialCorrection).c_str(), cell),
          TrNoop("Text"));
  }
  worksheet_set_column(sheet, 0, 0, 5, nullptr);
  worksheet_set_column(sheet, 1, 12, 7, nullptr);
  worksheet_set_portrait(sheet);
  worksheet_set_paper(sheet, 9);  // A4
  worksheet_fit_to_pages(sheet, 1, 1);
  const std::string pageHeader = "&C" + heading + "\n" + Utf8(TrNoop("In der Sommerzeit eine Stunde addieren."));
  Check(worksheet_set_header(sheet, pageHeader.c_str()), TrNoop("Seiteneinrichtung"));
  Check(worksheet_print_area(sheet, 0, 0, Top + 31, 12), TrNoop("Seiteneinrichtung"));
}

void WritePlaceSheets(lxw_workbook* book, const YearTableData& table) {
  const std::size_t day = 0;
  const std::string where = PlaceText(*table.place) + ", UT" + ZoneText(table.place->zoneMinutes);
  const std::vector<std::size_t> noons = ColumnsOf(table, Quantity::TrueNoon);
  if (!noons.empty()) {
    const ChartSheet noon =
        AddDayChart(book, TrNoop("Wahrer Mittag"), Utf8(TrNoop("Wahrer Mittag am Ort")) + " (" + where + ")",
                    TrNoop("Uhrzeit (Zonenzeit)"));
    TimeAxis(noon.chart, 5);
    AddSeries(noon.chart, table, day, noons[0], Utf8(TrNoop("Modell")), workbook_color::TrueNoon);
    for (std::size_t c : ColumnsOf(table, Quantity::RealTrueNoon))
      AddSeries(noon.chart, table, day, c, Utf8(TrNoop("wirkliche Sonne (genau)")), workbook_color::RealSun);
    noon.Place();
  }
  const std::vector<std::size_t> rises = ColumnsOf(table, Quantity::Sunrise);
  const std::vector<std::size_t> sets = ColumnsOf(table, Quantity::Sunset);
  if (!rises.empty() && !sets.empty()) {
    const PlaceExtremes x = ExtremesOf(table);
    const std::string title = Utf8(TrNoop("Sonnenaufgang und -untergang")) + " (" + where +
                              "): " + Utf8(TrNoop("fr\xFChester Untergang")) + " " +
                              DateAndTime(x.earliestSunset, x.earliestSunset ? x.earliestSunset->sun.sunset : 0) +
                              "; " + Utf8(TrNoop("sp\xE4tester Aufgang")) + " " +
                              DateAndTime(x.latestSunrise, x.latestSunrise ? x.latestSunrise->sun.sunrise : 0) +
                              "; " + Utf8(TrNoop("k\xFCrzester Tag")) + " " + DateAndTime(x.shortestDay, 0, false);
    const ChartSheet rise = AddDayChart(book, TrNoop("Auf- und Untergang"), title, TrNoop("Uhrzeit (Zonenzeit)"));
    TimeAxis(rise.chart, 120);
    chart_axis_set_min(rise.chart->y_axis, 0);
    chart_axis_set_max(rise.chart->y_axis, 1);
    AddSeries(rise.chart, table, day, rises[0], Utf8(TrNoop("Sonnenaufgang")), workbook_color::Sunrise);
    AddSeries(rise.chart, table, day, sets[0], Utf8(TrNoop("Sonnenuntergang")), workbook_color::Sunset);
    rise.Place();
  }
  WritePlaceAnalemma(book, table);
  WriteSundialSheet(book, table);
}

void WriteCharts(lxw_workbook* book, const YearTableData& table, const std::string& caseName) {
  const std::size_t day = 0;
  const bool cases = !table.cases.empty();
  const ChartSheet eot = AddDayChart(book, TrNoop("Zeitgleichung"), ChartTitle(TrNoop("Zeitgleichung"), caseName),
                                     TrNoop("Zeitgleichung in min"));
  const std::vector<std::size_t> eots = ColumnsOf(table, Quantity::EquationOfTime);
  for (std::size_t k = 0; k < eots.size(); ++k)
    AddSeries(eot.chart, table, day, eots[k], SeriesName(table, eots[k], TrNoop("Modell")),
              cases ? workbook_color::EotCases[k % 4] : workbook_color::EotCurve);
  for (std::size_t c : ColumnsOf(table, Quantity::RealEquationOfTime))
    AddSeries(eot.chart, table, day, c, Utf8(TrNoop("wirkliche Sonne (genau)")), workbook_color::RealSun);
  eot.Place();

  const ChartSheet length = AddDayChart(book, TrNoop("Tagesl\xE4nge"),
                                        ChartTitle(TrNoop("Abweichung der Tagesl\xE4nge von 24 h"), caseName),
                                        TrNoop("(Tagesl\xE4nge-24h) in s"));
  const std::vector<std::size_t> lengths = ColumnsOf(table, Quantity::DayLength);
  for (std::size_t k = 0; k < lengths.size(); ++k)
    AddSeries(length.chart, table, day, lengths[k], SeriesName(table, lengths[k], TrNoop("Modell")),
              cases ? workbook_color::DayLengthCases[k % 4] : workbook_color::DayLengthCurve);
  length.Place();

  const std::vector<std::size_t> differences = ColumnsOf(table, Quantity::ModelMinusReal);
  if (!differences.empty()) {
    const ChartSheet diff =
        AddDayChart(book, TrNoop("Modell - genau"), ChartTitle(TrNoop("Modell minus wirkliche Sonne"), caseName),
                    TrNoop("Modell - genau in s"));
    for (std::size_t k = 0; k < differences.size(); ++k)
      AddSeries(diff.chart, table, day, differences[k],
                SeriesName(table, differences[k], TrNoop("Modell - genau")),
                cases ? workbook_color::EotCases[k % 4] : workbook_color::EotCurve);
    diff.Place();
  }

  const std::vector<std::size_t> declinations = ColumnsOf(table, Quantity::Declination);
  if (!declinations.empty() && !eots.empty()) WriteAnalemma(book, table, eots[0], declinations[0], caseName);
  if (table.place) WritePlaceSheets(book, table);
}

// A date as the table writes it, in every language: 2001-12-30.
std::string IsoDate(const CalDate& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// The calendar date n days after date.
CalDate DaysAfter(const CalDate& date, int n) {
  CalDate later{};
  Real hm = 0;
  // At noon, far from the day's ends.
  JDToCal(later, hm, CalToJD(CalDate{date.day + n, date.month, date.year}, 12.0L));
  return later;
}

void WriteInfoSheet(lxw_workbook* book, const YearTableData& table, const WorkbookInfo& info) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, Utf8(TrNoop("Info")).c_str());
  if (!sheet) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, TrNoop("Tabellenblatt"));
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  format_set_align(bold, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* wrap = workbook_add_format(book);
  format_set_text_wrap(wrap);
  format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
  constexpr double ValueWidth = 90;
  worksheet_set_column(sheet, 0, 0, 40, nullptr);
  worksheet_set_column(sheet, 1, 1, ValueWidth, wrap);
  // Printed, both columns on one page across.
  worksheet_set_landscape(sheet);
  worksheet_fit_to_pages(sheet, 1, 0);
  lxw_row_t row = 0;
  const auto line = [&](const std::string& key, const std::string& value) {
    worksheet_write_string(sheet, row, 0, key.c_str(), bold);
    worksheet_write_string(sheet, row, 1, value.c_str(), wrap);
    // A spreadsheet does not grow a row for wrapped text it did not wrap itself: the
    // lines the text takes, at 15 points each.
    const std::size_t lines = Characters(value) / static_cast<std::size_t>(ValueWidth + 5) + 1;
    if (lines > 1) worksheet_set_row(sheet, row, 15.0 * static_cast<double>(lines), nullptr);
    ++row;
  };
  line(Utf8(TrNoop("Programm")), std::string("zeitgleichung ") + ZG_VERSION);
  line(Utf8(TrNoop("Inhalt")),
       Utf8(TrNoop("die Werte jedes Tages eines Laufs, Tag 0 bis 366, mit 16 g\xFCltigen "
                   "Ziffern (die CSV-Tabelle des Programms hat alle 21, die es rechnet)")));
  const std::string answers =
      info.answers == "all" || table.cases.size() > 1
          ? Utf8(TrNoop("alle vier F\xE4lle nebeneinander (mit und ohne Exzentrizit\xE4t, mit und ohne Schiefe)"))
          : XmlText(info.answers);
  line(Utf8(TrNoop("Antworten")), answers);
  if (!table.rows.empty() && table.rows[0].size() > 1 && table.rows[0][1].kind == TableCell::Kind::Date) {
    // The first row's date is the start's date in UT, 23:00 of the day before the start
    // at 0 h CET.
    const CalDate& ut = table.rows[0][1].date;
    line(Utf8(TrNoop("Start (Tag 0)")),
         platform::Windows1252ToUtf8(
             platform::TrFormat("%s, 0 Uhr MEZ (der 0. Januar %d) = %s, 23 Uhr UT (Weltzeit)",
                                IsoDate(DaysAfter(ut, 1)).c_str(), DaysAfter(ut, 2).year, IsoDate(ut).c_str())));
    // An almanac's equation of time for 0 h UT of the date is 23 hours before the row's:
    // it differs by 23/24 of a day's change, the day length's deviation.
    double change = 0;
    for (std::size_t c : ColumnsOf(table, Quantity::DayLength))
      for (const std::vector<TableCell>& cells : table.rows)
        if (cells[c].kind == TableCell::Kind::Number)
          change = std::max(change, std::fabs(static_cast<double>(cells[c].value)) * 23.0 / 24.0);
    line(Utf8(TrNoop("Zeitpunkt der Zeilen")),
         platform::Windows1252ToUtf8(platform::TrFormat(
             "Tag k liegt k Tage nach dem Start (Tag 1 ist der 1. Januar, 0 Uhr MEZ). Jede Zeile gilt um 0 Uhr "
             "MEZ, das ist 23 Uhr UT des Tages davor; die Spalte Datum ist das Datum in UT. Ein Jahrbuch, das "
             "die Zeitgleichung f\xFCr 0 Uhr UT dieses Datums gibt, nennt den Wert 23 Stunden fr\xFCher: bis "
             "zu %.0f s anders.",
             change)));
  }
  line(Utf8(TrNoop("Vorzeichen")),
       Utf8(TrNoop("Zeitgleichung = mittlere minus wahre Sonne in Rektaszension, das ist wahre minus mittlere "
                   "Sonnenzeit: positiv, wenn die Sonne vor der mittleren Sonne durch den Meridian geht")));
  if (table.withReference)
    line(Utf8(TrNoop("Wirkliche Sonne")),
         Utf8(TrNoop("berechnet mit ERFA (Essential Routines for Fundamental Astronomy der IAU): scheinbare "
                     "Rektaszension der Sonne und wahre Sternzeit von Greenwich zum Zeitpunkt der Zeile")));
  if (table.place) {
    const TablePlace& p = *table.place;
    line(Utf8(TrNoop("Ort")),
         PlaceText(p) + " " + Utf8(TrNoop("(Breite; L\xE4nge in Grad, Nord und Ost positiv)")));
    line(Utf8(TrNoop("Zeitzone")),
         ZoneOfPlaceText(p) + ". " +
             Utf8(TrNoop("Alle Uhrzeiten des Orts sind Zonenzeit ohne Sommerzeit: in der Sommerzeit eine "
                         "Stunde addieren.")));
    line(Utf8(TrNoop("Rechnung am Ort")),
         Utf8(table.cases.empty()
                  ? TrNoop("mit dem Modell und den Antworten des Laufs, jede Gr\xF6\xDF"
                           "e zu ihrem eigenen Zeitpunkt (Mittag beim Meridiandurchgang, Auf- und Untergang "
                           "bei 0,833\xB0 unter dem Horizont), f\xFCr das Datum der Zeile")
                  : TrNoop("mit dem Modell mit Exzentrizit\xE4t und Schiefe (der Fall der wirklichen Sonne), jede "
                           "Gr\xF6\xDF"
                           "e zu ihrem eigenen Zeitpunkt, f\xFCr das Datum der Zeile")));
    const PlaceExtremes x = ExtremesOf(table);
    line(Utf8(TrNoop("Fr\xFChester Sonnenuntergang")),
         DateAndTime(x.earliestSunset, x.earliestSunset ? x.earliestSunset->sun.sunset : 0));
    line(Utf8(TrNoop("Sp\xE4tester Sonnenaufgang")),
         DateAndTime(x.latestSunrise, x.latestSunrise ? x.latestSunrise->sun.sunrise : 0));
    line(Utf8(TrNoop("K\xFCrzester Tag")),
         DateAndTime(x.shortestDay, 0, false) +
             (x.shortestDay ? " (" + TimeOfDayText(x.shortestDay->sun.daylight) + ")" : std::string()));
    line(Utf8(TrNoop("L\xE4ngster Tag")),
         DateAndTime(x.longestDay, 0, false) +
             (x.longestDay ? " (" + TimeOfDayText(x.longestDay->sun.daylight) + ")" : std::string()));
  }
  ++row;
  worksheet_write_string(sheet, row++, 0, Utf8(TrNoop("Spalte")).c_str(), bold);
  for (const YearTableColumn& c : table.columns) line(c.header, c.meaning);
}

// Makes the workbook in folder and returns its path there.
// Closes (and so saves) the workbook with the library's own messages (English, with
// its source lines) kept off the standard error: the program says what failed itself.
lxw_error CloseQuietly(lxw_workbook* book) {
#ifdef _WIN32
  return workbook_close(book);
#else
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  const lxw_error closed = workbook_close(book);
  const int err = errno;
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  errno = err;
  return closed;
#endif
}

fs::path MakeWorkbook(const PrivateFolder& folder, const YearTableData& table, const WorkbookInfo& info) {
  const std::string tmp = folder.Utf8();
  lxw_workbook_options options{};
  options.constant_memory = LXW_FALSE;
  options.tmpdir = const_cast<char*>(tmp.c_str());
  const std::string name = folder.Utf8("tabelle.xlsx");
  lxw_workbook* book = workbook_new_opt(name.c_str(), &options);
  if (!book) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, TrNoop("Arbeitsmappe"));
  try {
    WriteValuesSheet(book, table);
    WriteCharts(book, table, info.caseName);
    WriteInfoSheet(book, table, info);
  } catch (...) {
    workbook_close(book);
    throw;
  }
  errno = 0;
  const lxw_error closed = CloseQuietly(book);
  const int err = errno;
  // The library's file errors (a full or too small temporary folder) by the system's reason.
  if ((closed == LXW_ERROR_ZIP_FILE_OPERATION || closed == LXW_ERROR_CREATING_XLSX_FILE ||
       closed == LXW_ERROR_CREATING_TMPFILE || closed == LXW_ERROR_ZIP_FILE_ADD) &&
      err != 0)
    throw platform::PlatformError(platform::TrFormat(
        "die Arbeitsmappe kann im Ordner f\xFCr tempor\xE4re Dateien %s nicht erstellt werden: %s",
        platform::FileNameText(TemporaryBase().string()).c_str(), platform::ErrorReason(err).c_str()));
  Check(closed, TrNoop("Speichern"));
  return folder.Path("tabelle.xlsx");
}

}  // namespace

std::string YearWorkbookBytes(const YearTableData& table, const WorkbookInfo& info) {
  const PrivateFolder folder;
  std::ifstream in(MakeWorkbook(folder, table, info), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteYearWorkbook(const std::string& fileName, const YearTableData& table, const WorkbookInfo& info) {
  // Making the workbook is part of writing the file: a termination signal lets it finish
  // (and its folder go) before the program ends.
  const platform::FileBeingWritten writing;
  std::string bytes;
  try {
    bytes = YearWorkbookBytes(table, info);
  } catch (const platform::CannotWriteError&) {
    throw;
  } catch (const platform::PlatformError& e) {
    throw platform::CannotWriteError(fileName, e.what());
  }
  platform::WriteFileReplacing(fileName, bytes.data(), bytes.size());
}
