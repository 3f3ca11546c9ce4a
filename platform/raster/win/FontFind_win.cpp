// Finding font files on Windows: the Liberation fonts lie beside the executable.
#include "platform/raster/FontFind.h"

namespace platform {

bool MatchFont(const std::string& family, bool bold, std::string& file, int& index) {
  return MatchFontBesideProgram(family, bold, file, index);
}

}  // namespace platform
