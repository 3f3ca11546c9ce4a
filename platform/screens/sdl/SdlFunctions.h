// The SDL functions the backend calls, reached through one table of pointers. On Linux
// they are looked up in the SDL library when the first window is opened (SdlLoad.cpp),
// so that a run without a window (the batch mode) never loads SDL and the many
// libraries it depends on; on Windows SDL is linked into the program (SdlLoad_win.cpp).
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

#define ZG_SDL_FUNCTIONS(F)   \
  F(CreateSystemCursor)       \
  F(CreateWindow)             \
  F(DestroyWindow)            \
  F(FreeCursor)               \
  F(GetCurrentVideoDriver)    \
  F(GetDesktopDisplayMode)    \
  F(GetDisplayDPI)            \
  F(GetError)                 \
  F(GetModState)              \
  F(GetWindowFlags)           \
  F(GetWindowSurface)         \
  F(Init)                     \
  F(LockSurface)              \
  F(MapRGB)                   \
  F(PollEvent)                \
  F(PumpEvents)               \
  F(Quit)                     \
  F(RaiseWindow)              \
  F(SetCursor)                \
  F(SetHint)                  \
  F(SetWindowTitle)           \
  F(StartTextInput)           \
  F(StopTextInput)            \
  F(UnlockSurface)            \
  F(UpdateWindowSurfaceRects) \
  F(WaitEventTimeout)

struct SdlFunctions {
#define ZG_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
  ZG_SDL_FUNCTIONS(ZG_SDL_POINTER)
#undef ZG_SDL_POINTER
  // SDL_GetWindowWMInfo, declared with the window system's own headers (SdlDisplay.cpp).
  void* GetWindowWMInfo = nullptr;
};

// The table, filled by LoadSdl.
extern SdlFunctions Sdl;

// Makes the SDL functions reachable, once; on failure sets error.
bool LoadSdl(std::string& error);

}  // namespace platform
