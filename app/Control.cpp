// The control loop: the start procedure, the timer procedure and the pause, and the start
// of the program on a screen.
#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/Files.h"
#include "app/Host.h"
#include "astro/TrueSun.h"
#include "diagram/ColorRoles.h"
#include "diagram/TitlePage.h"
#include "graphwin/Eingabe.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/files/FileWrite.h"
#include "platform/files/Files.h"
#include "platform/os/Process.h"
#include "platform/text/Translate.h"
#include "platform/ui/EventLoop.h"
#include "state/AppState.h"

std::string LibraryText;
const char* const PauseStartText = TrNoop("Pausenanfang");
const char* const AbortText = TrNoop("Abbruch");
const char* const PauseEndText = TrNoop(" \"p\": Pause, \"Esc\": Abbruch");
std::string PictureFolder;
bool ReplacePictures = false;

namespace {

// The version shown on the title page.
const char* const VersionText = TrNoop("3. Februar 2015");

// True while AskParameters is asking its questions further up the call chain; the
// nested ticks of its dialogs then leave the run alone.
bool InputRunning = false;

// Lists a saved picture on the standard output. A standard output that cannot take it
// (a reader that has gone, a full disk) is an error of the run.
void TellPictureName(const std::string& name) {
  const std::string line = name + "\n";
  try {
    platform::WriteStandardOutput(line.data(), line.size());
  } catch (const platform::CannotWriteError& e) {
    platform::ReportError(e.what());
    platform::MarkRunFailed();
  }
}

}  // namespace

void InitAppState() {
  // File names from the name as the file system spells it, so that a program renamed
  // with non-ASCII letters finds its title page and names its pictures alike.
  TitleFileName = ProgramFileStem + ".txt";
  PictureBaseName = PictureFolder.empty() ? ProgramFileStem : PictureFolder + "/" + ProgramFileStem;
  InitPalette();
  AppInitDone = true;
  PictureCount = 0;
  AnswerEccentricity = AnswerObliquity = AnswerInside = YesLetter();
  InitOrbitConstants();
}

void AskParameters() {
  if (!platform::MainWindowActive()) return;
  InputRunning = true;
  TellHostRunState(true, SingleStep, Paused);
  struct Guard {
    ~Guard() { InputRunning = false; }
  } guard;
  if (!AppInitDone) InitAppState();
  ClearScreen();
  StatusText = platform::Tr("  Eingabe der Parameter");
  ShowTitlePage(FindTitlePage(TitleFileName, platform::ExecutablePath(), platform::CurrentLanguage()), "Courier",
                platform::Tr(VersionText), screen_color::Text);
  AskChar(platform::Tr("Exzentrizit\xE4t<>0 (j/n)?"), AnswerEccentricity);
  AskChar(platform::Tr("Ekliptikschiefe<>0 (j/n)?"), AnswerObliquity);
  AskChar(platform::Tr("Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?"), AnswerInside);
  SetSwitchesFromAnswers();
  // As --answers takes them: j for each yes (the dialogs' own yes letter too), n for the rest.
  const auto letter = [](char answer) { return IsYes(answer) ? 'j' : 'n'; };
  TellHostAnswers(letter(AnswerEccentricity), letter(AnswerObliquity), letter(AnswerInside));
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

namespace {

void TimerStep();

}  // namespace

void AppTimerStep() {
  TimerStep();
  TellHostRunState(InputRunning || !StartDone || RunAborted, SingleStep, Paused);
}

bool AppTimerIdle() {
  return StartDone && !RunAborted && !InputRunning && (Paused || SingleStep) && !KeyAvailable();
}

namespace {

void TimerStep() {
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
      LibraryText = platform::Tr(AbortText);
      StartProc();
      break;
    case 'e': SingleStep = !SingleStep; break;
    case 'p': PauseOn(); break;
    case 's': {
      // The picture and its name on the standard output are one write: a termination
      // signal meanwhile ends the run only once the name is out.
      const platform::FileBeingWritten writing;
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
        TellPictureName(PictureName(PictureBaseName, PictureCount, PictureExtension));
      }
      break;
    }
    default: break;
  }
  DayStep();
}

}  // namespace

void PauseOn() {
  Paused = true;
  LibraryText = platform::Tr(PauseStartText);
}

void PauseOff() {
  Paused = false;
  LibraryText = platform::Tr(PauseEndText);
}

namespace {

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
  TimerIdleProc = timer == AppTimerStep ? AppTimerIdle : NeverIdle;
}

void StartRunWithSwitches(bool eccentricity, bool obliquity, bool inside) {
  OpenAppWindows(false);
  InitAppState();
  EccentricityOn = eccentricity;
  ObliquityOn = obliquity;
  InsideView = inside;
  FirstScreen();
}
