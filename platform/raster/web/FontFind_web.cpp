// Finding font files in the browser: the web program's fonts lie beside the program in
// its own file system, the Liberation fonts cut down to the characters the program draws
// and renamed Zg Mono and Zg Sans (platform/raster/web/fonts.py).
#include "platform/files/Files.h"
#include "platform/raster/FontFind.h"

namespace platform {

bool MatchFont(const std::string& family, bool bold, std::string& file, int& index) {
  const std::string stem = family == "Liberation Mono" ? "ZgMono" : "ZgSans";
  const std::string exe = ExecutablePath();
  const auto slash = exe.find_last_of('/');
  file = (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + stem +
         (bold ? "-Bold.ttf" : "-Regular.ttf");
  index = 0;
  return RegularFileReadable(file);
}

}  // namespace platform
