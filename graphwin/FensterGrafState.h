// The library state of FensterGraf: the procedure hooks, the input state, the metrics,
// the surface, the names and the switches of a run.
//
// The library state is the module's interface, as the teaching programs built on it use
// it: they plug StartProc and TimerProc in, read keys with NextKey and KeyAvailable, and
// draw on GraphCanvas through the drawing kernel (Graph.h). The main window
// (FensterGraf.h) fills it in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/raster/Canvas.h"

// A procedure hook without arguments.
using Proc = void (*)();

// Does nothing; the start value of StartProc and TimerProc.
void EmptyProc();

extern Proc StartProc;
extern Proc TimerProc;

// A question without arguments.
using Test = bool (*)();
// Says no; the start value of TimerIdleProc.
bool NeverIdle();
// Whether TimerProc would do nothing on the next tick (it waits for a key that has not
// come): the main window's ticks then rest until an event arrives.
extern Test TimerIdleProc;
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

// The program's name as text (Windows-1252), for the caption and the messages.
extern std::string ProgramName;
// The same name as the file system spells it (the bytes of the executable's name, UTF-8
// on Linux), for the names of the program's own files: the title page and the pictures.
// It differs from ProgramName only when the executable's name holds non-ASCII letters.
extern std::string ProgramFileStem;
extern std::string StatusText;
extern std::string TextFileName;
extern std::string PictureFileName;
extern std::uint8_t Language;
extern std::uint8_t ColorMode;
// The file type of the numbered pictures: ".bmp" (the default) or ".png" (--format png).
extern std::string PictureExtension;
// A batch run from the command line (--headless): its pictures are numbered from 01 and
// replace files of their names, since its script names its outputs; an error opens no
// box, goes to stderr and makes the exit status 1. False in the window and in tests.
extern bool BatchRun;
