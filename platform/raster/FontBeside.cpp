// The fonts beside the executable: the Liberation fonts that the Windows zip and the
// web program's file system carry.
#include "platform/raster/FontFind.h"

#include "platform/files/Files.h"

namespace platform {

bool MatchFontBesideProgram(const std::string& family, bool bold, std::string& file, int& index) {
  const std::string stem = family == "Liberation Mono" ? "LiberationMono" : "LiberationSans";
  const std::string exe = ExecutablePath();
  const auto slash = exe.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
  file = folder + stem + (bold ? "-Bold.ttf" : "-Regular.ttf");
  index = 0;
  return RegularFileReadable(file);
}

}  // namespace platform
