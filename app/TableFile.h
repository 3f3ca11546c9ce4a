// The year table as a file: CSV or a workbook, chosen by the file's name.
#pragma once

#include <optional>
#include <string>

#include "app/YearTable.h"

// The file type of a table's name: CSV for NAME.csv, for "-" (the standard output) and
// for a name without an extension (a stream such as /dev/stdout); a workbook for
// NAME.xlsx; the extension in any case. Any other extension is none of them.
enum class TableFormat { Csv, Workbook, Unknown };
TableFormat TableFormatOf(const std::string& fileName);

// Writes YearTable(withReference) (or YearTableOfAllCases(withReference)) to fileName
// ("-": the standard output), as CSV or as a workbook by TableFormatOf (answers: as
// given on the command line, for the workbook's information sheet), by the rules of
// the file writer: a file is replaced only once the whole table is written, a pipe or
// terminal is written to as a stream. Throws platform::PlatformError naming the file
// and the reason.
// With a place, the table has the place's columns (YearTableValues) and the workbook
// the place's charts and the sundial's plaque.
void WriteYearTable(const std::string& fileName, bool allCases = false, bool withReference = false,
                    const std::string& answers = {}, const std::optional<TablePlace>& place = {});

// Whether an --answers value asks for the four cases side by side: all, in any case.
bool IsAllCases(const std::string& answers);

// Whether an --answers value is three answers: each letter one of j J y Y (yes) or n N
// (no), in every language.
bool AreTableAnswers(const std::string& answers);

// Whether an answer letter of --answers says yes (j J y Y).
bool TableAnswerIsYes(char answer);
