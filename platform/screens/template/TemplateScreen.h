// The pattern of a screen backend, to copy when the program goes to a new platform.
//
// A backend is one class that implements the Screen interface (platform/ui/Screen.h),
// plus a factory that the program's entry registers (main.cpp: RegisterSdlScreen). This
// one is complete and small: its "platform" is a frame in memory for the display and a
// queue that any thread may post events to for the input, the shape of SDL's dummy video
// driver. It builds wherever the program builds (but in the browser, which has one
// thread), and the tests of the event loop's contract run against it as against the
// headless screen (tests/platform/screen_contract_test.cpp).
//
// To make a backend for a real platform:
//   1. Copy this folder to platform/screens/NAME/, rename the class, the factory and
//      RegisterTemplateScreen, and add the folder in CMakeLists.txt as this one is
//      (zg_module, linked by the program instead of zg_platform_sdl).
//   2. Replace each part marked "Your platform:" in TemplateScreen.cpp: the window, the
//      clock, the wait for events, the translation of the platform's events, the copy
//      of the frame to the display. What each function owes the event loop is said in
//      Screen.h; the notes in the .cpp say where the SDL backend shows the real thing.
//   3. Register the factory in main.cpp and run the contract tests against it (add it
//      to the backends of screen_contract_test.cpp), then the window tests under Xvfb.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/Canvas.h"
#include "platform/ui/Screen.h"

namespace platform {

class TemplateScreen : public Screen {
 public:
  // A display of width x height pixels that has the focus and shows white.
  TemplateScreen(int width, int height);

  // Your platform delivers its events itself; here anyone may post one, from any thread:
  // it wakes a wait at once. A focus event changes HasFocus when it is taken, as a
  // window's focus changes when the platform says so.
  void Post(const Event& event);

  // What the display shows: every rectangle presented so far, composed.
  const Canvas& Frame() const { return frame_; }
  // The caption last set.
  const std::string& CaptionText() const { return caption_; }

  int Width() const override { return frame_.Width(); }
  int Height() const override { return frame_.Height(); }
  Micros Now() override;
  bool WaitEvent(Event& event, Micros deadline) override;
  void Present(const Canvas& main, std::span<const Rect> dirty,
               const std::vector<const Window*>& overlays) override;
  void SetCaption(const std::string& caption) override;
  bool HasFocus() const override { return focused_; }

  // How long a wait sleeps at most before it looks at TerminationRequested again. Your
  // platform's wait (poll on the display connection, SDL_WaitEventTimeout, a message
  // wait) returns when a signal arrives; a condition variable does not, so this one
  // looks now and then.
  static constexpr Micros SignalLookPeriod = 250000;

 private:
  Canvas frame_;
  std::string caption_;
  bool focused_ = true;
  Micros start_;
  // The platform's event queue: filled by Post, emptied by WaitEvent.
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Event> queue_;
};

// Makes the backend of a real window (ScreenFactory): a LayoutWidth x LayoutHeight
// display. Your platform: open the window here at the desktop's size and take its zoom
// through FittingZoom, as CreateSdlScreen does; on failure return nullptr and say why in
// error, so that the program can point to --headless.
std::unique_ptr<Screen> CreateTemplateScreen(double zoom, std::string& error);

// Registers CreateTemplateScreen as the backend of a real window (RegisterWindowScreen).
void RegisterTemplateScreen();

}  // namespace platform
