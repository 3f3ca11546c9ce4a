// FensterGraf: the library's main window, its input state and the procedure hooks.
//
// The library state below is the module's interface, as the teaching programs built on
// it use it: they plug StartProc and TimerProc in, read keys with NextKey and
// KeyAvailable, and draw on GraphCanvas through the drawing kernel (Graph.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Canvas.h"

// A procedure hook without arguments.
using Proc = void (*)();

// Does nothing; the start value of StartProc and TimerProc.
void EmptyProc();

extern Proc StartProc;
extern Proc TimerProc;
extern bool StartDone;
extern bool PageShown;

// Keys not yet taken, oldest first, at most 255 bytes.
extern std::string KeyBuffer;

// Removes the oldest key from KeyBuffer and returns its code, or 0 when it is empty.
int NextKey();

// Whether KeyBuffer holds a key.
bool KeyAvailable();

extern std::int32_t MouseX;
extern std::int32_t MouseY;
extern std::int32_t MouseButtons;
extern std::int32_t ScreenWidth;
extern std::int32_t ScreenHeight;
extern std::int32_t CharWidth;
extern std::int32_t CharHeight;

// The surface that every drawing operation paints on.
extern platform::Canvas* GraphCanvas;

extern std::string ProgramName;
extern std::string StatusText;
extern std::string TextFileName;
extern std::string PictureFileName;
extern std::uint8_t Language;
extern std::uint8_t ColorMode;
