// The drawing kernel: colour table, drawing state and the drawing primitives.
#include "graphwin/Graph.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/text/Translate.h"

using platform::BrushStyle;
using platform::MakeColor;
using platform::PenStyle;

std::array<ColorRef, 256> ColorTable{};

ColorRef& ColorAt(int index) {
  if (index < 0 || index >= static_cast<int>(ColorTable.size()))
    throw std::out_of_range("colour index " + std::to_string(index) + " outside 0 ... 255");
  return ColorTable[static_cast<std::size_t>(index)];
}

// The colour variables with their fixed indices: one list that the definitions and
// SetColorVariables are both made from.
#define ZG_COLOR_VARIABLES(X) \
  X(Black, 0)                 \
  X(Blue, 1)                  \
  X(Green, 2)                 \
  X(Cyan, 3)                  \
  X(Red, 4)                   \
  X(Magenta, 5)               \
  X(Brown, 6)                 \
  X(LightGray, 7)             \
  X(DarkGray, 8)              \
  X(LightBlue, 9)             \
  X(LightGreen, 10)           \
  X(LightCyan, 11)            \
  X(LightRed, 12)             \
  X(LightMagenta, 13)         \
  X(Yellow, 14)               \
  X(White, 15)

#define ZG_DEFINE(name, index) std::int32_t name = index;
ZG_COLOR_VARIABLES(ZG_DEFINE)
#undef ZG_DEFINE

const std::array<PaletteEntry, 16> DefaultPalette = {{
    {0, 0, 0},     // Black
    {0, 0, 40},    // Blue
    {0, 40, 0},    // Green
    {0, 40, 40},   // Cyan
    {40, 7, 7},    // Red
    {40, 0, 40},   // Magenta
    {40, 30, 0},   // Brown
    {49, 49, 49},  // LightGray
    {26, 26, 26},  // DarkGray
    {0, 0, 63},    // LightBlue
    {9, 63, 9},    // LightGreen
    {0, 63, 63},   // LightCyan
    {63, 10, 10},  // LightRed
    {44, 0, 63},   // LightMagenta
    {63, 63, 18},  // Yellow
    {63, 63, 63},  // White
}};

// The drawing state with its library-start values: one list that the definitions and
// ResetDrawingState are both made from. The text cursor is not part of it: only
// SetTextPos and WriteTextLine move it.
#define ZG_DRAWING_STATE(X)                        \
  X(std::uint8_t, TextAlignH, 0)                   \
  X(std::uint8_t, TextAlignV, 0)                   \
  X(std::int32_t, TextBackColor, 15)               \
  X(ColorRef, FillColor, MakeColor(255, 255, 255)) \
  X(bool, OutlineOn, true)                         \
  X(std::int32_t, OutlineColor, 15)

#define ZG_DEFINE(type, name, start) type name = start;
ZG_DRAWING_STATE(ZG_DEFINE)
#undef ZG_DEFINE
std::int32_t TextCursorX = 0;
std::int32_t TextCursorY = 0;

namespace {

// The main window's background colour, which ClearScreen fills with.
constexpr ColorRef WindowBackground = MakeColor(255, 255, 255);

// Sets every colour variable to its fixed index.
void SetColorVariables() {
#define ZG_RESET(name, index) name = index;
  ZG_COLOR_VARIABLES(ZG_RESET)
#undef ZG_RESET
}

// Measures the text "T" in the surface's current font into CharWidth and CharHeight.
void MeasureCharSize() {
  CharWidth = GraphCanvas->TextWidth("T");
  CharHeight = GraphCanvas->TextHeight("T");
}

// One colour component c scaled by k/255, rounded to nearest with ties to even.
int ScaleComponent(int c, Real k) { return static_cast<int>(std::nearbyint(static_cast<Real>(c) / 255.0L * k)); }

}  // namespace

void ResetDrawingState() {
#define ZG_RESET(type, name, start) name = start;
  ZG_DRAWING_STATE(ZG_RESET)
#undef ZG_RESET
  ColorTable.fill(0);
  SetColorVariables();
}

void SetDefaultColors() {
  if (ColorMode != 0) {
    ColorAt(Black) = MakeColor(0, 0, 0);
    ColorAt(Blue) = MakeColor(0, 0, 255);
    ColorAt(Green) = MakeColor(0, 128, 0);
    ColorAt(Cyan) = MakeColor(0, 0, 128);
    ColorAt(Red) = MakeColor(255, 0, 0);
    ColorAt(Magenta) = MakeColor(128, 0, 128);
    ColorAt(Brown) = MakeColor(128, 0, 0);
    ColorAt(LightGray) = MakeColor(192, 192, 192);
    ColorAt(DarkGray) = MakeColor(128, 128, 128);
    ColorAt(LightBlue) = MakeColor(0, 255, 255);
    ColorAt(LightGreen) = MakeColor(0, 255, 0);
    ColorAt(LightCyan) = MakeColor(128, 128, 0);
    ColorAt(LightRed) = MakeColor(0, 128, 128);
    ColorAt(LightMagenta) = MakeColor(255, 0, 255);
    ColorAt(Yellow) = MakeColor(255, 255, 0);
    ColorAt(White) = MakeColor(255, 255, 255);
  } else {
    for (int i = 0; i < 15; ++i) ColorAt(i) = MakeColor(0, 0, 0);
    ColorAt(15) = MakeColor(255, 255, 255);
  }
}

void SetPaletteRGB(int index, int scale, int r, int g, int b) {
  // The products are not clamped; the sum wraps like the platform's 32-bit colour value.
  const std::int64_t sum = static_cast<std::int64_t>(scale) * r + 256 * (static_cast<std::int64_t>(scale) * g) +
                           65536 * (static_cast<std::int64_t>(scale) * b);
  const auto c = static_cast<ColorRef>(static_cast<std::uint64_t>(sum));
  GraphCanvas->SetPixel(0, 0, c);
  ColorAt(index) = GraphCanvas->GetPixel(0, 0);
}

void InitPalette() {
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = DefaultPalette[static_cast<std::size_t>(i % 16)];
    SetPaletteRGB(i, 4, e.r, e.g, e.b);
  }
  SetColorVariables();
  SetPaletteRGB(15, 1, 255, 255, 255);
  SetTextBack(White);
}

void ClearScreen() {
  StatusText.clear();
  const ColorRef brush = GraphCanvas->BrushColor();
  GraphCanvas->SetBrushColor(WindowBackground);
  GraphCanvas->FillRect(platform::Rect{0, 0, ScreenWidth, ScreenHeight});
  GraphCanvas->SetBrushColor(brush);
}

int ScreenMaxX() { return GraphCanvas->Width() - 1; }

int ScreenMaxY() { return GraphCanvas->Height() - 1; }

void DrawLine(int x1, int y1, int x2, int y2, int color) {
  GraphCanvas->SetPenColor(ColorAt(color));
  GraphCanvas->PolyLine(x1, y1, x2, y2);
}

void SetTextAlign(std::uint8_t h, std::uint8_t v) {
  TextAlignH = h;
  TextAlignV = v;
}

void SetTextBack(int color) { TextBackColor = color; }

void DrawText(int x, int y, const std::string& text, int color) {
  const ColorRef brushColor = GraphCanvas->BrushColor();
  const BrushStyle brushStyle = GraphCanvas->GetBrushStyle();
  if (TextBackColor == -1) {
    GraphCanvas->SetBrushStyle(BrushStyle::Clear);
  } else {
    GraphCanvas->SetBrushColor(ColorAt(TextBackColor));
    GraphCanvas->SetBrushStyle(BrushStyle::Solid);
  }
  const int w = GraphCanvas->TextWidth(text);
  const int h = GraphCanvas->TextHeight(text);
  GraphCanvas->SetFontColor(ColorAt(color));
  // Alignment values other than 0, 1 and 2 leave that coordinate as given.
  int left = x;
  if (TextAlignH == 1)
    left = x - w / 2;
  else if (TextAlignH == 2)
    left = x - w;
  int top = y;
  if (TextAlignV == 0)
    top = y - h;
  else if (TextAlignV == 1)
    top = y - h / 2;
  GraphCanvas->TextOut(left, top, text);
  // Colour first: setting a colour turns a clear brush solid.
  GraphCanvas->SetBrushColor(brushColor);
  GraphCanvas->SetBrushStyle(brushStyle);
}

void SetFill(int intensity, int color, int outline) {
  Real k = std::nearbyint(static_cast<Real>(intensity) * 1.15L);
  if (k > 255.0L) k = 255.0L;
  const ColorRef c = ColorAt(color);
  FillColor = MakeColor(ScaleComponent(platform::RedOf(c), k), ScaleComponent(platform::GreenOf(c), k),
                        ScaleComponent(platform::BlueOf(c), k));
  GraphCanvas->SetBrushColor(FillColor);
  OutlineOn = outline != color;
  OutlineColor = outline;
}

void FillBar(int x, int y, int width, int height) {
  const int l = x, t = y, r = x + width, b = y + height;
  const PenStyle penStyle = GraphCanvas->GetPenStyle();
  const ColorRef brushColor = GraphCanvas->BrushColor();
  GraphCanvas->SetBrushColor(FillColor);
  GraphCanvas->FillRect(platform::Rect{l, t, r, b});
  GraphCanvas->SetPenStyle(PenStyle::Solid);
  if (OutlineOn) {
    DrawLine(l, t, r, t, OutlineColor);
    DrawLine(r, t, r, b, OutlineColor);
    DrawLine(r, b, l, b, OutlineColor);
    DrawLine(l, b, l, t, OutlineColor);
  }
  GraphCanvas->SetPenStyle(penStyle);
  GraphCanvas->SetBrushColor(brushColor);
}

void SetFont(const std::string& name, int size, int bold) {
  GraphCanvas->SetFontName(name);
  GraphCanvas->SetFontSize(size);
  GraphCanvas->SetFontBold(bold == 1);
  MeasureCharSize();
}

void SetFontSize(int size) {
  GraphCanvas->SetFontSize(size);
  MeasureCharSize();
}

void SetPenWidth(int width) { GraphCanvas->SetPenWidth(width); }

void DrawEllipse(int cx, int cy, int rx, int ry) {
  const ColorRef penColor = GraphCanvas->PenColor();
  GraphCanvas->SetPenColor(ColorAt(OutlineColor));
  GraphCanvas->Ellipse(cx - rx, cy - ry, cx + rx, cy + ry);
  GraphCanvas->SetPenColor(penColor);
}

void SetTextPos(int x, int y) {
  TextCursorX = x;
  TextCursorY = y;
}

void WriteTextLine(const std::string& text) {
  DrawText(TextCursorX, TextCursorY, text, Black);
  TextCursorX = CharWidth;
  if (TextCursorY < ScreenHeight) TextCursorY += CharHeight;
}

std::string RealToText(Real value, Real code) {
  const Real whole = std::trunc(code);
  const int w = static_cast<int>(whole);
  const int d = static_cast<int>(std::nearbyint((code - whole) * 10.0L));
  if (d > 0) return platform::Formatted("%*.*Lf", w + d + 2, d, value);
  const Real rounded = std::nearbyint(value);
  // Integers beyond the 64-bit range are printed from the rounded Real itself.
  if (std::fabs(rounded) < 9.0e18L) return platform::Formatted("%*lld", w, static_cast<long long>(rounded));
  return platform::Formatted("%*.0Lf", w, rounded);
}
