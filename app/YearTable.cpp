// The year table: the values of every day of a run, written for a spreadsheet.
#include "app/YearTable.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/App.h"
#include "app/DayValues.h"
#include "app/state/AppState.h"
#include "astro/TrueSun.h"
#include "graphwin/FensterGraf.h"
#include "platform/ErrorText.h"
#include "platform/FileWrite.h"
#include "platform/Screen.h"

namespace {

// The header row (Windows-1252, like every text of the program).
const char* const HeaderRow =
    "Tag;Datum;Zeitgleichung in min;(Tagesl\xE4nge-24h) in s;Deklination delta in \xB0;"
    "vlambda (ekliptikale L\xE4nge) in \xB0/d;valpha (Rektaszension) in \xB0/d;"
    "valpham (mittlere Sonne) in \xB0/d";

constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";
constexpr int DaysOfARun = 367;

// A number for a German spreadsheet: 21 significant digits, decimal comma. The sign of
// a zero stays (the declination without obliquity is -0, as on the screen); a
// spreadsheet reads "-0" as 0.
std::string NumberField(Real v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21LG", v);
  for (char* p = buf; *p; ++p)
    if (*p == '.') *p = ',';
  return buf;
}

const char* const CannotWriteHead = "Die Datei ";
const char* const CannotWriteTail = " kann nicht geschrieben werden: ";

[[noreturn]] void CannotWrite(const std::string& fileName, const std::string& reason) {
  throw platform::PlatformError(CannotWriteHead + fileName + CannotWriteTail + reason);
}

// An error message for the terminal: the texts are Windows-1252 and become UTF-8, the
// file name between them stays as the command line gave it.
std::string TerminalMessage(const std::string& text) {
  const std::string head = CannotWriteHead;
  const std::size_t tail = text.rfind(CannotWriteTail);
  if (text.compare(0, head.size(), head) != 0 || tail == std::string::npos || tail < head.size()) {
    return platform::Windows1252ToUtf8(text);
  }
  return platform::Windows1252ToUtf8(head) + text.substr(head.size(), tail - head.size()) +
         platform::Windows1252ToUtf8(text.substr(tail));
}

// Where the table goes: a link to a file is followed, so the link stays a link; an
// existing folder, device or pipe is never replaced by the table.
std::string TargetOf(const std::string& fileName) {
  struct stat st {};
  if (lstat(fileName.c_str(), &st) != 0) return fileName;
  std::string target = fileName;
  if (S_ISLNK(st.st_mode)) {
    char* resolved = realpath(fileName.c_str(), nullptr);
    // A dangling link: the table is written in place of the link.
    if (!resolved) return fileName;
    target = resolved;
    std::free(resolved);
    if (stat(target.c_str(), &st) != 0) return target;
  }
  if (S_ISDIR(st.st_mode)) CannotWrite(fileName, platform::ErrorReason(EISDIR));
  if (!S_ISREG(st.st_mode)) CannotWrite(fileName, "keine gew\xF6hnliche Datei");
  return target;
}

}  // namespace

std::string YearTable() {
  std::string text = ByteOrderMark;
  text += platform::Windows1252ToUtf8(HeaderRow);
  text += "\r\n";
  // The Newton solve of the true sun starts from the previous call's result, which moves
  // the last digits of a run that follows another; the table is always that of the first
  // run after the program starts.
  ResetTrueSun();
  StartRun();
  for (int i = 0; i < DaysOfARun; ++i) {
    DayValues v;
    ComputeDay(v);
    text += std::to_string(v.day);
    text += ';';
    text += DateText(v.date);
    for (Real value : {v.eot, v.dayLengthDiff, v.declinationDegrees, v.lambdaRate, v.alphaRate, v.meanRate}) {
      text += ';';
      text += NumberField(value);
    }
    text += "\r\n";
    AdvanceDay();
  }
  return text;
}

void WriteYearTable(const std::string& fileName) {
  if (fileName.empty()) CannotWrite(fileName, "kein Dateiname");
  const std::string target = TargetOf(fileName);
  const std::string text = YearTable();
  platform::WriteFileReplacing(target, text.data(), text.size());
}

bool IsTableCommand(int argc, char** argv) {
  if (argc < 2 || !argv[1]) return false;
  return std::strcmp(argv[1], "--table") == 0 || std::strcmp(argv[1], "--answers") == 0;
}

int TableMain(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] ? argv[0] : "zeitgleichung";
  const char* fileName = nullptr;
  const char* answers = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--table") == 0 && hasValue && !fileName) {
      fileName = argv[++i];
    } else if (std::strcmp(argv[i], "--answers") == 0 && hasValue && !answers) {
      answers = argv[++i];
    } else {
      fileName = answers = nullptr;
      break;
    }
  }
  if (!fileName || !answers) {
    WriteUsage(stderr, program);
    return 2;
  }
  if (std::strlen(answers) != 3) {
    std::fprintf(stderr,
                 "%s: --answers needs the three answers as three characters (j or J is yes), "
                 "for instance jjn, not '%s'\n",
                 program, answers);
    WriteUsage(stderr, program);
    return 2;
  }
  InitOrbitConstants();
  AnswerEccentricity = answers[0];
  AnswerObliquity = answers[1];
  AnswerInside = answers[2];
  EccentricityOn = IsYes(AnswerEccentricity);
  ObliquityOn = IsYes(AnswerObliquity);
  InsideView = IsYes(AnswerInside);
  try {
    WriteYearTable(fileName);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, TerminalMessage(e.what()).c_str());
    return 1;
  }
  return 0;
}
