// Zoom of the window backend: factors, the desktop's scale, and the enlarged screen.
#include "platform/screens/sdl/Zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/EventLoop.h"
#include "tests/support/pixel_index.h"

using platform::Canvas;
using platform::ColorRef;
using platform::MakeColor;
using platform::Rect;
using platform::ZoomedScreen;

namespace {

// Fills the whole canvas with one colour.
void PaintAll(Canvas& c, ColorRef color) {
  c.SetBrushColor(color);
  c.FillRect(Rect{0, 0, c.Width(), c.Height()});
}

TEST(ZoomTest, FactorsFromOneToFourWithAPoint) {
  struct Case {
    const char* text;
    bool ok;
    double factor;
  };
  const Case cases[] = {{"1", true, 1},
                        {"2", true, 2},
                        {"1.5", true, 1.5},
                        {"4", true, 4},
                        {"4.0", true, 4},
                        {"1.25", true, 1.25},
                        {"0.5", false, 0},
                        {"4.01", false, 0},
                        {"5", false, 0},
                        {"", false, 0},
                        {"1,5", false, 0},
                        {".5", false, 0},
                        {"2.", false, 0},
                        {"-2", false, 0},
                        {"2x", false, 0},
                        {"1e0", false, 0},
                        {"max", true, platform::LargestZoom},
                        {"MAX", false, 0},
                        {"02", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double f = -1;
    EXPECT_EQ(platform::ParseZoom(c.text, f), c.ok);
    if (c.ok) {
      EXPECT_EQ(f, c.factor);
    }
  }
}

// The factor a window takes never leaves the program a screen smaller than its layout
// of 1024x768: a larger request is capped, in hundredths, with a note that says so.
TEST(ZoomTest, TheFactorKeepsTheLayoutsScreen) {
  struct Case {
    double requested;
    int width, height;
    double used;
    bool noted;
  };
  const Case cases[] = {
      {2, 1920, 1080, 1.40, true},    // --zoom 2 on a 1080p projector
      {1.5, 1920, 1080, 1.40, true},  // the factor the README used to recommend
      {1.25, 1920, 1080, 1.25, false},
      {2, 1024, 768, 1, true},  // GDK_SCALE=2 on a laptop of 1024x768
      {1, 800, 600, 1, false},  // a smaller screen stays as it is
      {2, 3840, 2160, 2, false},
      {4, 7680, 4320, 4, false},
      {2, 2048, 1536, 2, false},
      {platform::LargestZoom, 1920, 1080, 1.40, false},
      {platform::LargestZoom, 3840, 2160, 2.81, false},
      {platform::LargestZoom, 1024, 768, 1, false},
      {platform::LargestZoom, 16384, 16384, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requested) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string note = "old";
    const double used = platform::FittingZoom(c.requested, c.width, c.height, "zoom", note);
    EXPECT_DOUBLE_EQ(used, c.used);
    EXPECT_EQ(!note.empty(), c.noted) << note;
    const platform::ZoomedScreen screen(used, c.width, c.height);
    EXPECT_GE(screen.Width(), std::min(c.width, platform::LayoutWidth));
    EXPECT_GE(screen.Height(), std::min(c.height, platform::LayoutHeight));
  }
  std::string note;
  platform::FittingZoom(2, 1920, 1080, "the desktop's scale", note);
  EXPECT_EQ(note,
            "the desktop's scale 2 would leave the program a screen of 960x540, smaller than the 1024x768 its "
            "layout needs; zoom 1.40 is used");
}

// Windows' scale setting from the monitor's DPI: 96 is 100 %.
TEST(ZoomTest, ScaleFromAMonitorsDpi) {
  const std::pair<double, double> cases[] = {{96, 1}, {120, 1.25}, {144, 1.5}, {192, 2},
                                             {72, 1}, {0, 1},      {-5, 1},    {480, 4}};
  for (const auto& [dpi, scale] : cases) EXPECT_DOUBLE_EQ(platform::DpiScale(dpi), scale) << dpi;
}

TEST(ZoomTest, DesktopScaleFromGdkScaleOrXftDpi) {
  struct Case {
    const char* name;
    const char* gdk;
    const char* resources;
    double scale;
  };
  const Case cases[] = {
      {"nothing set", nullptr, "", 1},
      {"Xft.dpi 192", nullptr, "Xcursor.size:\t24\nXft.dpi:\t192\n", 2},
      {"Xft.dpi 144", nullptr, "Xft.dpi: 144", 1.5},
      {"Xft.dpi 96", nullptr, "Xft.dpi:\t96\n", 1},
      {"Xft.dpi below 96", nullptr, "Xft.dpi:\t72\n", 1},
      {"Xft.dpi beyond four times", nullptr, "Xft.dpi:\t600\n", 4},
      {"another resource's dpi", nullptr, "Foo.Xft.dpi:\t192\n", 1},
      {"GDK_SCALE 2", "2", "", 2},
      {"GDK_SCALE before Xft.dpi", "1", "Xft.dpi:\t192\n", 1},
      {"GDK_SCALE not a whole number", "1.5", "Xft.dpi:\t144\n", 1.5},
      {"GDK_SCALE empty", "", "Xft.dpi:\t192\n", 2},
      {"GDK_SCALE garbage", "x", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DesktopScale(c.gdk, c.resources), c.scale);
  }
}

TEST(ZoomTest, LogicalScreenAndMousePositions) {
  const ZoomedScreen two(2, 3840, 2160);
  EXPECT_EQ(two.Width(), 1920);
  EXPECT_EQ(two.Height(), 1080);
  EXPECT_EQ(two.LogicalX(0), 0);
  EXPECT_EQ(two.LogicalX(1), 0);
  EXPECT_EQ(two.LogicalX(2), 1);
  EXPECT_EQ(two.LogicalY(2159), 1079);
  const ZoomedScreen projector(1.5, 1920, 1080);
  EXPECT_EQ(projector.Width(), 1280);
  EXPECT_EQ(projector.Height(), 720);
  EXPECT_EQ(projector.LogicalX(1919), 1279);
  EXPECT_EQ(projector.LogicalX(3), 2);
  // A screen that the factor does not divide: the rest is a strip beyond the last pixel.
  const ZoomedScreen odd(2, 1365, 767);
  EXPECT_EQ(odd.Width(), 682);
  EXPECT_EQ(odd.Height(), 383);
  EXPECT_EQ(odd.LogicalX(1364), 681);
}

// A physical screen for Present, with a border of guard pixels around it that must stay
// untouched; px(x, y) reads it, written() counts the pixels written.
struct Frame {
  static constexpr ColorRef Unwritten = 0xDEADBEEFu;
  int w, h;
  std::vector<ColorRef> pixels;
  Frame(int width, int height)
      : w(width), h(height), pixels(testsupport::PixelCount(width + 2, height + 2), Unwritten) {}
  ZoomedScreen::Frame Target() { return {pixels.data() + (w + 2) + 1, w + 2}; }
  ColorRef px(int x, int y) const { return pixels[testsupport::PixelIndex(x + 1, y + 1, w + 2)]; }
  int Written() const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += px(x, y) != Unwritten;
    return n;
  }
  bool GuardsIntact() const {
    for (int y = -1; y <= h; ++y)
      for (int x = -1; x <= w; ++x)
        if ((x < 0 || y < 0 || x == w || y == h) && px(x, y) != Unwritten) return false;
    return true;
  }
};

TEST(ZoomTest, WholeFactorMakesBlocksWithTheOverlayOverTheCanvas) {
  Canvas main(5, 4);
  PaintAll(main, MakeColor(255, 255, 255));
  main.SetPixel(1, 1, MakeColor(255, 0, 0));
  main.SetPixel(4, 3, MakeColor(0, 0, 255));
  platform::Window dialog(2, 1);
  PaintAll(dialog.GetCanvas(), MakeColor(0, 255, 0));
  dialog.SetPosition(2, 2);
  ZoomedScreen zoom(3, 16, 13);  // 5 x 4 with a strip of one column and one row
  Frame f(16, 13);
  const Rect p = zoom.Present(main, {&dialog}, Rect{0, 0, 5, 4}, f.Target());
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
  EXPECT_EQ(p.right, 16);
  EXPECT_EQ(p.bottom, 13);
  ASSERT_EQ(f.Written(), 16 * 13);
  EXPECT_TRUE(f.GuardsIntact());
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 16; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const int lx = std::min(x / 3, 4), ly = std::min(y / 3, 3);
      ColorRef want = main.GetPixel(lx, ly);
      if (ly == 2 && (lx == 2 || lx == 3)) want = MakeColor(0, 255, 0);
      EXPECT_EQ(f.px(x, y), want);
    }
  // Presented again unchanged, nothing is written; one changed pixel in a large dirty
  // rectangle: its block only.
  Frame g(16, 13);
  EXPECT_TRUE(zoom.Present(main, {&dialog}, Rect{0, 0, 5, 4}, g.Target()).Empty());
  EXPECT_EQ(g.Written(), 0);
  main.SetPixel(1, 1, MakeColor(0, 0, 0));
  const Rect q = zoom.Present(main, {&dialog}, Rect{0, 0, 4, 3}, g.Target());
  EXPECT_EQ(q.left, 3);
  EXPECT_EQ(q.top, 3);
  EXPECT_EQ(q.right, 6);
  EXPECT_EQ(q.bottom, 6);
  EXPECT_EQ(g.Written(), 9);
  EXPECT_EQ(g.px(4, 4), MakeColor(0, 0, 0));
  // Two changes far apart: the rectangle around both is reported, but only their blocks
  // are written (the one in the corner with the strip left over).
  main.SetPixel(0, 0, MakeColor(0, 0, 0));
  main.SetPixel(4, 3, MakeColor(255, 0, 0));
  Frame two(16, 13);
  const Rect both = zoom.Present(main, {&dialog}, Rect{0, 0, 5, 4}, two.Target());
  EXPECT_EQ(both.right, 16);
  EXPECT_EQ(both.bottom, 13);
  EXPECT_EQ(two.Written(), 3 * 3 + 4 * 4);
  EXPECT_EQ(two.px(15, 12), MakeColor(255, 0, 0));
  EXPECT_EQ(two.px(2, 2), MakeColor(0, 0, 0));
  // After the frame lost its contents, all of the rectangle is written again.
  zoom.Invalidate();
  Frame h(16, 13);
  zoom.Present(main, {&dialog}, Rect{0, 0, 5, 4}, h.Target());
  EXPECT_EQ(h.Written(), 16 * 13);
}

TEST(ZoomTest, SmoothFactorBlendsNeighboursAndCoversWhatAChangeReaches) {
  Canvas main(8, 6);
  PaintAll(main, MakeColor(0, 0, 0));
  main.SetPixel(4, 3, MakeColor(200, 100, 40));
  ZoomedScreen zoom(1.5, 12, 9);
  ASSERT_EQ(zoom.Width(), 8);
  ASSERT_EQ(zoom.Height(), 6);
  Frame all(12, 9);
  zoom.Present(main, {}, Rect{0, 0, 8, 6}, all.Target());
  ASSERT_EQ(all.Written(), 12 * 9);
  EXPECT_TRUE(all.GuardsIntact());
  // Physical pixel (6, 4) has its centre at logical (6.5 / 1.5 - 0.5, 4.5 / 1.5 - 0.5) =
  // (3.83, 2.5): 83 % of column 4 and half of row 3, a blend of the pixel and black.
  const ColorRef c = all.px(6, 4);
  EXPECT_GT(platform::RedOf(c), 0);
  EXPECT_LT(platform::RedOf(c), 200);
  EXPECT_NEAR(platform::GreenOf(c) * 2.0, platform::RedOf(c), 2.0);
  // Far from the pixel the screen stays black; the colour never exceeds the pixel's.
  EXPECT_EQ(all.px(0, 0), 0u);
  EXPECT_EQ(all.px(11, 8), 0u);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      EXPECT_LE(platform::RedOf(all.px(x, y)), 200);
      EXPECT_LE(platform::BlueOf(all.px(x, y)), 40);
    }
  // When the pixel changes, presenting it alone rewrites every physical pixel that
  // shows any of it, as a fresh picture of the whole screen has them.
  main.SetPixel(4, 3, MakeColor(0, 0, 0));
  Frame part(12, 9);
  zoom.Present(main, {}, Rect{4, 3, 5, 4}, part.Target());
  EXPECT_TRUE(part.GuardsIntact());
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      if (all.px(x, y) == 0) continue;
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(part.px(x, y), 0u);
    }
  // A flat screen stays flat, in all four bytes of a converted pixel too.
  PaintAll(main, MakeColor(10, 20, 30));
  zoom.Invalidate();
  Frame flat(12, 9);
  zoom.Present(main, {}, Rect{0, 0, 8, 6}, flat.Target(), [](std::uint32_t* row, int n) {
    for (int i = 0; i < n; ++i) row[i] |= 0xFF000000u;
  });
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(flat.px(x, y), MakeColor(10, 20, 30) | 0xFF000000u);
}

}  // namespace
