// Pictures as PNG files (libpng).
#pragma once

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

}  // namespace platform
