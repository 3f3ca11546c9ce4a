// Checks a saved picture of a whole year against the program's own astronomy.
//
//   e2e_check curves PICTURE ECC OBL   the red and blue curves lie where the equation of
//                                      time and the day-length deviation put them
//   e2e_check same A B                 two pictures are identical, pixel for pixel
// Prints what it found and ends with status 0 when the check holds.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/Calendar.h"
#include "astro/TrueSun.h"
#include "diagram/ColorRoles.h"
#include "diagram/Diagram.h"
#include "graphwin/Graph.h"
#include "platform/pictures/Bmp.h"
#include "state/AppState.h"
#include "tests/support/picture_difference.h"

namespace {

using platform::Bitmap;
using platform::MakeColor;

// The colours the screen draws the two curves in, from their roles (diagram/ColorRoles.h)
// through the palette (its components times 4, as the picture holds them).
platform::ColorRef ShownColor(int slot) {
  const PaletteEntry& e = DefaultPalette[static_cast<std::size_t>(slot)];
  return MakeColor(4 * e.r, 4 * e.g, 4 * e.b);
}
const platform::ColorRef kEotCurve = ShownColor(screen_color::EotCurve);
const platform::ColorRef kDayLengthCurve = ShownColor(screen_color::DayLengthCurve);

// Whether a pixel of colour c lies within distance r of (x, y).
bool Near(const Bitmap& b, int x, int y, int r, platform::ColorRef c) {
  for (int yy = y - r; yy <= y + r; ++yy)
    for (int xx = x - r; xx <= x + r; ++xx)
      if (xx >= 0 && yy >= 0 && xx < b.Width() && yy < b.Height() && b.Pixel(xx, yy) == c) return true;
  return false;
}

int Curves(const std::string& file, bool ecc, bool obl) {
  const Bitmap pic = platform::LoadBmp(file);
  std::printf("picture %dx%d\n", pic.Width(), pic.Height());
  InitOrbitConstants();
  EccentricityOn = ecc;
  ObliquityOn = obl;
  ResetTrueSun();
  // The run's start: the first screen's true sun, then one true sun per day.
  const Real startJD = CalToJD(CalDate{0, 1, 2002}, 0);
  const Real startAlpha = TrueSun(startJD, Eccentricity, ObliquityValue);
  const Real offset = obl ? 2.8L : 0.0L;
  std::vector<Real> eot(367), dl(367);
  Real prevEot = 0;
  for (std::size_t k = 0; k <= 366; ++k) {
    const Real jd = startJD + k;
    const Real alpha = TrueSun(jd, Eccentricity, ObliquityValue);
    Real am = (jd - startJD) * MeanMotion + startAlpha;
    while (am > TwoPi) am -= TwoPi;
    Real e = -(alpha - am) / DegToRad * 4 - offset;
    if (e > 1000) e -= 1440;
    if (prevEot == 0) prevEot = e;
    eot[k] = e;
    dl[k] = (prevEot - e) * 60;
    prevEot = e;
  }
  SetViewport(250, pic.Width() - 1 - 50, 50, pic.Height() - 1 - 50);
  int redMissing = 0, blueMissing = 0, blueChecked = 0;
  for (int k = 1; k <= 365; ++k) {
    const std::size_t day = static_cast<std::size_t>(k);
    SetWorld(0, 366, -20, 20);
    const int x = ScreenX(k), yr = ScreenY(eot[day]);
    if (!Near(pic, x, yr, 1, kEotCurve)) {
      ++redMissing;
      std::printf("no red curve near day %d (%d, %d)\n", k, x, yr);
    }
    if (k < 2) continue;
    SetWorld(0, 366, -30, 30);
    const int yb = ScreenY(dl[day]);
    // The next day's thick red segment may cover a blue point where the curves cross.
    SetWorld(0, 366, -20, 20);
    if (Near(pic, x, yb, 2, kEotCurve)) continue;
    ++blueChecked;
    if (!Near(pic, x, yb, 1, kDayLengthCurve)) {
      ++blueMissing;
      std::printf("no blue curve near day %d (%d, %d)\n", k, x, yb);
    }
  }
  std::printf("red points missing: %d of 365; blue points missing: %d of %d\n", redMissing, blueMissing,
              blueChecked);
  return redMissing == 0 && blueMissing == 0 && blueChecked > 300 ? 0 : 1;
}

int Same(const std::string& a, const std::string& b) {
  const Bitmap pa = platform::LoadBmp(a), pb = platform::LoadBmp(b);
  const testsupport::PictureDifference d = testsupport::ComparePictures(pa, pb);
  if (d.count == 0) {
    std::printf("0 pixels differ\n");
    return 0;
  }
  std::printf("%s against %s: %s\n", b.c_str(), a.c_str(), testsupport::DescribeDifference(d, pa, pb).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 5 && std::string(argv[1]) == "curves")
      return Curves(argv[2], std::string(argv[3]) == "j", std::string(argv[4]) == "j");
    if (argc == 4 && std::string(argv[1]) == "same") return Same(argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: e2e_check curves PICTURE j|n j|n | e2e_check same A B\n");
  return 2;
}
