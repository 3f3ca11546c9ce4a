// Program entry and control loop: the start procedure, the timer procedure and the pause.
#include <string>

#include "app/App.h"
#include "app/YearTable.h"
#include "app/state/AppState.h"
#include "diagram/TitlePage.h"
#include "graphwin/Eingabe.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/EventLoop.h"

std::string LibraryText;
const char* const PauseStartText = "Pausenanfang";
const char* const AbortText = "Abbruch";
const char* const PauseEndText = " \"p\": Pause, \"Esc\": Abbruch";

namespace {

// The version shown on the title page.
const char* const VersionText = "3. Februar 2015";

// True while AskParameters is asking its questions further up the call chain; the
// nested ticks of its dialogs then leave the run alone.
bool InputRunning = false;

}  // namespace

bool IsYes(char answer) { return answer == 'j' || answer == 'J'; }

void InitAppState() {
  TitleFileName = ProgramName + ".txt";
  PictureBaseName = ProgramName;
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
  ShowTitlePage(TitleFileName, "Courier", VersionText, Black);
  AskChar("Exzentrizit\xE4t<>0 (j/n)?", AnswerEccentricity);
  EccentricityOn = IsYes(AnswerEccentricity);
  AskChar("Ekliptikschiefe<>0 (j/n)?", AnswerObliquity);
  ObliquityOn = IsYes(AnswerObliquity);
  AskChar("Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?", AnswerInside);
  InsideView = IsYes(AnswerInside);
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
    case 'e':
      SingleStep = !SingleStep;
      break;
    case 'p':
      PauseOn();
      break;
    case 's':
      ++PictureCount;
      SavePicture(PictureName(PictureBaseName, PictureCount, PictureExtension), 0, 0, ScreenMaxX(), ScreenMaxY());
      break;
    default:
      break;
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

int AppMain(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] ? argv[0] : "zeitgleichung";
  ExtraUsage = std::string("       ") + program + " --table FILE --answers XYZ|all\n";
  if (IsTableCommand(argc, argv)) return TableMain(argc, argv);
  if (!InitPlatform(argc, argv)) return 1;
  AppInitDone = false;
  CreateGrundfenster();
  CreateEingabeDialog();
  OpenGraphics(false, false, "Courier", 10, 0);
  StartProc = AskParameters;
  TimerProc = AppTimerStep;
  RunMessageLoop();
  return 0;
}
