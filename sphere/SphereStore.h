// The store of unturned curve points behind the sphere's Draw operations.
//
// A curve is stored under the exact bits of the parameters its unturned points depend on,
// so a stored curve holds exactly the points its walk computes for those parameters.
#pragma once

#include <vector>

#include "math/Real.h"
#include "math/Vector.h"

namespace sphere_detail {

// The components of an unturned point (the length element is not kept: turning a point
// recomputes it from the components).
struct StoredPoint {
  Real x, y, z;
};

// An unturned point rounded to double, for the quick estimates of turned points.
struct ApproxPoint {
  double x, y, z;
};

// The smallest and largest magnitudes of a non-zero value that takes part in the quick
// estimates; within them neither rounding to double nor a product of two such values
// leaves the normal double range.
inline constexpr double ApproxLow = 0x1p-400;
inline constexpr double ApproxHigh = 0x1p400;

// Whether v is 0 or a finite value whose magnitude lies within [ApproxLow, ApproxHigh].
inline bool ApproxUsable(Real v) {
  const Real a = v < 0.0L ? -v : v;
  return a == 0.0L || (a >= ApproxLow && a <= ApproxHigh);
}

// The points of a curve: exact, and rounded to double with the largest magnitude of
// their components, when every component is usable for the estimates.
struct StoredCurve {
  std::vector<StoredPoint> points;
  std::vector<ApproxPoint> approx;
  double largest = 0.0;
  bool approxUsable = false;
};

// The stored points of the meridian walk for these parameters, computed and stored on
// first use; nullptr when the curve has more points than the store takes.
const StoredCurve* StoredMeridian(Real r, Real longitude, Real start, Real stop, Real step);

// The stored points of the parallel walk for these parameters, as StoredMeridian.
const StoredCurve* StoredParallel(Real r, Real latitude, Real start, Real stop, Real step);

// The stored points of the great-arc walk for these parameters, as StoredMeridian; the
// stored radii of p1 and p2 do not take part, as the walk ignores them.
const StoredCurve* StoredGreatArc(const SphCoord& p1, const SphCoord& p2, Real r, Real step, bool full);

}  // namespace sphere_detail
