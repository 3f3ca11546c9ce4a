// The first screen of a run: title line, sphere panel for day 0, axes and help line.
#include "app/App.h"
#include "app/DayValues.h"
#include "astro/TrueSun.h"
#include "diagram/ColorRoles.h"
#include "diagram/Diagram.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "math/Vector.h"
#include "platform/text/Translate.h"
#include "sphere/Sphere.h"
#include "sphere/SpherePanel.h"
#include "state/AppState.h"

namespace {

// The sphere is tilted by 40 degrees so that the panel's horizontal centre line is the horizon.
constexpr Real SphereTilt = 40.0L * DegToRad;

// A y axis of the diagram: the day it stands at, the value its ticks are counted from,
// its range, the tick step and the label code of RealToText.
struct YAxis {
  Real x, anchor, from, to, step, code;
};

// The minutes axis at day 0 and the seconds axis at day 366: from -20 to 20 minutes and
// from -30 to 30 seconds, ticks every 2.5 counted from 0, whole-number labels.
constexpr YAxis EotAxis{0, 0, -20, 20, 2.5L, 1};
constexpr YAxis DayLengthAxis{366, 0, -30, 30, 2.5L, 1};

// Draws the axis with its label, line and labels in one colour.
void DrawDiagramYAxis(const char* label, int color, const YAxis& a) {
  DrawYAxis(label, color, color, a.x, a.anchor, a.from, a.to, a.step, a.code);
}

// The diagram's area: from x = 250 to 50 pixels before the right edge, from y = 50 to
// 50 pixels above the bottom.
void SetDiagramViewport() { SetViewport(250, ScreenMaxX() - 50, 50, ScreenMaxY() - 50); }

const char* TitleLine() {
  if (EccentricityOn) {
    return ObliquityOn ? platform::Tr("Zeitgleichung mit Exzentrizit\xE4t und mit Achsneigung")
                       : platform::Tr("Zeitgleichung mit Exzentrizit\xE4t und ohne Achsneigung");
  }
  return ObliquityOn ? platform::Tr("Zeitgleichung ohne Exzentrizit\xE4t und mit Achsneigung")
                     : platform::Tr("Zeitgleichung ohne Exzentrizit\xE4t und ohne Achsneigung");
}

}  // namespace

void SetEotMapping() {
  SetDiagramViewport();
  SetWorld(0, 366, EotAxis.from, EotAxis.to);
}

void SetDayLengthMapping() {
  SetDiagramViewport();
  SetWorld(0, 366, DayLengthAxis.from, DayLengthAxis.to);
}

void RedrawLabelsOverPanel() {
  const std::int32_t vx1 = ViewX1, vx2 = ViewX2, vy1 = ViewY1, vy2 = ViewY2;
  const Real wx1 = WorldX1, wx2 = WorldX2, wy1 = WorldY1, wy2 = WorldY2;
  SetEotMapping();
  RedrawYAxisLabels(screen_color::EotAxis, EotAxis.x, EotAxis.anchor, EotAxis.from, EotAxis.to, EotAxis.step,
                    EotAxis.code, PanelLeft, PanelTop, PanelRight, PanelBottom);
  SetViewport(vx1, vx2, vy1, vy2);
  SetWorld(wx1, wx2, wy1, wy2);
}

void FirstScreen() {
  // Day 0, the start date, the mean sun's start and the cleared curve memory; this
  // true-sun call for the start date is what the rates of day 0 compare with.
  StartRun();
  ClearScreen();

  SetFont("Courier", 16, 1);
  SetTextAlign(1, 0);
  DrawText(ScreenMaxX() / 2, 2 * CharHeight, TitleLine(), screen_color::Text);
  SetFont("Courier", 10, 0);
  SetTextAlign(0, 0);
  SetPenWidth(1);

  if (InsideView) {
    RotX(SphereMatrix, SphereTilt);
    DrawFar = true;
  } else {
    RotX(SphereMatrix, -SphereTilt);
    DrawFar = false;
  }
  DrawNear = !DrawFar;
  EquinoxPoint = SphCoord{1, ThreeHalfPi, 0};
  SolsticePoint = SphCoord{1, 0, ObliquityOn ? ObliquityValue : 0};
  DrawSpherePanel(StartAlpha, SunDeclination);

  SetEotMapping();
  SetPenWidth(1);
  DrawXAxis(platform::Tr("Tage     "), screen_color::DayAxis, screen_color::DayAxis, 0, 0, 0, 366, 15, 3);
  DrawDiagramYAxis(platform::Tr("Zeitgleichung in min"), screen_color::EotAxis, EotAxis);
  SetDayLengthMapping();
  DrawDiagramYAxis(platform::Tr("(Tagesl\xE4nge-24h) in s"), screen_color::DayLengthAxis, DayLengthAxis);

  SetTextAlign(0, 0);
  DrawText(0, ScreenMaxY() - 5,
           platform::Tr(" \"e\": Einzelschritt an/aus, \"s\": Bild speichern, \"Esc\": neue Eingabe, "
                        "\"Strg-C\": Abbruch des Programms"),
           screen_color::HelpLine);
  SingleStep = true;
}
