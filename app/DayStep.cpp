// The day step: one day of the equation of time, the day length, the text lines and the sphere.
#include <string>

#include "app/App.h"
#include "app/DayValues.h"
#include "diagram/ColorRoles.h"
#include "diagram/Diagram.h"
#include "graphwin/Graph.h"
#include "math/Scalar.h"
#include "platform/text/Translate.h"
#include "sphere/SpherePanel.h"
#include "state/AppState.h"

namespace {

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

}  // namespace

void DayStep() {
  DayValues v;
  ComputeDay(v);

  // The sphere panel of the previous step set its own mapping.
  SetEotMapping();
  SetPenWidth(3);
  if (v.day > 0) {
    DrawLine(ScreenX(v.day - 1), ScreenY(v.eotFrom), ScreenX(v.day), ScreenY(v.eot), screen_color::EotCurve);
  }
  SetPenWidth(1);
  SetDayLengthMapping();
  if (v.day > 1 && v.day < 366) {
    DrawLine(ScreenX(v.day - 1), ScreenY(v.dayLengthFrom), ScreenX(v.day), ScreenY(v.dayLengthDiff),
             screen_color::DayLengthCurve);
  }

  SetTextAlign(0, 0);
  const std::string deg(1, DegreeSign);
  DrawText(0, 180, platform::Tr("   Datum = ") + DateText(v.date), screen_color::Text);
  DrawText(0, 200, "   delta =" + RealToText(v.declinationDegrees, 2.1L) + deg, screen_color::Text);
  DrawText(0, 220, RateLine(" vlambda =", v.lambdaRate), screen_color::Text);
  DrawText(0, 240, RateLine("  valpha =", v.alphaRate), screen_color::Text);
  DrawText(0, 260, RateLine(" valpham =", v.meanRate), screen_color::Text);

  if (v.day < 366) {
    DrawSpherePanel(v.alpha, v.declination);
    RedrawLabelsOverPanel();
  }
  AdvanceDay();
}
