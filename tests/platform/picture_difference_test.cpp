// The golden-picture comparison's report: the count and the first differing pixel in
// reading order, with both colours.
#include <gtest/gtest.h>

#include <string>

#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"
#include "tests/support/picture_difference.h"

namespace {

using platform::Bitmap;
using platform::MakeColor;
using testsupport::ComparePictures;
using testsupport::DescribeDifference;

TEST(PictureDifference, NamesTheFirstDifferingPixelInReadingOrder) {
  const Bitmap want(8, 9);
  Bitmap got = want;
  got.SetPixel(1, 7, MakeColor(0, 0, 160));
  got.SetPixel(5, 2, MakeColor(252, 40, 40));  // an earlier row, a later column
  const auto d = ComparePictures(want, got);
  EXPECT_EQ(d.count, 2);
  EXPECT_EQ(d.x, 5);
  EXPECT_EQ(d.y, 2);
  EXPECT_EQ(d.expected, MakeColor(255, 255, 255));
  EXPECT_EQ(d.actual, MakeColor(252, 40, 40));
  EXPECT_EQ(DescribeDifference(d, want, got),
            "2 pixels differ, the first at (5, 2): expected #FFFFFF, actual #FC2828");
}

TEST(PictureDifference, SamePicturesSizesAndTheHighByte) {
  const Bitmap want(4, 3);
  Bitmap got = want;
  got.SetPixel(3, 2, want.Pixel(3, 2) | 0xFF000000u);  // no colour of its own
  EXPECT_EQ(ComparePictures(want, got).count, 0);
  EXPECT_EQ(DescribeDifference(ComparePictures(want, got), want, got), "");
  const Bitmap other(3, 4);
  const auto d = ComparePictures(want, other);
  EXPECT_TRUE(d.sizesDiffer);
  EXPECT_EQ(DescribeDifference(d, want, other), "sizes differ: 4x3 expected, 3x4 actual");
}

}  // namespace
