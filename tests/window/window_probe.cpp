// A small program with the real window: it reports its screen, caption and input on
// stdout, for the window test that drives it with xdotool.
#include <cstdio>
#include <string>

#include "graphwin/Eingabe.h"
#include "graphwin/FensterGraf.h"
#include "platform/screens/sdl/SdlScreen.h"
#include "platform/ui/EventLoop.h"

namespace {

bool asked = false;

// Once the main window is active: the screen, the caption, one question; afterwards the
// keys taken from KeyBuffer, one a line.
void ProbeTick() {
  if (!asked) {
    if (!platform::MainWindowActive()) return;
    asked = true;
    std::printf("size %d %d\n", ScreenWidth, ScreenHeight);
    std::printf("caption %s\n", Grundfenster->Caption().c_str());
    std::printf("dialog\n");
    std::fflush(stdout);
    std::string answer = "j";
    AskString("Probe (j/n)?", answer);
    std::printf("answer %s\n", answer.c_str());
    std::printf("active %d\n", platform::MainWindowActive() ? 1 : 0);
    std::fflush(stdout);
    return;
  }
  while (KeyAvailable()) std::printf("key %d\n", NextKey());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  platform::RegisterSdlScreen();
  if (!InitPlatform(argc, argv)) return 1;
  CreateGrundfenster();
  CreateEingabeDialog();
  GraphCanvas->TextOut(20, 20, "window probe");
  TimerProc = ProbeTick;
  RunMessageLoop();
  return 0;
}
