// Rectangles of pixels and the few operations the canvas's dirty parts and the event
// loop's rectangles to present share.
#pragma once

#include <algorithm>
#include <cstddef>

namespace platform {

// A rectangle of pixels: columns left ... right-1, rows top ... bottom-1.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// The offset of pixel (x, y) in a buffer of rows of `width` pixels, top row first;
// none of the three is negative.
constexpr std::size_t PixelOffset(long long x, long long y, long long width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The number of pixels of a rectangle that is not empty.
inline long long Area(const Rect& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }

// The smallest rectangle around both; an empty rectangle adds nothing.
inline Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// The pixels both cover; an empty rectangle when they do not meet.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return r.Empty() ? Rect{} : r;
}

// Pixels that one rectangle around both non-empty rectangles covers beyond the two:
// what joining them costs.
inline long long JoinCost(const Rect& a, const Rect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

// Two changes are kept as one rectangle when that covers at most this many pixels more
// (a 64 x 64 block): a few neighbouring text lines become one block, far apart changes
// stay apart.
constexpr long long JoinSlack = 64 * 64;

// Whether two non-empty rectangles are worth joining into one.
inline bool Joinable(const Rect& a, const Rect& b) { return JoinCost(a, b) <= JoinSlack; }

}  // namespace platform
