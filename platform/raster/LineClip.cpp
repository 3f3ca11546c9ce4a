// The exact clipping of a line by integer Bresenham arithmetic.
#include "platform/raster/LineClip.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

using i64 = long long;
// A GCC and clang extension on 64-bit targets; __extension__ marks it as used on purpose
// under -Wpedantic.
__extension__ using i128 = __int128;

// Floor and ceiling of a quotient with a positive divisor.
i128 FloorDiv(i128 n, i128 d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
i128 CeilDiv(i128 n, i128 d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

}  // namespace

LineRun ClipLine(i64 x1, i64 y1, i64 x2, i64 y2, i64 cx0, i64 cy0, i64 cx1, i64 cy1) {
  LineRun run;
  if (cx0 > cx1 || cy0 > cy1) return run;
  if (x1 >= cx0 && x1 <= cx1 && x2 >= cx0 && x2 <= cx1 && y1 >= cy0 && y1 <= cy1 && y2 >= cy0 && y2 <= cy1) {
    // Special case: both ends inside, so is every step.
    const i64 adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
    run.xMajor = adx >= ady;
    const i64 da = run.xMajor ? adx : ady, db = run.xMajor ? ady : adx;
    if (da == 0) return run;
    const i64 sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    run.x = x1;
    run.y = y1;
    run.count = da;
    run.sa = run.xMajor ? sx : sy;
    run.sb = run.xMajor ? sy : sx;
    run.r = da;
    run.stepR = 2 * db;
    run.wrapR = 2 * da;
    // The last point is one major step before the end, and one minor step short of it
    // when 2*db > da.
    const i64 back = 2 * db > da ? 1 : 0;
    run.lastX = run.xMajor ? x2 - sx : x2 - sx * back;
    run.lastY = run.xMajor ? y2 - sy * back : y2 - sy;
    return run;
  }
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  // a is the major axis, b the minor one.
  const i64 a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;
  const i64 b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;
  const i64 ca0 = xMajor ? cx0 : cy0, ca1 = xMajor ? cx1 : cy1;
  const i64 cb0 = xMajor ? cy0 : cx0, cb1 = xMajor ? cy1 : cx1;
  const i64 da = std::llabs(a2 - a1), db = std::llabs(b2 - b1);
  if (da == 0) return run;  // A zero-length line paints nothing.
  const i64 sa = a2 > a1 ? 1 : -1, sb = b2 >= b1 ? 1 : -1;

  // Step i (0 <= i < da) is at a1 + sa*i, b1 + sb*q(i) with
  // q(i) = floor((2*db*i + da) / (2*da)).
  i64 i0 = 0, i1 = da - 1;
  // The steps whose major coordinate is inside.
  if (sa > 0) {
    i0 = std::max(i0, ca0 - a1);
    i1 = std::min(i1, ca1 - a1);
  } else {
    i0 = std::max(i0, a1 - ca1);
    i1 = std::min(i1, a1 - ca0);
  }
  if (i0 > i1) return run;
  // Of those, the steps whose minor coordinate is inside: q(i) in qlo ... qhi.
  const i64 qlo = sb > 0 ? cb0 - b1 : b1 - cb1;
  const i64 qhi = sb > 0 ? cb1 - b1 : b1 - cb0;
  if (qhi < 0 || qlo > qhi) return run;
  if (db == 0) {
    if (qlo > 0) return run;
  } else {
    if (qlo > 0) {
      const i128 first = CeilDiv(i128(2) * da * qlo - da, i128(2) * db);
      if (first > i0) i0 = first > i1 ? i1 + 1 : static_cast<i64>(first);
    }
    const i128 last = FloorDiv(i128(2) * da * (i128(qhi) + 1) - da - 1, i128(2) * db);
    if (last < i1) i1 = last < i0 ? i0 - 1 : static_cast<i64>(last);
    if (i0 > i1) return run;
  }
  const i128 num = i128(2) * db * i0 + da;
  const i64 q = static_cast<i64>(num / (i128(2) * da));
  const i64 r = static_cast<i64>(num % (i128(2) * da));
  // For the step before the end point, q(da - 1) = db, less one when 2*db > da.
  const i64 lastQ =
      i1 == da - 1 ? db - (2 * db > da ? 1 : 0) : static_cast<i64>((i128(2) * db * i1 + da) / (i128(2) * da));
  run.xMajor = xMajor;
  run.count = i1 - i0 + 1;
  run.sa = sa;
  run.sb = sb;
  run.r = r;
  run.stepR = 2 * db;
  run.wrapR = 2 * da;
  const i64 aFirst = a1 + sa * i0, bFirst = b1 + sb * q;
  const i64 aLast = a1 + sa * i1, bLast = b1 + sb * lastQ;
  run.x = xMajor ? aFirst : bFirst;
  run.y = xMajor ? bFirst : aFirst;
  run.lastX = xMajor ? aLast : bLast;
  run.lastY = xMajor ? bLast : aLast;
  return run;
}

}  // namespace platform
