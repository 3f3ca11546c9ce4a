// The 80-bit arithmetic of Real in WebAssembly, where long double is IEEE binary128.
//
// The linker sends every call of the compiler's binary128 routines (sum, difference,
// product, quotient, comparisons, conversions to whole numbers and double), of the maths
// library's long double functions, of printf and of strtold to the functions here
// (--wrap, see cmake/Web.cmake; math/web/check_wrapped.py fails the build when the
// program calls one that is neither here nor exact by itself). The arithmetic rounds its operands and its result to a
// 64-bit significand, round to nearest with ties to even, as the x87 unit does with
// every result; a comparison or conversion looks at its operand so rounded. The maths
// functions, printf (which computes with long doubles to find the digits) and strtold
// run at the full binary128 precision inside; a result is rounded once. Binary128 has
// the 15-bit exponent of the 80-bit type, so the range is the same.
//
// What the compiler computes at compile time from constants, it computes in binary128
// and without these functions: the program's constants are checked to be the 80-bit
// type's values (the batch pictures and tables against the Linux build's).
#include <cstdarg>
#include <cstdio>
#include <cstring>

extern "C" {
long double __real___addtf3(long double a, long double b);
long double __real___subtf3(long double a, long double b);
long double __real___multf3(long double a, long double b);
long double __real___divtf3(long double a, long double b);
int __real___eqtf2(long double a, long double b);
int __real___netf2(long double a, long double b);
int __real___lttf2(long double a, long double b);
int __real___letf2(long double a, long double b);
int __real___gttf2(long double a, long double b);
int __real___getf2(long double a, long double b);
int __real___unordtf2(long double a, long double b);
int __real___fixtfsi(long double a);
long long __real___fixtfdi(long double a);
unsigned __real___fixunstfsi(long double a);
double __real___trunctfdf2(long double a);
long double __real_sinl(long double x);
long double __real_cosl(long double x);
long double __real_atanl(long double x);
long double __real_atan2l(long double y, long double x);
long double __real_asinl(long double x);
long double __real_sqrtl(long double x);
long double __real_fmodl(long double x, long double y);
long double __real_floorl(long double x);
long double __real_ceill(long double x);
long double __real_truncl(long double x);
long double __real_nearbyintl(long double x);
long long __real_llrintl(long double x);
int __real_vfprintf(std::FILE* out, const char* format, va_list args);
long double __real_strtold(const char* text, char** end);
}

namespace {

// Above 0 while a maths function or printf computes at full precision.
int fullPrecision = 0;

struct FullPrecision {
  FullPrecision() { ++fullPrecision; }
  ~FullPrecision() { --fullPrecision; }
  FullPrecision(const FullPrecision&) = delete;
  FullPrecision& operator=(const FullPrecision&) = delete;
};

using Bits = unsigned __int128;
constexpr Bits One = 1;
constexpr Bits SignBit = One << 127;
// The low bits of binary128's 112-bit fraction that a 64-bit significand (63 fraction
// bits and the leading one) has not.
constexpr int DroppedBits = 112 - 63;

// x with its significand rounded to 64 bits; infinities and NaNs as they are.
long double Round64(long double x) {
  Bits bits;
  std::memcpy(&bits, &x, sizeof bits);
  const Bits magnitude = bits & ~SignBit;
  if ((magnitude >> 112) == 0x7FFF) return x;
  const Bits low = magnitude & ((One << DroppedBits) - 1);
  const Bits half = One << (DroppedBits - 1);
  Bits kept = magnitude >> DroppedBits;
  // A carry out of the significand raises the exponent, up to infinity.
  if (low > half || (low == half && (kept & 1) != 0)) ++kept;
  bits = (bits & SignBit) | (kept << DroppedBits);
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

// An operand as the 80-bit unit sees it: rounded, unless at full precision.
long double In(long double x) { return fullPrecision > 0 ? x : Round64(x); }
// A result: rounded, unless at full precision.
long double Out(long double x) { return fullPrecision > 0 ? x : Round64(x); }

}  // namespace

extern "C" {

long double __wrap___addtf3(long double a, long double b) { return Out(__real___addtf3(In(a), In(b))); }
long double __wrap___subtf3(long double a, long double b) { return Out(__real___subtf3(In(a), In(b))); }
long double __wrap___multf3(long double a, long double b) { return Out(__real___multf3(In(a), In(b))); }
long double __wrap___divtf3(long double a, long double b) { return Out(__real___divtf3(In(a), In(b))); }

int __wrap___eqtf2(long double a, long double b) { return __real___eqtf2(In(a), In(b)); }
int __wrap___netf2(long double a, long double b) { return __real___netf2(In(a), In(b)); }
int __wrap___lttf2(long double a, long double b) { return __real___lttf2(In(a), In(b)); }
int __wrap___letf2(long double a, long double b) { return __real___letf2(In(a), In(b)); }
int __wrap___gttf2(long double a, long double b) { return __real___gttf2(In(a), In(b)); }
int __wrap___getf2(long double a, long double b) { return __real___getf2(In(a), In(b)); }
int __wrap___unordtf2(long double a, long double b) { return __real___unordtf2(In(a), In(b)); }
int __wrap___fixtfsi(long double a) { return __real___fixtfsi(In(a)); }
long long __wrap___fixtfdi(long double a) { return __real___fixtfdi(In(a)); }
unsigned __wrap___fixunstfsi(long double a) { return __real___fixunstfsi(In(a)); }
double __wrap___trunctfdf2(long double a) { return __real___trunctfdf2(In(a)); }

// The maths functions: the operands as the 80-bit unit has them, the work at full
// precision, the result rounded once.
#define ZG_FULL_PRECISION_1(name)            \
  long double __wrap_##name(long double x) { \
    const long double in = In(x);            \
    long double result;                      \
    {                                        \
      FullPrecision full;                    \
      result = __real_##name(in);            \
    }                                        \
    return Out(result);                      \
  }
#define ZG_FULL_PRECISION_2(name)                           \
  long double __wrap_##name(long double x, long double y) { \
    const long double inX = In(x), inY = In(y);             \
    long double result;                                     \
    {                                                       \
      FullPrecision full;                                   \
      result = __real_##name(inX, inY);                     \
    }                                                       \
    return Out(result);                                     \
  }
ZG_FULL_PRECISION_1(sinl)
ZG_FULL_PRECISION_1(cosl)
ZG_FULL_PRECISION_1(atanl)
ZG_FULL_PRECISION_2(atan2l)
ZG_FULL_PRECISION_1(asinl)
ZG_FULL_PRECISION_1(sqrtl)
ZG_FULL_PRECISION_2(fmodl)
ZG_FULL_PRECISION_1(floorl)
ZG_FULL_PRECISION_1(ceill)
ZG_FULL_PRECISION_1(truncl)
ZG_FULL_PRECISION_1(nearbyintl)
#undef ZG_FULL_PRECISION_1
#undef ZG_FULL_PRECISION_2

long long __wrap_llrintl(long double x) {
  const long double in = In(x);
  FullPrecision full;
  return __real_llrintl(in);
}

int __wrap_vfprintf(std::FILE* out, const char* format, va_list args) {
  FullPrecision full;
  return __real_vfprintf(out, format, args);
}

// A number read from text: the nearest value of the 80-bit type.
long double __wrap_strtold(const char* text, char** end) {
  long double value;
  {
    FullPrecision full;
    value = __real_strtold(text, end);
  }
  return Out(value);
}

}  // extern "C"
