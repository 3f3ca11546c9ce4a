// The X display connection under an SDL window.
#include "platform/screens/sdl/SdlDisplay.h"

// Before the X headers, whose macros (None) clash with the platform's names.
#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"
#include "platform/ui/EventLoop.h"

#include <dlfcn.h>
#include <poll.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {

namespace {

decltype(&XGetErrorText) getErrorText = nullptr;
bool errorHandlerInstalled = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  // Any other error ends the program, as Xlib's own handler would, but in one line: the
  // window was destroyed from outside, or the display refused a request.
  char text[256] = "";
  if (getErrorText) getErrorText(display, error->error_code, text, sizeof text);
  const std::string& title = ApplicationTitle();
  const std::string program = Windows1252ToUtf8(title.empty() ? std::string("zeitgleichung") : title);
  if (error->error_code == BadWindow) {
    std::fprintf(stderr, TrTerminal("%s: the window was destroyed from outside (X error: %s)\n"), program.c_str(),
                 text);
  } else {
    std::fprintf(stderr, TrTerminal("%s: the display refused a request (X error: %s, request %d)\n"),
                 program.c_str(), text, error->request_code);
  }
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void IgnoreLateWakeUpErrors() {
  if (errorHandlerInstalled) return;
  // Xlib comes with the SDL library, loaded just before: looked up there, so that a run
  // without a window does not load it either.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  const auto setErrorHandler = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
  getErrorText = reinterpret_cast<decltype(&XGetErrorText)>(dlsym(xlib, "XGetErrorText"));
  dlclose(xlib);  // stays loaded: SDL holds it
  if (setErrorHandler == nullptr) return;
  errorHandlerInstalled = true;
  setErrorHandler(OnXError);
}

int X11ConnectionFd(SDL_Window* window, void* getWindowWMInfo) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto get = reinterpret_cast<decltype(&SDL_GetWindowWMInfo)>(getWindowWMInfo);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (get && get(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
  (void)getWindowWMInfo;
#endif
  return -1;
}

std::string X11Resources(SDL_Window* window, void* getWindowWMInfo) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto get = reinterpret_cast<decltype(&SDL_GetWindowWMInfo)>(getWindowWMInfo);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!get || get(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return "";
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (xlib == nullptr) return "";
  const auto resources =
      reinterpret_cast<decltype(&XResourceManagerString)>(dlsym(xlib, "XResourceManagerString"));
  dlclose(xlib);  // stays loaded: SDL holds it
  const char* text = resources ? resources(info.info.x11.display) : nullptr;
  return text ? std::string(text) : std::string();
#else
  (void)window;
  (void)getWindowWMInfo;
  return "";
#endif
}

int WaitOnDisplay(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  const int ready = ::poll(&p, 1, ms);
  if (ready < 0) return errno == EINTR ? 2 : -1;
  return ready > 0 ? 1 : 0;
}

}  // namespace platform
