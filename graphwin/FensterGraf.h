// FensterGraf: the library's main window, its command line and its start; the library
// state it fills in is in FensterGrafState.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graphwin/FensterGrafState.h"
#include "platform/raster/Canvas.h"
#include "platform/ui/EventLoop.h"

// The main window: it covers the screen, its canvas is GraphCanvas, its timer drives
// TimerProc, and its key and mouse handlers fill the input state (FensterGrafState.h).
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
  // The caption is up to date and TimerIdleProc says the tick would do nothing.
  bool TimerIdle() const override;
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
// text, language, colour mode and the drawing state take their start values; errors are
// shown in the error message box.
// ProgramFileStem is the base name as derived; ProgramName is it read as UTF-8 when it is
// valid UTF-8 (a letter Windows-1252 lacks becomes "?"), otherwise the same bytes.
void LibraryStart(const std::string& exePath);

// One option of the usage text and what it does.
struct UsageRow {
  UsageRow(std::string optionText, std::string meaningText, std::string fillingText = "")
      : option(std::move(optionText)), meaning(std::move(meaningText)), filling(std::move(fillingText)) {}
  std::string option;   // the option with its argument, e.g. "--size WxH"
  std::string meaning;  // one short line
  std::string filling;  // when not empty, meaning is a printf format whose one %s this fills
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
