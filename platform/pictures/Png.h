// Pictures as PNG files (libpng).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pictures/Bmp.h"

namespace platform {

// The bitmap as the contents of a PNG file: 8-bit grey when it is monochrome (black and
// white), else 8-bit RGB; the same pixels as SaveBmp writes. Throws PlatformError when
// the encoder fails.
std::vector<unsigned char> EncodePng(const Bitmap& bmp);

// Reads PNG file contents held in memory into a bitmap (any PNG libpng reads; an alpha
// channel is composed on black). Throws PlatformError for data that is not a valid PNG.
Bitmap DecodePng(const std::vector<unsigned char>& data);

// Writes a bitmap as a PNG file by the rules of WriteFileReplacing (FileWrite.h), as
// SaveBmp does; throws PlatformError "Die Datei ... kann nicht geschrieben werden: ...".
void SavePng(const std::string& fileName, const Bitmap& bmp);

// Writes the canvas rectangle r as a PNG file (8-bit grey when monochrome: white stays
// white, every other colour turns black; outside the canvas: black), one row at a time
// into the encoder and from it into the file, with no copy of the picture and no buffer
// of the whole file; by the rules of WriteFileReplacing.
void SaveCanvasPng(const std::string& fileName, const Canvas& canvas, const Rect& r, bool monochrome);

// The same under the first free name nameOf(n), n = first, first + 1, ...
// (WriteFileUnderFreeName); returns n.
int SaveCanvasPngUnderFreeName(const std::function<std::string(int)>& nameOf, int first, const Canvas& canvas,
                               const Rect& r, bool monochrome);

}  // namespace platform
