// The year table as a spreadsheet workbook (xlsx): the values as numbers and dates, the
// curves as charts, and a sheet that says what the file is.
#pragma once

#include <string>

#include "app/YearTable.h"

// What the workbook's information sheet says of the run.
struct WorkbookInfo {
  std::string answers;   // the answers as given (--answers), "all" for the four cases
  std::string caseName;  // the case the table shows, for the charts' titles (UTF-8)
};

// Writes the table as an xlsx workbook to fileName by the rules of the file writer (a
// file is replaced only once the whole workbook is written; a pipe or a terminal is
// written to as a stream). The sheets, in this order:
//   "Werte"       the table's columns, header texts and rows: numbers as numbers (full
//                 double precision, shown with the column's decimals), the date as a
//                 date shown as the screen shows it (30.12.), empty cells where the CSV
//                 has empty fields; the header row stays in view
//   "Zeitgleichung", "Tageslänge"
//                 a chart each over the days: the equation of time (red; the four
//                 cases with --answers all; the real sun with --reference) and the
//                 day-length deviation (blue)
//   "Modell - genau"  with --reference: the model's difference from the real sun
//   "Analemma"    for a single case: the declination against the equation of time
//   "Info"        the program, its version, the answers, the start date, what each
//                 column means
// Throws platform::PlatformError naming the file and the reason.
void WriteYearWorkbook(const std::string& fileName, const YearTableData& table, const WorkbookInfo& info);

// The workbook as bytes, as WriteYearWorkbook writes it (for the tests and the
// benchmark). Throws platform::PlatformError on a failure of the library.
std::string YearWorkbookBytes(const YearTableData& table, const WorkbookInfo& info);
