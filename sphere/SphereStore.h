// The store of unturned curve points behind the sphere's Draw operations.
//
// It fills a curve from the walks of sphere/SphereWalks.h and knows nothing of drawing.
// A curve is stored under the exact bits of the parameters its unturned points depend on,
// so a stored curve holds exactly the points its walk computes for those parameters.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "math/Real.h"
#include "math/Vector.h"

// Whether the curves take their unturned points from the point store (true, the start
// value) or compute every point afresh; both ways draw the same pixels.
extern bool SphereStoreOn;

// Forgets every stored curve.
void ClearSphereStore();

// The number of unturned points held in the store (at most SphereStoreCapacity).
std::size_t SphereStorePoints();

// The number of curves held in the store (at most SphereStoreCurveCapacity).
std::size_t SphereStoreCurves();

// The most points and the most curves the store holds at a time (a point takes 72
// bytes, so the store stays below 300 kB); the curves used longest ago make way for new
// ones.
inline constexpr std::size_t SphereStoreCapacity = 4096;
inline constexpr std::size_t SphereStoreCurveCapacity = 128;

// The most points of one curve that the store takes; longer curves are computed afresh
// on every call.
inline constexpr std::size_t SphereStoreCurveLimit = 2048;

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

// The bytes of a Real that carry its value: of the x86-64 80-bit extended type the first
// ten (the 64-bit significand with its explicit leading bit, then sign and 15-bit
// exponent; the rest is padding); of any other format, such as binary128 in WebAssembly,
// which has no padding, every byte.
inline constexpr bool RealIsX87Extended = std::numeric_limits<Real>::digits == 64 && sizeof(Real) >= 10;
inline constexpr std::size_t RealValueBytes = RealIsX87Extended ? 10 : sizeof(Real);

// Whether v takes part in the quick estimates: 0, or a normal value of binary exponent
// -400 ... 400, that is 2^-400 <= |v| < 2^401. Neither rounding such a value to double
// nor a product of two of them leaves the normal double range. The 80-bit type's bits
// are read directly (the estimates ask often); any other format is asked through frexp.
inline bool ApproxUsable(const Real& v) {
  if constexpr (RealIsX87Extended) {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, &v, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    const int exponent = (signExponent & 0x7FFF) - 16383;
    if (exponent == -16383 && significand == 0) return true;
    return exponent >= -400 && exponent <= 400 && (significand >> 63) != 0;
  } else {
    if (v == 0) return true;
    if (!std::isnormal(v)) return false;
    int exponent = 0;
    std::frexp(v, &exponent);  // v = m * 2^exponent with 0.5 <= |m| < 1
    return exponent - 1 >= -400 && exponent - 1 <= 400;
  }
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
