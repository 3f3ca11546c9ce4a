#!/usr/bin/env bash
# Sets up, builds and runs every test: the optimised build, then the sanitizer build
# (AddressSanitizer and UBSan: any report fails its test), then a short pass of each
# fuzz target (30 s each, ZG_FUZZ_SECONDS to change it; a finding fails the run).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"
jobs="$(nproc)"
# A sanitizer report ends the program that makes it with a failure status (UBSan is
# built with -fno-sanitize-recover=all as well); leaks count as reports.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
for preset in release asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset"
done
echo "== fuzz"
"$root/scripts/fuzz.sh" "${ZG_FUZZ_SECONDS:-30}"
