// The place and zone options, read character by character (independent of the locale's
// decimal sign).
#include "app/PlaceOption.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A decimal number of digits with at most one point (digits on at least one side), at
// most 15 digits; its value, or nothing.
std::optional<Real> Decimal(const std::string& s) {
  Real whole = 0, fraction = 0, scale = 1;
  int digits = 0;
  bool point = false, any = false;
  for (const char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      any = true;
      if (++digits > 15) return std::nullopt;
      if (point) {
        scale /= 10;
        fraction += static_cast<Real>(c - '0') * scale;
      } else {
        whole = whole * 10 + static_cast<Real>(c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!any) return std::nullopt;
  return whole + fraction;
}

// One coordinate: a sign or a trailing hemisphere letter (positive, negative), within limit.
std::optional<Real> Coordinate(std::string s, char positive, char negative, Real limit) {
  Real sign = 1;
  bool hasSign = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    sign = s[0] == '-' ? -1 : 1;
    hasSign = true;
    s.erase(0, 1);
  }
  if (!s.empty()) {
    const char last = s.back();
    const char upper = last >= 'a' && last <= 'z' ? static_cast<char>(last - 'a' + 'A') : last;
    if (upper == positive || upper == negative) {
      if (hasSign) return std::nullopt;  // a sign and a letter: which one is meant?
      sign = upper == negative ? -1 : 1;
      s.pop_back();
    }
  }
  const std::optional<Real> value = Decimal(s);
  if (!value || *value > limit) return std::nullopt;
  return sign * *value;
}

}  // namespace

std::optional<Place> ParsePlace(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return std::nullopt;
  const std::optional<Real> lat = Coordinate(text.substr(0, comma), 'N', 'S', 90);
  const std::optional<Real> lon = Coordinate(text.substr(comma + 1), 'E', 'W', 180);
  if (!lat || !lon) return std::nullopt;
  return Place{*lat, *lon};
}

std::optional<int> ParseZoneMinutes(const std::string& text) {
  std::size_t i = 0;
  int sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
  int hours = 0, hourDigits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && hourDigits < 2) {
    hours = hours * 10 + (text[i++] - '0');
    ++hourDigits;
  }
  if (hourDigits == 0) return std::nullopt;
  int minutes = 0;
  if (i < text.size() && text[i] == ':') {
    ++i;
    if (i + 2 != text.size() || text[i] < '0' || text[i] > '5' || text[i + 1] < '0' || text[i + 1] > '9') {
      return std::nullopt;
    }
    minutes = (text[i] - '0') * 10 + (text[i + 1] - '0');
    i += 2;
  }
  if (i != text.size()) return std::nullopt;
  const int total = hours * 60 + minutes;
  if (total > 14 * 60) return std::nullopt;
  return sign * total;
}

std::string ZoneText(int minutes) {
  char text[16];
  const int a = minutes < 0 ? -minutes : minutes;
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
  return text;
}
