#!/usr/bin/env bash
# Builds the optimised program without tests and writes the Debian package
# build/package/zeitgleichung_VERSION_amd64.deb (CPack DEB: stripped program, Depends
# from dpkg-shlibdeps plus SDL2 and the fonts, which the program loads at run time).
# Install it with: sudo apt install ./build/package/zeitgleichung_*.deb
# ZG_JOBS sets the number of parallel compile jobs (default: all processors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" package
build="$root/build/package-build"
mkdir -p "$root/build/package"
echo "package: configuring"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZG_BUILD_TESTS=OFF -DZG_BUILD_BENCH=OFF \
  -DZG_BUILD_FUZZ=OFF -DZG_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr >"$build.log" 2>&1 ||
  { tail -n 40 "$build.log" >&2; exit 1; }
echo "package: building"
cmake --build "$build" -j "${ZG_JOBS:-$(nproc)}" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
echo "package: packing"
(cd "$build" && cpack -G DEB) >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
ls -1 "$root"/build/package/zeitgleichung_*.deb
