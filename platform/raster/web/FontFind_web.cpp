// Finding font files in the browser: the Liberation fonts lie beside the program in its
// own file system, as on Windows beside the executable.
#include "platform/raster/FontFind.h"

namespace platform {

bool MatchFont(const std::string& family, bool bold, std::string& file, int& index) {
  return MatchFontBesideProgram(family, bold, file, index);
}

}  // namespace platform
