// The software drawing surface: fills, lines, ellipses, text, pixels and copies.
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Bmp.h"
#include "platform/Font.h"

namespace platform {

namespace {

using i64 = long long;
using i128 = __int128;

constexpr ColorRef kWhite = MakeColor(255, 255, 255);

// Floor and ceiling of a quotient with a positive divisor.
i128 FloorDiv(i128 n, i128 d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
i128 CeilDiv(i128 n, i128 d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// The points of a line found by integer Bresenham stepping along the major axis.
struct LineSteps {
  bool any = false;
  i64 firstX = 0, firstY = 0, lastX = 0, lastY = 0;
};

// Visits the points of the line from (x1, y1) to (x2, y2), the end point excluded,
// that lie inside columns cx0 ... cx1 and rows cy0 ... cy1 (both inclusive). The
// points are those of the whole line; only the visible run of them is stepped through,
// so lines far outside the clip box cost nothing.
template <class Plot>
LineSteps StepLine(i64 x1, i64 y1, i64 x2, i64 y2, i64 cx0, i64 cy0, i64 cx1, i64 cy1,
                   Plot&& plot) {
  LineSteps out;
  if (cx0 > cx1 || cy0 > cy1) return out;
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  // a is the major axis, b the minor one.
  const i64 a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;
  const i64 b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;
  const i64 ca0 = xMajor ? cx0 : cy0, ca1 = xMajor ? cx1 : cy1;
  const i64 cb0 = xMajor ? cy0 : cx0, cb1 = xMajor ? cy1 : cx1;
  const i64 da = std::llabs(a2 - a1), db = std::llabs(b2 - b1);
  if (da == 0) return out;  // A zero-length line paints nothing.
  const i64 sa = a2 > a1 ? 1 : -1, sb = b2 >= b1 ? 1 : -1;

  // Step i (0 <= i < da) is at a1 + sa*i, b1 + sb*q(i) with
  // q(i) = floor((2*db*i + da) / (2*da)).
  i64 i0 = 0, i1 = da - 1;
  i64 q = 0, r = da;
  const bool inside = a1 >= ca0 && a1 <= ca1 && a2 >= ca0 && a2 <= ca1 && b1 >= cb0 &&
                      b1 <= cb1 && b2 >= cb0 && b2 <= cb1;
  // Special case: with both ends inside the clip box every step is visible.
  if (!inside) {
    // The steps whose major coordinate is inside.
    if (sa > 0) {
      i0 = std::max(i0, ca0 - a1);
      i1 = std::min(i1, ca1 - a1);
    } else {
      i0 = std::max(i0, a1 - ca1);
      i1 = std::min(i1, a1 - ca0);
    }
    if (i0 > i1) return out;
    // Of those, the steps whose minor coordinate is inside: q(i) in qlo ... qhi.
    const i64 qlo = sb > 0 ? cb0 - b1 : b1 - cb1;
    const i64 qhi = sb > 0 ? cb1 - b1 : b1 - cb0;
    if (qhi < 0 || qlo > qhi) return out;
    if (db == 0) {
      if (qlo > 0) return out;
    } else {
      if (qlo > 0) {
        const i128 first = CeilDiv(i128(2) * da * qlo - da, i128(2) * db);
        if (first > i0) i0 = first > i1 ? i1 + 1 : static_cast<i64>(first);
      }
      const i128 last = FloorDiv(i128(2) * da * (i128(qhi) + 1) - da - 1, i128(2) * db);
      if (last < i1) i1 = last < i0 ? i0 - 1 : static_cast<i64>(last);
      if (i0 > i1) return out;
    }
    const i128 num = i128(2) * db * i0 + da;
    q = static_cast<i64>(num / (i128(2) * da));
    r = static_cast<i64>(num % (i128(2) * da));
  }
  const i64 stepR = 2 * db, wrapR = 2 * da;
  const i64 aFirst = a1 + sa * i0, bFirst = b1 + sb * q;
  i64 a = aFirst, b = bFirst;
  const i64 aEnd = a1 + sa * (i1 + 1);
  // One loop per major axis, so that the step itself has no branch but the minor one.
  if (xMajor) {
    for (;;) {
      plot(a, b);
      a += sa;
      if (a == aEnd) break;
      r += stepR;
      if (r >= wrapR) {
        r -= wrapR;
        b += sb;
      }
    }
  } else {
    for (;;) {
      plot(b, a);
      a += sa;
      if (a == aEnd) break;
      r += stepR;
      if (r >= wrapR) {
        r -= wrapR;
        b += sb;
      }
    }
  }
  a -= sa;
  out.firstX = xMajor ? aFirst : bFirst;
  out.firstY = xMajor ? bFirst : aFirst;
  out.lastX = xMajor ? a : b;
  out.lastY = xMajor ? b : a;
  out.any = true;
  return out;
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
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kWhite);
  dirty_ = Rect{0, 0, width_, height_};
  if (dirty_.Empty()) dirty_ = Rect{};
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
  const Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_),
               std::min(r.bottom, height_)};
  if (c.Empty()) return;
  if (dirty_.Empty()) {
    dirty_ = c;
    return;
  }
  dirty_.left = std::min(dirty_.left, c.left);
  dirty_.top = std::min(dirty_.top, c.top);
  dirty_.right = std::max(dirty_.right, c.right);
  dirty_.bottom = std::max(dirty_.bottom, c.bottom);
}

void Canvas::FillClipped(i64 left, i64 top, i64 right, i64 bottom, ColorRef c) {
  const int l = static_cast<int>(std::max<i64>(left, 0));
  const int t = static_cast<int>(std::max<i64>(top, 0));
  const int r = static_cast<int>(std::min<i64>(right, width_));
  const int b = static_cast<int>(std::min<i64>(bottom, height_));
  if (r <= l || b <= t) return;
  for (int y = t; y < b; ++y) {
    ColorRef* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    std::fill(row + l, row + r, c);
  }
  MarkDirty(Rect{l, t, r, b});
}

void Canvas::FillRect(const Rect& r) {
  FillClipped(r.left, r.top, r.right, r.bottom, brushColor_);
}

void Canvas::ThinLine(i64 x1, i64 y1, i64 x2, i64 y2) {
  ColorRef* const px = pixels_.data();
  const i64 w = width_;
  const ColorRef c = penColor_;
  const LineSteps s = StepLine(x1, y1, x2, y2, 0, 0, width_ - 1, height_ - 1,
                               [px, w, c](i64 x, i64 y) { px[y * w + x] = c; });
  if (!s.any) return;
  MarkDirty(Rect{static_cast<int>(std::min(s.firstX, s.lastX)),
                 static_cast<int>(std::min(s.firstY, s.lastY)),
                 static_cast<int>(std::max(s.firstX, s.lastX) + 1),
                 static_cast<int>(std::max(s.firstY, s.lastY) + 1)});
}

void Canvas::ThickLine(i64 x1, i64 y1, i64 x2, i64 y2) {
  // A square stamp of the pen width, centred on each point (for an even width the
  // extra column and row lie right of and below the point).
  const i64 lo = -((static_cast<i64>(penWidth_) - 1) / 2);
  const i64 hi = lo + penWidth_ - 1;
  ColorRef* const px = pixels_.data();
  const i64 w = width_, h = height_;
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
  // Each step moves the stamp by one pixel; only the column and the row that the new
  // stamp adds to the previous one are painted.
  bool started = false;
  i64 px0 = 0, py0 = 0;
  const LineSteps s =
      StepLine(x1, y1, x2, y2, -hi, -hi, w - 1 - lo, h - 1 - lo, [&](i64 x, i64 y) {
        if (!started) {
          block(x + lo, y + lo, x + hi, y + hi);
          started = true;
        } else {
          if (x != px0) {
            const i64 col = x > px0 ? x + hi : x + lo;
            block(col, y + lo, col, y + hi);
          }
          if (y != py0) {
            const i64 row = y > py0 ? y + hi : y + lo;
            block(x + lo, row, x + hi, row);
          }
        }
        px0 = x;
        py0 = y;
      });
  if (!s.any) return;
  MarkDirty(Rect{static_cast<int>(std::max<i64>(std::min(s.firstX, s.lastX) + lo, 0)),
                 static_cast<int>(std::max<i64>(std::min(s.firstY, s.lastY) + lo, 0)),
                 static_cast<int>(std::min<i64>(std::max(s.firstX, s.lastX) + hi + 1, w)),
                 static_cast<int>(std::min<i64>(std::max(s.firstY, s.lastY) + hi + 1, h))});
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
  for (unsigned char ch : text) w += f->GlyphOf(ch).advance;
  return w;
}

int Canvas::TextHeight(const std::string&) {
  FontFace* f = Face();
  return f == nullptr ? 0 : f->Ascent() + f->Descent();
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  FontFace* f = Face();
  if (f == nullptr) return;
  if (brushStyle_ == BrushStyle::Solid) {
    FillClipped(x, y, static_cast<i64>(x) + TextWidth(text),
                static_cast<i64>(y) + f->Ascent() + f->Descent(), brushColor_);
  }
  const ColorRef c = fontColor_;
  const unsigned cr = static_cast<unsigned>(RedOf(c)), cg = static_cast<unsigned>(GreenOf(c)),
                 cb = static_cast<unsigned>(BlueOf(c));
  const i64 baseline = static_cast<i64>(y) + f->Ascent();
  i64 penX = x;
  for (unsigned char ch : text) {
    const Glyph& g = f->GlyphOf(ch);
    const i64 gx = penX + g.left, gy = baseline - g.top;
    penX += g.advance;
    const i64 l = std::max<i64>(gx, 0), r = std::min<i64>(gx + g.width, width_);
    const i64 t = std::max<i64>(gy, 0), b = std::min<i64>(gy + g.rows, height_);
    if (r <= l || b <= t) continue;
    for (i64 yy = t; yy < b; ++yy) {
      const std::uint8_t* cov = g.coverage.data() + (yy - gy) * g.width + (l - gx);
      ColorRef* dst = pixels_.data() + yy * width_ + l;
      for (i64 xx = l; xx < r; ++xx, ++cov, ++dst) {
        const unsigned k = *cov;
        if (k == 0) continue;
        if (k == 255) {
          *dst = c;
          continue;
        }
        const ColorRef d = *dst;
        const unsigned n = 255 - k;
        const unsigned rr = (cr * k + static_cast<unsigned>(RedOf(d)) * n + 127) / 255;
        const unsigned gg = (cg * k + static_cast<unsigned>(GreenOf(d)) * n + 127) / 255;
        const unsigned bb = (cb * k + static_cast<unsigned>(BlueOf(d)) * n + 127) / 255;
        *dst = rr | (gg << 8) | (bb << 16);
      }
    }
    MarkDirty(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                   static_cast<int>(b)});
  }
}

void Canvas::SetPixel(int x, int y, ColorRef c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  MarkDirty(Rect{x, y, x + 1, y + 1});
}

ColorRef Canvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::CopyRect(int x, int y, const Canvas& src, const Rect& srcRect) {
  // Clip the source rectangle to the source canvas, then the target to this canvas.
  i64 sl = srcRect.left, st = srcRect.top, sr = srcRect.right, sb = srcRect.bottom;
  i64 dx = x, dy = y;
  if (sl < 0) { dx -= sl; sl = 0; }
  if (st < 0) { dy -= st; st = 0; }
  sr = std::min<i64>(sr, src.width_);
  sb = std::min<i64>(sb, src.height_);
  if (dx < 0) { sl -= dx; dx = 0; }
  if (dy < 0) { st -= dy; dy = 0; }
  sr = std::min<i64>(sr, sl + (width_ - dx));
  sb = std::min<i64>(sb, st + (height_ - dy));
  if (sr <= sl || sb <= st) return;
  const i64 w = sr - sl, h = sb - st;
  // Rows are moved in an order that is safe when source and target overlap.
  const bool upward = &src == this && dy > st;
  for (i64 k = 0; k < h; ++k) {
    const i64 row = upward ? h - 1 - k : k;
    std::memmove(pixels_.data() + (dy + row) * width_ + dx,
                 src.pixels_.data() + (st + row) * src.width_ + sl, w * sizeof(ColorRef));
  }
  MarkDirty(Rect{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + w),
                 static_cast<int>(dy + h)});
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
  MarkDirty(Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                 static_cast<int>(b)});
}

}  // namespace platform
