// The software drawing surface: fills, lines, ellipses, text, pixels and copies.
#include "platform/raster/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/raster/Bitmap.h"
#include "platform/raster/Font.h"
#include "platform/raster/LineClip.h"

namespace platform {

namespace {

using i64 = long long;

constexpr ColorRef White = MakeColor(255, 255, 255);

// The steps of a thick line whose stamps all lie inside the canvas, as pixel indices.
struct StampSteps {
  ColorRef* px;
  ColorRef c;
  i64 at, count;        // the first point's index; the steps after it
  i64 major, minor;     // index steps along the major and the minor axis
  i64 r, stepR, wrapR;  // Bresenham state as in LineRun
  i64 lead, leadStep;   // offset of the stamp's leading edge and the step along it
  i64 side, sideStep;   // the same for its edge on the minor side
  int penWidth;
};

// Paints, for every step, the leading edge and the minor-side edge of the stamp; W is
// the pen width when known at compile time, else 0.
template <int W>
void PaintStampEdges(const StampSteps& s) {
  const i64 width = W > 0 ? W : s.penWidth;
  ColorRef* const px = s.px;
  const ColorRef c = s.c;
  i64 at = s.at, r = s.r;
  for (i64 n = s.count; n > 0; --n) {
    r += s.stepR;
    const bool carry = r >= s.wrapR;
    r -= carry ? s.wrapR : 0;
    at += s.major + (carry ? s.minor : 0);
    const i64 lead = at + s.lead, side = at + s.side;
    for (i64 k = 0; k < width; ++k) px[lead + k * s.leadStep] = c;
    for (i64 k = 0; k < width; ++k) px[side + k * s.sideStep] = c;
  }
}

// The first and one-past-last offset of a row's columns inside the ellipse inscribed in
// a box of w x h pixels (w, h >= 1), for row v (0 <= v < h) counted from the box top.
// A pixel belongs to the ellipse when its centre does; the middle rows and columns
// always span the whole box, so the ellipse touches all four sides.
void EllipseSpan(i64 w, i64 h, i64 v, i64& first, i64& last) {
  const long double a = static_cast<long double>(w) / 2.0L;
  const long double b = static_cast<long double>(h) / 2.0L;
  const long double d = std::fabs(static_cast<long double>(v) + 0.5L - b);
  i64 ul = 0;
  if (d > 0.5L) {
    const long double t = d / b;
    const long double rest = 1.0L - t * t;
    const long double ex = rest > 0.0L ? a * std::sqrt(rest) : 0.0L;
    const long double edge = std::ceil(a - ex - 0.5L);
    ul = edge <= 0.0L ? 0 : static_cast<i64>(edge);
    // The middle column (two for an even width) is always inside.
    const i64 mid = (w - 1) / 2;
    ul = std::min(ul, mid);
  }
  first = ul;
  last = w - ul;
}

}  // namespace

Canvas::Canvas(int width, int height) { Resize(width, height); }

void Canvas::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), White);
  ClearDirty();
  if (width_ > 0 && height_ > 0) AddDirty(Rect{0, 0, width_, height_});
}

void Canvas::SetPenColor(ColorRef c) { penColor_ = c; }
ColorRef Canvas::PenColor() const { return penColor_; }
void Canvas::SetPenWidth(int w) { penWidth_ = w; }
int Canvas::PenWidth() const { return penWidth_; }
void Canvas::SetPenStyle(PenStyle s) { penStyle_ = s; }
PenStyle Canvas::GetPenStyle() const { return penStyle_; }

void Canvas::SetBrushColor(ColorRef c) {
  brushColor_ = c;
  brushStyle_ = BrushStyle::Solid;
}
ColorRef Canvas::BrushColor() const { return brushColor_; }
void Canvas::SetBrushStyle(BrushStyle s) { brushStyle_ = s; }
BrushStyle Canvas::GetBrushStyle() const { return brushStyle_; }

void Canvas::SetFontName(const std::string& name) {
  if (name != fontName_) faceValid_ = false;
  fontName_ = name;
}
const std::string& Canvas::FontName() const { return fontName_; }
void Canvas::SetFontSize(int points) {
  if (points != fontSize_) faceValid_ = false;
  fontSize_ = points;
}
int Canvas::FontSize() const { return fontSize_; }
void Canvas::SetFontBold(bool bold) {
  if (bold != fontBold_) faceValid_ = false;
  fontBold_ = bold;
}
bool Canvas::FontBold() const { return fontBold_; }
void Canvas::SetFontColor(ColorRef c) { fontColor_ = c; }
ColorRef Canvas::FontColor() const { return fontColor_; }

FontFace* Canvas::Face() {
  if (!faceValid_) {
    face_ = FindFont(fontName_, fontSize_, fontBold_);
    faceValid_ = true;
  }
  return face_;
}

void Canvas::MarkDirty(const Rect& r) {
  const Rect c = Intersect(r, Rect{0, 0, width_, height_});
  if (c.Empty()) return;
  AddDirty(c);
}

void Canvas::AddDirtyPart(const Rect& r) {
  int into = -1;
  for (int i = 0; i < partCount_ && into < 0; ++i)
    if (Joinable(Part(i), r)) into = i;
  if (into < 0 && partCount_ < MaxDirtyParts) {
    Part(partCount_) = r;
    lastPart_ = partCount_++;
    return;
  }
  if (into < 0) {
    // All parts are taken: the change joins the part that grows least.
    into = 0;
    long long best = Area(Union(Part(0), r)) - Area(Part(0));
    for (int i = 1; i < partCount_; ++i) {
      const long long growth = Area(Union(Part(i), r)) - Area(Part(i));
      if (growth < best) {
        best = growth;
        into = i;
      }
    }
  }
  Part(into) = Union(Part(into), r);
  // The grown part may now reach others; they join it.
  for (int j = 0; j < partCount_;) {
    if (j != into && Joinable(Part(into), Part(j))) {
      Part(into) = Union(Part(into), Part(j));
      Part(j) = Part(--partCount_);
      if (into == partCount_) into = j;
      j = 0;
    } else {
      ++j;
    }
  }
  lastPart_ = into;
}

void Canvas::FillClipped(i64 left, i64 top, i64 right, i64 bottom, ColorRef c) {
  const int l = static_cast<int>(std::max<i64>(left, 0));
  const int t = static_cast<int>(std::max<i64>(top, 0));
  const int r = static_cast<int>(std::min<i64>(right, width_));
  const int b = static_cast<int>(std::min<i64>(bottom, height_));
  if (r <= l || b <= t) return;
  // The first row is filled pixel by pixel, the others are copies of it.
  ColorRef* const first = pixels_.data() + PixelOffset(l, t, width_);
  const std::size_t n = static_cast<std::size_t>(r - l);
  std::fill(first, first + n, c);
  for (int y = t + 1; y < b; ++y) {
    std::memcpy(pixels_.data() + PixelOffset(l, y, width_), first, n * sizeof(ColorRef));
  }
  MarkDirty(Rect{l, t, r, b});
}

void Canvas::FillRect(const Rect& r) { FillClipped(r.left, r.top, r.right, r.bottom, brushColor_); }

void Canvas::ThinLine(i64 x1, i64 y1, i64 x2, i64 y2) {
  ColorRef* const px = pixels_.data();
  const i64 w = width_;
  const ColorRef c = penColor_;
  if (x1 >= 0 && x2 >= 0 && y1 >= 0 && y2 >= 0 && x1 < w && x2 < w && y1 < height_ && y2 < height_) {
    // Special case: both ends inside the canvas (short segments of curves).
    const i64 adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
    const i64 sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const bool xMajor = adx >= ady;
    const i64 da = xMajor ? adx : ady, db = xMajor ? ady : adx;
    if (da == 0) return;
    const i64 major = xMajor ? sx : sy * w, minor = xMajor ? sy * w : sx;
    const i64 stepR = 2 * db, wrapR = 2 * da;
    i64 at = y1 * w + x1, r = da;
    px[at] = c;
    for (i64 n = da - 1; n > 0; --n) {
      r += stepR;
      const bool carry = r >= wrapR;
      r -= carry ? wrapR : 0;
      at += major + (carry ? minor : 0);
      px[at] = c;
    }
    // The last point painted is one major step before the end, and one minor step
    // short of it when 2*db > da.
    const i64 back = 2 * db > da ? 1 : 0;
    const i64 lx = xMajor ? x2 - sx : x2 - sx * back, ly = xMajor ? y2 - sy * back : y2 - sy;
    const Rect box{static_cast<int>(std::min(x1, lx)), static_cast<int>(std::min(y1, ly)),
                   static_cast<int>(std::max(x1, lx) + 1), static_cast<int>(std::max(y1, ly) + 1)};
    AddDirty(box);
    return;
  }
  LineRun run = ClipLine(x1, y1, x2, y2, 0, 0, width_ - 1, height_ - 1);
  if (run.count == 0) return;
  // Step through pixel indices; the minor step is taken without a branch.
  const i64 major = run.xMajor ? run.sa : run.sa * w;
  const i64 minor = run.xMajor ? run.sb * w : run.sb;
  i64 at = run.y * w + run.x;
  i64 r = run.r;
  px[at] = c;
  for (i64 n = run.count - 1; n > 0; --n) {
    r += run.stepR;
    const bool carry = r >= run.wrapR;
    r -= carry ? run.wrapR : 0;
    at += major + (carry ? minor : 0);
    px[at] = c;
  }
  MarkDirty(Rect{static_cast<int>(std::min(run.x, run.lastX)), static_cast<int>(std::min(run.y, run.lastY)),
                 static_cast<int>(std::max(run.x, run.lastX) + 1),
                 static_cast<int>(std::max(run.y, run.lastY) + 1)});
}

void Canvas::ThickLine(i64 x1, i64 y1, i64 x2, i64 y2) {
  // A square stamp of the pen width, centred on each point (for an even width the
  // extra column and row lie right of and below the point).
  const i64 lo = -((static_cast<i64>(penWidth_) - 1) / 2);
  const i64 hi = lo + penWidth_ - 1;
  const i64 w = width_, h = height_;
  LineRun run = ClipLine(x1, y1, x2, y2, -hi, -hi, w - 1 - lo, h - 1 - lo);
  if (run.count == 0) return;
  ColorRef* const px = pixels_.data();
  const ColorRef c = penColor_;
  // Paints columns l ... r and rows t ... b (inclusive), clipped.
  const auto block = [=](i64 l, i64 t, i64 r, i64 b) {
    l = std::max<i64>(l, 0);
    t = std::max<i64>(t, 0);
    r = std::min<i64>(r, w - 1);
    b = std::min<i64>(b, h - 1);
    for (i64 yy = t; yy <= b; ++yy) {
      ColorRef* row = px + yy * w;
      for (i64 xx = l; xx <= r; ++xx) row[xx] = c;
    }
  };
  // The first stamp whole; then each step adds the stamp's leading edge along the major
  // axis and its edge on the minor side (already painted when the minor axis did not
  // step), which together are all that the new stamp adds to the previous one.
  i64 x = run.x, y = run.y, r = run.r;
  block(x + lo, y + lo, x + hi, y + hi);
  const i64 sideB = run.sb > 0 ? hi : lo;
  const i64 leadA = run.sa > 0 ? hi : lo;
  const i64 left = std::min(run.x, run.lastX) + lo, right = std::max(run.x, run.lastX) + hi;
  const i64 top = std::min(run.y, run.lastY) + lo, bottom = std::max(run.y, run.lastY) + hi;
  if (left >= 0 && top >= 0 && right < w && bottom < h) {
    // Special case: every stamp lies inside the canvas, nothing to clip.
    const i64 major = run.xMajor ? run.sa : run.sa * w;
    const i64 minor = run.xMajor ? run.sb * w : run.sb;
    // Offsets from a point to its stamp's leading edge and minor-side edge, and the step
    // along each edge.
    const i64 lead = run.xMajor ? leadA + lo * w : leadA * w + lo;
    const i64 leadStep = run.xMajor ? w : 1;
    const i64 side = run.xMajor ? sideB * w + lo : sideB + lo * w;
    const i64 sideStep = run.xMajor ? 1 : w;
    const StampSteps steps{px,        c,         y * w + x, run.count - 1, major, minor,    r,
                           run.stepR, run.wrapR, lead,      leadStep,      side,  sideStep, penWidth_};
    if (penWidth_ == 3) {
      PaintStampEdges<3>(steps);
    } else if (penWidth_ == 2) {
      PaintStampEdges<2>(steps);
    } else {
      PaintStampEdges<0>(steps);
    }
    MarkDirty(Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right + 1),
                   static_cast<int>(bottom + 1)});
    return;
  }
  for (i64 n = run.count - 1; n > 0; --n) {
    r += run.stepR;
    const bool carry = r >= run.wrapR;
    r -= carry ? run.wrapR : 0;
    if (run.xMajor) {
      x += run.sa;
      y += carry ? run.sb : 0;
      block(x + leadA, y + lo, x + leadA, y + hi);
      block(x + lo, y + sideB, x + hi, y + sideB);
    } else {
      y += run.sa;
      x += carry ? run.sb : 0;
      block(x + lo, y + leadA, x + hi, y + leadA);
      block(x + sideB, y + lo, x + sideB, y + hi);
    }
  }
  MarkDirty(Rect{static_cast<int>(std::max<i64>(std::min(run.x, run.lastX) + lo, 0)),
                 static_cast<int>(std::max<i64>(std::min(run.y, run.lastY) + lo, 0)),
                 static_cast<int>(std::min<i64>(std::max(run.x, run.lastX) + hi + 1, w)),
                 static_cast<int>(std::min<i64>(std::max(run.y, run.lastY) + hi + 1, h))});
}

void Canvas::PolyLine(int x1, int y1, int x2, int y2) {
  if (penStyle_ == PenStyle::Clear || width_ == 0 || height_ == 0) return;
  if (penWidth_ <= 1) {
    ThinLine(x1, y1, x2, y2);
  } else {
    ThickLine(x1, y1, x2, y2);
  }
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  const i64 l = std::min(left, right), r = std::max(left, right);
  const i64 t = std::min(top, bottom), b = std::max(top, bottom);
  const i64 w = r - l, h = b - t;
  const bool pen = penStyle_ == PenStyle::Solid;
  const bool brush = brushStyle_ == BrushStyle::Solid;
  if (w < 1 || h < 1 || (!pen && !brush)) return;
  // The outline is the ring between the box's ellipse and the one inscribed in the box
  // shrunk by the pen width on every side.
  const i64 pw = pen ? std::max(1, penWidth_) : 0;
  const bool hasInner = w > 2 * pw && h > 2 * pw;
  const i64 y0 = std::max<i64>(t, 0), y1 = std::min<i64>(b, height_);
  for (i64 y = y0; y < y1; ++y) {
    i64 of = 0, ol = 0;
    EllipseSpan(w, h, y - t, of, ol);
    i64 inf = ol, inl = ol;  // the inner span, empty unless the row crosses it
    if (pw == 0) {
      inf = of;
    } else if (hasInner && y >= t + pw && y < b - pw) {
      EllipseSpan(w - 2 * pw, h - 2 * pw, y - t - pw, inf, inl);
      inf = std::clamp(inf + pw, of, ol);
      inl = std::clamp(inl + pw, inf, ol);
    }
    if (pen) {
      FillClipped(l + of, y, l + inf, y + 1, penColor_);
      FillClipped(l + inl, y, l + ol, y + 1, penColor_);
    }
    if (brush) FillClipped(l + inf, y, l + inl, y + 1, brushColor_);
  }
}

int Canvas::TextWidth(const std::string& text) {
  FontFace* f = Face();
  if (f == nullptr) return 0;
  int w = 0;
  for (const char ch : text) w += f->GlyphOf(static_cast<unsigned char>(ch)).advance;
  return w;
}

int Canvas::TextHeight(const std::string&) {
  FontFace* f = Face();
  return f == nullptr ? 0 : f->Ascent() + f->Descent();
}

namespace {

// The font colour c blended over the pixel d with coverage k of 255.
ColorRef Blend(ColorRef c, ColorRef d, unsigned k) {
  const unsigned n = 255 - k;
  const unsigned rr = (static_cast<unsigned>(RedOf(c)) * k + static_cast<unsigned>(RedOf(d)) * n + 127) / 255;
  const unsigned gg = (static_cast<unsigned>(GreenOf(c)) * k + static_cast<unsigned>(GreenOf(d)) * n + 127) / 255;
  const unsigned bb = (static_cast<unsigned>(BlueOf(c)) * k + static_cast<unsigned>(BlueOf(d)) * n + 127) / 255;
  return rr | (gg << 8) | (bb << 16);
}

// The blends of one font colour over white, the usual background of text, by coverage;
// made again for another font colour.
const ColorRef* BlendsOverWhite(ColorRef c) {
  static ColorRef font = 0;
  static bool made = false;
  static ColorRef by[256];
  if (!made || font != c) {
    for (unsigned k = 0; k < 256; ++k) by[k] = Blend(c, White, k);
    font = c;
    made = true;
  }
  return by;
}

}  // namespace

void Canvas::TextOut(int x, int y, const std::string& text) {
  FontFace* f = Face();
  if (f == nullptr) return;
  if (brushStyle_ == BrushStyle::Solid) {
    FillClipped(x, y, static_cast<i64>(x) + TextWidth(text), static_cast<i64>(y) + f->Ascent() + f->Descent(),
                brushColor_);
  }
  const ColorRef c = fontColor_;
  const ColorRef* const overWhite = BlendsOverWhite(c);
  const i64 baseline = static_cast<i64>(y) + f->Ascent();
  i64 penX = x;
  for (const char ch : text) {
    const Glyph& g = f->GlyphOf(static_cast<unsigned char>(ch));
    const i64 gx = penX + g.left, gy = baseline - g.top;
    penX += g.advance;
    const i64 l = std::max<i64>(gx, 0), r = std::min<i64>(gx + g.width, width_);
    const i64 t = std::max<i64>(gy, 0), b = std::min<i64>(gy + g.rows, height_);
    if (r <= l || b <= t) continue;
    for (i64 yy = t; yy < b; ++yy) {
      const std::uint8_t* cov = g.coverage.data() + PixelOffset(l - gx, yy - gy, g.width);
      ColorRef* dst = pixels_.data() + PixelOffset(l, yy, width_);
      for (i64 xx = l; xx < r; ++xx, ++cov, ++dst) {
        const unsigned k = *cov;
        if (k == 0) continue;
        if (k == 255) {
          *dst = c;
          continue;
        }
        const ColorRef d = *dst;
        *dst = d == White ? overWhite[k] : Blend(c, d, k);
      }
    }
    MarkDirty(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)});
  }
}

void Canvas::SetPixel(int x, int y, ColorRef c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[PixelOffset(x, y, width_)] = c;
  MarkDirty(Rect{x, y, x + 1, y + 1});
}

ColorRef Canvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[PixelOffset(x, y, width_)];
}

void Canvas::CopyRect(int x, int y, const Canvas& src, const Rect& srcRect) {
  // Clip the source rectangle to the source canvas, then the target to this canvas.
  i64 sl = srcRect.left, st = srcRect.top, sr = srcRect.right, sb = srcRect.bottom;
  i64 dx = x, dy = y;
  if (sl < 0) {
    dx -= sl;
    sl = 0;
  }
  if (st < 0) {
    dy -= st;
    st = 0;
  }
  sr = std::min<i64>(sr, src.width_);
  sb = std::min<i64>(sb, src.height_);
  if (dx < 0) {
    sl -= dx;
    dx = 0;
  }
  if (dy < 0) {
    st -= dy;
    dy = 0;
  }
  sr = std::min<i64>(sr, sl + (width_ - dx));
  sb = std::min<i64>(sb, st + (height_ - dy));
  if (sr <= sl || sb <= st) return;
  const i64 w = sr - sl, h = sb - st;
  // Rows are moved in an order that is safe when source and target overlap.
  const bool upward = &src == this && dy > st;
  for (i64 k = 0; k < h; ++k) {
    const i64 row = upward ? h - 1 - k : k;
    std::memmove(pixels_.data() + PixelOffset(dx, dy + row, width_),
                 src.pixels_.data() + PixelOffset(sl, st + row, src.width_),
                 static_cast<std::size_t>(w) * sizeof(ColorRef));
  }
  MarkDirty(Rect{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + w), static_cast<int>(dy + h)});
}

void Canvas::DrawBitmap(int x, int y, const Bitmap& bmp) {
  const i64 l = std::max<i64>(x, 0), t = std::max<i64>(y, 0);
  const i64 r = std::min<i64>(static_cast<i64>(x) + bmp.Width(), width_);
  const i64 b = std::min<i64>(static_cast<i64>(y) + bmp.Height(), height_);
  if (r <= l || b <= t) return;
  for (i64 yy = t; yy < b; ++yy) {
    ColorRef* dst = pixels_.data() + yy * width_;
    for (i64 xx = l; xx < r; ++xx) {
      dst[xx] = bmp.Pixel(static_cast<int>(xx - x), static_cast<int>(yy - y));
    }
  }
  MarkDirty(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)});
}

}  // namespace platform
