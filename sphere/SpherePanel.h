// The application's sphere panel: the celestial sphere at noon with the day's sun.
#pragma once

#include "math/Real.h"

// Draws the celestial sphere for the sun at right ascension alpha and declination delta
// (radians) in the 200 x 200 square at (10, 500), with a two-line caption above it: the
// grid, the equator, the ecliptic, the sun as a small disc on the meridian and the
// horizon, seen from outside or inside as InsideView says. Leaves the panel's mapping,
// text alignment (1, 0), fill screen_color::Sun (diagram/ColorRoles.h) and pen width 3 in force.
void DrawSpherePanel(Real alpha, Real delta);

// The rectangle that DrawSpherePanel clears first (PanelLeft <= x < PanelRight,
// PanelTop <= y < PanelBottom): the square and the columns 9, 210 and 211 beside it,
// where the thick equator and ecliptic reach at the sphere's outline, so that no
// remnant of an earlier day stays there.
inline constexpr int PanelLeft = 9;
inline constexpr int PanelTop = 500;
inline constexpr int PanelRight = 212;
inline constexpr int PanelBottom = 700;
