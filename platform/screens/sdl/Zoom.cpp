// Zoom of the window backend: factors, the desktop's scale, and enlarging the screen.
#include "platform/screens/sdl/Zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster/Rect.h"
#include "platform/ui/EventLoop.h"

namespace platform {

namespace {

// Writes a row of n logical pixels enlarged scale times across to out, and the last one
// again up to pw pixels. The frame is shared with the display and not read here: at
// scale 2 the pixels are streamed past the cache, which at four times the pixels of the
// program's screen costs a fraction of writing them through it.
void ExpandRow(std::uint32_t* out, const std::uint32_t* row, int n, int scale, int pw) {
  std::uint32_t* const end = out + pw;
  int i = 0;
#if defined(__SSE2__)
  if (scale == 2) {
    // Up to a 16-byte boundary one pixel at a time (possible when out is 8-byte aligned).
    while (i < n && (reinterpret_cast<std::uintptr_t>(out) & 15) == 8) {
      out[0] = out[1] = row[i++];
      out += 2;
    }
    if ((reinterpret_cast<std::uintptr_t>(out) & 15) == 0) {
      for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(v, v));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi32(v, v));
        out += 8;
      }
    }
  }
#endif
  for (; i < n; ++i) out = std::fill_n(out, scale, row[i]);
  std::fill(out, end, row[n - 1]);
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

double DesktopScale(const char* gdkScale, const std::string& xResources) {
  double scale = 0;
  if (gdkScale && *gdkScale) {
    double v = 0;
    if (ParseDecimal(gdkScale, v) && v >= 1 && v == std::floor(v)) scale = v;
  }
  if (scale == 0) {
    std::istringstream in(xResources);
    std::string line;
    while (std::getline(in, line)) {
      const auto colon = line.find(':');
      if (colon == std::string::npos || Trim(line.substr(0, colon)) != "Xft.dpi") continue;
      double dpi = 0;
      if (ParseDecimal(Trim(line.substr(colon + 1)), dpi) && dpi > 0) scale = dpi / 96;
    }
  }
  if (scale == 0) return 1;
  return std::clamp(scale, MinZoom, MaxZoom);
}

double DpiScale(double dpi) { return dpi > 0 ? std::clamp(dpi / 96, MinZoom, MaxZoom) : 1; }

void ComposeScreenRow(const Canvas& main, const std::vector<const Window*>& overlays, int y, int x0, int x1,
                      ColorRef* out) {
  std::copy(main.Row(y) + x0, main.Row(y) + x1, out);
  for (const Window* w : overlays) {
    const Rect b = w->Bounds();
    if (y < b.top || y >= b.bottom) continue;
    const int a = std::max(x0, b.left), e = std::min(x1, b.right);
    if (a >= e) continue;
    const ColorRef* src = w->GetCanvas().Row(y - b.top) + (a - b.left);
    std::copy(src, src + (e - a), out + (a - x0));
  }
}

ZoomedScreen::ZoomedScreen(double factor, int physicalWidth, int physicalHeight)
    : factor_(std::clamp(factor, MinZoom, MaxZoom)),
      scale_(factor_ == std::floor(factor_) ? static_cast<int>(factor_) : 0),
      physicalWidth_(physicalWidth),
      physicalHeight_(physicalHeight),
      width_(std::max(1, static_cast<int>(std::floor(physicalWidth / factor_)))),
      height_(std::max(1, static_cast<int>(std::floor(physicalHeight / factor_)))) {}

int ZoomedScreen::LogicalX(int x) const {
  return std::clamp(static_cast<int>(std::floor(x / factor_)), 0, width_ - 1);
}

int ZoomedScreen::LogicalY(int y) const {
  return std::clamp(static_cast<int>(std::floor(y / factor_)), 0, height_ - 1);
}

Rect ZoomedScreen::PhysicalRect(const Rect& r) const {
  Rect p;
  if (scale_) {
    p = Rect{r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_};
  } else {
    // A logical pixel x is blended into the physical pixels whose centres lie within one
    // logical pixel of its own centre.
    p = Rect{static_cast<int>(std::floor((r.left - 1) * factor_)),
             static_cast<int>(std::floor((r.top - 1) * factor_)),
             static_cast<int>(std::ceil((r.right + 1) * factor_)),
             static_cast<int>(std::ceil((r.bottom + 1) * factor_))};
  }
  // The last logical column and row also cover the strip that is left over.
  if (r.right >= width_) p.right = physicalWidth_;
  if (r.bottom >= height_) p.bottom = physicalHeight_;
  p.left = std::clamp(p.left, 0, physicalWidth_);
  p.top = std::clamp(p.top, 0, physicalHeight_);
  p.right = std::clamp(p.right, 0, physicalWidth_);
  p.bottom = std::clamp(p.bottom, 0, physicalHeight_);
  return p;
}

void ZoomedScreen::Invalidate() {
  shown_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Unknown);
}

Rect ZoomedScreen::Present(const Canvas& main, const std::vector<const Window*>& overlays, const Rect& logical,
                           Frame frame, Convert convert) {
  const Rect r = Intersect(logical, Rect{0, 0, width_, height_});
  if (r.Empty()) return Rect{};
  if (shown_.empty()) Invalidate();
  // The smallest rectangle around what changed in r since it was last presented; the
  // rows of r composed into patch_ on the way.
  const int lw = r.right - r.left;
  patch_.resize(static_cast<std::size_t>(lw) * static_cast<std::size_t>(r.bottom - r.top));
  Rect changed;
  spans_.assign(static_cast<std::size_t>(r.bottom - r.top), {0, 0});
  for (int y = r.top; y < r.bottom; ++y) {
    ColorRef* row = patch_.data() + PixelOffset(0, y - r.top, lw);
    ComposeScreenRow(main, overlays, y, r.left, r.right, row);
    ColorRef* shown = shown_.data() + PixelOffset(r.left, y, width_);
    // Whole rows and runs of eight pixels compared at once (memcmp is vectorised).
    constexpr std::size_t Run = 8 * sizeof(ColorRef);
    if (std::memcmp(row, shown, static_cast<std::size_t>(lw) * sizeof(ColorRef)) == 0) continue;
    int a = 0, b = lw;
    while (a + 8 <= lw && std::memcmp(row + a, shown + a, Run) == 0) a += 8;
    while (row[a] == shown[a]) ++a;
    while (b - 8 > a && std::memcmp(row + b - 8, shown + b - 8, Run) == 0) b -= 8;
    while (row[b - 1] == shown[b - 1]) --b;
    std::copy(row + a, row + b, shown + a);
    spans_[static_cast<std::size_t>(y - r.top)] = {a, b};
    changed = Union(changed, Rect{r.left + a, y, r.left + b, y + 1});
  }
  if (changed.Empty()) return Rect{};
  if (!scale_) return Draw(main, overlays, changed, frame, convert);
  // Each logical pixel becomes a block: the changed part of each row is written enlarged
  // across to every physical row of its blocks.
  const Rect p = PhysicalRect(changed);
  if (p.Empty()) return Rect{};
  for (int y = changed.top; y < changed.bottom; ++y) {
    const auto [a, b] = spans_[static_cast<std::size_t>(y - r.top)];
    if (a >= b) continue;
    ColorRef* row = patch_.data() + PixelOffset(a, y - r.top, lw);
    if (convert) convert(row, b - a);
    const int x0 = (r.left + a) * scale_;
    const int x1 = r.left + b == width_ ? physicalWidth_ : (r.left + b) * scale_;
    const int y0 = y * scale_;
    const int y1 = y + 1 == height_ ? physicalHeight_ : std::min(y0 + scale_, physicalHeight_);
    for (int py = y0; py < y1; ++py)
      ExpandRow(frame.pixels + static_cast<std::ptrdiff_t>(py) * frame.stride + x0, row, b - a, scale_, x1 - x0);
  }
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are in memory before the display reads them
#endif
  return p;
}

// Smooth scaling of the logical rectangle r.
Rect ZoomedScreen::Draw(const Canvas& main, const std::vector<const Window*>& overlays, const Rect& r, Frame frame,
                        Convert convert) {
  const Rect p = PhysicalRect(r);
  if (p.Empty()) return Rect{};
  const int pw = p.right - p.left;
  auto rowOf = [&frame](int y) { return frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride; };
  // Smooth scaling: the centre of physical pixel x lies at (x + 0.5) / F - 0.5 in logical
  // pixels; it is blended from the two logical pixels on either side (in 1/256).
  auto source = [this](int x, int n, int& i0, int& i1, int& w) {
    const double s = (x + 0.5) / factor_ - 0.5;
    const double f = std::floor(s);
    i0 = static_cast<int>(f);
    w = static_cast<int>(std::lround((s - f) * 256));
    i1 = i0 + 1;
    if (w == 256) {
      i0 = i1;
      w = 0;
    }
    i0 = std::clamp(i0, 0, n - 1);
    i1 = std::clamp(i1, 0, n - 1);
  };
  x0_.resize(static_cast<std::size_t>(pw));
  x1_.resize(static_cast<std::size_t>(pw));
  wx_.resize(static_cast<std::size_t>(pw));
  int lx0 = width_, lx1 = 0;
  for (int x = p.left; x < p.right; ++x) {
    const std::size_t k = static_cast<std::size_t>(x - p.left);
    source(x, width_, x0_[k], x1_[k], wx_[k]);
    lx0 = std::min(lx0, x0_[k]);
    lx1 = std::max(lx1, x1_[k] + 1);
  }
  int ly0 = height_, ly1 = 0;
  for (int y : {p.top, p.bottom - 1}) {
    int a = 0, b = 0, w = 0;
    source(y, height_, a, b, w);
    ly0 = std::min(ly0, a);
    ly1 = std::max(ly1, b + 1);
  }
  const int lw = lx1 - lx0;
  patch_.resize(static_cast<std::size_t>(lw) * static_cast<std::size_t>(ly1 - ly0));
  for (int y = ly0; y < ly1; ++y) {
    std::uint32_t* row = patch_.data() + PixelOffset(0, y - ly0, lw);
    ComposeScreenRow(main, overlays, y, lx0, lx1, row);
    if (convert) convert(row, lw);
  }
  // All four bytes blended, two at a time in one multiplication.
  auto blend = [](std::uint32_t a, std::uint32_t b, int w) -> std::uint32_t {
    const auto v = static_cast<std::uint32_t>(w), u = 256 - v;
    const std::uint32_t even = (((a & 0xFF00FFu) * u + (b & 0xFF00FFu) * v + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t odd =
        ((((a >> 8) & 0xFF00FFu) * u + ((b >> 8) & 0xFF00FFu) * v + 0x800080u)) & 0xFF00FF00u;
    return even | odd;
  };
  for (int y = p.top; y < p.bottom; ++y) {
    int a = 0, b = 0, wy = 0;
    source(y, height_, a, b, wy);
    const std::uint32_t* top = patch_.data() + PixelOffset(0, a - ly0, lw);
    const std::uint32_t* bottom = patch_.data() + PixelOffset(0, b - ly0, lw);
    std::uint32_t* out = rowOf(y);
    for (int x = p.left; x < p.right; ++x) {
      const std::size_t k = static_cast<std::size_t>(x - p.left);
      const int i0 = x0_[k] - lx0, i1 = x1_[k] - lx0, wx = wx_[k];
      out[x] = blend(blend(top[i0], top[i1], wx), blend(bottom[i0], bottom[i1], wx), wy);
    }
  }
  return p;
}

}  // namespace platform
