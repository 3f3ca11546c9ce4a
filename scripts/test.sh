#!/usr/bin/env bash
# Sets up, builds and runs every test: the layout of the C++ sources (scripts/format.sh
# --check, in the checkout and in a copy without git), the includes against the layers
# (scripts/check_includes.py), the strict warnings as errors with GCC and clang (a build
# of the program, tests and benchmarks, nothing run), the optimised build, the Debian package and its
# check (its files, lintian) and a second build of it from the source archive in another
# folder (the same bytes), the Windows build under Wine against the optimised build (tests/windows/run_windows_tests.sh),
# the web build in Chromium against it (tests/web/run_page_test.sh),
# a short pass of each fuzz target (30 s each, ZG_FUZZ_SECONDS to change it; a
# finding fails the run), then the sanitizer build (AddressSanitizer and UBSan: any
# report fails its test).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" test
jobs="$(nproc)"
# A sanitizer report ends the program that makes it with a failure status (UBSan is
# built with -fno-sanitize-recover=all as well); leaks count as reports.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
run_preset() {
  echo "== $1 build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  echo "== $1 tests"
  ctest --preset "$1"
}
# The layout and the strict warnings first: either fails the run before anything takes long.
echo "== format check"
"$root/scripts/format.sh" --check
# The same check in a copy of the tree without .git (an unpacked archive, a machine
# without git): it must find and pass the same files.
echo "== format check in a copy without git"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
tar -C "$root" --exclude=./.git --exclude=./build -cf - . | tar -C "$copy" -xf -
"$copy/scripts/format.sh" --check
rm -rf "$copy"
# The layers: every include of the program within what its library links, no circle.
echo "== include check"
python3 "$root/scripts/check_includes.py"
for preset in warnings warnings-clang; do
  echo "== $preset build (strict warnings as errors)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
# The sanitizer tests come last, so the run closes with a test summary.
run_preset release
echo "== package"
ZG_JOBS="$jobs" "$root/scripts/package.sh"
version="$(sed -n 's/^project(zeitgleichung VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
"$root/tests/install/check_package.sh" "$root/build/package/zeitgleichung_${version}_amd64.deb" "$version"
echo "== package reproducibility"
ZG_JOBS="$jobs" "$root/tests/install/check_reproducible.sh" "$root/build/package/zeitgleichung_${version}_amd64.deb"
echo "== windows"
ZG_JOBS="$jobs" "$root/tests/windows/run_windows_tests.sh"
echo "== web"
ZG_JOBS="$jobs" "$root/tests/web/run_page_test.sh"
echo "== fuzz"
"$root/scripts/fuzz.sh" "${ZG_FUZZ_SECONDS:-30}"
run_preset asan
