// Circles on a rotated sphere in parallel projection onto the current diagram mapping.
//
// A point on the sphere is turned by a rotation matrix; its x component becomes world x,
// its z component world y, and its y component is the depth: negative depth is the near
// half (towards a viewer looking along +y), positive depth the far half, depth 0 the
// plane of the outline. Each curve is a polyline; the segment leading to a point is
// drawn, in the pen width chosen for that point, when the point lies on a drawn side.
//
// The curve walks (sphere/SphereWalks.h) compute the points only; the Draw operations
// feed the rotated points through the pen-width and drawing rule. The unturned points of
// a curve are the same for every rotation, so the Draw operations keep them in a small
// store keyed by the curve's parameters (sphere/SphereStore.h) and only turn, map and
// draw them on each call, with the very same pixels and pen as a walk computing every
// point afresh; quick estimates in double (sphere/CurveEstimate.h) spare most of the
// long-double turning and mapping.
//
// The layers, each using only those below it: the walks, the store, the estimates, and
// the Draw operations of this header.
#pragma once

#include "math/Real.h"
#include "math/Vector.h"
#include "sphere/SphereStore.h"
#include "sphere/SphereWalks.h"

// A segment whose end point has negative depth is drawn.
extern bool DrawNear;
// A segment whose end point has positive depth is drawn.
extern bool DrawFar;
// A point of negative depth gets pen width 3.
extern bool ThickNear;
// A point of positive depth gets pen width 3.
extern bool ThickFar;

// Puts the four flags back to their module-start values (draw near, thin everywhere).
void ResetSphereFlags();

// The drawing rule's pen in world coordinates: MovePen and DrawPenLine at
// (ScreenX(x), ScreenY(y)). DrawSpherePoint goes through them. The curve operations below
// draw the very same lines but reach the pen in pixels: a stored curve takes a point's
// column and row from the double estimates where these decide them (CurveEstimate.h
// proves they are ScreenX's and ScreenY's) and passes over the points that are only
// moved to and leave no trace, neither of which a call per world point allows; a walk
// maps its point with ScreenX and ScreenY as these two do.
//
// Moves the pen to the world point (x, y) without drawing.
void MovePenWorld(Real x, Real y);

// Draws a line from the pen to the world point (x, y) in the current pen width.
void DrawPenLineWorld(int color, Real x, Real y);

// Pen-width rule for a rotated point: width 3 on a thick side, else 1 (also at depth 0).
void SetSpherePenWidth(const Vector& v);

// Drawing rule for a rotated point: a line to it when it lies on a drawn side or at
// depth 0, otherwise only a move.
void DrawSpherePoint(const Vector& v, int color);

// The meridian at longitude (degrees) from latitude start to stop (degrees) in steps of
// step degrees, on the sphere of radius r turned by m.
void DrawMeridian(const Matrix3& m, int color, Real r, Real longitude, Real start, Real stop, Real step);

// The parallel at latitude (degrees) from longitude start to stop (degrees) in steps of
// step degrees, on the sphere of radius r turned by m.
void DrawParallel(const Matrix3& m, int color, Real r, Real latitude, Real start, Real stop, Real step);

// The shorter great-circle arc from p1 to p2 (angles in radians, stored radii ignored),
// or with full the whole circle through both, in steps of step degrees on radius r.
void DrawGreatArc(const Matrix3& m, const SphCoord& p1, const SphCoord& p2, Real r, Real step, int color,
                  bool full);

// The sphere's outline (unturned, always drawn thin), the parallels every latSpacing
// degrees and the meridians every lonSpacing degrees from latitude -85 to 85, on radius r;
// a family whose spacing is not positive (or too small to advance) is left out.
void DrawSphereGrid(const Matrix3& m, int color, Real r, Real latSpacing, Real lonSpacing, Real step);
