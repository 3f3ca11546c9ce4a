// Program entry and control loop: the start procedure, the timer procedure and the pause.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Files.h"
#include "app/YearTable.h"
#include "astro/TrueSun.h"
#include "diagram/TitlePage.h"
#include "graphwin/Eingabe.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/files/TextFile.h"
#include "platform/os/Process.h"
#include "platform/ui/EventLoop.h"
#include "state/AppState.h"

std::string LibraryText;
const char* const PauseStartText = "Pausenanfang";
const char* const AbortText = "Abbruch";
const char* const PauseEndText = " \"p\": Pause, \"Esc\": Abbruch";
std::string PictureFolder;
bool ReplacePictures = false;

namespace {

// The version shown on the title page.
const char* const VersionText = "3. Februar 2015";

// True while AskParameters is asking its questions further up the call chain; the
// nested ticks of its dialogs then leave the run alone.
bool InputRunning = false;

}  // namespace

bool IsYes(char answer) { return answer == 'j' || answer == 'J'; }

void SetSwitchesFromAnswers() {
  EccentricityOn = IsYes(AnswerEccentricity);
  ObliquityOn = IsYes(AnswerObliquity);
  InsideView = IsYes(AnswerInside);
}

void InitAppState() {
  // File names from the name as the file system spells it, so that a program renamed
  // with non-ASCII letters finds its title page and names its pictures alike.
  TitleFileName = ProgramFileStem + ".txt";
  PictureBaseName = PictureFolder.empty() ? ProgramFileStem : PictureFolder + "/" + ProgramFileStem;
  InitPalette();
  AppInitDone = true;
  PictureCount = 0;
  AnswerEccentricity = AnswerObliquity = AnswerInside = 'j';
  InitOrbitConstants();
}

void AskParameters() {
  if (!platform::MainWindowActive()) return;
  InputRunning = true;
  struct Guard {
    ~Guard() { InputRunning = false; }
  } guard;
  if (!AppInitDone) InitAppState();
  ClearScreen();
  StatusText = "  Eingabe der Parameter";
  ShowTitlePage(FindDataFile(TitleFileName, platform::ExecutablePath()), "Courier", VersionText, Black);
  AskChar("Exzentrizit\xE4t<>0 (j/n)?", AnswerEccentricity);
  AskChar("Ekliptikschiefe<>0 (j/n)?", AnswerObliquity);
  AskChar("Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?", AnswerInside);
  SetSwitchesFromAnswers();
  FirstScreen();
  StartDone = true;
  RunAborted = false;
  Paused = false;
}

std::string PictureName(const std::string& baseName, int n, const std::string& extension) {
  std::string digits = std::to_string(n);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return baseName + digits + extension;
}

void AppTimerStep() {
  if (!StartDone) StartProc();
  // An Esc whose new input could not start (the main window was not active then) is
  // retried here once no input is running any more.
  if (RunAborted && StartDone && !InputRunning) StartProc();
  if (RunAborted || !StartDone) return;
  if (Paused && KeyAvailable()) {
    PauseOff();
    NextKey();
  }
  if (Paused) return;
  if (SingleStep && !KeyAvailable()) return;
  switch (NextKey()) {
    case 27:
      RunAborted = true;
      LibraryText = AbortText;
      StartProc();
      break;
    case 'e': SingleStep = !SingleStep; break;
    case 'p': PauseOn(); break;
    case 's':
      ++PictureCount;
      MakePictureFolder(PictureFolder);
      if (BatchRun && ReplacePictures) {
        // --replace: the script names its outputs, numbered from 01, whatever is there.
        SavePicture(PictureName(PictureBaseName, PictureCount, PictureExtension), 0, 0, ScreenMaxX(),
                    ScreenMaxY());
      } else {
        // A picture saved earlier, by this run or another program, is never replaced:
        // the picture takes the next number whose file does not exist.
        PictureCount = SaveNewPicture([](int n) { return PictureName(PictureBaseName, n, PictureExtension); },
                                      PictureCount, 0, 0, ScreenMaxX(), ScreenMaxY());
      }
      if (BatchRun) {
        // The batch run says where each picture went.
        std::printf("%s\n", PictureName(PictureBaseName, PictureCount, PictureExtension).c_str());
        std::fflush(stdout);
      }
      break;
    default: break;
  }
  DayStep();
}

void PauseOn() {
  Paused = true;
  LibraryText = PauseStartText;
}

void PauseOff() {
  Paused = false;
  LibraryText = PauseEndText;
}

namespace {

// The application's rows of the usage text.
void AddAppUsage() {
  static bool added = false;
  if (added) return;
  added = true;
  // The window's form comes first; it also takes --from-menu.
  if (!UsageForms.empty()) UsageForms.front() = "[--from-menu] " + UsageForms.front();
  UsageForms.push_back("--table FILE --answers XYZ|all [--reference]");
  UsageForms.push_back("--help | --version");
  if (UsageForms.size() > 1) UsageForms[1] += " [--replace]";
  UsageOptions.insert(UsageOptions.begin(),
                      {"--from-menu", "started from the desktop menu: pictures go to the pictures folder"});
  UsageOptions.push_back({"--replace",
                          "the batch run numbers its pictures from 01 and replaces files of those names "
                          "(default: the next free numbers)"});
  UsageOptions.push_back({"--table FILE", "writes the values of every day of a run into FILE, for a spreadsheet"});
  UsageOptions.push_back(
      {"--answers XYZ|all",
       "the three answers for --table, one character each (j or J is yes), or all for the four cases"});
  UsageOptions.push_back(
      {"--reference", "adds to --table the real sun's equation of time (ERFA) and the model's difference"});
  UsageOptions.push_back({"--help", "prints this text"});
  UsageOptions.push_back({"--version", "prints the version"});
}

// The files part of --help: which title page this start would show, where pictures go.
void WriteFileUsage(std::FILE* out) {
  const std::string exePath = platform::ExecutablePath();
  std::string programName, textFile, pictureFile;
  DeriveFileNames(exePath.empty() ? "zeitgleichung" : exePath, programName, textFile, pictureFile);
  const std::string title = FindDataFile(programName + ".txt", exePath);
  const std::string folder = InstalledDataFolder(exePath);
  std::string text = "files:\n  title page: " + title;
  if (!platform::CanOpenForReading(title))
    text += " (missing here and in " + (folder.empty() ? std::string("no data folder") : folder) + ")";
  text += "\n  pictures:   " + programName + "01.bmp, ... in the current folder; with --from-menu in " +
          MenuPictureFolder() + "\n";
  std::fputs(text.c_str(), out);
}

// The state at its start values, the main window, the question dialog when asked, and
// the font with a cleared screen.
void OpenAppWindows(bool withDialog) {
  ResetAppState();
  ResetTrueSun();
  CreateGrundfenster();
  if (withDialog) CreateEingabeDialog();
  OpenGraphics(false, false, "Courier", 10, 0);
}

}  // namespace

void StartApp(Proc timer) {
  OpenAppWindows(true);
  StartProc = AskParameters;
  TimerProc = timer;
}

void StartRunWithSwitches(bool eccentricity, bool obliquity, bool inside) {
  OpenAppWindows(false);
  InitAppState();
  EccentricityOn = eccentricity;
  ObliquityOn = obliquity;
  InsideView = inside;
  FirstScreen();
}

int AppMain(int argc, char** argv) {
  platform::OpenClosedStandardDescriptors();
  const char* program = argc > 0 && argv[0] ? argv[0] : "zeitgleichung";
  AddAppUsage();
  // --from-menu may stand anywhere, once; the rest of the command line goes on without it.
  std::vector<char*> args(argv, argv + argc);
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
    std::fprintf(stderr, "%s: --replace is for the batch mode (--headless) only\n", program);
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
    std::fprintf(stderr, "%s: not enough memory for a screen of %d x %d pixels\n", program,
                 screen ? screen->Width() : 0, screen ? screen->Height() : 0);
    return 1;
  }
  try {
    RunMessageLoop();
  } catch (const std::bad_alloc&) {
    // Memory ran out outside every handler (the backend, the loop itself): the run
    // cannot go on.
    std::fprintf(stderr, "%s: not enough memory; the run ends here\n", program);
    return 1;
  }
  return platform::ExitStatus();
}
