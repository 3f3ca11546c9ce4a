// Fonts: FontFind gives the file for a family, FreeType renders the glyphs at 96 dpi.
#include "platform/raster/Font.h"

#include "platform/raster/Rect.h"
#include "platform/text/Cp1252.h"

#include "platform/files/Files.h"
#include "platform/raster/FontFind.h"
#include "platform/text/Translate.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The function-local static runs FT_Init_FreeType on the first call and keeps its outcome. A
// failure is therefore printed once, and later calls get nullptr without another attempt.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      std::fputs(TrTerminal("zeitgleichung: FreeType cannot be initialised; no text is drawn\n"), stderr);
      l = nullptr;
    }
    return l;
  }();
  return lib;
}

// Reports a font problem once per message text.
void ReportOnce(const std::string& message) {
  static std::set<std::string> reported;
  // insert().second is true for a new text only. The same problem with another font name or size
  // makes another text and is still printed.
  if (reported.insert(message).second) {
    std::fprintf(stderr, "zeitgleichung: %s\n", message.c_str());
  }
}

// Owns both the FreeType face and the bytes it reads from. The destructor's body releases the face
// before file_ is destroyed, and copying is ruled out because two objects would release the same
// face.
class FreeTypeFace final : public FontFace {
 public:
  // Moving the vector keeps its buffer, so the pointer that OpenFace gave to FreeType stays valid.
  FreeTypeFace(FT_Face face, std::vector<unsigned char> file, int ascent, int descent)
      : face_(face), file_(std::move(file)), ascent_(ascent), descent_(descent) {}
  ~FreeTypeFace() override { FT_Done_Face(face_); }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  int Ascent() const override { return ascent_; }
  int Descent() const override { return descent_; }

  const Glyph& GlyphOf(unsigned char c) override {
    // The flag is set even when Render gave up early, so a glyph that fails is not tried again.
    // The returned reference stays valid as long as the face, since the array never moves.
    if (!loaded_[c]) {
      Render(c, glyphs_[c]);
      loaded_[c] = true;
    }
    return glyphs_[c];
  }

 private:
  void Render(unsigned char c, Glyph& g) {
    // A character the font lacks gives index 0, for which FreeType loads the font's missing-glyph
    // shape.
    const FT_UInt index = FT_Get_Char_Index(face_, Cp1252ToUnicode(c));
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    // The advance is in 1/64 pixel; adding 32 rounds to the nearest pixel, so 544 (8.5 pixels)
    // becomes 9. It is stored before rendering so that a glyph without a picture still moves the
    // pen.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    // A space ends here: it keeps its advance, and its map stays empty with width and rows 0.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.coverage.resize(PixelOffset(0, g.rows, g.width));
    // Scales other grey ranges to 0 ... 255: with 17 greys, levels is 16 and a value of 8 becomes
    // 8 * 255 / 16 = 127.
    const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
    for (int y = 0; y < g.rows; ++y) {
      // Source rows are pitch bytes apart, which can be more than the width; the coverage map
      // packs them without gaps.
      const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        g.coverage[PixelOffset(x, y, g.width)] =
            static_cast<std::uint8_t>(levels == 255 ? src[x] : src[x] * 255 / levels);
      }
    }
  }

  FT_Face face_;
  std::vector<unsigned char> file_;  // the font file, which FreeType reads from memory
  int ascent_, descent_;
  std::array<Glyph, 256> glyphs_{};
  std::array<bool, 256> loaded_{};
};

// Every failure returns nullptr, which FindFont stores like a face. The face is opened under the
// mapped family, while the caller's cache keeps the name as given.
std::unique_ptr<FontFace> OpenFace(const std::string& name, int pixels, bool bold) {
  FT_Library lib = Library();
  if (lib == nullptr) return nullptr;
  const std::string family = MappedFontFamily(name);
  std::string file;
  int index = 0;
  if (!MatchFont(family, bold, file, index)) {
    ReportOnce(Formatted(TrTerminal("no font file found for \"%s\"; text in it is not drawn"), family.c_str()));
    return nullptr;
  }
  // The file is read here, through the system's own file functions (wide-character
  // names on Windows), and handed to FreeType in memory.
  std::vector<unsigned char> bytes;
  std::string reason;
  FT_Face face = nullptr;
  // The read comes first in the condition, so FreeType sees the bytes only after a successful read
  // of at most 1 GiB.
  if (ReadRegularFile(file, std::uint64_t{1} << 30, bytes, reason) != ReadStatus::Ok ||
      FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0) {
    ReportOnce(Formatted(TrTerminal("the font file %s cannot be opened; text in it is not drawn"), file.c_str()));
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    // No FreeTypeFace owns the face yet, so it is released by hand, while the bytes it reads from
    // still exist.
    FT_Done_Face(face);
    ReportOnce(Formatted(TrTerminal("the font file %s has no size of %d pixels; text in it is not drawn"),
                         file.c_str(), pixels));
    return nullptr;
  }
  // The cell reaches from the ascender down to the descender, each rounded outwards to
  // whole pixels.
  const FT_Size_Metrics& m = face->size->metrics;
  // The metrics are in 1/64 pixel and the descender is normally negative. An ascender of 905 gives
  // 968 >> 6 = 15, a descender of -212 gives 275 >> 6 = 4.
  const int ascent = static_cast<int>((m.ascender + 63) >> 6);
  const int descent = static_cast<int>((-m.descender + 63) >> 6);
  return std::make_unique<FreeTypeFace>(face, std::move(bytes), ascent, descent);
}

}  // namespace

// Works on the magnitude, so -10 and 10 points give the same size. Adding 36, half the divisor,
// rounds to nearest: 8 points give 804 / 72 = 11. The result is held to 1 ... 1000, so 0 points
// give 1 pixel.
int FontPixelSize(int points) {
  const long long p = std::llabs(static_cast<long long>(points));
  const long long px = (p * 96 + 36) / 72;
  return px < 1 ? 1 : px > 1000 ? 1000 : static_cast<int>(px);
}

// The comparison is exact, including case; a name not listed here is looked up unchanged.
std::string MappedFontFamily(const std::string& name) {
  if (name == "Courier") return "Liberation Mono";
  if (name == "MS Sans Serif" || name == "System") return "Liberation Sans";
  return name;
}

// Uses the same mapping and search as OpenFace, so it names the file that OpenFace would read, but
// it neither opens the file nor reports a missing one.
std::string FontFilePath(const std::string& name, bool bold) {
  std::string file;
  int index = 0;
  return MatchFont(MappedFontFamily(name), bold, file, index) ? file : std::string();
}

FontFace* FindFont(const std::string& name, int points, bool bold) {
  // Keyed by pixels rather than points, so sizes that round to the same pixel size share a face.
  // Entries are never removed, which keeps the returned pointers valid.
  static std::map<std::tuple<std::string, int, bool>, std::unique_ptr<FontFace>> faces;
  const int pixels = FontPixelSize(points);
  const auto key = std::make_tuple(name, pixels, bold);
  auto it = faces.find(key);
  // A nullptr from a failed opening is stored too, so the search and the file access are not
  // repeated for each text drawn.
  if (it == faces.end()) it = faces.emplace(key, OpenFace(name, pixels, bold)).first;
  return it->second.get();
}

}  // namespace platform
