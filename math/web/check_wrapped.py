#!/usr/bin/env python3
"""Checks, before the web program is linked, that its binary128 arithmetic is the 80-bit
type's: every soft-float routine of the compiler (__addtf3, __fixtfsi, ...) and every long
double function of <cmath> (sinl, asinl, ...) that the program's objects call is sent
through math/web/Rounding_web.cpp (ZG_ROUNDED_FUNCTIONS in cmake/Web.cmake) or gives the
80-bit result by itself (ZG_EXACT_FUNCTIONS there). Any other would compute with 113 bits
and no rounding, a value a little off the Linux program's; the check names each such
routine with the objects that call it and fails (exit status 1).

  check_wrapped.py NM --wrapped NAME... --exact NAME... --objects FILE...
"""

import re
import subprocess
import sys

# The compiler's soft-float routines of binary128 (tf) and of its complex numbers (tc).
SOFT_FLOAT = re.compile(r"__[a-z]+t[fc][a-z0-9]*")

# The long double functions of <cmath> (C's <math.h>), by name: a name of the program
# that happens to end in l is none of them.
MATHS = set("""
    acosl asinl atanl atan2l cosl sinl tanl acoshl asinhl atanhl coshl sinhl tanhl
    expl exp2l expm1l frexpl ldexpl logl log10l log1pl log2l logbl ilogbl modfl scalbnl
    scalblnl cbrtl fabsl hypotl powl sqrtl erfl erfcl lgammal tgammal ceill floorl
    nearbyintl rintl lrintl llrintl roundl lroundl llroundl truncl fmodl remainderl
    remquol copysignl nanl nextafterl nexttowardl fdiml fmaxl fminl fmal
    """.split())


def main(argv):
    nm = argv[1]
    lists = {"--wrapped": [], "--exact": [], "--objects": []}
    current = None
    for arg in argv[2:]:
        if arg in lists:
            current = lists[arg]
        elif current is None:
            print(f"check_wrapped: {arg}: before --wrapped, --exact or --objects", file=sys.stderr)
            return 2
        else:
            current.append(arg)
    allowed = set(lists["--wrapped"]) | set(lists["--exact"])
    result = subprocess.run([nm, "-A", "-u"] + lists["--objects"], capture_output=True, text=True)
    if result.returncode != 0:
        print(f"check_wrapped: {nm} failed:\n{result.stderr}", file=sys.stderr)
        return 2
    callers = {}
    for line in result.stdout.splitlines():
        # FILE[:MEMBER]: U NAME
        where, _, rest = line.rpartition(": ")
        fields = rest.split()
        if len(fields) != 2 or fields[0] != "U":
            continue
        name = fields[1]
        if (SOFT_FLOAT.fullmatch(name) or name in MATHS) and name not in allowed:
            callers.setdefault(name, set()).add(where.strip().rpartition("/")[2])
    for name, where in sorted(callers.items()):
        kind = "soft-float routine" if SOFT_FLOAT.fullmatch(name) else "long double maths function"
        print(f"web build: the {kind} {name} (called in {', '.join(sorted(where))}) is not rounded to the 80-bit "
              "type: wrap it in math/web/Rounding_web.cpp and ZG_ROUNDED_FUNCTIONS (cmake/Web.cmake), or, if its "
              "result is the 80-bit one by itself, name it in ZG_EXACT_FUNCTIONS there", file=sys.stderr)
    return 1 if callers else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
