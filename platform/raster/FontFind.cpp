// Finding font files with fontconfig.
#include "platform/raster/FontFind.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace platform {

// file and index are written only when a match is found; after false they hold what the caller put
// there.
bool MatchFont(const std::string& family, bool bold, std::string& file, int& index) {
  static const bool ready = [] {
    if (FcInit() == FcFalse) return false;
    std::atexit([] { FcFini(); });  // gives fontconfig's caches back at exit
    return true;
  }();
  if (!ready) return false;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to come before FcFontMatch: they add the configured aliases and fill
  // in the properties left unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // fontconfig returns the closest font it has, so an unknown family normally yields a substitute
  // rather than nullptr.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr;
  if (ok) {
    // The path belongs to match, so it is copied before the pattern is destroyed.
    file = reinterpret_cast<const char*>(path);
    int i = 0;
    index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace platform
