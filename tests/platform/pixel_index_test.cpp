// The tests' checked index into rows of pixels: row by row, top row first, and a pixel
// outside the rows is refused rather than wrapped to another place.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

#include "tests/support/pixel_index.h"

namespace {

using testsupport::PixelCount;
using testsupport::PixelIndex;

TEST(PixelIndex, CountsRowByRow) {
  EXPECT_EQ(PixelIndex(0, 0, 3), 0u);
  EXPECT_EQ(PixelIndex(2, 0, 3), 2u);
  EXPECT_EQ(PixelIndex(0, 1, 3), 3u);
  EXPECT_EQ(PixelIndex(1025, 769, 1026), std::size_t{769} * 1026 + 1025);
  // Rows of 70000 pixels: the product does not overflow int.
  EXPECT_EQ(PixelIndex(5, 40000, 70000), std::size_t{40000} * 70000 + 5);
  EXPECT_EQ(PixelCount(70000, 40000), std::size_t{70000} * 40000);
  EXPECT_EQ(PixelCount(0, 5), 0u);
  EXPECT_EQ(PixelCount(5, 0), 0u);
}

TEST(PixelIndex, RefusesPixelsOutsideTheRows) {
  struct Case {
    int x, y, width;
  };
  const Case outside[] = {{-1, 0, 3}, {3, 0, 3}, {0, -1, 3}, {4, 2, 3}, {0, 0, 0}, {0, 0, -2}};
  for (const Case& c : outside) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") in rows of " << c.width);
    EXPECT_THROW(PixelIndex(c.x, c.y, c.width), std::out_of_range);
  }
  EXPECT_THROW(PixelCount(-1, 4), std::out_of_range);
  EXPECT_THROW(PixelCount(4, -1), std::out_of_range);
}

}  // namespace
