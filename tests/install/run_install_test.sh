#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks the installed tree:
# run headless from another folder it finds its title page and its examples, also after
# the tree has moved; the menu entry, the metainfo and the man pages pass their checkers.
#   run_install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
prefix="$tmp/prefix"
id=org.zeitgleichung.zeitgleichung
for f in bin/zeitgleichung share/zeitgleichung/zeitgleichung.txt share/zeitgleichung/examples/alle-vier-faelle.txt \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/zeitgleichung.svg share/icons/hicolor/48x48/apps/zeitgleichung.png \
         share/icons/hicolor/128x128/apps/zeitgleichung.png share/icons/hicolor/256x256/apps/zeitgleichung.png \
         share/man/man1/zeitgleichung.1.gz share/man/de/man1/zeitgleichung.1.gz share/doc/zeitgleichung/copyright \
         share/doc/zeitgleichung/changelog.gz \
         share/zeitgleichung/zeitgleichung.en.txt share/locale/en/LC_MESSAGES/zeitgleichung.mo; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
# The guides of docs/guides.txt: each one as written, as a page and its pictures, and its
# doc-base entry, whose files are each in the tree.
while read -r _ guide pictures _ day _; do
  for f in "share/doc/zeitgleichung/$guide.md" "share/doc/zeitgleichung/$guide.html" \
           "share/doc/zeitgleichung/$pictures/$day.png" "share/doc-base/zeitgleichung-${guide,,}"; do
    [ -f "$prefix/$f" ] || fail "missing $f"
  done
  for f in $(sed -n 's/^\(Index\|Files\): //p' "$prefix/share/doc-base/zeitgleichung-${guide,,}"); do
    ls "$prefix"${f#/usr} >/dev/null 2>&1 || fail "zeitgleichung-${guide,,} names $f, which is not installed"
  done
done < <(grep '^[a-z]' "$source/docs/guides.txt")
for size in 48 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/zeitgleichung.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done

# The version: one number for the program and the metainfo.
version="$("$prefix/bin/zeitgleichung" --version)"
grep -q "<release version=\"${version#zeitgleichung }\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo release is not the program's version ($version)"

# The version's NEWS.md section is the changelog's newest entry and the date of the
# metainfo's release and of the man pages.
gzip -dc "$prefix/share/doc/zeitgleichung/changelog.gz" | head -n 1 | grep -qxF "zeitgleichung (${version#zeitgleichung }) unstable; urgency=medium" ||
  fail "the changelog does not start with version ${version#zeitgleichung }"
date="$(python3 "$source/scripts/news.py" date "$source/NEWS.md" "${version#zeitgleichung }")"
grep -q "<release version=\"${version#zeitgleichung }\" date=\"$date\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo release date is not NEWS.md's $date"
gzip -dc "$prefix/share/man/man1/zeitgleichung.1.gz" | head -n 1 | grep -qF "\"$date\"" || fail "man page date is not $date"

# From another folder that holds no title page: --help names the installed data folder,
# and the examples' script runs and writes its four pictures there.
mkdir "$tmp/elsewhere"
check_tree() {
  local tree="$1"
  (cd "$tmp/elsewhere" && rm -f ./*.bmp &&
   "$tree/bin/zeitgleichung" --help | grep -qF "title page: $tree/share/zeitgleichung/zeitgleichung.txt") ||
    fail "the program in $tree does not find its title page from another folder"
  (cd "$tmp/elsewhere" && env -u DISPLAY "$tree/bin/zeitgleichung" --headless --size 640x480 \
     --script "$tree/share/zeitgleichung/examples/alle-vier-faelle.txt") || fail "the example script failed in $tree"
  for n in 01 02 03 04; do
    [ "$(head -c 2 "$tmp/elsewhere/zeitgleichung$n.bmp")" = BM ] || fail "picture $n missing after the example in $tree"
  done
}
check_tree "$prefix"
mv "$prefix" "$tmp/moved"
check_tree "$tmp/moved"
prefix="$tmp/moved"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q '^Exec=zeitgleichung --from-menu$' "$prefix/share/applications/$id.desktop" || fail "Exec line"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log"; fail "appstreamcli validate"; }
for page in "$prefix/share/man/man1/zeitgleichung.1.gz" "$prefix/share/man/de/man1/zeitgleichung.1.gz"; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$tmp/page.txt" 2>"$tmp/man.log" || fail "man -l $page"
  [ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log"; fail "man -l $page warns"; }
  for option in --from-menu --headless --size --script --format --table --answers --lang --help --version; do
    grep -q -- "$option" "$tmp/page.txt" || fail "$page does not name $option"
  done
done
echo "install test: the installed tree works from another folder, also moved; entry, metainfo and man pages pass"
