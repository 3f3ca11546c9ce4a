// FensterGraf: the library's main window, its input state and the procedure hooks.
//
// The library state below is the module's interface, as the teaching programs built on
// it use it: they plug StartProc and TimerProc in, read keys with NextKey and
// KeyAvailable, and draw on GraphCanvas through the drawing kernel (Graph.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/raster/Canvas.h"
#include "platform/ui/EventLoop.h"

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

// The main window: it covers the screen, its canvas is GraphCanvas, its timer drives
// TimerProc, and its key and mouse handlers fill the input state above.
class TGrundfenster : public platform::Window {
 public:
  // Creates the window at the screen's size and runs OnCreate.
  TGrundfenster();

  // Screen and font metrics, GraphCanvas, caption, text position, colour defaults.
  void OnCreate();
  // Refreshes the caption from ProgramName and StatusText, then calls TimerProc.
  void OnTimer();
  // Ctrl+C ends the program; special keys go into KeyBuffer as their codes.
  void OnKeyDown(platform::Key key, platform::ShiftState shift);
  // A typed character goes into KeyBuffer (Enter as 23) and ends a shown text page.
  void OnKeyPressed(char& ch);
  // Records the mouse position and buttons.
  void OnMouseMove(platform::ShiftState shift, int x, int y);
  // Records the mouse position and buttons and ends a shown text page.
  void OnMouseDown(platform::ShiftState button, platform::ShiftState shift, int x, int y);
  // Bound to no event.
  void OnMouseUp(platform::ShiftState button, platform::ShiftState shift, int x, int y);
  // Bound to painting and destruction; they do nothing.
  void OnPaint();
  void OnDestroy();

  // The event bindings.
  void TimerEvent() override { OnTimer(); }
  bool KeyDownEvent(platform::Key key, platform::ShiftState shift) override;
  void CharEvent(char& ch) override { OnKeyPressed(ch); }
  void MouseMoveEvent(int x, int y, platform::ShiftState shift) override;
  void MouseDownEvent(platform::ShiftState button, platform::ShiftState shift, int x, int y) override;
  void MouseUpEvent(platform::ShiftState button, platform::ShiftState shift, int x, int y) override;
  void PaintEvent() override { OnPaint(); }
};

extern TGrundfenster* Grundfenster;

// The code that a key going down stores in KeyBuffer (0: nothing), by the key-code table.
int KeyCodeOf(platform::Key key, platform::ShiftState shift);

// Program name and the names of the program's text and picture files, from the path of
// the executable (folders separated by platform::PathSeparator): the base name without
// its extension, and the path with the extension
// replaced by (or, without one, followed by) ".txt" and ".bmp".
void DeriveFileNames(const std::string& exePath, std::string& programName, std::string& textFileName,
                     std::string& pictureFileName);

// The library start: procedure hooks, input state, file names and program name, status
// text, language, colour mode and the drawing state take their start values.
// ProgramFileStem is the base name as derived; ProgramName is it read as UTF-8 when it is
// valid UTF-8 (a letter Windows-1252 lacks becomes "?"), otherwise the same bytes.
void LibraryStart(const std::string& exePath);

// One option of the usage text and what it does.
struct UsageRow {
  std::string option;   // the option with its argument, e.g. "--size WxH"
  std::string meaning;  // one short line
};

// The usage text: the command forms (what follows the program's name, one per line) and
// the options, one row each. The library's own come first; the application adds its
// own before it calls InitPlatform.
extern std::vector<std::string> UsageForms;
extern std::vector<UsageRow> UsageOptions;

// Writes the usage text for the program named program.
void WriteUsage(std::FILE* out, const std::string& program);

// For the program's main: the library start and the screen backend from the command
// line (no arguments: the real window; --headless [--size WxH] --script FILE: the
// headless screen). On a wrong command line or a failure writes a message to stderr and
// returns false; CommandLineWrong then tells the two apart.
bool InitPlatform(int argc, char** argv);

// Whether the last InitPlatform that returned false met a wrong command line (it wrote
// the usage text) rather than a failure such as a window that cannot be opened.
bool CommandLineWrong();

// Creates Grundfenster (any earlier one is destroyed) as the main window.
void CreateGrundfenster();

// Shows the main window and runs the message loop until the window is closed, the
// headless script ends, or (in tests) ExitProgram unwinds to it.
void RunMessageLoop();

// For tests: the library start and a headless screen of w x h pixels that plays the
// script (throws platform::ScriptError for a malformed one); ExitProgram then throws
// platform::ProgramExit, which RunMessageLoop catches. No window exists afterwards.
void InitHeadless(int w, int h, const std::string& script);

// For tests: appends script lines to the headless screen's script.
void AppendScript(const std::string& script);
