// Finding the font file of a family: fontconfig on Linux (FontFind.cpp), the files
// beside the executable on Windows (win/FontFind_win.cpp).
#pragma once

#include <string>

namespace platform {

// The file and face index of the font that serves family in the given weight; false
// when there is none.
bool MatchFont(const std::string& family, bool bold, std::string& file, int& index);

}  // namespace platform
