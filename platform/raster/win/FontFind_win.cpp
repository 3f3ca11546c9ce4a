// Finding font files on Windows: the Liberation fonts lie beside the executable.
#include "platform/raster/FontFind.h"

#include "platform/files/Files.h"

namespace platform {

bool MatchFont(const std::string& family, bool bold, std::string& file, int& index) {
  // Liberation Mono serves "Courier"; every other family is drawn in Liberation Sans,
  // the font of "MS Sans Serif" and "System".
  const std::string stem = family == "Liberation Mono" ? "LiberationMono" : "LiberationSans";
  const std::string exe = ExecutablePath();
  const auto slash = exe.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
  file = folder + stem + (bold ? "-Bold.ttf" : "-Regular.ttf");
  index = 0;
  return RegularFileReadable(file);
}

}  // namespace platform
