// The diagram module: world coordinates mapped onto a screen rectangle, a pen that
// draws polylines in pixels, and axes with ticks and labels.
//
// World y grows upwards: WorldY2 lies at the top row ViewY1, WorldY1 at the bottom row
// ViewY2. The viewport must be set before the world window, because only SetWorld
// computes the scales.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "math/Real.h"

// Current pen position in window pixels.
extern std::int32_t PenX;
extern std::int32_t PenY;

// Pixel columns of WorldX1 and WorldX2, pixel rows of WorldY2 (top) and WorldY1 (bottom).
extern std::int32_t ViewX1;
extern std::int32_t ViewX2;
extern std::int32_t ViewY1;
extern std::int32_t ViewY2;

// World x at ViewX1 and ViewX2, world y at ViewY2 (bottom) and ViewY1 (top).
extern Real WorldX1;
extern Real WorldX2;
extern Real WorldY1;
extern Real WorldY2;

// Pixels per world unit, computed by SetWorld from the viewport in force then.
extern Real ScaleX;
extern Real ScaleY;

// Puts the mapping and the pen back to their program-start values (all zero).
void ResetDiagram();

// Sets the pixel rectangle that the world window is mapped onto; the scales stay.
void SetViewport(int x1, int x2, int y1, int y2);

// Sets the world window and computes ScaleX and ScaleY for the current viewport; an
// axis with equal bounds gets the scale 0, so all its values map to ViewX1 or ViewY1.
void SetWorld(Real x1, Real x2, Real y1, Real y2);

// a rounded to an integer in the current rounding mode, as std::llrint does; on x86-64
// the one instruction that the library's llrint executes, without the call.
// The result is 64 bits wide on every system, as fistpll stores it (long has 32 bits on
// Windows).
inline long long RoundInCurrentMode(Real a) {
#if defined(__x86_64__) && defined(__GNUC__)
  long long r;
  __asm__("fistpll %0" : "=m"(r) : "t"(a) : "st");
  return r;
#else
  return std::llrint(a);
#endif
}

// A mapped value as a pixel coordinate: the nearest integer with ties to even, or
// 2147483647 when the value reaches 2147483647 in magnitude (on either side) or is not
// a number. The program never leaves the default rounding mode, so rounding in the
// current mode is rounding to nearest even; within the range the result fits an int.
inline int MappedToPixel(Real a) {
  if (std::fabs(a) < 2147483647.0L) return static_cast<int>(RoundInCurrentMode(a));
  return 2147483647;
}

// The mapping in force as plain values, for converting many points while it stays as it
// is: X and Y compute exactly what ScreenX and ScreenY compute.
struct ScreenMapping {
  Real viewX1, worldX1, scaleX;
  Real viewY1, worldY2, scaleY;

  int X(Real x) const { return MappedToPixel(viewX1 + (x - worldX1) * scaleX); }
  int Y(Real y) const { return MappedToPixel(viewY1 + (worldY2 - y) * scaleY); }
};

// The mapping set by the last SetViewport and SetWorld.
inline ScreenMapping CurrentMapping() {
  return ScreenMapping{static_cast<Real>(ViewX1), WorldX1, ScaleX, static_cast<Real>(ViewY1), WorldY2, ScaleY};
}

// Pixel column of world x, rounded to nearest with ties to even; 2147483647 when the
// mapped value reaches 2147483647 in magnitude, on either side.
int ScreenX(Real x);

// Pixel row of world y, rounded like ScreenX.
int ScreenY(Real y);

// Moves the pen to the pixel (x, y) without drawing.
void MovePen(int x, int y);

// Draws a line from the pen to the pixel (x, y) in the current pen width and moves the pen there.
void DrawPenLine(int x, int y, int color);

// Tick length of the axes in pixels: 10 on a drawing area at least 801 pixels wide, else 5.
int AxisTickLength();

// Whether the tick with index n (counted from the anchor, which has index 0) carries a
// label in the RealToText format code: every second tick, never the anchor, none for code 0.
bool AxisTickLabelled(std::int64_t n, Real code);

// Calls visit(t, n) for every tick of an axis from `from` to `to` whose ticks lie at
// anchor + n * step, in drawing order. The first tick is found by stepping back from the
// anchor by repeated subtraction to the last tick strictly beyond `from` (the anchor
// itself when it lies at or before `from`); ticks then advance by repeated addition up
// to, but not including, `to`. A step that is not positive, or too small to change the
// tick value, gives no ticks.
template <class Visit>
void ForEachAxisTick(Real anchor, Real from, Real to, Real step, Visit&& visit) {
  if (!(step > 0.0L)) return;
  const Real dir = to > from ? 1.0L : -1.0L;
  Real t = anchor;
  std::int64_t n = 0;
  while ((t - dir * step) * dir > from * dir) {
    const Real back = t - dir * step;
    if (back == t) return;
    t = back;
    --n;
  }
  while (t * dir < to * dir) {
    visit(t, n);
    const Real next = t + dir * step;
    if (next == t) return;
    t = next;
    ++n;
  }
}

// Horizontal axis at world height y0 from x = from to x = to, ticks at x0 + n * step
// hanging down, labels in the RealToText format code below every second tick, and the
// title right-aligned to the axis end below the labels; the text alignment is put back.
void DrawXAxis(const std::string& title, int axisColor, int textColor, Real x0, Real y0, Real from, Real to,
               Real step, Real code);

// Vertical axis at world x0 from y = from to y = to, ticks at y0 + n * step pointing
// left, labels left of every second tick, and the title level with the axis end left of
// the label column; the text alignment is put back.
// Draws again, exactly as DrawYAxis with the same arguments placed them, those tick
// labels of a y axis whose text box meets the window rectangle left <= x < right,
// top <= y < bottom; for a drawing that filled the rectangle with white and drew on it,
// over part of the labels. Inside the rectangle a label comes back only where the fill
// took it: every pixel of the drawing that is not white stays as it is. The axis line,
// the ticks and the title are not drawn; the text alignment is put back.
void RedrawYAxisLabels(int textColor, Real x0, Real y0, Real from, Real to, Real step, Real code, int left,
                       int top, int right, int bottom);

void DrawYAxis(const std::string& title, int axisColor, int textColor, Real x0, Real y0, Real from, Real to,
               Real step, Real code);
