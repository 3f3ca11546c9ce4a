// A software drawing surface: a 32-bit pixel raster with pen, brush and font.
//
// Colours are colour values with red in the lowest byte, green in the second and blue
// in the third (0x00BBGGRR); pixels are stored in that layout. Every drawing operation
// clips to the canvas and grows the dirty rectangle, which a screen backend reads to
// present only what changed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/Color.h"
#include "platform/raster/Rect.h"

namespace platform {

enum class PenStyle { Solid, Clear };
enum class BrushStyle { Solid, Clear };

class Bitmap;
class FontFace;

class Canvas {
 public:
  // A canvas of the given size filled with white.
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Changes the size; the contents are lost and the canvas is white again.
  void Resize(int width, int height);

  // Pen: colour, width in pixels (widths above 1 draw thick lines) and style.
  void SetPenColor(ColorRef c);
  ColorRef PenColor() const;
  void SetPenWidth(int w);
  int PenWidth() const;
  void SetPenStyle(PenStyle s);
  PenStyle GetPenStyle() const;

  // Brush: setting its colour also makes a clear brush solid.
  void SetBrushColor(ColorRef c);
  ColorRef BrushColor() const;
  void SetBrushStyle(BrushStyle s);
  BrushStyle GetBrushStyle() const;

  // Font: family name (substituted when not installed), size in points at 96 dpi,
  // bold weight and text colour.
  void SetFontName(const std::string& name);
  const std::string& FontName() const;
  void SetFontSize(int points);
  int FontSize() const;
  void SetFontBold(bool bold);
  bool FontBold() const;
  void SetFontColor(ColorRef c);
  ColorRef FontColor() const;

  // Width (sum of the advances) and height (ascent plus descent) of a Windows-1252
  // text in the current font, in pixels.
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);

  // Draws a Windows-1252 text with the top-left corner of its cell at (x, y), on a
  // box in the brush colour when the brush is solid; glyphs are anti-aliased and
  // blended onto what is below.
  void TextOut(int x, int y, const std::string& text);

  // Fills columns r.left ... r.right-1 and rows r.top ... r.bottom-1 with the brush
  // colour; no border.
  void FillRect(const Rect& r);

  // Draws the line from (x1, y1) to (x2, y2) with the pen; the end point itself is
  // not painted.
  void PolyLine(int x1, int y1, int x2, int y2);

  // Draws the ellipse inscribed in the rectangle (left, top) ... (right, bottom):
  // filled with the brush when it is solid, outlined with the pen.
  void Ellipse(int left, int top, int right, int bottom);

  // Sets and reads one pixel; reading outside the canvas gives 0.
  void SetPixel(int x, int y, ColorRef c);
  ColorRef GetPixel(int x, int y) const;

  // Copies the pixels of src's rectangle srcRect to this canvas with its top-left
  // corner at (x, y).
  void CopyRect(int x, int y, const Canvas& src, const Rect& srcRect);

  // Draws a bitmap at its own size with its top-left corner at (x, y).
  void DrawBitmap(int x, int y, const Bitmap& bmp);

  // The pixel rows, top row first, Width() pixels each.
  const ColorRef* Pixels() const { return pixels_.data(); }
  const ColorRef* Row(int y) const { return pixels_.data() + PixelOffset(0, y, width_); }

  // The part that changed since the last ClearDirty (empty when nothing changed).
  Rect DirtyRect() const { return dirty_; }
  // The same changes as at most MaxDirtyParts rectangles that together cover them:
  // changes far apart (a curve segment, a few text lines, a panel) stay apart, so a
  // backend can present much less than their bounding rectangle.
  std::span<const Rect> DirtyParts() const { return {parts_.data(), static_cast<std::size_t>(partCount_)}; }
  void ClearDirty() {
    dirty_ = Rect{};
    partCount_ = 0;
  }
  void MarkDirty(const Rect& r);

  static constexpr int MaxDirtyParts = 8;

 private:
  int width_ = 0, height_ = 0;
  std::vector<ColorRef> pixels_;
  Rect dirty_;
  std::array<Rect, MaxDirtyParts> parts_{};
  int partCount_ = 0;
  int lastPart_ = 0;  // the part that grew last; the next change is often beside it
  // Dirty part i, 0 <= i < MaxDirtyParts.
  Rect& Part(int i) { return parts_[static_cast<std::size_t>(i)]; }
  const Rect& Part(int i) const { return parts_[static_cast<std::size_t>(i)]; }
  ColorRef penColor_ = 0;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  ColorRef brushColor_ = MakeColor(255, 255, 255);
  BrushStyle brushStyle_ = BrushStyle::Solid;
  std::string fontName_ = "System";
  int fontSize_ = 10;
  bool fontBold_ = false;
  ColorRef fontColor_ = 0;
  // The face of the current font, looked up again after a font change.
  FontFace* face_ = nullptr;
  bool faceValid_ = false;

  FontFace* Face();
  // Adds a change that lies inside the canvas to the dirty rectangle and its parts.
  void AddDirty(const Rect& r) {
    // Most changes fall inside the part that grew last (and so inside the dirty rectangle).
    if (partCount_ > 0) {
      const Rect& p = Part(lastPart_);
      if (r.left >= p.left && r.top >= p.top && r.right <= p.right && r.bottom <= p.bottom) return;
    }
    if (dirty_.Empty()) {
      dirty_ = r;
    } else {
      dirty_.left = std::min(dirty_.left, r.left);
      dirty_.top = std::min(dirty_.top, r.top);
      dirty_.right = std::max(dirty_.right, r.right);
      dirty_.bottom = std::max(dirty_.bottom, r.bottom);
    }
    AddDirtyPart(r);
  }
  void AddDirtyPart(const Rect& r);
  void FillClipped(long long left, long long top, long long right, long long bottom, ColorRef c);
  void ThinLine(long long x1, long long y1, long long x2, long long y2);
  void ThickLine(long long x1, long long y1, long long x2, long long y2);
};

}  // namespace platform
