#!/usr/bin/env bash
# Makes a release of the version of project() in CMakeLists.txt, into build/dist/:
#   zeitgleichung_VERSION_amd64.deb               the Debian package (scripts/package.sh)
#   zeitgleichung-VERSION-windows-x64.zip          the Windows program (scripts/windows.sh)
#   zeitgleichung-VERSION.html                     the page as one file (scripts/web.sh)
#   zeitgleichung-VERSION-site.zip                 the page's site for a web server
#   zeitgleichung-VERSION.tar.gz                   the source (scripts/source_archive.sh)
#   RELEASE-NOTES.md                               the version's section of NEWS.md, and the
#                                                  Debian source packages the Windows and web
#                                                  builds took their libraries from
#   SHA256SUMS                                     over all of them: sha256sum -c SHA256SUMS
# Every file carries SOURCE_DATE_EPOCH (the last commit's time, or the source archive's),
# so two releases of the same source, in other folders at other times, are the same
# bytes; the Windows and web builds are so for the same versions of those source packages.
# ZG_JOBS sets the parallel compile jobs (default: all processors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
umask 022
export LC_ALL=C.UTF-8 TZ=UTC
version="$(sed -n 's/^project(zeitgleichung VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
SOURCE_DATE_EPOCH="$("$root/scripts/source_date.sh")"
export SOURCE_DATE_EPOCH
jobs="${ZG_JOBS:-$(nproc)}"
dist="$root/build/dist"
python3 "$root/scripts/news.py" date "$root/NEWS.md" "$version" >/dev/null
rm -rf "$dist"
mkdir -p "$dist"
echo "release: zeitgleichung $version, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UT'))"

# A zip of folder $2 (its name as the zip's top folder) with every time the release's,
# the names sorted and no extra attributes, as $1.
stable_zip() {
  local zipfile="$1" folder="$2"
  find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$zipfile"
  (cd "$(dirname "$folder")" && find "$(basename "$folder")" | LC_ALL=C sort | zip -q -X -D -@ "$zipfile")
}

echo "release: the source archive"
bash "$root/scripts/source_archive.sh" "$dist/zeitgleichung-$version.tar.gz"

echo "release: the Debian package"
ZG_JOBS="$jobs" ZG_PACKAGE_DIR="$dist" bash "$root/scripts/package.sh" >/dev/null

echo "release: the Windows program"
ZG_JOBS="$jobs" bash "$root/scripts/windows.sh" >/dev/null
stable_zip "$dist/zeitgleichung-$version-windows-x64.zip" "$root/build/windows/zip/zeitgleichung"

echo "release: the page"
ZG_JOBS="$jobs" bash "$root/scripts/web.sh" >/dev/null
cp "$root/build/web/zeitgleichung.html" "$dist/zeitgleichung-$version.html"
touch -d "@$SOURCE_DATE_EPOCH" "$dist/zeitgleichung-$version.html"
rm -rf "$root/build/dist-site"
mkdir -p "$root/build/dist-site"
cp -r "$root/build/web/site" "$root/build/dist-site/zeitgleichung"
stable_zip "$dist/zeitgleichung-$version-site.zip" "$root/build/dist-site/zeitgleichung"

# The source packages each cross build took its libraries from (their .dsc files name
# package and revision).
sources_of() {
  find "$root/build/$1/src" -maxdepth 1 -name '*.dsc' -printf '%f\n' 2>/dev/null | sed 's/\.dsc$//; s/_/ /' | LC_ALL=C sort
}
{
  python3 "$root/scripts/news.py" notes "$root/NEWS.md" "$version"
  printf '\n## Built from\n\n'
  printf 'The source archive `zeitgleichung-%s.tar.gz`, with SOURCE_DATE_EPOCH %s. The Linux\n' "$version" "$SOURCE_DATE_EPOCH"
  printf 'package links the libraries of Debian 12; the Windows and web programs carry libraries\n'
  printf 'built from these Debian source packages (a build from the same source and these\n'
  printf 'versions gives the same files):\n\n'
  for target in windows web; do
    printf -- '- %s: %s\n' "$target" "$(sources_of "$target" | paste -sd, | sed 's/,/, /g')"
  done
  printf -- '- compilers: %s; %s; emscripten %s\n' "$(gcc --version | head -n 1)" \
    "$(x86_64-w64-mingw32-g++-posix --version | head -n 1)" "$(dpkg-query -W -f='${Version}' emscripten)"
  printf '\nCheck the files with `sha256sum -c SHA256SUMS` in the folder that holds them.\n'
} >"$dist/RELEASE-NOTES.md"

(cd "$dist" && sha256sum -- * | grep -v ' SHA256SUMS$' >SHA256SUMS)
echo "release: wrote $dist"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{print "  " $5 "  " $NF}')
