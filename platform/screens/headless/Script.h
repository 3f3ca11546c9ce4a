// Input scripts of the headless screen: one action a line.
//
//   type TEXT      the rest of the line after one space, as typed characters: each one
//                  its key going down, then the character
//   key NAME       a key with optional shift+, ctrl+, alt+ prefixes (Return, Escape,
//                  BackSpace, Tab, Delete, Insert, Home, End, Prior, Next, Left, Right,
//                  Up, Down, F1 ... F12, space, at, bracketleft, backslash, bracketright,
//                  a letter or a digit); a key that types a character types it too, as a
//                  real keyboard does, in an event of its own after the key's
//   ticks N        N timer ticks pass
//   click X Y      press and release of the left button at screen position (X, Y)
//   # comment      ignored, as are blank lines
//
// Script files are UTF-8; typed text is converted to Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Screen.h"

namespace platform {

// A malformed script line; the message names the line number.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

// One action of a script.
struct ScriptAction {
  enum class Kind { Type, Key, Ticks, Click };
  Kind kind = Kind::Ticks;
  std::string text;        // Type: the characters, Windows-1252
  Key key = Key::None;     // Key
  ShiftState shift = 0;    // Key: the modifier set
  std::int64_t count = 0;  // Ticks
  int x = 0, y = 0;        // Click
  int line = 0;            // where the action stands in its script
};

// Parses a whole script (a byte order mark at its start is skipped; a line ends at LF,
// CR LF or a lone CR and is at most MaxScriptLineBytes long; the ticks add up to at most
// MaxScriptTicks); throws ScriptError for the first malformed line.
std::vector<ScriptAction> ParseScript(const std::string& text);

// The longest script file that is read: 16 MB.
inline constexpr std::size_t MaxScriptBytes = std::size_t{16} << 20;

// The most ticks a script may let pass, all its ticks lines together (and so also in
// one line): about six months of the virtual clock. An idle tick (single step, a pause,
// an open question) costs well under a microsecond, so that a script of idle ticks ends
// within a minute or so; a tick of the running year computes and draws a day.
inline constexpr std::int64_t MaxScriptTicks = 1000000000;

// The longest line of a script: an action and a short text to type.
inline constexpr std::size_t MaxScriptLineBytes = 4096;

// A script's text as a message shows it: control bytes, a backslash and (in text that
// is not valid UTF-8) bytes beyond ASCII become escapes such as \x1b, and invisible
// characters that change what a terminal shows (C1 controls, a byte order mark, zero-
// width and direction marks) escapes such as \ufeff, so that nothing of it acts on the
// terminal, hides or cuts the message short.
std::string ShownText(const std::string& text);

// Reads and parses a script: a regular file, or "-" for the standard input, of at most
// MaxScriptBytes; a UTF-8 byte order mark at its start is skipped. Runs of ticks are
// joined into one action (the clock runs the same). On failure returns false and sets
// error (UTF-8, with the file name, the reason, and the line number for a malformed line).
bool LoadScript(const std::string& fileName, std::vector<ScriptAction>& actions, std::string& error);

// Puts one timer tick in front of the script when an input action (type, key, click)
// would come before any tick: in a window the first tick, which opens the title page and
// the first question, comes a millisecond after the start, before anyone can type. A
// script that already begins with a tick stays as it is.
void TickBeforeFirstInput(std::vector<ScriptAction>& actions);

// The input events that a Type, Key or Click action makes, in order (a Ticks action
// makes none).
std::vector<Event> EventsOfAction(const ScriptAction& action);

// The events of one character of a Type action: its key going down, then the character.
std::vector<Event> EventsOfTypedCharacter(char c);

// Reads a key name with optional modifier prefixes, e.g. "ctrl+c", "shift+F1", "Return";
// returns false for an unknown name. An upper-case letter implies Shift.
bool ParseKeyName(const std::string& name, Key& key, ShiftState& shift);

}  // namespace platform
