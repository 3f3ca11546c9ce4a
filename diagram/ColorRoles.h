// The colours of the program's pictures by what they show, in one table for the screen
// and one for the workbook's charts. A drawing names the role (screen_color::EotCurve),
// never the palette slot or the RGB value, so a curve's colour is changed here for the
// screen, the workbook and the workbook's checks at once.
//
// tests/app/workbook_check.py and place_workbook_check.py read ZG_WORKBOOK_COLOR_ROLES
// from this file: keep each entry on its own line as X(Name, 0xRRGGBB).
#pragma once

#include <cstdint>

#include "graphwin/Graph.h"

// The screen's roles: name, the colour variable (graphwin/Graph.h) it is drawn in.
#define ZG_SCREEN_COLOR_ROLES(X)                                           \
  X(EotCurve, LightRed)     /* the equation of time, day by day */         \
  X(EotAxis, LightRed)      /* its axis, ticks, labels and title */        \
  X(DayLengthCurve, Blue)   /* the day length less 24 h, day by day */     \
  X(DayLengthAxis, Blue)    /* its axis */                                 \
  X(DayAxis, Black)         /* the days' axis and its labels */            \
  X(HelpLine, LightRed)     /* the keys' help line at the bottom */        \
  X(Text, Black)            /* the title, the day's values, the version */ \
  X(PanelBackground, White) /* the sphere's panel */                       \
  X(SphereCaption, Black)   /* the panel's caption */                      \
  X(SphereGrid, Black)      /* meridians and parallels */                  \
  X(Equator, LightBlue)     /* the celestial equator */                    \
  X(Ecliptic, Red)          /* the ecliptic from equinox to solstice */    \
  X(Sun, LightRed)          /* the true sun's disc on the sphere */        \
  X(Horizon, Black)         /* the horizon line across the sphere */

// The workbook's roles: name, 0xRRGGBB. The program's own curves carry the RGB the
// screen shows them in (the palette's components times 4: LightRed (63, 10, 10) is
// FC2828, Blue (0, 0, 40) is 0000A0; tests/diagram/color_roles_test.cpp holds them to
// it), so a chart and the screen beside it agree. The true noon and the analemma are
// the equation of time seen otherwise and take its red; sunset takes the red, sunrise
// the blue. The four cases of --answers all each have a colour of their own, the first
// the screen's; the real sun is black (which the workbook writes as
// LXW_COLOR_BLACK, 0x000000 being libxlsxwriter's "automatic").
#define ZG_WORKBOOK_COLOR_ROLES(X) \
  X(EotCurve, 0xFC2828)            \
  X(EotCase2, 0xFF9900)            \
  X(EotCase3, 0x990099)            \
  X(EotCase4, 0x996633)            \
  X(DayLengthCurve, 0x0000A0)      \
  X(DayLengthCase2, 0x00AAFF)      \
  X(DayLengthCase3, 0x009933)      \
  X(DayLengthCase4, 0x666666)      \
  X(TrueNoon, 0xFC2828)            \
  X(Sunrise, 0x0000A0)             \
  X(Sunset, 0xFC2828)              \
  X(Analemma, 0xFC2828)            \
  X(RealSun, 0x000000)

namespace screen_color {

// Each role is its colour variable itself, read at the time of drawing.
#define ZG_DEFINE(name, variable) inline const std::int32_t& name = variable;
ZG_SCREEN_COLOR_ROLES(ZG_DEFINE)
#undef ZG_DEFINE

}  // namespace screen_color

namespace workbook_color {

#define ZG_DEFINE(name, rgb) inline constexpr std::uint32_t name = rgb;
ZG_WORKBOOK_COLOR_ROLES(ZG_DEFINE)
#undef ZG_DEFINE

// The four cases of --answers all, in the order of their columns.
inline constexpr std::uint32_t EotCases[] = {EotCurve, EotCase2, EotCase3, EotCase4};
inline constexpr std::uint32_t DayLengthCases[] = {DayLengthCurve, DayLengthCase2, DayLengthCase3, DayLengthCase4};

}  // namespace workbook_color
