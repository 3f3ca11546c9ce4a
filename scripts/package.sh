#!/usr/bin/env bash
# Builds the optimised program without tests and writes the Debian package
# build/package/zeitgleichung_VERSION_amd64.deb (CPack DEB: Depends from dpkg-shlibdeps
# plus SDL2 and the fonts, which the program loads at run time).
# The build is Debian's: the compiler and linker flags of dpkg-buildflags with every
# hardening feature (fortify, stack protector, relro with bindnow, PIE), the program
# stripped as dh_strip strips it (cmake/DebianStrip.cmake). It is reproducible: every
# file time is SOURCE_DATE_EPOCH (scripts/source_date.sh: the last commit's time), the
# source folder's path is mapped away, and file modes do not follow the umask, so two
# builds of one source in different folders at different times give the same bytes.
# Install it with: sudo apt install ./build/package/zeitgleichung_*.deb
# ZG_JOBS sets the number of parallel compile jobs (default: all processors);
# ZG_PACKAGE_DIR the folder the package is written to (default build/package).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" package
umask 022
SOURCE_DATE_EPOCH="$("$root/scripts/source_date.sh")"
export SOURCE_DATE_EPOCH
build="$root/build/package-build"
out="${ZG_PACKAGE_DIR:-$root/build/package}"
mkdir -p "$out" "$root/build"
out="$(cd "$out" && pwd)"
# dpkg-buildflags maps the current folder away (-ffile-prefix-map=$root=.), so it runs there.
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cppflags="$(flags CPPFLAGS)"
echo "package: configuring (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZG_BUILD_TESTS=OFF -DZG_BUILD_BENCH=OFF \
  -DZG_BUILD_FUZZ=OFF -DZG_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$cppflags $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$cppflags $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS="OWNER_READ;OWNER_WRITE;OWNER_EXECUTE;GROUP_READ;GROUP_EXECUTE;WORLD_READ;WORLD_EXECUTE" \
  -DZG_PACKAGE_OUTPUT="$out" >"$build.log" 2>&1 ||
  { tail -n 40 "$build.log" >&2; exit 1; }
echo "package: building"
cmake --build "$build" -j "${ZG_JOBS:-$(nproc)}" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
echo "package: packing"
(cd "$build" && cpack -G DEB) >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
ls -1 "$out"/zeitgleichung_*.deb
