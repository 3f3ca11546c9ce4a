// The BMP file format: bitmaps and canvas rectangles as BMP files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "platform/text/PlatformError.h"

namespace platform {

// Reads an uncompressed BMP file of 1, 4, 8, 24 or 32 bits per pixel; throws
// PlatformError with a clear message for a missing, broken or truncated file.
Bitmap LoadBmp(const std::string& fileName);

// Decodes BMP file contents held in memory; the same rules as LoadBmp.
Bitmap DecodeBmp(const std::vector<unsigned char>& data);

// Writes a bitmap as a BMP file: 1 bit per pixel when it is monochrome, else 24 bits.
// By the rules of WriteFileReplacing (FileWrite.h): a failed write leaves no
// half-written file; throws PlatformError on failure.
void SaveBmp(const std::string& fileName, const Bitmap& bmp);

// Writes the canvas rectangle r as a BMP file (1 bit per pixel when monochrome: white
// stays white, every other colour turns black; outside the canvas: black), one row at a
// time, with no copy of the whole picture; by the rules of WriteFileReplacing.
void SaveCanvasBmp(const std::string& fileName, const Canvas& canvas, const Rect& r, bool monochrome);

// The same under the first free name nameOf(n), n = first, first + 1, ..., which is
// taken atomically and never replaces anything (WriteFileUnderFreeName); returns n.
int SaveCanvasBmpUnderFreeName(const std::function<std::string(int)>& nameOf, int first, const Canvas& canvas,
                               const Rect& r, bool monochrome);

// The pixels of a canvas rectangle as a bitmap (outside the canvas: black). A
// monochrome bitmap keeps white as white and turns every other colour black.
Bitmap CanvasToBitmap(const Canvas& canvas, const Rect& r, bool monochrome = false);

}  // namespace platform
