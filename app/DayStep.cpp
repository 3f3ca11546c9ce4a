// The day step: one day of the equation of time, the day length, the text lines and the sphere.
#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/state/AppState.h"
#include "astro/Calendar.h"
#include "astro/TrueSun.h"
#include "diagram/Diagram.h"
#include "graphwin/Graph.h"
#include "math/Scalar.h"
#include "sphere/SpherePanel.h"

namespace {

// Minutes of time per degree of right ascension, minutes of a day, seconds of a minute.
constexpr Real MinutesPerDegree = 4.0L;
constexpr Real FoldLimit = 1000.0L;
constexpr Real MinutesPerDay = 1440.0L;
constexpr Real SecondsPerMinute = 60.0L;

// A rate line: label, value in degrees per day with three decimals, degree sign and
// "/d". A rate just below 360 (day 0 of a run) takes one character more than one of
// about 1, so the line is padded to the longer length: the next day's line then covers
// it completely instead of leaving its last character standing.
std::string RateLine(const char* label, Real rate) {
  std::string line = label + RealToText(rate, 1.3L) + DegreeSign + "/d";
  const std::size_t full = std::char_traits<char>::length(label) + 7 + 3;
  if (line.size() < full) line.append(full - line.size(), ' ');
  return line;
}

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", n);
  return buf;
}

}  // namespace

void DayStep() {
  const Real jd = StartJD + static_cast<Real>(DayCount);
  CalDate date{};
  Real hm = 0;
  JDToCal(date, hm, jd);

  SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50);
  SetWorld(0, 366, -20, 20);
  SetPenWidth(3);

  const Real alpha = TrueSun(jd, Eccentricity, ObliquityValue);
  Real alphaMean = (jd - StartJD) * MeanMotion + StartAlpha;
  while (alphaMean > TwoPi) alphaMean = alphaMean - TwoPi;

  Real eot = -(alpha - alphaMean) / DegToRad * MinutesPerDegree - EotOffset;
  if (eot > FoldLimit) eot = eot - MinutesPerDay;
  if (PrevEot == 0) PrevEot = eot;
  if (DayCount > 0) {
    DrawLine(ScreenX(DayCount - 1), ScreenY(PrevEot), ScreenX(DayCount), ScreenY(eot), LightRed);
  }

  SetPenWidth(1);
  SetWorld(0, 366, -30, 30);
  const Real dl = (PrevEot - eot) * SecondsPerMinute;
  if (PrevDayLengthDiff == 0) PrevDayLengthDiff = dl;
  if (DayCount > 1 && DayCount < 366) {
    DrawLine(ScreenX(DayCount - 1), ScreenY(PrevDayLengthDiff), ScreenX(DayCount), ScreenY(dl), Blue);
  }
  PrevDayLengthDiff = dl;
  PrevEot = eot;

  SetTextAlign(0, 0);
  const std::string deg(1, DegreeSign);
  DrawText(0, 180, "   Datum = " + TwoDigits(date.day) + "." + TwoDigits(date.month) + ".", Black);
  DrawText(0, 200, "   delta =" + RealToText(SunDeclination / DegToRad, 2.1L) + deg, Black);
  DrawText(0, 220, RateLine(" vlambda =", LambdaRate), Black);
  DrawText(0, 240, RateLine("  valpha =", AlphaRate), Black);
  DrawText(0, 260, RateLine(" valpham =", MeanMotion / DegToRad), Black);

  if (DayCount < 366) DrawSpherePanel(alpha, SunDeclination);
  if (DayCount >= 366) {
    DayCount = 0;
  } else {
    DayCount = DayCount + 1;
  }
}
