// The connection to an X display under an SDL window, kept apart from the rest of the
// backend because the X headers define names (None, Window) that clash with ours. On
// Windows (win/SdlDisplay_win.cpp) there is no such connection and SDL waits itself.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// The file descriptor of the X display connection that shows window, or -1 when the
// window is not on X. getWindowWMInfo is SDL's SDL_GetWindowWMInfo.
int X11ConnectionFd(SDL_Window* window, void* getWindowWMInfo);

// The X resources of the display that shows window (the RESOURCE_MANAGER text, where
// the desktop keeps Xft.dpi), or "" when there are none or the window is not on X.
std::string X11Resources(SDL_Window* window, void* getWindowWMInfo);

// Makes X errors about a window that is already gone harmless, once, before SDL starts.
// SDL wakes its event wait by an event sent to the window over a second connection;
// when the window is closed or the program ends right after an input event, the server
// may see the window destroyed first and report BadWindow for that X_SendEvent, which
// Xlib's default handler turns into an exit with status 1. Any other X error ends the
// program with status 1 and one line on stderr (e.g. a window destroyed from outside),
// where Xlib's handler would print a block of request numbers.
void IgnoreLateWakeUpErrors();

// Waits up to ms milliseconds for data on the display connection fd: 1 when it has
// some, 0 when the time ran out, 2 when a signal came, -1 when the connection cannot
// be waited on.
int WaitOnDisplay(int fd, int ms);

}  // namespace platform
