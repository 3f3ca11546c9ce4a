// The sphere panel of the equation-of-time program.
#include "sphere/SpherePanel.h"

#include "diagram/ColorRoles.h"
#include "diagram/Diagram.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "math/Vector.h"
#include "platform/text/Translate.h"
#include "sphere/Sphere.h"
#include "state/AppState.h"

namespace {

// Longitude of the sun's place on the drawn ecliptic seen from inside: pi/2, stored one
// unit in the last place above the nearest value (from outside it is 3*pi/2).
constexpr Real SunLongitudeInside = 1.5707963267948966194L;

}  // namespace

void DrawSpherePanel(Real alpha, Real delta) {
  SetFill(255, screen_color::PanelBackground, screen_color::PanelBackground);
  FillBar(PanelLeft, PanelTop, PanelRight - PanelLeft, PanelBottom - PanelTop);

  // The mapping must be in force before any ScreenX or ScreenY below; world -1 to 1 lets the
  // radius 1 sphere fill the square.
  SetViewport(10, 210, 500, 700);
  SetWorld(-1.0L, 1.0L, -1.0L, 1.0L);

  SetTextAlign(1, 0);
  const int captionX = ScreenX(0.0L);
  const int captionY = ScreenY(1.0L) - 5;
  if (InsideView) {
    DrawText(captionX, captionY - CharHeight, platform::Tr("Himmelskugel von innen"), screen_color::SphereCaption);
    DrawText(captionX, captionY, platform::Tr("(Mittagsblick nach Sueden)"), screen_color::SphereCaption);
  } else {
    DrawText(captionX, captionY - CharHeight, platform::Tr("Himmelskugel von au\337en"),
             screen_color::SphereCaption);
    DrawText(captionX, captionY, platform::Tr("(Mittagsblick von Sueden)"), screen_color::SphereCaption);
  }

  // These globals outlive the call, which ends with one of them true; without the reset, half of
  // the next grid would get width 3.
  ThickNear = false;
  ThickFar = false;

  Matrix3 turn;
  // The inside view adds half a turn, matching the sun's longitude below, which also differs by pi
  // between the views.
  if (InsideView) {
    RotZ(turn, -alpha + Pi);
  } else {
    RotZ(turn, -alpha);
  }
  Matrix3 t;
  MatMul(SphereMatrix, turn, t);

  DrawSphereGrid(t, screen_color::SphereGrid, 1.0L, 15.0L, 15.0L, 5.0L);

  // Near is thick from outside, far from inside; DrawNear and DrawFar keep their current values,
  // which decide what appears.
  ThickNear = !InsideView;
  ThickFar = InsideView;

  DrawParallel(t, screen_color::Equator, 1.0L, 0.0L, 0.0L, 360.0L, 5.0L);
  DrawGreatArc(t, EquinoxPoint, SolsticePoint, 1.0L, 5.0L, screen_color::Ecliptic, true);

  const SphCoord sun{1.0L, InsideView ? SunLongitudeInside : ThreeHalfPi, delta};
  Vector v;
  SphToVec(sun, v);
  // The sun's longitude is already fixed per view, so SphereMatrix alone turns it; t would add the
  // alpha turn.
  MatVecMul(SphereMatrix, v);
  SetFill(255, screen_color::Sun, screen_color::Sun);
  DrawEllipse(ScreenX(v[1]), ScreenY(v[3]), 5, 5);

  // The ecliptic leaves the width of its last point, 1 or 3, so the horizon sets its own.
  SetPenWidth(3);
  DrawLine(ScreenX(-1.0L), ScreenY(0.0L), ScreenX(1.0L), ScreenY(0.0L), screen_color::Horizon);
}
