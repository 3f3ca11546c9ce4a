// Exact-pixel tests of anti-aliased text over white and over other colours: every pixel
// is the font colour blended over the background by the glyph's coverage.
#include <gtest/gtest.h>

#include <string>

#include "platform/raster/Canvas.h"
#include "platform/raster/Font.h"

namespace platform {
namespace {

constexpr ColorRef kWhite = MakeColor(255, 255, 255);

// One channel of the font colour f blended over the background b with coverage k of 255.
int Channel(int f, int b, int k) { return (f * k + b * (255 - k) + 127) / 255; }

// The text in colour c over a background of colour back, with a clear brush.
Canvas TextOver(ColorRef back, ColorRef c, const std::string& text) {
  Canvas canvas(90, 24);
  canvas.SetBrushColor(back);
  canvas.FillRect(Rect{0, 0, 90, 24});
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.SetFontName("Courier");
  canvas.SetFontSize(10);
  canvas.SetFontColor(c);
  canvas.TextOut(2, 3, text);
  return canvas;
}

TEST(TextBlend, EveryPixelIsTheFontColorBlendedByItsCoverage) {
  if (FindFont("Courier", 10, false) == nullptr) GTEST_SKIP() << "no fonts installed";
  const std::string text = "Datum = 01.01. \xB0\xE4";
  // Black over white shows the coverage k of each pixel as 255 - k in every channel.
  const Canvas black = TextOver(kWhite, MakeColor(0, 0, 0), text);
  struct Case {
    const char* name;
    ColorRef back, font;
  };
  const Case cases[] = {
      {"orange over white", kWhite, MakeColor(200, 100, 30)},
      {"blue over white", kWhite, MakeColor(0, 0, 255)},
      {"orange over white again", kWhite, MakeColor(200, 100, 30)},
      {"orange over grey", MakeColor(120, 130, 140), MakeColor(200, 100, 30)},
      {"white over black", MakeColor(0, 0, 0), kWhite},
  };
  int partial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Canvas got = TextOver(c.back, c.font, text);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 90; ++x) {
        const ColorRef ref = black.GetPixel(x, y);
        ASSERT_EQ(RedOf(ref), GreenOf(ref));
        const int k = 255 - RedOf(ref);
        partial += k > 0 && k < 255;
        const ColorRef px = got.GetPixel(x, y);
        ASSERT_EQ(RedOf(px), Channel(RedOf(c.font), RedOf(c.back), k)) << x << "," << y;
        ASSERT_EQ(GreenOf(px), Channel(GreenOf(c.font), GreenOf(c.back), k)) << x << "," << y;
        ASSERT_EQ(BlueOf(px), Channel(BlueOf(c.font), BlueOf(c.back), k)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(partial, 50) << "the text is anti-aliased";
}

}  // namespace
}  // namespace platform
