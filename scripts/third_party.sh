#!/usr/bin/env bash
# Builds the third-party libraries of a cross build from Debian's own source packages,
# of the same versions as the Linux build uses:
#   third_party.sh windows     SDL2, FreeType, ERFA, zlib, libpng, libxlsxwriter and
#                              GNU libintl for 64-bit Windows, with the mingw-w64
#                              toolchain, into build/windows/third_party
#   third_party.sh web         FreeType, ERFA, zlib, libpng and libxlsxwriter for
#                              WebAssembly, with emscripten, into build/web/third_party
#
# The sources come through a private apt configuration under build/TARGET/apt: its own
# source list with deb-src lines for the archives the machine's apt sources already
# name (read from them now), its own state and cache. The machine's apt setup is not
# changed. Each library is installed into the target's third_party folder and remembered
# by a stamp with its version, so a second run only checks the stamps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:-}"
case "$target" in
  windows)
    toolchain="$root/cmake/mingw-w64-x86_64.cmake"
    cc=x86_64-w64-mingw32-gcc-posix
    ar=x86_64-w64-mingw32-gcc-ar-posix
    libraries=(sdl2 zlib freetype erfa libpng xlsxwriter gettext)
    ;;
  web)
    toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    [ -f "$toolchain" ] || { echo "web: Debian's emscripten is not installed (bash scripts/setup.sh web)" >&2; exit 1; }
    cc=emcc
    ar=emar
    libraries=(zlib freetype erfa libpng xlsxwriter)
    ;;
  *) echo "usage: third_party.sh windows|web" >&2; exit 2 ;;
esac
out="$root/build/$target"
prefix="$out/third_party"
src="$out/src"
apt_dir="$out/apt"
jobs="${ZG_JOBS:-4}"
mkdir -p "$prefix" "$src" "$out/tp-build"
# The libraries hold the names of their source files (in their error messages): the
# target's folder is mapped to one fixed name, so the programs are the same bytes
# wherever the checkout lies. CMake takes the flag from CFLAGS; the libraries compiled
# here directly get it in their command lines. The recipe goes into each library's stamp.
mapflag="-ffile-prefix-map=$out=/zeitgleichung-$target"
export CFLAGS="${CFLAGS:+$CFLAGS }$mapflag" CXXFLAGS="${CXXFLAGS:+$CXXFLAGS }$mapflag"
recipe="prefix-map-2"

# The version of the source package that the installed binary package was built from.
installed_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true
}

# Writes deb-src lines for every deb entry of the machine's apt sources (one-line
# .list files and deb822 .sources files), keeping their signing keys.
write_source_list() {
  local list="$1"
  : >"$list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && uris != "" && suites != "") {
          n = split(uris, u, /[ \t]+/); m = split(suites, s, /[ \t]+/)
          opt = signed != "" ? "[signed-by=" signed "] " : ""
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) if (u[i] != "" && s[j] != "")
            print "deb-src " opt u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = signed = ""; enabled = 1
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        key = $0; sub(/:.*/, "", key); val = $0; sub(/^[^:]*:[ \t]*/, "", val)
        key = tolower(key)
        if (key == "types") types = val
        else if (key == "uris") uris = val
        else if (key == "suites") suites = val
        else if (key == "components") comps = val
        else if (key == "signed-by") signed = val
        else if (key == "enabled" && tolower(val) == "no") types = ""
      }
      END { flush() }' "$f" >>"$list"
  done
  if [ ! -s "$list" ]; then
    echo "$target: the machine's apt sources name no Debian archive" >&2
    exit 1
  fi
}

apt_private() {
  apt-get -q \
    -o Dir::Etc::SourceList="$apt_dir/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State="$apt_dir/state" \
    -o Dir::State::status=/var/lib/dpkg/status \
    -o Dir::Cache="$apt_dir/cache" \
    -o APT::Sandbox::User=root \
    -o Debug::NoLocking=1 \
    "$@"
}

apt_cache_private() {
  apt-cache \
    -o Dir::Etc::SourceList="$apt_dir/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State="$apt_dir/state" \
    -o Dir::State::status=/var/lib/dpkg/status \
    -o Dir::Cache="$apt_dir/cache" \
    "$@"
}

# Reads the package lists once a run (a stamp with the run's process id).
prepare_apt() {
  [ "$(cat "$apt_dir/.updated" 2>/dev/null)" = "$$" ] && return
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  write_source_list "$apt_dir/sources.list"
  echo "$target: reading the source package lists" >&2
  apt_private update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
  echo "$$" >"$apt_dir/.updated"
}

# Fetches and unpacks source package $1 at version $2 into $src; prints its folder. The
# revision it holds is written to the folder's .zg-revision (source_revision reads it).
fetch_source() {
  local name="$1" version="$2"
  local upstream="${version#*:}"
  upstream="${upstream%-*}"
  local dir
  dir="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "${name}-${upstream}" | head -n 1)"
  if [ -z "$dir" ]; then
    prepare_apt
    echo "$target: fetching the source package $name $version" >&2
    if ! (cd "$src" && apt_private source "$name=$version" >"$src/$name.log" 2>&1); then
      # The archive may list a version whose files it no longer holds: then another
      # Debian revision of the same upstream version, the newest first.
      local other fetched=""
      for other in $(apt_cache_private showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -r -V); do
        [ "$other" != "$version" ] || continue
        local up="${other#*:}"
        [ "${up%-*}" = "$upstream" ] || continue
        if (cd "$src" && apt_private source "$name=$other" >>"$src/$name.log" 2>&1); then
          fetched="$other"
          break
        fi
      done
      [ -n "$fetched" ] || { cat "$src/$name.log" >&2; exit 1; }
      echo "$target: $name $version is no longer in the archive; taking $fetched, of the same upstream version" >&2
      version="$fetched"
    fi
    dir="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "${name}-${upstream}" | head -n 1)"
    [ -z "$dir" ] || echo "$version" >"$dir/.zg-revision"
  fi
  [ -n "$dir" ] || { echo "$target: the source of $name $version was not unpacked" >&2; exit 1; }
  echo "$dir"
}

# The revision of the source package unpacked in folder $1, or $2 when it was unpacked
# before the revision was written down.
source_revision() { cat "$1/.zg-revision" 2>/dev/null || echo "$2"; }

# Whether library $1 is built at version $2.
built() { [ "$(cat "$prefix/.stamp-$1" 2>/dev/null)" = "$2 $recipe" ]; }
mark() { echo "$2 $recipe" >"$prefix/.stamp-$1"; }

# Configures, builds and installs the CMake project in folder $2 into the prefix as a
# static Release build for the target's toolchain, with the further options given; the
# output goes to tp-build/$1.log, whose end is shown when a step fails.
cmake_library() {
  local name="$1" dir="$2"
  shift 2
  local build="$out/tp-build/$name" log="$out/tp-build/$name.log"
  rm -rf "$build"
  { cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$log" 2>&1 &&
    cmake --build "$build" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$build" >>"$log" 2>&1; } || { tail -n 40 "$log" >&2; exit 1; }
}

build_sdl2() {
  local version
  version="$(installed_version libsdl2-dev)"
  [ -n "$version" ] || { echo "$target: libsdl2-dev is not installed" >&2; exit 1; }
  built sdl2 "$version" && return
  local dir
  dir="$(fetch_source libsdl2 "$version")"
  echo "$target: building SDL2 $(source_revision "$dir" "${version%+zlib}")"
  cmake_library sdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
    -DSDL_STATIC_PIC=OFF
  mkdir -p "$prefix/share/licenses/SDL2"
  cp "$dir/LICENSE.txt" "$prefix/share/licenses/SDL2/"
  mark sdl2 "$version"
}

build_freetype() {
  local version
  version="$(installed_version libfreetype-dev)"
  [ -n "$version" ] || { echo "$target: libfreetype-dev is not installed" >&2; exit 1; }
  version="$version+zlib"  # the recipe: built with the zlib of this step
  built freetype "$version" && return
  local dir
  dir="$(fetch_source freetype "${version%+zlib}")"
  echo "$target: building FreeType $(source_revision "$dir" "${version%+zlib}")"
  # Only TrueType outlines are drawn: no PNG glyphs, no shaping, no bzip2 or brotli; the
  # gzip module uses the zlib built here (its own copy would clash with it in the link).
  cmake_library freetype "$dir" -DBUILD_SHARED_LIBS=OFF \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libzlibstatic.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mkdir -p "$prefix/share/licenses/freetype"
  cp "$dir/LICENSE.TXT" "$dir/docs/FTL.TXT" "$prefix/share/licenses/freetype/"
  mark freetype "$version"
}

build_erfa() {
  local version
  version="$(installed_version liberfa-dev)"
  [ -n "$version" ] || { echo "$target: liberfa-dev is not installed" >&2; exit 1; }
  built erfa "$version" && return
  local dir
  dir="$(fetch_source erfa "$version")"
  echo "$target: building ERFA $(source_revision "$dir" "${version%+zlib}")"
  # ERFA builds with meson or autotools; its library is its C files without the tests,
  # compiled here directly.
  local obj="$out/tp-build/erfa"
  rm -rf "$obj"
  mkdir -p "$obj" "$prefix/include" "$prefix/lib"
  # Its version macros, which its configure script would put into config.h.
  local ver sofa major minor micro
  ver="$(sed -n -E 's/^AC_INIT\(\[erfa\],[[:space:]]*\[([0-9.]+)\].*/\1/p' "$dir/configure.ac")"
  sofa="$(sed -n -E 's/^AC_DEFINE\(\[SOFA_VERSION\],[[:space:]]*\["([0-9]+)"\].*/\1/p' "$dir/configure.ac")"
  IFS=. read -r major minor micro <<<"$ver"
  [ -n "$ver" ] && [ -n "$sofa" ] || { echo "$target: ERFA's configure.ac gives no version" >&2; exit 1; }
  printf '#define PACKAGE_VERSION "%s"\n#define PACKAGE_VERSION_MAJOR %s\n#define PACKAGE_VERSION_MINOR %s\n#define PACKAGE_VERSION_MICRO %s\n#define SOFA_VERSION "%s"\n' \
    "$ver" "$major" "$minor" "${micro:-0}" "$sofa" >"$obj/config.h"
  local c
  for c in "$dir"/src/*.c; do
    case "$(basename "$c")" in t_*) continue ;; esac
    echo "$c"
  done | xargs -P "$jobs" -I{} sh -c \
    'f="{}"; '"$cc"' -O2 '"$mapflag"' -DHAVE_CONFIG_H -c "$f" -I"'"$obj"'" -I"'"$dir"'/src" -o "'"$obj"'/$(basename "$f" .c).o"'
  rm -f "$prefix/lib/liberfa.a"
  "$ar" rcs "$prefix/lib/liberfa.a" "$obj"/*.o
  cp "$dir/src/erfa.h" "$dir/src/erfam.h" "$prefix/include/"
  [ -f "$dir/src/erfaextra.h" ] && cp "$dir/src/erfaextra.h" "$prefix/include/"
  mkdir -p "$prefix/share/licenses/erfa"
  cp "$dir/LICENSE" "$prefix/share/licenses/erfa/"
  mark erfa "$version"
}

build_zlib() {
  local version
  version="$(installed_version zlib1g-dev)"
  [ -n "$version" ] || { echo "$target: zlib1g-dev is not installed" >&2; exit 1; }
  built zlib "$version" && return
  local dir
  dir="$(fetch_source zlib "$version")"
  echo "$target: building zlib $(source_revision "$dir" "${version%+zlib}")"
  rm -rf "$out/tp-build/zlib"
  if [ "$target" = web ]; then
    # Its CMake script wants the Windows resources that Debian's source leaves out for
    # every system but MinGW: the library's C files (those its CMake script lists)
    # compiled here directly with the source's zconf.h (which an earlier run of that
    # script may have renamed to zconf.h.included), told that unistd.h is there.
    local obj="$out/tp-build/zlib" c conf="$dir/zconf.h"
    [ -f "$conf" ] || conf="$dir/zconf.h.included"
    mkdir -p "$obj/include" "$prefix/lib" "$prefix/include"
    cp "$conf" "$obj/include/zconf.h"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees inffast \
      trees uncompr zutil; do
      echo "$c"
    done | xargs -P "$jobs" -I{} "$cc" -O2 "$mapflag" -DZ_HAVE_UNISTD_H -c "$dir/{}.c" -I"$obj/include" -I"$dir" -o "$obj/{}.o"
    rm -f "$prefix/lib/libzlibstatic.a"
    "$ar" rcs "$prefix/lib/libzlibstatic.a" "$obj"/*.o
    cp "$dir/zlib.h" "$obj/include/zconf.h" "$prefix/include/"
    mkdir -p "$prefix/share/licenses/zlib"
    sed -n '/Copyright (C)/,/madler@alumni.caltech.edu/p' "$dir/zlib.h" >"$prefix/share/licenses/zlib/LICENSE"
    mark zlib "$version"
    return
  fi
  cmake -S "$dir" -B "$out/tp-build/zlib" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >"$out/tp-build/zlib.log" 2>&1 ||
    { tail -n 40 "$out/tp-build/zlib.log" >&2; exit 1; }
  # Only the static library: Debian's source has no win32/ folder with the DLL's resources.
  cmake --build "$out/tp-build/zlib" --target zlibstatic -j "$jobs" >>"$out/tp-build/zlib.log" 2>&1 ||
    { tail -n 40 "$out/tp-build/zlib.log" >&2; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$out/tp-build/zlib/libzlibstatic.a" "$prefix/lib/"
  cp "$dir/zlib.h" "$out/tp-build/zlib/zconf.h" "$prefix/include/"
  mkdir -p "$prefix/share/licenses/zlib"
  sed -n '/Copyright (C)/,/madler@alumni.caltech.edu/p' "$dir/zlib.h" >"$prefix/share/licenses/zlib/LICENSE"
  mark zlib "$version"
}

build_libpng() {
  local version
  version="$(installed_version libpng-dev)"
  [ -n "$version" ] || { echo "$target: libpng-dev is not installed" >&2; exit 1; }
  built libpng "$version" && return
  local dir
  dir="$(fetch_source libpng1.6 "$version")"
  echo "$target: building libpng $(source_revision "$dir" "${version%+zlib}")"
  cmake_library libpng "$dir" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libzlibstatic.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  mkdir -p "$prefix/share/licenses/libpng"
  cp "$dir/LICENSE" "$prefix/share/licenses/libpng/"
  mark libpng "$version"
}

build_xlsxwriter() {
  local version
  version="$(installed_version libxlsxwriter-dev)"
  [ -n "$version" ] || { echo "$target: libxlsxwriter-dev is not installed" >&2; exit 1; }
  version="$version+zlib"  # the recipe: built with the zlib of this step
  built xlsxwriter "$version" && return
  local dir
  dir="$(fetch_source libxlsxwriter "${version%+zlib}")"
  echo "$target: building libxlsxwriter $(source_revision "$dir" "${version%+zlib}")"
  # As Debian builds it (numbers with 16 significant digits, so that both builds write
  # the same files), but static, with its own copies of minizip and MD5 instead of the
  # system's minizip and OpenSSL.
  cmake_library xlsxwriter "$dir" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libzlibstatic.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  mkdir -p "$prefix/share/licenses/libxlsxwriter"
  cp "$dir/License.txt" "$prefix/share/licenses/libxlsxwriter/"
  mark xlsxwriter "$version"
}

build_gettext() {
  local version
  version="$(installed_version gettext)"
  [ -n "$version" ] || { echo "$target: gettext is not installed" >&2; exit 1; }
  built gettext "$version" && return
  local dir
  dir="$(fetch_source gettext "$version")"
  echo "$target: building libintl $(source_revision "$dir" "$version")"
  local runtime="$dir/gettext-runtime" obj="$out/tp-build/gettext"
  rm -rf "$obj"
  mkdir -p "$obj" "$prefix/lib" "$prefix/include"
  # Debian's patches change configure.ac and Makefile.am files (Java 17, the link lines
  # of the shared libraries), which its own build regenerates with autoreconf; none of
  # it matters for a static libintl, so the patched files get the time of the generated
  # aclocal.m4 and make does not call automake.
  find "$runtime" \( -name configure.ac -o -name Makefile.am \) -newer "$runtime/aclocal.m4" \
    -exec touch -r "$runtime/aclocal.m4" {} +
  # The library is copied out of its build folder, not installed: the prefix is only the
  # default catalogue folder compiled into it, which the program never uses (it binds its
  # own), so it is a fixed name rather than this machine's folder.
  # Only gettext-runtime's intl folder is built, none of the tools: the static libintl,
  # with Windows' own threads and without iconv (Windows has none; the catalogs are
  # written in the code page the program shows, so nothing is converted: without iconv
  # bind_textdomain_codeset is only noted and the translations come as they are).
  (cd "$obj" && "$runtime/configure" --host=x86_64-w64-mingw32 CC="$cc" AR="$ar" CFLAGS="-O2 $mapflag" \
    --prefix="/zeitgleichung-$target" --enable-static --disable-shared --disable-dependency-tracking \
    --disable-java --disable-csharp --disable-libasprintf --disable-openmp --disable-curses \
    --without-libiconv-prefix am_cv_func_iconv=no) >"$out/tp-build/gettext.log" 2>&1 ||
    { tail -n 40 "$out/tp-build/gettext.log" >&2; exit 1; }
  make -C "$obj/intl" -j "$jobs" >>"$out/tp-build/gettext.log" 2>&1 ||
    { tail -n 40 "$out/tp-build/gettext.log" >&2; exit 1; }
  cp "$obj/intl/.libs/libintl.a" "$prefix/lib/"
  cp "$obj/intl/libintl.h" "$prefix/include/"
  mkdir -p "$prefix/share/licenses/gettext"
  cp "$runtime/intl/COPYING.LIB" "$prefix/share/licenses/gettext/"
  mark gettext "$version"
}

for library in "${libraries[@]}"; do
  "build_$library"
done
echo "$target: third-party libraries ready in $prefix"
