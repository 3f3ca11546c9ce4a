// SDL on Windows: linked into the program, so its functions are simply taken.
#include "platform/screens/sdl/SdlFunctions.h"

namespace platform {

SdlFunctions Sdl;

bool LoadSdl(std::string&) {
  static bool loaded = false;
  if (loaded) return true;
  // The program has its own main function; SDL needs to be told that it may start.
  SDL_SetMainReady();
#define ZG_SDL_TAKE(name) Sdl.name = &SDL_##name;
  ZG_SDL_FUNCTIONS(ZG_SDL_TAKE)
#undef ZG_SDL_TAKE
  loaded = true;
  return true;
}

}  // namespace platform
