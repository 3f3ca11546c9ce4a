// On Windows an SDL window has no X display connection: SDL waits for events itself.
#include "platform/screens/sdl/SdlDisplay.h"

namespace platform {

void IgnoreLateWakeUpErrors() {}

int X11ConnectionFd(SDL_Window*, void*) { return -1; }

std::string X11Resources(SDL_Window*, void*) { return std::string(); }

int WaitOnDisplay(int, int) { return -1; }

}  // namespace platform
