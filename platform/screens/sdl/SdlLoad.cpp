// Loading the SDL library at run time with dlopen.
#include <dlfcn.h>

#include "platform/screens/sdl/SdlFunctions.h"
#include "platform/text/Translate.h"

namespace platform {

// Opens the SDL2 library on the first successful call and copies the address of each listed
// function into one shared table, which is usable only after LoadSdl has returned true.
SdlFunctions Sdl;

bool LoadSdl(std::string& error) {
  static void* library = nullptr;
  if (library) return true;
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    error = std::string(TrTerminal("the SDL2 library cannot be loaded: ")) +
            (why ? why : TrTerminal("unknown reason"));
    return false;
  }
// For CreateWindow this looks up SDL_CreateWindow; the first missing name ends the load.
#define ZG_SDL_LOAD(name)                                                    \
  Sdl.name = reinterpret_cast<decltype(Sdl.name)>(dlsym(lib, "SDL_" #name)); \
  if (!Sdl.name) {                                                           \
    error = "the SDL2 library has no function SDL_" #name;                   \
    dlclose(lib);                                                            \
    return false;                                                            \
  }
  ZG_SDL_FUNCTIONS(ZG_SDL_LOAD)
#undef ZG_SDL_LOAD
  Sdl.GetWindowWMInfo = dlsym(lib, "SDL_GetWindowWMInfo");
  // Set only after the required lookups, so a failed call leaves it null and the next one starts
  // over.
  library = lib;
  return true;
}

}  // namespace platform
