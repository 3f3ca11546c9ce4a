// The event loop: windows, timer ticks, modal loops, error reports and process exit.
//
// Everything runs on one thread. The loop takes events from the screen backend
// (Screen.h) and hands them to the windows; the main window also receives a timer tick
// every TickPeriod. Between ticks and events the loop blocks in the backend.
#pragma once

#include <memory>
#include <string>

#include "platform/raster/Canvas.h"
#include "platform/ui/Screen.h"

namespace platform {

// The timer resolution of the platform: 15.625 ms, 64 ticks a second.
inline constexpr Micros TickPeriod = 15625;

// How a modal window was closed.
enum class ModalResult { None, Ok, Cancel };

// A top-level window: its own canvas, a position on the screen, a caption and the event
// handlers that the loop calls. Positions passed to the mouse handlers are relative to
// the window's top-left corner.
class Window {
 public:
  // A hidden window of the given outer size at (0, 0), with a white canvas.
  Window(int width, int height);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window's drawing surface, exactly as large as the window.
  Canvas& GetCanvas() { return canvas_; }
  const Canvas& GetCanvas() const { return canvas_; }

  // Position of the top-left corner on the screen, and the outer size.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return canvas_.Width(); }
  int Height() const { return canvas_.Height(); }
  // The window's rectangle on the screen.
  Rect Bounds() const { return Rect{left_, top_, left_ + Width(), top_ + Height()}; }

  // Moves the window; its contents stay.
  void SetPosition(int left, int top);
  // Changes the outer size; the canvas is white again afterwards.
  void SetSize(int width, int height);

  // The caption.
  const std::string& Caption() const { return caption_; }
  // Sets the caption; the main window's caption is the program window's title.
  void SetCaption(const std::string& caption);

  // Whether the window is shown.
  bool Visible() const { return visible_; }
  // Shows the window over the others without making it modal.
  void Show();
  // Hides the window; the screen shows what is below it again.
  void Hide();

  // Whether the window runs a modal loop of its own at the moment.
  bool Modal() const { return modal_; }
  // Ends the window's modal loop with the result and hides the window.
  void Close(ModalResult result = ModalResult::Ok);
  // How the last modal loop of the window ended.
  ModalResult GetModalResult() const { return modalResult_; }

  // Marks the window's picture as out of date: PaintEvent runs before it is presented.
  void Invalidate() { invalid_ = true; }
  // Whether the picture is out of date.
  bool Invalid() const { return invalid_; }
  // Draws the picture now (PaintEvent) and marks it up to date.
  void Paint() {
    invalid_ = false;
    PaintEvent();
  }

  // Event handlers, called by the loop; the defaults do nothing.
  // A timer tick (the main window only).
  virtual void TimerEvent() {}
  // Whether a tick would change nothing now (the main window only, asked while no modal
  // window is open): the loop then sleeps until the next event instead of ticking, and
  // the ticks resume on their usual rhythm once it says no again. The default: no.
  virtual bool TimerIdle() const { return false; }
  // The screen reported Quit (window closed, script ended) while the window's modal
  // loop ran; the program ends right after this handler.
  virtual void QuitWhileModalEvent() {}
  // A key went down; returns true when the window consumed it, so that the character
  // it would type is not delivered.
  virtual bool KeyDownEvent(Key key, ShiftState shift);
  // A typed character (Windows-1252); the handler may change it.
  virtual void CharEvent(char& ch);
  // The mouse moved; shift holds the modifier keys and the buttons held.
  virtual void MouseMoveEvent(int x, int y, ShiftState shift);
  // A mouse button (one of LeftButton, RightButton, MiddleButton) went down; shift holds
  // the buttons held, the pressed one included.
  virtual void MouseDownEvent(ShiftState button, ShiftState shift, int x, int y);
  // A mouse button went up; shift holds the buttons still held after the release.
  virtual void MouseUpEvent(ShiftState button, ShiftState shift, int x, int y);
  // The window became the active one (a modal window when its loop starts).
  virtual void ActivateEvent() {}
  // Draws the window's picture on its canvas (after Invalidate, before presenting).
  virtual void PaintEvent() {}
  // The window was hidden (or closed).
  virtual void HiddenEvent() {}

 private:
  friend ModalResult RunModal(Window& window);
  Canvas canvas_;
  int left_ = 0, top_ = 0;
  std::string caption_;
  bool visible_ = false;
  bool modal_ = false;
  bool invalid_ = true;
  ModalResult modalResult_ = ModalResult::None;
};

// Composes the rectangle r of the screen onto frame, a canvas of the screen's size: the
// main canvas there, then the part inside r of each of the overlay windows (bottom
// first, each at its own position, from its own canvas). For the backends that keep the
// picture they show in a Canvas of their own.
void ComposeOnto(Canvas& frame, const Canvas& main, const Rect& r, const std::vector<const Window*>& windows);

// Installs the screen backend and starts afresh: no windows, no modal loop, the clock's
// present time as the start of the timer. nullptr shuts the backend down.
void InitScreen(std::unique_ptr<Screen> screen);

// The installed backend, or nullptr.
Screen* CurrentScreen();

// Makes the window the main window: it covers the screen, receives the timer ticks and
// the keys while no modal window is open, and its caption is the program window's title.
void SetMainWindow(Window* window);
// The main window, or nullptr.
Window* MainWindow();

// Why RunLoop returned.
enum class LoopEnd { Closed, Exited };

// Shows the main window and runs the loop until the window is closed (the backend's Quit:
// a closed window, the end of a headless script) or ExitProgram unwinds to it by
// throwing ProgramExit.
LoopEnd RunLoop();

// Shows the window over the others and runs a nested loop until it is closed; the main
// window's ticks keep arriving meanwhile. Returns how it was closed.
ModalResult RunModal(Window& window);

// Whether the main window is active: it has the keyboard focus and no modal window
// (dialog or message box) is open.
bool MainWindowActive();

// Writes the error text to stderr and shows it on the error display (the error message
// box, modal, with an OK button); while the display shows an error, and without a
// display, only to stderr.
void ReportError(const std::string& text);

// How ReportError shows an error on the screen: show shows the text and returns when it
// is closed, showing tells whether it is on the screen. The error message box
// (MessageBox.h) is the display of every program, set by UseErrorBox; there is none at
// start.
struct ErrorDisplay {
  void (*show)(const std::string& text) = nullptr;
  bool (*showing)() = nullptr;
};
void SetErrorDisplay(const ErrorDisplay& display);

// In a batch run an error opens no box: ReportError writes it to stderr only, and the
// run's exit status becomes 1 (ExitStatus). Off at start.
void ReportErrorsWithoutBox(bool on);

// The status the program ends with: 1 when the run failed since the last InitScreen (an
// error reported without a box, a failure marked with MarkRunFailed), else 0.
int ExitStatus();

// Whether the error display shows an error (the error message box is open).
bool ErrorBoxOpen();

// The title of the program, used as the caption of the error message box.
void SetApplicationTitle(const std::string& title);
// The title set last (empty at start).
const std::string& ApplicationTitle();

// What the exit handler of tests throws: not a std::exception, so no handler of the loop
// catches it, and RunLoop returns when it arrives there.
struct ProgramExit {};

using ExitHandler = void (*)();

// Replaces the handler that ExitProgram calls; returns the previous one. The start value
// shuts the backend down and ends the process with status 0.
ExitHandler SetExitHandler(ExitHandler handler);

// An exit handler that throws ProgramExit.
[[noreturn]] void ThrowProgramExit();

// Ends the program normally (status ExitStatus()) through the exit handler.
[[noreturn]] void ExitProgram();

// Whether ExitProgram was called since the last InitScreen.
bool ExitRequested();

}  // namespace platform
