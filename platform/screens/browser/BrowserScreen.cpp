// The browser's page as the program's screen: a frame of the screen's pixels drawn into
// the page's canvas with putImageData, the page's keys, mouse, touches and focus as
// events, and the wait for the next event given back to the browser (a promise that the
// page's next event or the deadline resolves, through Asyncify), so that the page stays
// alive while the program waits, and nothing wakes it without a deadline.
#include "platform/screens/browser/BrowserScreen.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/raster/Canvas.h"
#include "platform/screens/browser/PageTexts.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Screen.h"

namespace {

// The page's side (the page's script, page/zeitgleichung-page.js, provides Module.zg).
EM_JS(void, PageScreenSize, (int* width, int* height), {
  var size = Module.zg.screenSize();
  HEAP32[width >> 2] = size[0];
  HEAP32[height >> 2] = size[1];
});
EM_JS(void, PageRefused, (), { Module.zg.refused(); });
EM_JS(void, PageNoMemory, (int width, int height), { Module.zg.noMemory(width, height); });
EM_JS(void, PagePresent, (const std::uint32_t* frame, int width, int height, int x, int y, int w, int h),
      { Module.zg.present(frame, width, height, x, y, w, h); });
EM_JS(void, PageSetTitle, (const char* title), { Module.zg.setTitle(UTF8ToString(title)); });
EM_JS(int, PageHasFocus, (), { return Module.zg.hasFocus() ? 1 : 0; });
EM_JS(void, PageEnded, (), { Module.zg.ended(); });
EM_JS(void, PageWake, (), { Module.zg.wake(); });
// Gives the browser its turn until the page sends an event, or for at most ms
// milliseconds (ms < 0: no limit): the page's wait resolves the promise.
EM_ASYNC_JS(void, PageWait, (double ms),
            { await new Promise(function(resolve) { Module.zg.wait(ms, resolve); }); });

// The events the page has sent and the program has not taken yet.
std::deque<platform::Event>& Queue() {
  static std::deque<platform::Event> queue;
  return queue;
}

bool focused = true;

class BrowserScreen : public platform::Screen {
 public:
  BrowserScreen(int width, int height)
      : width_(width),
        height_(height),
        frame_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    focused = PageHasFocus() != 0;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  platform::Micros Now() override { return static_cast<platform::Micros>(emscripten_get_now() * 1000.0); }

  bool WaitEvent(platform::Event& event, platform::Micros deadline) override {
    for (;;) {
      if (platform::TakeQueuedEvent(Queue(), event)) return true;
      const platform::Micros now = Now();
      if (now >= deadline) return false;
      // The browser runs the page's handlers meanwhile; they fill the queue and wake the
      // program. Without a deadline nothing else wakes it.
      PageWait(deadline >= platform::NoDeadline ? -1.0 : static_cast<double>(deadline - now) / 1000.0);
    }
  }

  void Present(const platform::Canvas& main, std::span<const platform::Rect> dirty,
               const std::vector<const platform::Window*>& overlays) override {
    for (const platform::Rect& d : dirty) {
      Compose(main, d, 0, 0);
      for (const platform::Window* w : overlays) {
        const platform::Rect b = w->Bounds();
        const platform::Rect r{std::max(b.left, d.left), std::max(b.top, d.top), std::min(b.right, d.right),
                               std::min(b.bottom, d.bottom)};
        if (!r.Empty()) Compose(w->GetCanvas(), r, b.left, b.top);
      }
      PagePresent(frame_.data(), width_, height_, d.left, d.top, d.right - d.left, d.bottom - d.top);
    }
  }

  void SetCaption(const std::string& caption) override {
    PageSetTitle(platform::Windows1252ToUtf8(caption).c_str());
  }

  bool HasFocus() const override { return focused; }

 private:
  // Copies the screen rectangle r from canvas c, whose top-left corner lies at (left,
  // top) on the screen, into the frame, opaque: the canvas's 0x00BBGGRR becomes the
  // page's RGBA bytes. Row by row from the canvas's memory: r lies on c.
  void Compose(const platform::Canvas& c, const platform::Rect& r, int left, int top) {
    const int n = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* out = frame_.data() + platform::PixelOffset(r.left, y, width_);
      const platform::ColorRef* in = c.Row(y - top) + (r.left - left);
      for (int i = 0; i < n; ++i) out[i] = in[i] | 0xFF000000u;
    }
  }

  int width_, height_;
  std::vector<std::uint32_t> frame_;
};

// The program's end on the page: the page says that it has ended and how to start it
// again; the program stays asleep, so that nothing unwinds through the page's script.
[[noreturn]] void EndOnPage() {
  std::fflush(stdout);
  std::fflush(stderr);
  PageEnded();
  for (;;) PageWait(-1.0);
}

std::unique_ptr<platform::Screen> CreateBrowserScreen(double, std::string&) {
  platform::SetExitHandler(EndOnPage);
  // The program has started its language by now: the page shows its own texts in it,
  // and they take their room below the screen before the screen's size is measured.
  platform::ShowPageTexts();
  // The page's screen: at least the layout's 1024 x 768; none when the page refuses
  // the size it was asked for, which it then says.
  int width = 0, height = 0;
  PageScreenSize(&width, &height);
  if (width <= 0 || height <= 0) {
    PageRefused();
    EndOnPage();
  }
  width = std::max(platform::LayoutWidth, width);
  height = std::max(platform::LayoutHeight, height);
  try {
    return std::make_unique<BrowserScreen>(width, height);
  } catch (const std::bad_alloc&) {
    PageNoMemory(width, height);
    EndOnPage();
  }
}

void Push(const platform::Event& e) {
  Queue().push_back(e);
  PageWake();
}

}  // namespace

// The page's events, called by its script.
extern "C" {

// A key went down: its identifier (platform::Key), the modifiers held (platform's
// ShiftKey, CtrlKey, AltKey) and the text it types (UTF-8, empty for none).
EMSCRIPTEN_KEEPALIVE void zg_page_key(int key, int shift, const char* text) {
  platform::Event e;
  e.type = platform::Event::Type::KeyDown;
  e.key = static_cast<platform::Key>(key);
  e.shift = static_cast<platform::ShiftState>(shift);
  Push(e);
  platform::Event typed;
  typed.type = platform::Event::Type::Char;
  typed.ofKey = true;
  if (platform::ControlCharOfKey(e.key, e.shift, typed.ch)) {
    Push(typed);
    return;
  }
  std::string chars;
  if (!text || !platform::Utf8ToWindows1252(text, chars)) return;
  for (char c : chars) {
    typed.ch = c;
    Push(typed);
  }
}

// The mouse: kind 0 moved, 1 a button went down, 2 a button came up; (x, y) on the
// screen; button the one pressed or released; shift the buttons and modifiers held.
EMSCRIPTEN_KEEPALIVE void zg_page_mouse(int kind, int x, int y, int button, int shift) {
  platform::Event e;
  e.type = kind == 1   ? platform::Event::Type::MouseDown
           : kind == 2 ? platform::Event::Type::MouseUp
                       : platform::Event::Type::MouseMove;
  e.x = x;
  e.y = y;
  e.button = static_cast<platform::ShiftState>(button);
  e.shift = static_cast<platform::ShiftState>(shift);
  Push(e);
}

// The page gained (1) or lost (0) the keyboard focus.
EMSCRIPTEN_KEEPALIVE void zg_page_focus(int gained) {
  if ((gained != 0) == focused) return;
  focused = gained != 0;
  platform::Event e;
  e.type = focused ? platform::Event::Type::FocusGained : platform::Event::Type::FocusLost;
  Push(e);
}

// The page was shown again after it was hidden: everything is drawn anew.
EMSCRIPTEN_KEEPALIVE void zg_page_expose() {
  platform::Event e;
  e.type = platform::Event::Type::Expose;
  Push(e);
}

}  // extern "C"

namespace platform {

void RegisterBrowserScreen() { RegisterWindowScreen(CreateBrowserScreen); }

}  // namespace platform
