// Zoom of the window backend: the program's logical screen shown enlarged on the real one.
//
// The program draws on a logical screen of (screen / F) pixels; only the window backend
// knows F. A whole factor shows each logical pixel as an F x F block, any other factor
// scales smoothly (bilinear). Nothing here needs SDL or a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/Canvas.h"
#include "platform/ui/Screen.h"

namespace platform {

class Window;

// The desktop's scale setting: GDK_SCALE (a whole number) when it is set, else the
// Xft.dpi value of the X resources over 96; 1 when neither is set. Kept within 1 ... 4.
// gdkScale is the variable's value or nullptr, xResources the X resource text.
double DesktopScale(const char* gdkScale, const std::string& xResources);

// The scale of a monitor of dpi dots per inch (Windows' scale setting: 96 is 100 %, 144
// is 150 %), kept within 1 ... 4; 1 for no value.
double DpiScale(double dpi);

// Maps a logical screen onto a physical one of the given size at a factor.
class ZoomedScreen {
 public:
  // The logical screen is floor(physical / factor) pixels on each side (at least 1); a
  // physical strip that is left over repeats the last logical row or column.
  ZoomedScreen(double factor, int physicalWidth, int physicalHeight);

  double Factor() const { return factor_; }
  // The logical screen's size.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The logical pixel under a physical position (divided by the factor, on the screen).
  int LogicalX(int x) const;
  int LogicalY(int y) const;

  // The physical rectangle whose pixels show the logical rectangle r (smooth scaling
  // blends a logical pixel into its neighbours' physical pixels too).
  Rect PhysicalRect(const Rect& r) const;

  // A physical frame of 32-bit pixels: row y starts at pixels + y * stride.
  struct Frame {
    std::uint32_t* pixels;
    std::ptrdiff_t stride;
  };
  // Converts n pixels in place (to the frame's layout), or nullptr to keep them.
  using Convert = void (*)(std::uint32_t* row, int n);

  // Writes the physical pixels that show the logical rectangle r of the screen, the main
  // canvas there with the overlay windows (bottom first, at their logical positions)
  // over it, to frame, converted by convert; returns the physical rectangle written.
  // Only the part of r that differs from what was presented before is written (a day
  // step redraws more than it changes, and each logical pixel is many physical ones).
  Rect Present(const Canvas& main, const std::vector<const Window*>& overlays, const Rect& r, Frame frame,
               Convert convert = nullptr);

  // Forgets what the frame shows (it lost its contents): the next Present writes all of
  // its rectangle.
  void Invalidate();

 private:
  double factor_;
  int scale_;  // the whole factor, or 0 for smooth scaling
  int physicalWidth_, physicalHeight_;
  int width_, height_;
  Rect Draw(const Canvas& main, const std::vector<const Window*>& overlays, const Rect& r, Frame frame,
            Convert convert);
  std::vector<ColorRef> patch_;
  std::vector<std::pair<int, int>> spans_;  // the changed columns of each row of a rectangle
  // Marks a pixel of shown_ that the frame may not show: no colour of a canvas (their
  // fourth byte is 0) equals it.
  static constexpr ColorRef Unknown = 0xFFFFFFFFu;
  std::vector<ColorRef> shown_;  // the logical screen as presented
  std::vector<int> x0_, x1_, wx_;
};

// Writes pixels x0 ... x1-1 of logical row y of the screen to out: the main canvas with
// the overlays over it.
void ComposeScreenRow(const Canvas& main, const std::vector<const Window*>& overlays, int y, int x0, int x1,
                      ColorRef* out);

}  // namespace platform
