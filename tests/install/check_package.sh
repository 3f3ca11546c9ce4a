#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh wrote: its name carries the project's
# version; Depends holds what the program loads and nothing of the build or test tools;
# section education; the file list of the installed tree; a stripped program; and what
# Debian's lintian finds: no error, no warning and no hardening tag (each tag it names
# is listed; the overrides in dist/debian/lintian-overrides say why a tag is right).
#   check_package.sh DEB VERSION
set -euo pipefail
deb="$1"
version="$2"
source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fail() { echo "package check: $*" >&2; exit 1; }
[ "$(basename "$deb")" = "zeitgleichung_${version}_amd64.deb" ] || fail "name $(basename "$deb") for version $version"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version field"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "Section field"
depends="$(dpkg-deb -f "$deb" Depends)"
names="$(tr ',' '\n' <<<"$depends" | awk '{print $1}')"
for need in libsdl2-2.0-0 fonts-liberation2 libfreetype6 libfontconfig1 liberfa1 libxlsxwriter4 libc6 libstdc++6; do
  grep -qxF -- "$need" <<<"$names" || fail "Depends lacks $need: $depends"
done
for tool in -dev gtest googletest benchmark xvfb xdotool imagemagick clang cmake g++ desktop-file-utils appstream openpyxl libreoffice; do
  ! grep -qF -- "$tool" <<<"$names" || fail "Depends names a build or test tool ($tool): $depends"
done
files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/zeitgleichung ./usr/share/zeitgleichung/zeitgleichung.txt \
         ./usr/share/zeitgleichung/examples/alle-vier-faelle.txt \
         ./usr/share/applications/org.zeitgleichung.zeitgleichung.desktop \
         ./usr/share/metainfo/org.zeitgleichung.zeitgleichung.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/zeitgleichung.svg ./usr/share/icons/hicolor/48x48/apps/zeitgleichung.png \
         ./usr/share/man/man1/zeitgleichung.1.gz ./usr/share/man/de/man1/zeitgleichung.1.gz ./usr/share/doc/zeitgleichung/copyright \
         ./usr/share/doc/zeitgleichung/changelog.gz ./usr/share/lintian/overrides/zeitgleichung \
         ./usr/share/zeitgleichung/zeitgleichung.en.txt ./usr/share/locale/en/LC_MESSAGES/zeitgleichung.mo \
         ./usr/share/locale/de/LC_MESSAGES/zeitgleichung.mo; do
  grep -qxF -- "$f" <<<"$files" || fail "the package lacks $f"
done
# The guides of docs/guides.txt: each one's page, a picture and its doc-base entry.
while read -r _ guide pictures _ day _; do
  for f in "./usr/share/doc/zeitgleichung/$guide.html" "./usr/share/doc/zeitgleichung/$pictures/$day.png" \
           "./usr/share/doc-base/zeitgleichung-${guide,,}"; do
    grep -qxF -- "$f" <<<"$files" || fail "the package lacks $f"
  done
done < <(grep '^[a-z]' "$source/docs/guides.txt")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
file "$tmp/usr/bin/zeitgleichung" | grep -q ', stripped' || fail "the program is not stripped"
[ "$("$tmp/usr/bin/zeitgleichung" --version)" = "zeitgleichung $version" ] || fail "--version of the packaged program"
[ "$(dpkg-deb -f "$deb" Maintainer)" != "" ] || fail "no Maintainer field"

# lintian, with the informational tags and the overridden ones listed too.
lintian --info --display-info --show-overrides "$deb" >"$tmp/lintian.txt" 2>"$tmp/lintian.err" ||
  { cat "$tmp/lintian.err" "$tmp/lintian.txt" >&2; [ -s "$tmp/lintian.txt" ] || fail "lintian did not run"; }
grep -E '^[EWIPXO]: ' "$tmp/lintian.txt" | sed 's/^/package check: lintian: /' || true
bad="$(grep -E '^[EW]: |^[EWIPX]: [^ ]+: hardening-' "$tmp/lintian.txt" || true)"
[ -z "$bad" ] || fail "lintian: $(wc -l <<<"$bad") error, warning or hardening tag(s):
$bad"
echo "package check: $(basename "$deb"), $(stat -c %s "$deb") bytes; Depends: $depends"
