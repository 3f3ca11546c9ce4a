// The year table as a file: CSV or a workbook, by the rules of the file writer.
#include "app/TableFile.h"

#include <algorithm>
#include <string>

#include "app/Workbook.h"
#include "app/YearTable.h"
#include "platform/files/FileWrite.h"
#include "platform/files/Files.h"
#include "platform/text/Cp1252.h"
#include "platform/text/PlatformError.h"
#include "state/AppState.h"

namespace {

// Does not return, so the checks in WriteYearTable need no return or else after a call.
[[noreturn]] void CannotWrite(const std::string& fileName, const std::string& reason) {
  throw platform::CannotWriteError(fileName, reason);
}

}  // namespace

TableFormat TableFormatOf(const std::string& fileName) {
  if (fileName == "-") return TableFormat::Csv;
  // Where the separator is '/', a backslash is an ordinary character of a name; elsewhere both
  // characters end a folder.
  std::size_t base = fileName.find_last_of(platform::PathSeparator == '/' ? "/" : "/\\");
  base = base == std::string::npos ? 0 : base + 1;
  // The dot counts only behind the first character of the last path part: in "out.d/table" it
  // stands at 3, before base 6, and in ".csv" at base 0 itself, so both names give CSV.
  const std::size_t dot = fileName.rfind('.');
  // A name without an extension (a stream such as /dev/stdout or /dev/fd/3) takes CSV.
  if (dot == std::string::npos || dot <= base) return TableFormat::Csv;
  const std::string ext = platform::AsciiLower(fileName.substr(dot + 1));
  if (ext == "csv") return TableFormat::Csv;
  if (ext == "xlsx") return TableFormat::Workbook;
  // A name ending in a dot comes here too, as its extension is empty.
  return TableFormat::Unknown;
}

void WriteYearTable(const std::string& fileName, bool allCases, bool withReference, const std::string& answers,
                    const std::optional<TablePlace>& place) {
  // The name and its format are checked before the table is calculated, so a wrong name fails
  // without that work.
  if (fileName.empty()) CannotWrite(fileName, platform::Tr("kein Dateiname"));
  const TableFormat format = TableFormatOf(fileName);
  if (format == TableFormat::Unknown)
    CannotWrite(fileName, platform::Tr("eine Tabelle ist eine .csv- oder eine .xlsx-Datei"));
  const YearTableData table = YearTableValues(allCases, withReference, place);
  if (format == TableFormat::Workbook) {
    // The answers as given, and what they switch on.
    const std::string cases = EccentricityOn
                                  ? (ObliquityOn ? platform::Tr("mit Exzentrizit\xE4t, mit Ekliptikschiefe")
                                                 : platform::Tr("mit Exzentrizit\xE4t, ohne Ekliptikschiefe"))
                                  : (ObliquityOn ? platform::Tr("ohne Exzentrizit\xE4t, mit Ekliptikschiefe")
                                                 : platform::Tr("ohne Exzentrizit\xE4t, ohne Ekliptikschiefe"));
    // The answers are joined as raw bytes, which the information sheet escapes, while the case
    // text is converted from Windows-1252. With "jnn", eccentricity on and obliquity off, the
    // untranslated text reads "jnn: mit Exzentrizität, ohne Ekliptikschiefe"; empty answers drop
    // the colon too. The second text goes into the chart titles.
    WriteYearWorkbook(
        fileName, table,
        WorkbookInfo{allCases ? std::string("all")
                              : answers + (answers.empty() ? "" : ": ") + platform::Windows1252ToUtf8(cases),
                     platform::Windows1252ToUtf8(allCases ? platform::Tr("alle vier F\xE4lle") : cases)});
    return;
  }
  const std::string text = CsvText(table);
  // Only CSV gets this far, and "-" has to be caught before the name is used as a file's.
  if (fileName == "-") {
    platform::WriteStandardOutput(text.data(), text.size());
    return;
  }
  platform::WriteFileReplacing(fileName, text.data(), text.size());
}

bool IsAllCases(const std::string& answers) { return platform::AsciiLower(answers) == "all"; }

// Any other character counts as no, even one that is no answer at all, so AreTableAnswers has to
// check the value first.
bool TableAnswerIsYes(char answer) { return answer == 'j' || answer == 'J' || answer == 'y' || answer == 'Y'; }

bool AreTableAnswers(const std::string& answers) {
  // The length test also keeps out the empty text, for which all_of is true. "all" has three
  // letters as well but fails at its 'a', so it cannot pass for three answers.
  return answers.size() == 3 && std::all_of(answers.begin(), answers.end(),
                                            [](char c) { return TableAnswerIsYes(c) || c == 'n' || c == 'N'; });
}
