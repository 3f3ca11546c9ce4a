// World-to-screen mapping, the pen and the axes.
#include "diagram/Diagram.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"

// Every variable of the mapping and the pen with its program-start value, written once:
// the definitions and ResetDiagram are both made from this list.
#define ZG_DIAGRAM_STATE(X)  \
  X(std::int32_t, PenX, 0)   \
  X(std::int32_t, PenY, 0)   \
  X(std::int32_t, ViewX1, 0) \
  X(std::int32_t, ViewX2, 0) \
  X(std::int32_t, ViewY1, 0) \
  X(std::int32_t, ViewY2, 0) \
  X(Real, WorldX1, 0.0L)     \
  X(Real, WorldX2, 0.0L)     \
  X(Real, WorldY1, 0.0L)     \
  X(Real, WorldY2, 0.0L)     \
  X(Real, ScaleX, 0.0L)      \
  X(Real, ScaleY, 0.0L)

// A variable added to the list also needs its extern declaration in the header before other files
// can use it.
#define ZG_DEFINE(type, name, start) type name = start;
ZG_DIAGRAM_STATE(ZG_DEFINE)
#undef ZG_DEFINE

namespace {

// Pixels per world unit along one axis; 0 for a world interval of no width.
Real Scale(std::int32_t v1, std::int32_t v2, Real w1, Real w2) {
  const Real width = w2 - w1;
  if (width == 0.0L) return 0.0L;
  // Viewport columns 10 to 210 and a world from -1 to 1 give 200 / 2 = 100 pixels per unit. Bounds
  // in descending order give a negative scale, which mirrors the axis.
  return static_cast<Real>(v2 - v1) / width;
}

}  // namespace

void ResetDiagram() {
#define ZG_RESET(type, name, start) name = start;
  ZG_DIAGRAM_STATE(ZG_RESET)
#undef ZG_RESET
}
#undef ZG_DIAGRAM_STATE

void SetViewport(int x1, int x2, int y1, int y2) {
  ViewX1 = x1;
  ViewX2 = x2;
  ViewY1 = y1;
  ViewY2 = y2;
}

void SetWorld(Real x1, Real x2, Real y1, Real y2) {
  WorldX1 = x1;
  WorldX2 = x2;
  WorldY1 = y1;
  WorldY2 = y2;
  ScaleX = Scale(ViewX1, ViewX2, x1, x2);
  ScaleY = Scale(ViewY1, ViewY2, y1, y2);
}

int ScreenX(Real x) { return MappedToPixel(static_cast<Real>(ViewX1) + (x - WorldX1) * ScaleX); }

// Subtracting from WorldY2 turns the axis over, since rows grow downwards: with rows 500 to 700
// and a world from -1 to 1, y = 1 gives row 500 and y = -1 gives row 700.
int ScreenY(Real y) { return MappedToPixel(static_cast<Real>(ViewY1) + (WorldY2 - y) * ScaleY); }

void MovePen(int x, int y) {
  PenX = x;
  PenY = y;
}

void DrawPenLine(int x, int y, int color) {
  // The line starts where the last MovePen or DrawPenLine ended, so a polyline needs one MovePen
  // to its first point.
  DrawLine(PenX, PenY, x, y, color);
  PenX = x;
  PenY = y;
}

int AxisTickLength() { return ScreenMaxX() > 799 ? 10 : 5; }

// Ticks before the anchor have negative n; the remainder of -3 is -1 and that of -2 is 0, so the
// test works on both sides.
bool AxisTickLabelled(std::int64_t n, Real code) { return code != 0.0L && n % 2 == 0 && n != 0; }

void DrawXAxis(const std::string& title, int axisColor, int textColor, Real x0, Real y0, Real from, Real to,
               Real step, Real code) {
  // The alignment is shared state that the SetTextAlign calls below overwrite, so it is kept here
  // for the last line.
  const std::uint8_t alignH = TextAlignH;
  const std::uint8_t alignV = TextAlignV;
  const int tick = AxisTickLength();
  const int y = ScreenY(y0);
  DrawLine(ScreenX(from), y, ScreenX(to), y, axisColor);
  SetTextAlign(1, 2);
  // With x0 = 0, from = 0, to = 10 and step = 2 the ticks fall at 0, 2, 4, 6 and 8, and the labels
  // at 4 and 8.
  ForEachAxisTick(x0, from, to, step, [&](Real t, std::int64_t n) {
    const int x = ScreenX(t);
    DrawLine(x, y, x, y + tick, axisColor);
    if (AxisTickLabelled(n, code)) DrawText(x, y + tick + CharHeight, RealToText(t, code), textColor);
  });
  SetTextAlign(2, 2);
  DrawText(ScreenX(to), y + 2 * tick + 2 * CharHeight, title, textColor);
  SetTextAlign(alignH, alignV);
}

void RedrawYAxisLabels(int textColor, Real x0, Real y0, Real from, Real to, Real step, Real code, int left,
                       int top, int right, int bottom) {
  const std::uint8_t alignH = TextAlignH;
  const std::uint8_t alignV = TextAlignV;
  const int tick = AxisTickLength();
  // Must equal xt - tick in DrawYAxis, or the labels come back shifted.
  const int labelRight = ScreenX(x0) - 2 * tick;
  SetTextAlign(2, 1);
  ForEachAxisTick(y0, from, to, step, [&](Real t, std::int64_t n) {
    if (!AxisTickLabelled(n, code)) return;
    const std::string label = RealToText(t, code);
    const int y = ScreenY(t);
    // The label's box as DrawText places it: right-aligned, centred on its row.
    const int w = GraphCanvas->TextWidth(label);
    const int h = GraphCanvas->TextHeight(label);
    const int labelLeft = labelRight - w, labelTop = y - h / 2;
    // Boxes that only touch an edge of the rectangle do not meet it, so their labels are skipped.
    if (labelLeft >= right || labelRight <= left || labelTop >= bottom || labelTop + h <= top) return;
    // The drawing's own pixels in and around the label's box (its glyphs may reach a
    // little beyond it), to be put back after the label.
    const int boxLeft = std::max({0, left, labelLeft - 2});
    const int boxRight = std::min({GraphCanvas->Width(), right, labelRight + 2});
    const int boxTop = std::max({0, top, labelTop - 2});
    const int boxBottom = std::min({GraphCanvas->Height(), bottom, labelTop + h + 2});
    const platform::ColorRef white = ColorAt(White);
    std::vector<platform::ColorRef> drawing;
    // Saved row by row; the restoring loop below must run in the same order, because i alone links
    // a pixel to its saved colour.
    for (int py = boxTop; py < boxBottom; ++py)
      for (int px = boxLeft; px < boxRight; ++px) drawing.push_back(GraphCanvas->GetPixel(px, py));
    DrawText(labelRight, y, label, textColor);
    std::size_t i = 0;
    for (int py = boxTop; py < boxBottom; ++py)
      for (int px = boxLeft; px < boxRight; ++px, ++i)
        if (drawing[i] != white) GraphCanvas->SetPixel(px, py, drawing[i]);
  });
  SetTextAlign(alignH, alignV);
}

void DrawYAxis(const std::string& title, int axisColor, int textColor, Real x0, Real y0, Real from, Real to,
               Real step, Real code) {
  const std::uint8_t alignH = TextAlignH;
  const std::uint8_t alignV = TextAlignV;
  const int tick = AxisTickLength();
  // Field width and decimals of the label format, as RealToText reads the code.
  const Real whole = std::trunc(code);
  const int w = static_cast<int>(whole);
  // A code of 5.2 gives w = 5 and d = 2; rounding is needed because the fraction .2 has no exact
  // binary form.
  const int d = static_cast<int>(std::nearbyint((code - whole) * 10.0L));
  const int x = ScreenX(x0);
  DrawLine(x, ScreenY(from), x, ScreenY(to), axisColor);
  const int xt = x - tick;
  SetTextAlign(2, 1);
  ForEachAxisTick(y0, from, to, step, [&](Real t, std::int64_t n) {
    const int y = ScreenY(t);
    DrawLine(xt, y, x, y, axisColor);
    if (AxisTickLabelled(n, code)) DrawText(xt - tick, y, RealToText(t, code), textColor);
  });
  SetTextAlign(2, 2);
  // Clears the label column by its width in characters plus two: for code 5.2, a tick of 5 and a
  // CharWidth of 8 the title ends 5 + 9 * 8 = 77 pixels left of the axis.
  DrawText(x - tick - (w + d + 2) * CharWidth, ScreenY(to), title, textColor);
  SetTextAlign(alignH, alignV);
}
