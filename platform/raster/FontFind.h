// Finding the font file of a family: fontconfig on Linux (FontFind.cpp), the files
// beside the executable on Windows (win/FontFind_win.cpp) and in the browser
// (web/FontFind_web.cpp).
#pragma once

#include <string>

namespace platform {

// The file and face index of the font that serves family in the given weight; false
// when there is none.
bool MatchFont(const std::string& family, bool bold, std::string& file, int& index);

// The same from the Liberation fonts beside the executable (FontBeside.cpp): Liberation
// Mono for "Liberation Mono" (which serves "Courier"), Liberation Sans for every other
// family (the font of "MS Sans Serif" and "System"); false when the file is missing.
bool MatchFontBesideProgram(const std::string& family, bool bold, std::string& file, int& index);

}  // namespace platform
