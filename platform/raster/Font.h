// Fonts for the canvas: fontconfig (on Windows: the files beside the program) finds the
// font file, FreeType renders the glyphs.
//
// Faces and rendered glyphs are cached for the whole run, so drawing a text costs a
// blit per character and no FreeType call once each character has been seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One rendered glyph: an 8-bit coverage map placed relative to the pen position on
// the baseline.
struct Glyph {
  int left = 0;                        // columns from the pen position to the first column of the map
  int top = 0;                         // rows from the baseline up to the first row of the map
  int width = 0;                       // columns of the coverage map
  int rows = 0;                        // rows of the coverage map
  int advance = 0;                     // whole pixels the pen moves on
  std::vector<std::uint8_t> coverage;  // rows x width values, 0 (none) ... 255 (full)
};

// A font at one size and weight with its glyph cache.
class FontFace {
 public:
  virtual ~FontFace() = default;
  // Pixels from the top of the cell to the baseline.
  virtual int Ascent() const = 0;
  // Pixels from the baseline to the bottom of the cell.
  virtual int Descent() const = 0;
  // The glyph of a Windows-1252 character, rendered on first use.
  virtual const Glyph& GlyphOf(unsigned char c) = 0;
};

// The face for a family name, a size in points at 96 dpi and a weight, opened on first
// use; nullptr when no font file can be found or opened (reported once on stderr).
FontFace* FindFont(const std::string& name, int points, bool bold);

// The pixels per em of a size in points at 96 dpi.
int FontPixelSize(int points);

// The family that a family name is looked up as ("Courier" is Liberation Mono).
std::string MappedFontFamily(const std::string& name);

// The path of the font file that serves a family name and weight ("" when none).
std::string FontFilePath(const std::string& name, bool bold);

}  // namespace platform
