// The event loop: dispatching events and ticks, modal loops, error reports, exit.
#include "platform/ui/EventLoop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/os/Process.h"
#include "platform/raster/Rect.h"
#include "platform/text/Cp1252.h"
#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {

// The installed backend. The static destructors at exit never destroy it: a window
// system that ends the process on a lost display connection would otherwise run the
// backend's shutdown over the dead connection, and hang there. InitScreen(nullptr) and
// the default exit shut it down.
std::unique_ptr<Screen>& screen = *new std::unique_ptr<Screen>;
Window* mainWindow = nullptr;
// The shown windows other than the main window, bottom first.
std::vector<Window*> overlays;
// The windows that run a modal loop, innermost last.
std::vector<Window*> modalStack;
// The window that took a mouse press and receives the mouse until the release.
Window* mouseCapture = nullptr;
// The window that takes the characters of the last key down, or nullptr when they are
// dropped (see Dispatch).
Window* keyCharTarget = nullptr;
Micros nextTick = 0;
// Screen areas to present again although the main canvas did not change there.
Rect exposed;
std::string applicationTitle;
bool exitRequested = false;
bool errorsWithoutBox = false;
ErrorDisplay errorDisplay;

void DefaultExit() {
  std::fflush(stdout);
  std::fflush(stderr);
  screen.reset();
  std::exit(ExitStatus());
}

ExitHandler exitHandler = DefaultExit;

void Expose(const Rect& r) { exposed = Union(exposed, r); }

// Runs a handler; a std::exception that escapes it is reported, and the handler's event
// ends there.
template <class F>
void Guarded(F&& handler) {
  std::string error;
  try {
    handler();
    return;
  } catch (const std::bad_alloc&) {
    // Out of memory, in German as every reason the program gives.
    error = ErrorReason(ENOMEM);
  } catch (const std::exception& e) {
    error = e.what();
    if (error.empty()) error = Tr("unbekannter Fehler");
  }
  ReportError(error);
}

// The innermost window whose modal loop runs, or nullptr.
Window* TopModal() {
  for (auto it = modalStack.rbegin(); it != modalStack.rend(); ++it)
    if ((*it)->Modal()) return *it;
  return nullptr;
}

// The window that receives keys: the innermost modal window, else the main window.
Window* KeyTarget() {
  if (Window* m = TopModal()) return m;
  return mainWindow;
}

bool Inside(const Window& w, int x, int y) {
  const Rect b = w.Bounds();
  return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

// The window that receives a mouse event at (x, y): the capturing window, else the
// innermost modal window when the point is on it (the windows below are disabled), else
// the main window.
Window* MouseTarget(int x, int y) {
  if (mouseCapture) return mouseCapture;
  if (Window* m = TopModal()) return Inside(*m, x, y) ? m : nullptr;
  return mainWindow;
}

void Dispatch(const Event& e) {
  switch (e.type) {
    case Event::Type::KeyDown: {
      Window* target = KeyTarget();
      if (!target) return;
      keyCharTarget = nullptr;
      if (!target) return;
      bool consumed = true;
      Guarded([&] { consumed = target->KeyDownEvent(e.key, e.shift); });
      // The characters of the key belong to it: they go to the window that took the key,
      // unless it consumed the key (a button pressed with Space, a dialog closed with
      // Enter) or the key made another window take the keys (closed or opened one).
      if (!consumed && KeyTarget() == target) keyCharTarget = target;
      return;
    }
    case Event::Type::Char: {
      // A character of a key goes where the key went, to the window it was typed in at
      // the moment the key went down: also when a tick between the two opened or closed
      // a window (a buffered Esc that starts a new input), and nowhere when the key was
      // consumed.
      Window* target = e.ofKey ? keyCharTarget : KeyTarget();
      if (!target) return;
      char ch = e.ch;
      Guarded([&] { target->CharEvent(ch); });
      return;
    }
    case Event::Type::MouseMove: {
      Window* target = MouseTarget(e.x, e.y);
      if (!target) return;
      Guarded([&] { target->MouseMoveEvent(e.x - target->Left(), e.y - target->Top(), e.shift); });
      return;
    }
    case Event::Type::MouseDown: {
      Window* target = MouseTarget(e.x, e.y);
      if (!target) return;
      mouseCapture = target;
      Guarded([&] { target->MouseDownEvent(e.button, e.shift, e.x - target->Left(), e.y - target->Top()); });
      return;
    }
    case Event::Type::MouseUp: {
      Window* target = MouseTarget(e.x, e.y);
      if ((e.shift & MouseButtons) == 0) mouseCapture = nullptr;
      if (!target) return;
      Guarded([&] { target->MouseUpEvent(e.button, e.shift, e.x - target->Left(), e.y - target->Top()); });
      return;
    }
    case Event::Type::FocusGained:
      if (mainWindow && !TopModal()) Guarded([] { mainWindow->ActivateEvent(); });
      return;
    case Event::Type::FocusLost: return;
    case Event::Type::Expose:
      if (screen) Expose(Rect{0, 0, screen->Width(), screen->Height()});
      return;
    case Event::Type::Quit: return;
  }
}

// Adds the part of r that lies on the screen to the rectangles to present.
void AddToRegion(std::vector<Rect>& region, const Rect& r) {
  Rect add = Intersect(r, Rect{0, 0, screen->Width(), screen->Height()});
  if (add.Empty()) return;
  for (std::size_t i = 0; i < region.size();) {
    if (Joinable(region[i], add)) {
      add = Union(add, region[i]);
      region[i] = region.back();
      region.pop_back();
      i = 0;
    } else {
      ++i;
    }
  }
  region.push_back(add);
}

// Paints the windows that asked for it and presents what changed.
void PresentNow() {
  if (!screen || !mainWindow || !mainWindow->Visible()) return;
  static std::vector<Rect> region;
  static std::vector<const Window*> shown;
  region.clear();
  shown.clear();
  for (const Rect& r : mainWindow->GetCanvas().DirtyParts()) AddToRegion(region, r);
  if (!exposed.Empty()) AddToRegion(region, exposed);
  for (Window* w : overlays) {
    if (w->Invalid()) Guarded([w] { w->Paint(); });
    for (const Rect& d : w->GetCanvas().DirtyParts())
      AddToRegion(region, Rect{d.left + w->Left(), d.top + w->Top(), d.right + w->Left(), d.bottom + w->Top()});
    shown.push_back(w);
  }
  if (!region.empty()) screen->Present(mainWindow->GetCanvas(), region, shown);
  mainWindow->GetCanvas().ClearDirty();
  for (Window* w : overlays) w->GetCanvas().ClearDirty();
  exposed = Rect{};
}

// Whether the ticks rest: the main window says a tick would change nothing, and no modal
// window (whose dialog the ticks keep going) is open.
bool TicksIdle() {
  if (!mainWindow || !modalStack.empty()) return false;
  bool idle = false;
  Guarded([&] { idle = mainWindow->TimerIdle(); });
  return idle;
}

// Runs ticks and events until done() holds; returns true when the backend reported Quit.
bool Pump(const std::function<bool()>& done) {
  while (!done()) {
    const Micros now = screen->Now();
    if (TicksIdle()) {
      // No wake-up until an event: the next tick comes on the rhythm of those before,
      // at the first period after the event, as if the resting ticks had run.
      PresentNow();
      Event e;
      if (!screen->WaitEvent(e, NoDeadline)) continue;
      const Micros woke = screen->Now();
      if (woke >= nextTick) nextTick += ((woke - nextTick) / TickPeriod + 1) * TickPeriod;
      if (e.type == Event::Type::Quit) return true;
      Dispatch(e);
      continue;
    }
    if (now >= nextTick) {
      // A late tick is not made up for: the timer fires once and resumes its rhythm.
      nextTick = (now - nextTick >= TickPeriod) ? now + TickPeriod : nextTick + TickPeriod;
      if (mainWindow) Guarded([] { mainWindow->TimerEvent(); });
      continue;
    }
    PresentNow();
    Event e;
    if (!screen->WaitEvent(e, nextTick)) continue;
    if (e.type == Event::Type::Quit) return true;
    Dispatch(e);
  }
  PresentNow();
  return false;
}

void RemoveFrom(std::vector<Window*>& list, Window* w) {
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

}  // namespace

Window::Window(int width, int height) : canvas_(width, height) {}

Window::~Window() {
  if (visible_) Expose(Bounds());
  RemoveFrom(overlays, this);
  RemoveFrom(modalStack, this);
  if (mouseCapture == this) mouseCapture = nullptr;
  if (keyCharTarget == this) keyCharTarget = nullptr;
  if (mainWindow == this) mainWindow = nullptr;
}

void Window::SetPosition(int left, int top) {
  if (left == left_ && top == top_) return;
  if (visible_) Expose(Bounds());
  left_ = left;
  top_ = top;
  if (visible_) canvas_.MarkDirty(Rect{0, 0, Width(), Height()});
}

void Window::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  if (visible_) Expose(Bounds());
  canvas_.Resize(width, height);
  canvas_.MarkDirty(Rect{0, 0, Width(), Height()});
  Invalidate();
}

void Window::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (this == mainWindow) {
    if (screen) screen->SetCaption(caption_);
  } else {
    Invalidate();
  }
}

void Window::Show() {
  if (visible_) return;
  visible_ = true;
  if (this == mainWindow) {
    Expose(Bounds());
    return;
  }
  RemoveFrom(overlays, this);
  overlays.push_back(this);
  canvas_.MarkDirty(Rect{0, 0, Width(), Height()});
}

void Window::Hide() {
  if (!visible_) return;
  visible_ = false;
  Expose(Bounds());
  RemoveFrom(overlays, this);
  if (mouseCapture == this) mouseCapture = nullptr;
  HiddenEvent();
}

void Window::Close(ModalResult result) {
  modalResult_ = result;
  modal_ = false;
  Hide();
}

bool Window::KeyDownEvent(Key, ShiftState) { return false; }
void Window::CharEvent(char&) {}
void Window::MouseMoveEvent(int, int, ShiftState) {}
void Window::MouseDownEvent(ShiftState, ShiftState, int, int) {}
void Window::MouseUpEvent(ShiftState, ShiftState, int, int) {}

void InitScreen(std::unique_ptr<Screen> s) {
  screen = std::move(s);
  overlays.clear();
  modalStack.clear();
  mouseCapture = nullptr;
  keyCharTarget = nullptr;
  mainWindow = nullptr;
  exposed = Rect{};
  exitRequested = false;
  ResetRunFailed();
  nextTick = screen ? screen->Now() + TickPeriod : 0;
}

Screen* CurrentScreen() { return screen.get(); }

void SetMainWindow(Window* window) {
  mainWindow = window;
  if (window) {
    RemoveFrom(overlays, window);
    if (screen) screen->SetCaption(window->Caption());
  }
}

Window* MainWindow() { return mainWindow; }

LoopEnd RunLoop() {
  if (!screen || !mainWindow) throw std::logic_error("RunLoop: no screen or no main window");
  mainWindow->Show();
  try {
    Pump([] { return false; });
  } catch (const ProgramExit&) {
    return LoopEnd::Exited;
  }
  return LoopEnd::Closed;
}

ModalResult RunModal(Window& window) {
  if (!screen) throw std::logic_error("RunModal: no screen");
  if (window.modal_)
    throw std::logic_error("A window that is already shown modally cannot be shown modally again");
  window.modalResult_ = ModalResult::None;
  window.modal_ = true;
  window.Show();
  modalStack.push_back(&window);
  struct Restore {
    Window& w;
    ~Restore() {
      RemoveFrom(modalStack, &w);
      w.modal_ = false;
      w.Hide();
    }
  } restore{window};
  Guarded([&] { window.ActivateEvent(); });
  const bool quit = Pump([&] { return !window.modal_; });
  // The program's window was closed, or the script ended, while the window was open:
  // the program ends.
  if (quit) {
    Guarded([&] { window.QuitWhileModalEvent(); });
    ExitProgram();
  }
  return window.modalResult_;
}

bool MainWindowActive() {
  return screen && mainWindow && TopModal() == nullptr && !ErrorBoxOpen() && screen->HasFocus();
}

void ReportError(const std::string& text) {
  const std::string& title = applicationTitle.empty() ? std::string("error") : applicationTitle;
  // The texts are Windows-1252; a terminal reads UTF-8.
  std::fprintf(stderr, "%s: %s\n", Windows1252ToUtf8(title).c_str(), Windows1252ToUtf8(text).c_str());
  std::fflush(stderr);
  if (errorsWithoutBox) {
    MarkRunFailed();
    return;
  }
  if (!errorDisplay.show || ErrorBoxOpen() || !screen || !mainWindow) return;
  errorDisplay.show(text);
}

void SetErrorDisplay(const ErrorDisplay& display) { errorDisplay = display; }

void ReportErrorsWithoutBox(bool on) { errorsWithoutBox = on; }

int ExitStatus() { return RunStatus() != 0 ? 1 : 0; }

bool ErrorBoxOpen() { return errorDisplay.showing && errorDisplay.showing(); }

void SetApplicationTitle(const std::string& title) { applicationTitle = title; }

const std::string& ApplicationTitle() { return applicationTitle; }

ExitHandler SetExitHandler(ExitHandler handler) {
  ExitHandler previous = exitHandler;
  exitHandler = handler ? handler : DefaultExit;
  return previous;
}

void ThrowProgramExit() { throw ProgramExit{}; }

void ExitProgram() {
  exitRequested = true;
  exitHandler();
  throw ProgramExit{};
}

bool ExitRequested() { return exitRequested; }

void ComposeOnto(Canvas& frame, const Canvas& main, const Rect& r, const std::vector<const Window*>& windows) {
  frame.CopyRect(r.left, r.top, main, r);
  for (const Window* w : windows) {
    const Rect b = w->Bounds();
    const Rect part{std::max(b.left, r.left), std::max(b.top, r.top), std::min(b.right, r.right),
                    std::min(b.bottom, r.bottom)};
    if (part.Empty()) continue;
    frame.CopyRect(part.left, part.top, w->GetCanvas(),
                   Rect{part.left - b.left, part.top - b.top, part.right - b.left, part.bottom - b.top});
  }
}

}  // namespace platform
