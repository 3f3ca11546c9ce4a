// The drawing kernel: colour table, drawing primitives, pictures and text pages.
//
// Every operation paints on GraphCanvas (FensterGrafState.h) in window pixels; colour
// arguments are indices into ColorTable.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphwin/FensterGrafState.h"
#include "math/Real.h"
#include "platform/raster/Canvas.h"

using platform::ColorRef;

// 256 colour values, all black until SetDefaultColors and InitPalette fill them.
extern std::array<ColorRef, 256> ColorTable;
// The entry of a colour index; an index outside 0 ... 255 is a fault of the caller
// and throws std::out_of_range.
ColorRef& ColorAt(int index);

// The sixteen colour variables: indices into ColorTable.
extern std::int32_t Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray, DarkGray, LightBlue, LightGreen,
    LightCyan, LightRed, LightMagenta, Yellow, White;

// The 16-colour palette with components 0 ... 63, in index order.
struct PaletteEntry {
  std::uint8_t r, g, b;
};
extern const std::array<PaletteEntry, 16> DefaultPalette;

// Drawing state.
extern std::uint8_t TextAlignH;
extern std::uint8_t TextAlignV;
extern std::int32_t TextBackColor;
extern ColorRef FillColor;
extern bool OutlineOn;
extern std::int32_t OutlineColor;
extern std::int32_t TextCursorX;
extern std::int32_t TextCursorY;

// Puts the drawing state back to its library-start values (done once at library start).
void ResetDrawingState();

// Colour-table defaults of window creation for the current ColorMode.
void SetDefaultColors();
// ColorTable[index] := the colour (scale*r, scale*g, scale*b) as the surface shows it.
void SetPaletteRGB(int index, int scale, int r, int g, int b);
// Loads the 16-colour palette into all 256 entries, sets the colour variables and the text background.
void InitPalette();
// Empties StatusText and fills the screen with the window's background colour.
void ClearScreen();
// The largest x and y inside the main window.
int ScreenMaxX();
int ScreenMaxY();
// Line from (x1, y1) to (x2, y2) in the current pen width; the end point is not painted.
void DrawLine(int x1, int y1, int x2, int y2, int color);
// Text alignment: h 0 left, 1 centre, 2 right; v 0 bottom, 1 centre, 2 top.
void SetTextAlign(std::uint8_t h, std::uint8_t v);
// Colour index of the box behind text, or -1 for none.
void SetTextBack(int color);
// One line of text placed by the alignment, on the text background box.
void DrawText(int x, int y, const std::string& text, int color);
// Fill colour scaled by intensity 0 ... 255, brush colour, outline on unless outline = colour.
void SetFill(int intensity, int color, int outline);
// Filled rectangle x ... x+width-1, y ... y+height-1 with the outline along x, x+width, y, y+height.
void FillBar(int x, int y, int width, int height);
// Font name, size in points and weight (bold = 1); re-measures CharWidth and CharHeight.
void SetFont(const std::string& name, int size, int bold);
// Font size in points; re-measures CharWidth and CharHeight.
void SetFontSize(int size);
// Pen width in pixels for all later lines, outlines and ellipses.
void SetPenWidth(int width);
// Ellipse around (cx, cy) with radii rx, ry, outlined in OutlineColor and filled with the brush.
void DrawEllipse(int cx, int cy, int rx, int ry);
// Moves the text cursor of WriteTextLine.
void SetTextPos(int x, int y);
// Writes text at the text cursor in Black and moves the cursor to the next line.
void WriteTextLine(const std::string& text);
// A number formatted by a width.decimals code (3 -> "%3d" rounded, 2.1 -> "%5.1f").
std::string RealToText(Real value, Real code);

// Start screen: font, cleared screen, optionally the program's text page and picture.
void OpenGraphics(bool showText, bool showPicture, const std::string& fontName, int fontSize, int bold);
// Writes the window rectangle x1 ... x2, y1 ... y2 (corners included) as a BMP file, or
// as a PNG file when the name ends in ".png" (any letter case); throws
// platform::PlatformError when it cannot be written.
void SavePicture(const std::string& fileName, int x1, int y1, int x2, int y2);
// The same under the first name nameOf(n), n = first, first + 1, ..., under which no
// file exists; the name is taken atomically and nothing is replaced. Returns n.
int SaveNewPicture(const std::function<std::string(int)>& nameOf, int first, int x1, int y1, int x2, int y2);
// Draws a BMP file at (x, y), or centred when it is PictureFileName; nothing when unreadable.
void ShowPicture(const std::string& fileName, int x, int y);
// Draws a text file as a page of text and sets PageShown; nothing when unreadable.
void ShowTextFile(const std::string& fileName, int fontSize);
// Reads a page's text file (a title page, a text page) into lines. A file that exists
// but cannot be read as a page (an error, longer than MaxTextFileBytes, no regular file)
// is reported once per file name (ReportError: the error box, or stderr in a batch run)
// and gives false, so that the caller goes on without the page.
bool ReadPageLines(const std::string& fileName, std::vector<std::string>& lines);
// Forgets which page files were reported (the library's start does, for a new run).
void ForgetReportedPages();
// Whether the file exists and can be opened for reading (an empty name cannot).
bool FileReadable(const std::string& fileName);
