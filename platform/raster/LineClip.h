// The exact clipping of a line to a box of pixels: the points of the line that lie in
// the box, found without stepping through the invisible part.
#pragma once

namespace platform {

// The visible run of a line's points, found by integer Bresenham stepping along the
// major axis: the first point, the number of points and the stepping state.
struct LineRun {
  bool xMajor = true;
  long long x = 0, y = 0;                 // the first visible point
  long long count = 0;                    // visible points, 0 when none
  long long sa = 1, sb = 1;               // step along the major and the minor axis (+1 or -1)
  long long r = 0, stepR = 0, wrapR = 1;  // the minor axis steps when r reaches wrapR
  long long lastX = 0, lastY = 0;         // the last visible point
};

// Finds the points of the line from (x1, y1) to (x2, y2), the end point excluded, that
// lie inside columns cx0 ... cx1 and rows cy0 ... cy1 (both inclusive). They are the
// points of the whole line, found without stepping through its invisible part, so a
// line far outside the clip box costs nothing.
LineRun ClipLine(long long x1, long long y1, long long x2, long long y2, long long cx0, long long cy0,
                 long long cx1, long long cy1);

}  // namespace platform
