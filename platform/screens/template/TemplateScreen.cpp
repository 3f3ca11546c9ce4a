// The pattern of a screen backend: a display in memory and an event queue, each part
// marked where a real platform's calls take its place.
#include "platform/screens/template/TemplateScreen.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/EventLoop.h"

namespace platform {

namespace {

Micros SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Your platform: open or take the window here (the SDL backend covers the desktop with
// one borderless window). The frame stays: most platforms want the picture in a buffer
// of their own pixel format, and a backend that keeps one can present any rectangle
// again when the platform asks (Expose).
TemplateScreen::TemplateScreen(int width, int height) : frame_(width, height), start_(SteadyMicros()) {}

void TemplateScreen::Post(const Event& event) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(event);
  }
  posted_.notify_one();
}

// Your platform: its monotonic clock. Never the wall clock: the ticks must not jump when
// the computer's time is set.
Micros TemplateScreen::Now() { return SteadyMicros() - start_; }

bool TemplateScreen::WaitEvent(Event& event, Micros deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // First what has arrived; TakeQueuedEvent puts the Quit of a termination signal
    // before it, so that the program ends as when its window is closed.
    if (TakeQueuedEvent(queue_, event)) {
      // Your platform: translate its event into an Event here, as SdlScreen::Translate
      // does: keys with the characters they type (ControlCharOfKey for those the
      // platform types none for), text in Windows-1252 (Utf8ToWindows1252), mouse
      // positions in the program's screen pixels, the modifiers and buttons held.
      if (event.type == Event::Type::FocusGained) focused_ = true;
      if (event.type == Event::Type::FocusLost) focused_ = false;
      return true;
    }
    const Micros now = Now();
    if (now >= deadline) return false;
    // Nothing yet: sleep until an event, the deadline, or the next look for a signal.
    // Your platform: its own blocking wait with a timeout (never a loop that polls).
    const Micros sleep = std::min(deadline - now, SignalLookPeriod);
    posted_.wait_for(lock, std::chrono::microseconds(sleep));
  }
}

void TemplateScreen::Present(const Canvas& main, std::span<const Rect> dirty,
                             const std::vector<const Window*>& overlays) {
  // Only the rectangles that changed: a full frame 64 times a second costs what the
  // program itself costs. Your platform: copy each composed rectangle to the display
  // (SDL_UpdateWindowSurfaceRects; the zoom, if any, enlarges it on the way).
  for (const Rect& d : dirty) ComposeOnto(frame_, main, d, overlays);
  frame_.ClearDirty();
}

// Your platform: the window's title, in its own encoding (the caption is Windows-1252:
// Windows1252ToUtf8 for most).
void TemplateScreen::SetCaption(const std::string& caption) { caption_ = caption; }

std::unique_ptr<Screen> CreateTemplateScreen(double /*zoom*/, std::string& /*error*/) {
  return std::make_unique<TemplateScreen>(LayoutWidth, LayoutHeight);
}

void RegisterTemplateScreen() { RegisterWindowScreen(CreateTemplateScreen); }

}  // namespace platform
