// The SDL2 backend: a borderless window at the desktop's size, drawn through its surface.
#include "platform/screens/sdl/SdlScreen.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/Rect.h"
#include "platform/screens/sdl/SdlDisplay.h"
#include "platform/screens/sdl/SdlFunctions.h"
#include "platform/screens/sdl/Zoom.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"
#include "platform/ui/EventLoop.h"

namespace platform {

namespace {

// The key of an SDL key symbol. With NumLock off the keypad's digits and point are the
// navigation keys printed on them, as on Windows.
Key KeyOfSym(SDL_Keycode sym, Uint16 mod) {
  if ((mod & KMOD_NUM) == 0) {
    switch (sym) {
      case SDLK_KP_4: return Key::Left;
      case SDLK_KP_6: return Key::Right;
      case SDLK_KP_8: return Key::Up;
      case SDLK_KP_2: return Key::Down;
      case SDLK_KP_7: return Key::Home;
      case SDLK_KP_1: return Key::End;
      case SDLK_KP_9: return Key::PageUp;
      case SDLK_KP_3: return Key::PageDown;
      case SDLK_KP_0: return Key::Insert;
      case SDLK_KP_PERIOD: return Key::Delete;
      default: break;
    }
  }
  switch (sym) {
    case SDLK_AT: return Key::At;
    case SDLK_LEFTBRACKET: return Key::LeftBracket;
    case SDLK_BACKSLASH: return Key::BackSlash;
    case SDLK_RIGHTBRACKET: return Key::RightBracket;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::BackSpace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return FunctionKey(static_cast<int>(sym - SDLK_F1) + 1);
  if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9))
    return KeyOfChar(static_cast<char>(sym));
  return Key::Other;
}

ShiftState ShiftOfMod(Uint16 mod) {
  ShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ShiftKey;
  if (mod & KMOD_CTRL) s |= CtrlKey;
  if (mod & KMOD_ALT) s |= AltKey;
  return s;
}

ShiftState ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return LeftButton;
    case SDL_BUTTON_RIGHT: return RightButton;
    case SDL_BUTTON_MIDDLE: return MiddleButton;
    default: return 0;
  }
}

ShiftState ButtonsOfMask(Uint32 mask) {
  ShiftState s = 0;
  if (mask & SDL_BUTTON_LMASK) s |= LeftButton;
  if (mask & SDL_BUTTON_RMASK) s |= RightButton;
  if (mask & SDL_BUTTON_MMASK) s |= MiddleButton;
  return s;
}

// 0x00BBGGRR to the surface's 32-bit layout with red in the third byte (XRGB, ARGB).
inline Uint32 ToXrgb(ColorRef c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu) | 0xFF000000u;
}

// Converts a row of n pixels with ToXrgb, four at a time in vector registers (the
// conversion is most of the cost of presenting).
void RowToXrgb(Uint32* dst, const ColorRef* src, int n) {
  using Four = Uint32 __attribute__((vector_size(16)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Four c;
    std::memcpy(&c, src + i, sizeof c);
    const Four x = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu) | 0xFF000000u;
    std::memcpy(dst + i, &x, sizeof x);
  }
  for (; i < n; ++i) dst[i] = ToXrgb(src[i]);
}

class SdlScreen : public Screen {
 public:
  // A window of the given physical size; the program's screen is that size divided by
  // the zoom factor.
  SdlScreen(SDL_Window* window, int width, int height, double zoom)
      : window_(window),
        width_(width),
        height_(height),
        physicalWidth_(width),
        physicalHeight_(height),
        start_(std::chrono::steady_clock::now()) {
    if (zoom != 1) {
      zoom_ = std::make_unique<ZoomedScreen>(zoom, width, height);
      width_ = zoom_->Width();
      height_ = zoom_->Height();
    }
    cursor_ = Sdl.CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    if (cursor_) Sdl.SetCursor(cursor_);
    Sdl.StartTextInput();
    displayFd_ = X11ConnectionFd(window_, Sdl.GetWindowWMInfo);
  }

  ~SdlScreen() override {
    Sdl.StopTextInput();
    if (cursor_) Sdl.FreeCursor(cursor_);
    Sdl.DestroyWindow(window_);
    Sdl.Quit();
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  Micros Now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
        .count();
  }

  bool WaitEvent(Event& event, Micros deadline) override {
    while (true) {
      if (TakeQueuedEvent(pending_, event)) return true;
      SDL_Event ev;
      const Micros now = Now();
      // Takes what SDL has or reads now from the display, without waiting. That is needed
      // when something may have arrived since the last look; also on every tick for half
      // a second after the display last had news (an input method may answer a key over
      // its own connection, which SDL reads only here), and once a second for SDL's own
      // housekeeping.
      if (lookDue_ || now - lastNews_ < 500000 || now - lastLook_ >= 1000000) {
        if (Sdl.PollEvent(&ev)) {
          Translate(ev);
          continue;
        }
        lookDue_ = false;
        lastLook_ = now;
      }
      if (now >= deadline) return false;
      const int ms = static_cast<int>(std::min<Micros>((deadline - now + 999) / 1000, 1000));
      if (displayFd_ < 0) {
        if (Sdl.WaitEventTimeout(&ev, ms)) Translate(ev);
        continue;
      }
      // Sleeps on the display connection itself: a timer period that brings no event
      // ends here, without another round through SDL's event sources.
      const int ready = WaitOnDisplay(displayFd_, ms);
      if (ready == 0 && Now() >= deadline) return false;
      if (ready == 1) lastNews_ = Now();
      if (ready < 0) displayFd_ = -1;  // from now on SDL waits itself
      lookDue_ = true;                 // data, a signal (TerminationRequested) or an early wake
    }
  }

  void Present(const Canvas& main, std::span<const Rect> dirty,
               const std::vector<const Window*>& overlays) override {
    lookDue_ = true;  // waiting for the display's answer queues its events in Xlib
    SDL_Surface* surface = Sdl.GetWindowSurface(window_);
    if (!surface) return;
    if (SDL_MUSTLOCK(surface) && Sdl.LockSurface(surface) != 0) return;
    rects_.clear();
    if (zoom_) {
      PresentZoomed(surface, main, dirty, overlays);
    } else {
      PresentDirect(surface, main, dirty, overlays);
    }
    if (SDL_MUSTLOCK(surface)) Sdl.UnlockSurface(surface);
    if (!rects_.empty()) Sdl.UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }

  // The rectangles at one pixel per pixel.
  void PresentDirect(SDL_Surface* surface, const Canvas& main, std::span<const Rect> dirty,
                     const std::vector<const Window*>& overlays) {
    for (const Rect& d : dirty) {
      const Rect r{std::max(d.left, 0), std::max(d.top, 0), std::min({d.right, surface->w, main.Width()}),
                   std::min({d.bottom, surface->h, main.Height()})};
      if (r.Empty()) continue;
      Compose(surface, main, r, overlays);
      rects_.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
  }

  // The rectangles enlarged by the zoom factor: straight into a surface of XRGB pixels,
  // else through a frame of its own that is then converted pixel by pixel.
  void PresentZoomed(SDL_Surface* surface, const Canvas& main, std::span<const Rect> dirty,
                     const std::vector<const Window*>& overlays) {
    const bool xrgb = IsXrgb(surface) && surface->w >= physicalWidth_ && surface->h >= physicalHeight_;
    // A new surface (SDL makes one when the window's size changes) shows nothing yet.
    if (surface != lastSurface_ || xrgb != lastXrgb_) zoom_->Invalidate();
    lastSurface_ = surface;
    lastXrgb_ = xrgb;
    ZoomedScreen::Frame frame{};
    if (xrgb) {
      frame = {static_cast<Uint32*>(surface->pixels), surface->pitch / 4};
    } else {
      frame_.resize(static_cast<std::size_t>(physicalWidth_) * static_cast<std::size_t>(physicalHeight_));
      frame = {frame_.data(), physicalWidth_};
    }
    auto* base = static_cast<Uint8*>(surface->pixels);
    const std::size_t bpp = surface->format->BytesPerPixel;
    for (const Rect& d : dirty) {
      const Rect p = zoom_->Present(main, overlays, d, frame, xrgb ? ToXrgbInPlace : nullptr);
      const Rect r{p.left, p.top, std::min(p.right, surface->w), std::min(p.bottom, surface->h)};
      if (r.Empty()) continue;
      if (!xrgb) {
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) {
            const ColorRef c = frame_[PixelOffset(x, y, physicalWidth_)];
            const Uint32 v = Sdl.MapRGB(surface->format, static_cast<Uint8>(RedOf(c)),
                                        static_cast<Uint8>(GreenOf(c)), static_cast<Uint8>(BlueOf(c)));
            std::memcpy(base + PixelOffset(0, y, surface->pitch) + static_cast<std::size_t>(x) * bpp, &v, bpp);
          }
      }
      rects_.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
  }

  static void ToXrgbInPlace(Uint32* row, int n) { RowToXrgb(row, row, n); }

  static bool IsXrgb(const SDL_Surface* surface) {
    return surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000u &&
           surface->format->Gmask == 0x0000FF00u && surface->format->Bmask == 0x000000FFu;
  }

  void SetCaption(const std::string& caption) override {
    lookDue_ = true;
    Sdl.SetWindowTitle(window_, Windows1252ToUtf8(caption).c_str());
  }

  bool HasFocus() const override {
    // SDL learns of a focus change when it reads the display's events; reading them now
    // (they stay queued in order) lets the first tick see the focus the window got when
    // it was mapped, instead of a tick later.
    Sdl.PumpEvents();
    lookDue_ = true;
    return (Sdl.GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }

 private:
  void Push(const Event& e) { pending_.push_back(e); }

  // A window position on the program's screen: divided by the zoom factor.
  int ScreenX(int x) const { return zoom_ ? zoom_->LogicalX(x) : x; }
  int ScreenY(int y) const { return zoom_ ? zoom_->LogicalY(y) : y; }

  // Writes the rectangle r of the screen to the surface: the main canvas with the
  // overlays over it, converted to the surface's pixel format.
  static void Compose(SDL_Surface* surface, const Canvas& main, const Rect& r,
                      const std::vector<const Window*>& overlays) {
    const bool xrgb = IsXrgb(surface);
    auto* base = static_cast<Uint8*>(surface->pixels);
    for (int y = r.top; y < r.bottom; ++y) {
      auto put = [&](int x0, int x1, const ColorRef* src) {
        if (xrgb) {
          RowToXrgb(reinterpret_cast<Uint32*>(base + PixelOffset(0, y, surface->pitch)) + x0, src, x1 - x0);
        } else {
          for (int x = x0; x < x1; ++x, ++src) {
            const Uint32 p = Sdl.MapRGB(surface->format, static_cast<Uint8>(RedOf(*src)),
                                        static_cast<Uint8>(GreenOf(*src)), static_cast<Uint8>(BlueOf(*src)));
            Uint8* d = base + PixelOffset(0, y, surface->pitch) +
                       static_cast<std::size_t>(x) * surface->format->BytesPerPixel;
            std::memcpy(d, &p, surface->format->BytesPerPixel);
          }
        }
      };
      put(r.left, r.right, main.Row(y) + r.left);
      for (const Window* w : overlays) {
        const Rect b = w->Bounds();
        if (y < b.top || y >= b.bottom) continue;
        const int x0 = std::max(r.left, b.left), x1 = std::min(r.right, b.right);
        if (x0 >= x1) continue;
        put(x0, x1, w->GetCanvas().Row(y - b.top) + (x0 - b.left));
      }
    }
  }

  // Whether text is the one character of the last key's symbol (either case): what a key
  // types with an Alt key that the keyboard gives no third level.
  bool IsKeysOwnText(const std::string& text) const {
    if (text.size() != 1) return false;
    const auto c = static_cast<unsigned char>(text[0]);
    const auto lower = static_cast<unsigned char>(AsciiLower(static_cast<char>(c)));
    return static_cast<SDL_Keycode>(c) == keySym_ || static_cast<SDL_Keycode>(lower) == keySym_;
  }

  void Translate(const SDL_Event& ev) {
    // A text event belongs to the key when it comes right after the key's event.
    if (ev.type != SDL_TEXTINPUT && ev.type != SDL_KEYDOWN) textOfKey_ = false;
    Event e;
    switch (ev.type) {
      case SDL_QUIT:
        e.type = Event::Type::Quit;
        Push(e);
        return;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = Event::Type::FocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: e.type = Event::Type::FocusLost; break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
            e.type = Event::Type::Expose;
            if (zoom_) zoom_->Invalidate();  // the window's contents are presented again
            break;
          case SDL_WINDOWEVENT_CLOSE: e.type = Event::Type::Quit; break;
          default: return;
        }
        Push(e);
        return;
      case SDL_KEYDOWN: {
        const Uint16 mod = ev.key.keysym.mod;
        e.type = Event::Type::KeyDown;
        e.key = KeyOfSym(ev.key.keysym.sym, mod);
        e.shift = ShiftOfMod(mod);
        Push(e);
        // The key's character follows as an event of its own, as SDL sends its text: the
        // control characters are made here from the key; the text event SDL sends for
        // Ctrl or Alt with a key types nothing. AltGr is the right Alt key to SDL: its
        // text is a character of the keyboard's third level (@ on AltGr+Q) and is typed,
        // unless it is the key's own character, which a right Alt key without a third
        // level gives (Alt+A typing "a").
        keySym_ = ev.key.keysym.sym;
        textOfKey_ = true;
        altGrText_ = (mod & KMOD_RALT) != 0 && (mod & (KMOD_LALT | KMOD_CTRL)) == 0;
        dropText_ = (mod & KMOD_MODE) == 0 && (e.shift & (AltKey | CtrlKey)) != 0;
        Event typed;
        typed.type = Event::Type::Char;
        typed.ofKey = true;
        if (ControlCharOfKey(e.key, e.shift, typed.ch)) Push(typed);
        return;
      }
      case SDL_TEXTINPUT: {
        const bool ofKey = textOfKey_;
        textOfKey_ = false;
        std::string text;
        Utf8ToWindows1252(ev.text.text, text);
        if (dropText_) {
          dropText_ = false;
          if (!altGrText_ || IsKeysOwnText(text)) return;
        }
        for (char c : text) {
          e.type = Event::Type::Char;
          e.ch = c;
          e.ofKey = ofKey;
          Push(e);
        }
        return;
      }
      case SDL_MOUSEMOTION:
        e.type = Event::Type::MouseMove;
        e.x = ScreenX(ev.motion.x);
        e.y = ScreenY(ev.motion.y);
        buttons_ = ButtonsOfMask(ev.motion.state);
        e.shift = buttons_ | ShiftOfMod(static_cast<Uint16>(Sdl.GetModState()));
        Push(e);
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const ShiftState b = ButtonOf(ev.button.button);
        if (!b) return;
        const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        buttons_ = down ? (buttons_ | b) : (buttons_ & ~b);
        e.type = down ? Event::Type::MouseDown : Event::Type::MouseUp;
        e.button = b;
        e.x = ScreenX(ev.button.x);
        e.y = ScreenY(ev.button.y);
        e.shift = buttons_ | ShiftOfMod(static_cast<Uint16>(Sdl.GetModState()));
        Push(e);
        return;
      }
      default: return;
    }
  }

  SDL_Window* window_;
  SDL_Cursor* cursor_ = nullptr;
  int width_, height_;                        // the program's screen
  int physicalWidth_, physicalHeight_;        // the window's
  std::unique_ptr<ZoomedScreen> zoom_;        // none at factor 1
  std::vector<ColorRef> frame_;               // the enlarged screen, for a surface not of XRGB pixels
  const SDL_Surface* lastSurface_ = nullptr;  // the surface presented to last
  bool lastXrgb_ = false;
  std::chrono::steady_clock::time_point start_;
  std::deque<Event> pending_;
  std::vector<SDL_Rect> rects_;
  // The display connection to sleep on, or -1 to wait through SDL.
  int displayFd_ = -1;
  // Whether events may wait in SDL's or Xlib's queue although the connection has no
  // new data (every call that talks to the display sets it), and when SDL looked last.
  mutable bool lookDue_ = true;
  Micros lastLook_ = 0;
  Micros lastNews_ = 0;  // when the display connection last had data
  ShiftState buttons_ = 0;
  // What the last key down decided for the text that SDL sends after it.
  SDL_Keycode keySym_ = 0;
  bool textOfKey_ = false;
  bool dropText_ = false;
  bool altGrText_ = false;
};

}  // namespace

std::unique_ptr<Screen> CreateSdlScreen(double zoom, std::string& error) {
  if (!LoadSdl(error)) return nullptr;
  IgnoreLateWakeUpErrors();
  Sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Sdl.SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#ifdef _WIN32
  // The program is DPI-aware on every monitor: the window covers the real pixels, and the
  // monitor's scale setting becomes the zoom (below), not a blurred enlargement by Windows.
  Sdl.SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
  // Where Wayland cannot work at all (no runtime folder, no socket path), libwayland's
  // probe would still print "error: XDG_RUNTIME_DIR is invalid or not set" before the
  // program's own message; SDL's errors come through GetError, so stderr is quiet here.
#ifdef _WIN32
  const int initResult = Sdl.Init(SDL_INIT_VIDEO);
#else
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool quiet = (!runtime || !*runtime) && !(wayland && wayland[0] == '/');
  const int savedStderr = quiet ? dup(STDERR_FILENO) : -1;
  if (savedStderr >= 0) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  const int initResult = Sdl.Init(SDL_INIT_VIDEO);
  if (savedStderr >= 0) {
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
  }
#endif
  if (initResult != 0) {
    error = Sdl.GetError();
    return nullptr;
  }
  // Without a display SDL falls back to a video driver that shows nothing; unless the
  // user asked for one by name, that is no window.
  const char* driver = Sdl.GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !std::getenv("SDL_VIDEODRIVER")) {
    error = TrTerminal("no display found (DISPLAY or WAYLAND_DISPLAY not set or not reachable)");
    Sdl.Quit();
    return nullptr;
  }
  SDL_DisplayMode mode;
  if (Sdl.GetDesktopDisplayMode(0, &mode) != 0) {
    error = Sdl.GetError();
    Sdl.Quit();
    return nullptr;
  }
  SDL_Window* window = Sdl.CreateWindow("", 0, 0, mode.w, mode.h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (!window) {
    error = Sdl.GetError();
    Sdl.Quit();
    return nullptr;
  }
  Sdl.RaiseWindow(window);
  std::string what = TrTerminal("zoom");
  if (zoom == 0) {
#ifdef _WIN32
    // The monitor's scale setting (125 %, 150 %, 200 %): its DPI over 96.
    float diagonal = 0, horizontal = 0, vertical = 0;
    zoom = Sdl.GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0 ? DpiScale(horizontal) : 1;
#else
    zoom = DesktopScale(std::getenv("GDK_SCALE"), X11Resources(window, Sdl.GetWindowWMInfo));
#endif
    what = TrTerminal("the desktop's scale");
  }
  // The program's screen never becomes smaller than its layout needs.
  std::string note;
  zoom = FittingZoom(zoom, mode.w, mode.h, what, note);
  if (!note.empty()) {
    std::fprintf(stderr, "%s: %s\n", Windows1252ToUtf8(ApplicationTitle()).c_str(), note.c_str());
    std::fflush(stderr);
  }
  return std::make_unique<SdlScreen>(window, mode.w, mode.h, zoom);
}

void RegisterSdlScreen() { RegisterWindowScreen(CreateSdlScreen); }

}  // namespace platform
