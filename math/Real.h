// The number type of every computation and the constants shared by all modules.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

// Every real quantity is an x86-64 80-bit extended value (64-bit significand).
using Real = long double;
#ifdef __EMSCRIPTEN__
// In WebAssembly long double is IEEE binary128; the web build rounds the operands and
// results of its arithmetic to 64-bit significands (math/web/), so it computes with the
// values of the 80-bit type.
static_assert(std::numeric_limits<Real>::digits == 113, "Real must be binary128 in WebAssembly");
#else
static_assert(std::numeric_limits<Real>::digits == 64, "Real must be the 80-bit extended type");
#endif

// The nearest Real values of pi and its multiples.
inline constexpr Real Pi = 3.14159265358979323846264338327950288L;
inline constexpr Real TwoPi = 6.28318530717958647692528676655900577L;
inline constexpr Real HalfPi = 1.57079632679489661923132169163975144L;
inline constexpr Real ThreeHalfPi = 4.71238898038468985769396507491925433L;

// The nearest Real to pi/180: degrees times DegToRad are radians.
inline constexpr Real DegToRad = 0.0174532925199432957692369076848861271L;

// A floating-point failure: an operation met an operand outside its domain and gives no result.
class MathError : public std::runtime_error {
 public:
  explicit MathError(const std::string& what) : std::runtime_error(what) {}
};
