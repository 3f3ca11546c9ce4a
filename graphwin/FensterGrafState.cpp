// The library state of FensterGraf and its start values.
#include "graphwin/FensterGrafState.h"

// Holds the shared state the drawing kernel works on and hands out buffered keys; hooks start on
// do-nothing functions, so calling them needs no null test.
void EmptyProc() {}

Proc StartProc = EmptyProc;
Proc TimerProc = EmptyProc;
bool NeverIdle() { return false; }
Test TimerIdleProc = NeverIdle;
bool StartDone = false;
bool PageShown = false;
std::string KeyBuffer;

std::int32_t MouseX = 0;
std::int32_t MouseY = 0;
std::int32_t MouseButtons = 0;
std::int32_t ScreenWidth = 0;
std::int32_t ScreenHeight = 0;
std::int32_t CharWidth = 0;
std::int32_t CharHeight = 0;

// Drawing functions dereference this unchecked, so it must be set before they run.
platform::Canvas* GraphCanvas = nullptr;

std::string ProgramName;
std::string ProgramFileStem;
std::string StatusText;
std::string TextFileName;
std::string PictureFileName;
std::uint8_t Language = 1;
std::uint8_t ColorMode = 1;
std::string PictureExtension = ".bmp";
bool BatchRun = false;

int NextKey() {
  if (KeyBuffer.empty()) return 0;
  // The cast keeps codes non-negative: byte 0xE4 gives 228, not -28 where char is signed.
  const int code = static_cast<unsigned char>(KeyBuffer.front());
  KeyBuffer.erase(KeyBuffer.begin());
  return code;
}

bool KeyAvailable() { return !KeyBuffer.empty(); }
