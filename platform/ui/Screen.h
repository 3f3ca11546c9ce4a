// The screen backend interface: where the windows are shown and where input comes from.
//
// A backend owns the display (a real window or an offscreen frame), the clock and the
// source of input events. The event loop asks it for the next event up to a deadline,
// and hands it the main canvas's dirty part and the open dialogs to present. Also here:
// the keyboard's key identifiers and modifier sets, shared by every backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/Canvas.h"

namespace platform {

class Window;

// Key identifiers. Letters and digits use their upper-case ASCII codes ('A' ... 'Z',
// '0' ... '9'), the keys of the characters that Ctrl turns into control characters
// (@ [ \ ]) theirs; see KeyOfChar.
enum class Key : int {
  None = 0,
  BackSpace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  At = '@',
  LeftBracket = '[',
  BackSlash = '\\',
  RightBracket = ']',
  Left = 256,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1 = 300,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Other = 400,  // any key without an identifier of its own
};

// The key of a letter (either case), a digit or one of @ [ \ ]; Key::None for any
// other character.
Key KeyOfChar(char c);

// The function key F1 ... F12 by number 1 ... 12.
constexpr Key FunctionKey(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + n - 1); }

// A set of modifier keys and mouse buttons, as held during an event.
using ShiftState = unsigned;
inline constexpr ShiftState ShiftKey = 1;
inline constexpr ShiftState CtrlKey = 2;
inline constexpr ShiftState AltKey = 4;
inline constexpr ShiftState LeftButton = 8;
inline constexpr ShiftState RightButton = 16;
inline constexpr ShiftState MiddleButton = 32;
inline constexpr ShiftState ModifierKeys = ShiftKey | CtrlKey | AltKey;
inline constexpr ShiftState MouseButtons = LeftButton | RightButton | MiddleButton;

// The control character that a key makes by itself where the keyboard produces no text
// event for it: Return 13 (Ctrl+Return 10), Escape 27, BackSpace 8 (Ctrl+BackSpace 127),
// Tab 9, Ctrl+letter 1 ... 26 (with or without Shift), and as on Windows Ctrl+[ 27,
// Ctrl+\ 28, Ctrl+] 29 and Ctrl+@ 0 (also as Ctrl+Shift+2, where @ lies on a US
// keyboard). Returns false for every other key and whenever Alt is held.
bool ControlCharOfKey(Key key, ShiftState shift, char& ch);

// One input event from a backend. Positions are screen pixels.
struct Event {
  enum class Type {
    KeyDown,    // key, shift; the characters the key types follow as Char events
    Char,       // ch: a typed character (Windows-1252); ofKey when the KeyDown just before typed it
    MouseMove,  // x, y, shift (buttons held)
    MouseDown,  // x, y, button pressed, shift (buttons held, the pressed one included)
    MouseUp,    // x, y, button released, shift (buttons still held after the release)
    FocusGained,
    FocusLost,
    Expose,  // the display lost its contents: present everything again
    Quit,    // the window was closed, or the script has ended
  };
  Type type = Type::Quit;
  Key key = Key::None;
  ShiftState shift = 0;
  char ch = 0;
  // A character typed by the key of the KeyDown event before it, as a keyboard sends it
  // after the key; false for text that comes by itself (an input method's).
  bool ofKey = false;
  int x = 0, y = 0;
  ShiftState button = 0;
};

// What a backend's WaitEvent gives before it looks for new input: Quit when the program
// was asked to end (TerminationRequested), else the oldest event the backend queued
// itself. False when there is neither.
bool TakeQueuedEvent(std::deque<Event>& queued, Event& event);

// Time on the backend's clock, in microseconds.
using Micros = std::int64_t;

// A deadline that never comes: WaitEvent then waits for the next event alone (a backend
// may still wake now and then for its own housekeeping, and returns false then).
inline constexpr Micros NoDeadline = std::int64_t{1} << 60;

class Screen {
 public:
  virtual ~Screen() = default;

  // Size of the screen in pixels; the main window covers it.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // The current time on the backend's clock.
  virtual Micros Now() = 0;

  // Waits for the next event until the clock reaches deadline; returns false when the
  // deadline came first. Blocks while waiting; never spins.
  virtual bool WaitEvent(Event& event, Micros deadline) = 0;

  // Shows the rectangles of the screen in dirty (each inside the screen and not empty;
  // they may overlap): the main canvas there, with the overlay windows (bottom first,
  // each at its own position, from its own canvas) composed over it.
  virtual void Present(const Canvas& main, std::span<const Rect> dirty,
                       const std::vector<const Window*>& overlays) = 0;

  // Sets the caption of the program's window (its title in the task list).
  virtual void SetCaption(const std::string& caption) = 0;

  // Whether the program's window has the keyboard focus.
  virtual bool HasFocus() const = 0;

  // What a backend may offer beyond a window; the defaults are a real window's answers.

  // Whether the input has come to its end by itself, as a script does after its last
  // action: the Quit that follows says that the input ran out, not that someone closed
  // the window (the program then reports a question left unanswered as a failure). A
  // window's input never runs out.
  virtual bool InputRanOut() const { return false; }

  // How many typed keys the program had not read when the input ran out and the backend
  // reported Quit; 0 before that, and always for a window.
  virtual std::size_t KeysLeftUnread() const { return 0; }
};

// The range of zoom factors of a real window.
inline constexpr double MinZoom = 1.0;
inline constexpr double MaxZoom = 4.0;

// The zoom request "max": the largest factor that fits (FittingZoom).
inline constexpr double LargestZoom = -1.0;

// The smallest screen that the program's layout holds on.
inline constexpr int LayoutWidth = 1024;
inline constexpr int LayoutHeight = 768;

// Reads a zoom factor: a decimal number 1 ... 4 with a point, e.g. "2" or "1.5", without
// leading zeros, or "max" (LargestZoom); false for anything else.
bool ParseZoom(const std::string& text, double& factor);

// The largest factor, in hundredths, that leaves the program a screen of at least
// LayoutWidth x LayoutHeight on a physical screen of the given size: 1.40 at 1920x1080;
// at least MinZoom (a smaller screen is shown as it is), at most MaxZoom.
double LargestFittingZoom(int physicalWidth, int physicalHeight);

// The factor a window takes for a requested one (from --zoom, LargestZoom, or the
// desktop's scale, which what names for the message): capped at LargestFittingZoom. When
// a factor is capped, note says which factor is used and why; else it is left empty.
double FittingZoom(double requested, int physicalWidth, int physicalHeight, const std::string& what,
                   std::string& note);

// Reads a decimal number of digits with at most one point between digits (at most 12
// characters); false for anything else.
bool ParseDecimal(const std::string& text, double& value);

// Makes the backend of a real window; on failure returns nullptr and sets error. zoom is
// the factor (1 ... 4) by which the window enlarges the program's screen, 0 to follow
// the desktop's scale setting, or LargestZoom; the window takes FittingZoom of it.
using ScreenFactory = std::unique_ptr<Screen> (*)(double zoom, std::string& error);

// Registers the backend of a real window, for programs that link one.
void RegisterWindowScreen(ScreenFactory factory);

// The registered backend of a real window, or nullptr when the program has none.
ScreenFactory WindowScreenFactory();

}  // namespace platform
