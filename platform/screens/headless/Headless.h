// The headless screen: an offscreen frame, a virtual clock and input from a script.
//
// The clock stands still except for the script's "ticks N", which lets N timer periods
// pass; the screen has the focus unless a test takes it away (SetFocus). When the script
// has run out the screen reports Quit, so the program ends normally; more script can be
// appended and run afterwards. Keys the script typed that the program has not read yet
// when the script ends (the program reads one key a tick) are read first: the clock
// goes on while their number goes down, and the screen reports Quit once none is left,
// or once MaxTicksWithoutReading ticks have passed without a key being read (then
// KeysLeftUnread says how many were never read).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/raster/Canvas.h"
#include "platform/screens/headless/Script.h"
#include "platform/ui/Screen.h"

namespace platform {

class HeadlessScreen : public Screen {
 public:
  // An offscreen screen of the given size that plays the actions in order. Without
  // keepFrame nothing is composed (a batch run that only saves pictures of the main
  // canvas needs no picture of the screen) and Frame() stays empty.
  HeadlessScreen(int width, int height, std::vector<ScriptAction> actions = {}, bool keepFrame = true);

  // Appends actions after those not yet played.
  void Append(const std::vector<ScriptAction>& actions);

  // Whether every action has been played (InputRanOut).
  bool ScriptDone() const;

  // How many typed keys wait to be read by the program (the graphics library's key
  // buffer); without it the screen ends with the script's last action.
  void SetKeysWaiting(std::function<std::size_t()> keysWaiting) { keysWaiting_ = std::move(keysWaiting); }

  // The ticks the script's end waits for the program to read one more key.
  static constexpr int MaxTicksWithoutReading = 64;

  // The presented picture: the main canvas with the dialogs over it.
  const Canvas& Frame() const { return frame_; }

  // How many pixels were presented so far, all rectangles counted.
  long long PresentedPixels() const { return presentedPixels_; }

  // The caption last set, and how often a caption was set.
  const std::string& CaptionText() const { return caption_; }
  int CaptionWrites() const { return captionWrites_; }

  // How many timer periods the clock has moved on.
  std::int64_t TicksPassed() const { return ticks_; }

  // Queues an event from outside the script, as if the screen had received it: it comes
  // before the script's next action. A focus event takes or gives the focus (SetFocus).
  void Post(const Event& event);

  // Takes the keyboard focus away (false) or gives it back (true), at once for HasFocus,
  // and as a FocusLost or FocusGained event before the next script action, as a real
  // window would receive it.
  void SetFocus(bool focused);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Micros Now() override;
  bool WaitEvent(Event& event, Micros deadline) override;
  void Present(const Canvas& main, std::span<const Rect> dirty,
               const std::vector<const Window*>& overlays) override;
  void SetCaption(const std::string& caption) override;
  bool HasFocus() const override { return focused_; }
  bool InputRanOut() const override { return ScriptDone(); }
  // How many keys were still waiting when the screen reported Quit.
  std::size_t KeysLeftUnread() const override { return unreadAtEnd_; }

 private:
  int width_, height_;
  bool keepFrame_;
  Canvas frame_;
  long long presentedPixels_ = 0;
  std::deque<ScriptAction> actions_;
  std::size_t typed_ = 0;  // the characters of the front Type action already made events
  std::deque<Event> pending_;
  std::int64_t ticks_ = 0;
  std::function<std::size_t()> keysWaiting_;
  std::size_t lastWaiting_ = 0;  // keys waiting at the last tick of the script's end
  int ticksWithoutReading_ = 0;
  std::size_t unreadAtEnd_ = 0;
  std::string caption_;
  int captionWrites_ = 0;
  bool focused_ = true;
};

// Makes SIGTERM, SIGINT and SIGHUP end a headless run as a closed window ends a real
// one: every headless screen reports Quit at its next wait (WatchTerminationSignals in
// Process.h). A signal ignored at start stays ignored.
void QuitOnTerminationSignals();

// The installed backend when it is a headless screen, else nullptr: for tests and their
// entries (AppendScript), which know they installed one. The program asks the Screen
// interface what its backend offers.
HeadlessScreen* CurrentHeadless();

}  // namespace platform
