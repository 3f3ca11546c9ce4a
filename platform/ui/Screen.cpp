// Keyboard helpers shared by the screen backends, and the registry of the window backend.
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/os/Process.h"
#include "platform/text/Translate.h"

namespace platform {

namespace {

// Constant-initialized, so it is nullptr before any registration can run and stays so in a program
// that registers no backend; callers test it before calling through it.
ScreenFactory windowScreenFactory = nullptr;

}  // namespace

// Works because the Key values of these characters are their ASCII codes: 'q' gives 113 - 97 + 65
// = 81, the code of 'Q'.
Key KeyOfChar(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<Key>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
  if (c == '@' || c == '[' || c == '\\' || c == ']') return static_cast<Key>(c);
  return Key::None;
}

// Writes ch only when it returns true. Since 0 is a valid result, callers must go by the return
// value, not by ch.
bool ControlCharOfKey(Key key, ShiftState shift, char& ch) {
  if (shift & AltKey) return false;
  const bool ctrl = (shift & CtrlKey) != 0;
  switch (key) {
    case Key::Return: ch = ctrl ? 10 : 13; return true;
    case Key::Escape: ch = 27; return true;
    case Key::BackSpace: ch = ctrl ? 127 : 8; return true;
    case Key::Tab:
      if (ctrl) return false;
      ch = 9;
      return true;
    case Key::At:
    case Key::LeftBracket:
    case Key::BackSlash:
    case Key::RightBracket:
      if (!ctrl) return false;
      ch = static_cast<char>(static_cast<int>(key) - '@');  // 0, 27, 28, 29
      return true;
    default: break;
  }
  // Shift is required here: Ctrl+2 alone falls through to false, as '2' is outside the letter
  // range below.
  if (ctrl && (shift & ShiftKey) && key == KeyOfChar('2')) {
    ch = 0;
    return true;
  }
  const int k = static_cast<int>(key);
  if (ctrl && k >= 'A' && k <= 'Z') {
    // Ctrl+C, for example, gives 67 - 65 + 1 = 3.
    ch = static_cast<char>(k - 'A' + 1);
    return true;
  }
  return false;
}

// Checks every character before converting, so signs, exponents, blanks, ".5" and "5." are
// refused; value keeps its old content on failure.
bool ParseDecimal(const std::string& text, double& value) {
  if (text.empty() || text.size() > 12) return false;
  bool point = false, digitBefore = false, digitAfter = false;
  for (char c : text) {
    if (c == '.') {
      if (point || !digitBefore) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      (point ? digitAfter : digitBefore) = true;
    } else {
      return false;
    }
  }
  if (!digitBefore || (point && !digitAfter)) return false;
  value = std::strtod(text.c_str(), nullptr);  // the nearest double; the C locale's point
  return true;
}

bool ParseZoom(const std::string& text, double& factor) {
  if (text == "max") {
    factor = LargestZoom;
    return true;
  }
  double v = 0;
  // The range check alone would let "01.5" through as 1.5, hence the separate test of the first
  // character.
  if (!ParseDecimal(text, v) || v < MinZoom || v > MaxZoom) return false;
  // No leading zeros, as in every number of the command line.
  if (text[0] == '0') return false;
  factor = v;
  return true;
}

double LargestFittingZoom(int physicalWidth, int physicalHeight) {
  // In whole hundredths, rounded down, so that the screen never falls below the layout.
  const long hundredths = std::min(100L * physicalWidth / LayoutWidth, 100L * physicalHeight / LayoutHeight);
  // For 2560x1440 the smaller of 250 and 187 gives 1.87; for 800x600 both are 78, and the clamp
  // raises 0.78 to 1.
  return std::clamp(static_cast<double>(hundredths) / 100.0, MinZoom, MaxZoom);
}

double FittingZoom(double requested, int physicalWidth, int physicalHeight, const std::string& what,
                   std::string& note) {
  note.clear();
  const double largest = LargestFittingZoom(physicalWidth, physicalHeight);
  // Must come before the comparison below: LargestZoom is -1, which would pass as a factor that
  // fits.
  if (requested == LargestZoom) return largest;
  if (requested <= largest) return requested;
  char text[320];
  // The factor used in whole hundredths, written with the language's decimal mark (the
  // translation's, between its two numbers).
  const long hundredths = std::lround(largest * 100);
  // A request of 2 at 1920x1080 reports a screen of 960x540 and zoom 1.40; %02ld keeps the zero in
  // a factor such as 1.05.
  std::snprintf(text, sizeof text,
                TrTerminal("%s %g would leave the program a screen of %dx%d, smaller than the %dx%d its layout "
                           "needs; zoom %ld.%02ld is used"),
                what.c_str(), requested, static_cast<int>(physicalWidth / requested),
                static_cast<int>(physicalHeight / requested), LayoutWidth, LayoutHeight, hundredths / 100,
                hundredths % 100);
  note = text;
  return largest;
}

void RegisterWindowScreen(ScreenFactory factory) { windowScreenFactory = factory; }

ScreenFactory WindowScreenFactory() { return windowScreenFactory; }

bool TakeQueuedEvent(std::deque<Event>& queued, Event& event) {
  // Tested before the queue, so a request to end overtakes waiting events, which stay queued.
  if (TerminationRequested()) {
    event = Event{};
    event.type = Event::Type::Quit;
    return true;
  }
  if (queued.empty()) return false;
  event = queued.front();
  queued.pop_front();
  return true;
}

}  // namespace platform
