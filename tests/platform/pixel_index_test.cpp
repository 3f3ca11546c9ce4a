// The tests' index into rows of pixels: row by row, top row first, and a pixel outside
// the rows is refused rather than wrapped to another place.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

#include "tests/support/pixel_index.h"

namespace {

using testsupport::PixelCount;
using testsupport::PixelIndex;

TEST(PixelIndex, CountsRowByRow) {
  EXPECT_EQ(PixelIndex(3, 0, 0), 0u);
  EXPECT_EQ(PixelIndex(3, 2, 0), 2u);
  EXPECT_EQ(PixelIndex(3, 0, 1), 3u);
  EXPECT_EQ(PixelIndex(1026, 1025, 769), std::size_t{769} * 1026 + 1025);
  // Rows of 70000 pixels: the product does not overflow int.
  EXPECT_EQ(PixelIndex(70000, 5, 40000), std::size_t{40000} * 70000 + 5);
  EXPECT_EQ(PixelCount(70000, 40000), std::size_t{70000} * 40000);
  EXPECT_EQ(PixelCount(0, 5), 0u);
}

TEST(PixelIndex, RefusesPixelsOutsideTheRows) {
  struct Case {
    int width, x, y;
  };
  const Case outside[] = {{3, -1, 0}, {3, 3, 0}, {3, 0, -1}, {3, 4, 2}, {0, 0, 0}, {-2, 0, 0}};
  for (const Case& c : outside) {
    SCOPED_TRACE(testing::Message() << c.width << ": " << c.x << "," << c.y);
    EXPECT_THROW(PixelIndex(c.width, c.x, c.y), std::out_of_range);
  }
  EXPECT_THROW(PixelCount(-1, 4), std::out_of_range);
  EXPECT_THROW(PixelCount(4, -1), std::out_of_range);
}

}  // namespace
