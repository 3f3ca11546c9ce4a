// The X display connection under an SDL window.
#include "platform/sdl/SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {

namespace {

// Puts an error handler in front of Xlib's process-wide one that swallows one kind of error and
// hands the rest to the handler it displaced, and separately gets the X connection's descriptor
// from an SDL window.
XErrorHandler previousErrorHandler = nullptr;
bool errorHandlerInstalled = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

}  // namespace

void IgnoreLateWakeUpErrors() {
  // A second installation would save OnXError as its own predecessor, and an error it passes on
  // would then recurse without end.
  if (errorHandlerInstalled) return;
  errorHandlerInstalled = true;
  previousErrorHandler = XSetErrorHandler(OnXError);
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

}  // namespace platform
