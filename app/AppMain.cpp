// The program's entry: the command line decides between the window, the batch run and
// the table.
#include "app/AppMain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Files.h"
#include "app/PlaceOption.h"
#include "app/TableFile.h"
#include "graphwin/FensterGraf.h"
#include "platform/files/Files.h"
#include "platform/files/TextFile.h"
#include "platform/os/Process.h"
#include "platform/os/Zone.h"
#include "platform/text/Cp1252.h"
#include "platform/text/PlatformError.h"
#include "platform/text/Translate.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Screen.h"
#include "state/AppState.h"

namespace {

// The application's rows of the usage text.
void AddAppUsage() {
  static bool added = false;
  if (added) return;
  added = true;
  // The window's form comes first; it also takes --from-menu.
  if (!UsageForms.empty()) UsageForms.front() = "[--from-menu] " + UsageForms.front();
  UsageForms.push_back("--table FILE --answers XYZ|all [--reference] [--place LAT,LON [--zone +H[:MM]]]");
  if (UsageForms.size() > 1) UsageForms[1] += " [--replace]";
  // --lang may stand in every form that runs the program.
  for (std::string& form : UsageForms) form += " [--lang LANG]";
  UsageForms.push_back("--help | --version");
  UsageOptions.insert(
      UsageOptions.begin(),
      {"--from-menu", TrTerminalNoop("started from the desktop menu: pictures go to the pictures folder")});
  UsageOptions.push_back(
      {"--replace", TrTerminalNoop("the batch run numbers its pictures from 01 and replaces files of "
                                   "those names (default: the next free numbers)")});
  UsageOptions.push_back(
      {"--table FILE", TrTerminalNoop("writes the values of every day of a run into FILE, for a spreadsheet")});
  UsageOptions.push_back(
      {"--answers XYZ|all", TrTerminalNoop("the three answers for --table, one letter each: j J y Y is yes, "
                                           "n N is no; or all for the four cases")});
  // The languages with a catalogue, as the build's LINGUAS lists them.
  std::string languages;
  for (const std::string& l : platform::AvailableLanguages()) languages += (languages.empty() ? "" : ", ") + l;
  // TRANSLATORS: %s is the list of languages with a catalogue ("de, en").
  UsageOptions.push_back({"--lang LANG", TrTerminalNoop("the language of the texts (%s; default: the desktop's)"),
                          languages.empty() ? "-" : languages});
  UsageOptions.push_back(
      {"--reference",
       TrTerminalNoop("adds to --table the real sun's equation of time (ERFA) and the model's difference")});
  UsageOptions.push_back(
      {"--place LAT,LON", TrTerminalNoop("adds to --table true noon, the sundial's correction, sunrise and "
                                         "sunset at the place: latitude and longitude in degrees, north and east "
                                         "positive (49.01,8.40 or 49.01N,8.40E)")});
  UsageOptions.push_back(
      {"--zone +H[:MM]", TrTerminalNoop("the place's standard time as hours from UT, -14 to +14 (default: the "
                                        "computer's time zone without summer time)")});
  UsageOptions.push_back({"--help", TrTerminalNoop("prints this text")});
  UsageOptions.push_back({"--version", TrTerminalNoop("prints the version")});
}

// The files part of --help: which title page this start would show, where pictures go.
void WriteFileUsage(std::FILE* out) {
  const std::string exePath = platform::ExecutablePath();
  std::string programName, textFile, pictureFile;
  // An empty path means the program's own location is unknown; the fixed name then still gives the
  // listing something to build its file names on.
  DeriveFileNames(exePath.empty() ? "zeitgleichung" : exePath, programName, textFile, pictureFile);
  const std::string title = FindTitlePage(programName + ".txt", exePath, platform::CurrentLanguage());
  const std::string folder = InstalledDataFolder(exePath);
  std::string text = platform::TrTerminal("files:\n");
  // FindTitlePage hands back the plain name when it finds nothing, so its result is tested again
  // to tell a page that exists from one that is missing.
  if (platform::CanOpenForReading(title)) {
    text += platform::Formatted(platform::TrTerminal("  title page: %s\n"), title.c_str());
  } else {
    text += platform::Formatted(platform::TrTerminal("  title page: %s (missing here and in %s)\n"), title.c_str(),
                                folder.empty() ? platform::TrTerminal("no data folder") : folder.c_str());
  }
  const std::string first = programName + "01.bmp";
  text += platform::Formatted(
      platform::TrTerminal("  pictures:   %s, ... in the current folder; with --from-menu in %s\n"), first.c_str(),
      MenuPictureFolder().c_str());
  // The finished text goes out through fputs because it holds paths: a percent sign in one would
  // be taken for a conversion by a printf call.
  std::fputs(text.c_str(), out);
}

// An error message for the terminal: the texts are Windows-1252 and become UTF-8, the
// file name between them stays as the command line gave it.
std::string TerminalMessage(const std::exception& e) {
  // Converting the whole message would encode a UTF-8 file name twice: the two bytes C3 A4 of an
  // umlaut would each become a character of their own. This exception therefore supplies name and
  // reason separately, and only the reason is converted.
  const auto* cannotWrite = dynamic_cast<const platform::CannotWriteError*>(&e);
  if (!cannotWrite) return platform::Windows1252ToUtf8(e.what());
  return platform::Formatted(platform::TrTerminal(platform::CannotWriteError::Format),
                             cannotWrite->FileName().c_str(),
                             platform::Windows1252ToUtf8(cannotWrite->Reason()).c_str());
}

}  // namespace

void StartLanguage(const char* option) {
  // Only the first call counts; a later one with another option returns without changing the
  // language or the yes letter.
  static bool started = false;
  if (started) return;
  started = true;
  // A language that is not in the list is cut at its underscore, so "fr_FR" goes on as "fr".
  // Without an underscore find returns npos and substr keeps the whole name.
  std::string language = option ? option : platform::EnvironmentLanguage();
  // "en_GB" where only "en" has a catalogue.
  if (!language.empty() && std::find(platform::AvailableLanguages().begin(), platform::AvailableLanguages().end(),
                                     language) == platform::AvailableLanguages().end())
    language = language.substr(0, language.find('_'));
  platform::StartTranslations(LocaleFolder(platform::ExecutablePath()), language);
  // TRANSLATORS: the letter that answers a question with yes, as the questions' "(j/n)" name it.
  const char* yes = platform::Tr("j");
  // The catalogue must be started before this letter is looked up. An empty translation falls back
  // to 'j', so the yes letter is never the terminating zero. InitAppState later takes the default
  // answers from it.
  SetYesLetter(yes[0] ? yes[0] : 'j');
}

int AppMain(int argc, char** argv) {
  platform::OpenClosedStandardDescriptors();
  platform::IgnoreWriteSignals();
  const char* program = argc > 0 && argv[0] ? argv[0] : "zeitgleichung";
  AddAppUsage();
  std::vector<char*> args(argv, argv + argc);
  // --lang LANG may stand anywhere, once: the texts' language, else the environment's.
  const char* lang = nullptr;
  for (auto it = args.begin() + (argc > 0 ? 1 : 0); it != args.end();) {
    if (!*it || std::strcmp(*it, "--lang") != 0) {
      ++it;
      continue;
    }
    if (lang || it + 1 == args.end() || !platform::IsAvailableLanguage(it[1])) {
      StartLanguage(nullptr);
      std::string known;
      for (const std::string& l : platform::AvailableLanguages()) known += (known.empty() ? "" : ", ") + l;
      std::fprintf(stderr, platform::TrTerminal("%s: --lang needs one of the languages %s, once, not '%s'\n"),
                   program, known.c_str(), it + 1 == args.end() ? "" : it[1]);
      WriteUsage(stderr, program);
      return 2;
    }
    lang = it[1];
    it = args.erase(it, it + 2);
  }
  StartLanguage(lang);
  // What the hard end after a termination signal says, in the user's language.
  platform::SetHardEndMessage(
      platform::Formatted(platform::TrTerminal("%s: the file being written was not finished %d s after the "
                                               "termination signal; what it left was removed\n"),
                          program, platform::HardEndSeconds)
          .c_str());
  // --from-menu may stand anywhere, once; the rest of the command line goes on without it.
  // So may --replace, which only the batch mode takes.
  bool fromMenu = false;
  ReplacePictures = false;
  for (auto it = args.begin() + (argc > 0 ? 1 : 0); it != args.end();) {
    bool* flag = nullptr;
    if (*it && std::strcmp(*it, "--from-menu") == 0) flag = &fromMenu;
    if (*it && std::strcmp(*it, "--replace") == 0) flag = &ReplacePictures;
    if (flag) {
      if (*flag) {
        WriteUsage(stderr, program);
        return 2;
      }
      *flag = true;
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  const int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  const bool headless = std::any_of(args.begin() + (count > 0 ? 1 : 0), args.begin() + count,
                                    [](const char* a) { return a && std::strcmp(a, "--headless") == 0; });
  if (ReplacePictures && !headless) {
    std::fprintf(stderr, platform::TrTerminal("%s: --replace is for the batch mode (--headless) only\n"), program);
    WriteUsage(stderr, program);
    return 2;
  }
  if (count == 2 && !fromMenu && std::strcmp(args[1], "--help") == 0) {
    WriteUsage(stdout, program);
    WriteFileUsage(stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (count == 2 && !fromMenu && std::strcmp(args[1], "--version") == 0) {
    std::printf("zeitgleichung %s\n", ZG_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (IsTableCommand(count, args.data())) return TableMain(count, args.data());
  PictureFolder = fromMenu ? MenuPictureFolder() : "";
  if (!InitPlatform(count, args.data())) return CommandLineWrong() ? 2 : 1;
  try {
    StartApp();
  } catch (const std::bad_alloc&) {
    const platform::Screen* screen = platform::CurrentScreen();
    std::fprintf(stderr, platform::TrTerminal("%s: not enough memory for a screen of %d x %d pixels\n"), program,
                 screen ? screen->Width() : 0, screen ? screen->Height() : 0);
    return 1;
  }
  try {
    RunMessageLoop();
  } catch (const std::bad_alloc&) {
    // Memory ran out outside every handler (the backend, the loop itself): the run
    // cannot go on.
    std::fprintf(stderr, platform::TrTerminal("%s: not enough memory; the run ends here\n"), program);
    return 1;
  }
  return platform::ExitStatus();
}

bool IsTableCommand(int argc, char** argv) {
  if (argc < 2 || !argv[1]) return false;
  return std::strcmp(argv[1], "--table") == 0 || std::strcmp(argv[1], "--answers") == 0 ||
         std::strcmp(argv[1], "--reference") == 0 || std::strcmp(argv[1], "--place") == 0 ||
         std::strcmp(argv[1], "--zone") == 0;
}

int TableMain(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] ? argv[0] : "zeitgleichung";
  const char* fileName = nullptr;
  const char* answers = nullptr;
  bool withReference = false;
  const char* placeText = nullptr;
  const char* zoneText = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--table") == 0 && hasValue && !fileName) {
      fileName = argv[++i];
    } else if (std::strcmp(argv[i], "--place") == 0 && hasValue && !placeText) {
      placeText = argv[++i];
    } else if (std::strcmp(argv[i], "--zone") == 0 && hasValue && !zoneText) {
      zoneText = argv[++i];
    } else if (std::strcmp(argv[i], "--answers") == 0 && hasValue && !answers) {
      answers = argv[++i];
    } else if (std::strcmp(argv[i], "--reference") == 0 && !withReference) {
      withReference = true;
    } else {
      std::fprintf(stderr, platform::TrTerminal("%s: unknown or misplaced argument '%s'\n"), program, argv[i]);
      WriteUsage(stderr, program);
      return 2;
    }
  }
  if (!fileName || !answers) {
    std::fprintf(stderr, platform::TrTerminal("%s: --table needs both --table FILE and --answers XYZ|all\n"),
                 program);
    WriteUsage(stderr, program);
    return 2;
  }
  // "all" in any case (ALL is no answer string of three noes); otherwise three answers,
  // each a letter of j, J, y, Y (yes) or n, N (no) in every language.
  const bool allCases = IsAllCases(answers);
  if (!allCases && !AreTableAnswers(answers)) {
    std::fprintf(stderr,
                 platform::TrTerminal("%s: --answers needs three answers, each one of the letters j J y Y (yes) "
                                      "or n N (no), for instance jjn, or all for the four cases side by side, "
                                      "not '%s'\n"),
                 program, answers);
    WriteUsage(stderr, program);
    return 2;
  }
  if (TableFormatOf(fileName) == TableFormat::Unknown) {
    std::fprintf(
        stderr,
        platform::TrTerminal("%s: --table writes a CSV file (NAME.csv, or - for the standard output) or a "
                             "workbook (NAME.xlsx), not '%s'\n"),
        program, fileName);
    WriteUsage(stderr, program);
    return 2;
  }
  // A termination signal lets a file being written finish and leaves nothing behind;
  // until the table is written, a run ended by one has failed.
  platform::WatchTerminationSignals();
  platform::MarkRunFailed();
  std::optional<TablePlace> place;
  if (zoneText && !placeText) {
    std::fprintf(stderr, platform::TrTerminal("%s: --zone needs --place LAT,LON\n"), program);
    WriteUsage(stderr, program);
    return 2;
  }
  if (placeText) {
    const std::optional<Place> at = ParsePlace(placeText);
    if (!at) {
      std::fprintf(
          stderr,
          platform::TrTerminal("%s: --place needs the latitude (-90 to 90) and the longitude (-180 to 180) "
                               "in decimal degrees, north and east positive, as LAT,LON (49.01,8.40 or "
                               "49.01N,8.40E), not '%s'\n"),
          program, placeText);
      WriteUsage(stderr, program);
      return 2;
    }
    std::optional<int> zone;
    if (zoneText) {
      zone = ParseZoneMinutes(zoneText);
      if (!zone) {
        std::fprintf(
            stderr,
            platform::TrTerminal("%s: --zone needs the zone's standard time as hours from UT, -14 to +14, "
                                 "with optional minutes (+1, -5, +5:30), not '%s'\n"),
            program, zoneText);
        WriteUsage(stderr, program);
        return 2;
      }
    }
    place = TablePlace{*at, zone ? *zone : platform::StandardZoneMinutes(), !zone};
  }
  InitOrbitConstants();
  if (!allCases) {
    // y is j here whatever the language: the dialogs' yes letter does not decide.
    AnswerEccentricity = TableAnswerIsYes(answers[0]) ? 'j' : 'n';
    AnswerObliquity = TableAnswerIsYes(answers[1]) ? 'j' : 'n';
    AnswerInside = TableAnswerIsYes(answers[2]) ? 'j' : 'n';
    SetSwitchesFromAnswers();
  }
  try {
    WriteYearTable(fileName, allCases, withReference, answers, place);
    platform::ResetRunFailed();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, TerminalMessage(e).c_str());
    return 1;
  }
  return 0;
}
