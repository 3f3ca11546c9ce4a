// Where two pictures differ, as a golden-picture comparison reports it: how many pixels
// and the first of them in reading order (top row first, left to right), with both
// colours, so a failure shows where to look.
#pragma once

#include <cstdio>
#include <string>

#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"

namespace testsupport {

struct PictureDifference {
  long count = 0;  // pixels of another colour; pictures of two sizes count every pixel
  bool sizesDiffer = false;
  int x = -1, y = -1;  // the first of them
  platform::ColorRef expected = 0, actual = 0;
};

// Compares the colours (the low 24 bits) of every pixel of two pictures.
inline PictureDifference ComparePictures(const platform::Bitmap& expected, const platform::Bitmap& actual) {
  PictureDifference d;
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    d.sizesDiffer = true;
    d.count = static_cast<long>(expected.Width()) * expected.Height();
    return d;
  }
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const platform::ColorRef e = expected.Pixel(x, y) & 0xFFFFFFu, a = actual.Pixel(x, y) & 0xFFFFFFu;
      if (e == a) continue;
      if (d.count++ == 0) {
        d.x = x;
        d.y = y;
        d.expected = e;
        d.actual = a;
      }
    }
  }
  return d;
}

// A colour as #RRGGBB.
inline std::string ColorText(platform::ColorRef c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
  return text;
}

// "2 pixels differ, the first at (5, 2): expected #FFFFFF, actual #FC2828", or the two
// sizes; empty when the pictures are the same.
inline std::string DescribeDifference(const PictureDifference& d, const platform::Bitmap& expected,
                                      const platform::Bitmap& actual) {
  if (d.sizesDiffer)
    return "sizes differ: " + std::to_string(expected.Width()) + "x" + std::to_string(expected.Height()) +
           " expected, " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height()) + " actual";
  if (d.count == 0) return {};
  return std::to_string(d.count) + (d.count == 1 ? " pixel differs" : " pixels differ") + ", the first at (" +
         std::to_string(d.x) + ", " + std::to_string(d.y) + "): expected " + ColorText(d.expected) + ", actual " +
         ColorText(d.actual);
}

}  // namespace testsupport
