// The place and the zone of the year table's command line, --place LAT,LON and
// --zone +H[:MM], read strictly: a value that is not one of the forms below, or lies
// outside its range, is no place or zone at all.
#pragma once

#include <optional>
#include <string>

#include "astro/Place.h"

// LAT,LON in decimal degrees, north and east positive ("49.01,8.40", "-33.9,18.4"), or
// each with its hemisphere's letter instead of the sign ("49.01N,8.40E", "33.9S,18.4E";
// N, S, E and W, also in lower case). Latitude -90 ... 90, longitude -180 ... 180; at
// most 15 digits each, a point before the decimals, no spaces.
std::optional<Place> ParsePlace(const std::string& text);

// The zone's standard offset from UT: an optional sign, the hours 0 ... 14 and optional
// minutes :00 ... :59 ("+1", "-5", "5:30", "+05:45"), at most 14 h either way. Minutes.
std::optional<int> ParseZoneMinutes(const std::string& text);

// The zone as +HH:MM (or -HH:MM), as the table names it.
std::string ZoneText(int minutes);
