#!/usr/bin/env bash
# Builds zeitgleichung for 64-bit Windows on this Debian machine and writes the zip
# build/windows/zeitgleichung-windows-x64.zip: the program, its fonts, its title page,
# the example scripts, the catalogues of its languages, the licences and the guides
# (LIESMICH.txt, Anleitung.html; README.txt, Guide.html).
#
# Cross-compiled with Debian's mingw-w64 (posix threads), with SDL2, FreeType, ERFA,
# libpng and zlib built for Windows from Debian's own source packages (scripts/third_party.sh windows,
# kept under build/windows, so a second run is quick). The runtimes are linked into the
# program: the zip holds no DLL.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
out="$root/build/windows"
jobs="${ZG_JOBS:-4}"

# The cross compiler, Wine, zip and the source packages' tools (setup.sh lists them).
"$root/scripts/setup.sh" windows

ZG_JOBS="$jobs" "$root/scripts/third_party.sh" windows

echo "windows: building the program"
cmake --preset windows -DZG_BUILD_TESTS="${ZG_WINDOWS_TESTS:-OFF}" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build --preset windows -j "$jobs"

bin="$out/program/bin"
stage="$out/zip/zeitgleichung"
rm -rf "$out/zip"
mkdir -p "$stage/examples" "$stage/Lizenzen"
x86_64-w64-mingw32-strip -o "$stage/zeitgleichung.exe" "$bin/zeitgleichung.exe"
cp "$bin"/Liberation*.ttf "$stage/"
cp "$root"/share/zeitgleichung*.txt "$stage/"
# The catalogues of the languages beside the program (locale/LANG/LC_MESSAGES).
cp -r "$bin/locale" "$stage/"
# The example scripts with Windows line ends, so that Notepad shows them as lines.
for f in "$root"/examples/*.txt; do
  sed 's/\r$//; s/$/\r/' "$f" >"$stage/examples/$(basename "$f")"
done
# The teachers' guides of docs/guides.txt (German LIESMICH.txt and Anleitung.html with
# bilder/, English README.txt and Guide.html with pictures/): TEXT.txt is the guide's text
# without the parts for Linux (UTF-8 with a byte order mark and Windows line ends, for
# Notepad), GUIDE.html the whole guide with its pictures.
while read -r _ guide pictures text _; do
  python3 "$root/scripts/guide.py" text "$root/docs/$guide.md" "$out/$text.txt"
  { printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$out/$text.txt"; } >"$stage/$text.txt"
  python3 "$root/scripts/guide.py" html "$root/docs/$guide.md" "$stage/$guide.html"
  mkdir -p "$stage/$pictures"
  cp "$root/docs/$pictures"/*.png "$stage/$pictures/"
done < <(grep '^[a-z]' "$root/docs/guides.txt")
# A double click on it starts the program enlarged as far as the screen keeps 1024x768.
printf '@echo off\r\nrem Startet zeitgleichung.exe vergroessert fuer den Beamer.\r\nstart "" "%%~dp0zeitgleichung.exe" --zoom max\r\n' \
  >"$stage/Zeitgleichung (Beamer).cmd"
# LICENSE: the program's own licence, then the terms of the libraries and fonts that the
# zip carries, each in full.
{
  cat "$root/LICENSE"
  printf '\n\nzeitgleichung for Windows carries these libraries and fonts:\n\n'
  printf '  SDL2 %s (zlib licence), FreeType %s (FreeType licence), ERFA %s (BSD 3-clause),\n' \
    "$(dpkg-query -W -f='${source:Version}' libsdl2-dev)" \
    "$(dpkg-query -W -f='${source:Version}' libfreetype-dev)" \
    "$(dpkg-query -W -f='${source:Version}' liberfa-dev)"
  printf '  libpng %s (libpng licence), zlib %s (zlib licence),\n' \
    "$(dpkg-query -W -f='${source:Version}' libpng-dev)" \
    "$(dpkg-query -W -f='${source:Version}' zlib1g-dev)"
  printf '  libxlsxwriter %s (BSD 2-clause, with minizip, tmpfileplus and MD5 of its own),\n' \
    "$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev)"
  printf '  GNU libintl %s (LGPL 2.1 or later; its source is Debian'"'"'s source package gettext),\n' \
    "$(dpkg-query -W -f='${source:Version}' gettext)"
  printf '  built from Debian'"'"'s source packages and linked into zeitgleichung.exe;\n'
  printf '  Liberation Mono and Liberation Sans (SIL Open Font License 1.1), the .ttf files.\n'
  printf '\nTheir full texts follow; they lie in the folder Lizenzen as well.\n'
} >"$stage/LICENSE"
prefix="$out/third_party"
cp "$prefix/share/licenses/SDL2/LICENSE.txt" "$stage/Lizenzen/SDL2.txt"
cp "$prefix/share/licenses/freetype/FTL.TXT" "$stage/Lizenzen/FreeType.txt"
cp "$prefix/share/licenses/erfa/LICENSE" "$stage/Lizenzen/ERFA.txt"
cp "$prefix/share/licenses/libpng/LICENSE" "$stage/Lizenzen/libpng.txt"
cp "$prefix/share/licenses/zlib/LICENSE" "$stage/Lizenzen/zlib.txt"
cp "$prefix/share/licenses/libxlsxwriter/License.txt" "$stage/Lizenzen/libxlsxwriter.txt"
cp "$prefix/share/licenses/gettext/COPYING.LIB" "$stage/Lizenzen/libintl-LGPL.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$stage/Lizenzen/Liberation-Fonts-OFL.txt"
for f in "$stage"/Lizenzen/*.txt; do
  { printf '\n==== %s ====\n\n' "$(basename "$f" .txt)"; cat "$f"; } >>"$stage/LICENSE"
done
for f in "$stage/LICENSE" "$stage"/Lizenzen/*.txt; do sed -i 's/\r$//; s/$/\r/' "$f"; done

zipfile="$out/zeitgleichung-windows-x64.zip"
rm -f "$zipfile"
(cd "$out/zip" && zip -q -r -X "$zipfile" zeitgleichung)
echo "windows: wrote $zipfile ($(stat -c %s "$zipfile") bytes)"
