#!/usr/bin/env bash
# Makes the pictures of the teachers' guides with the program's own batch mode, at
# 1024x768 as PNG, each set in its guide's language, for every guide of docs/guides.txt
# (its line names the folder and the pictures; German: docs/bilder, English: docs/pictures):
#   tag-100.png, day-100.png
#       the guide's own script (its text block): day 100 from inside
#   jahr-beide.png, year-both.png
#       examples/jahr-mit-exzentrizitaet-mit-schiefe.txt
#   jahr-exzentrizitaet.png, year-eccentricity.png
#       examples/jahr-mit-exzentrizitaet-ohne-schiefe.txt
#   jahr-schiefe.png, year-obliquity.png
#       examples/jahr-ohne-exzentrizitaet-mit-schiefe.txt
#   guide_pictures.sh [PROGRAM [DOCS]]   (default build/release/zeitgleichung, docs: the sets
#                                         go to DOCS/PICTURES of each guide)
# The test suite makes them again and compares them with the ones in docs/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$root/build/release/zeitgleichung}")"
docs="$(realpath -m "${2:-$root/docs}")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
make_picture() {  # LANG FILE SCRIPT
  rm -f "$tmp"/zeitgleichung*.png
  (cd "$tmp" && env -u DISPLAY "$program" --lang "$1" --headless --size 1024x768 --format png --replace \
     --script "$3" </dev/null >/dev/null)
  [ -f "$tmp/zeitgleichung01.png" ] && [ ! -e "$tmp/zeitgleichung02.png" ] ||
    { echo "guide pictures: $3 did not save exactly one picture" >&2; exit 1; }
  mv "$tmp/zeitgleichung01.png" "$2"
}
make_set() {  # GUIDE LANG FOLDER DAY-100 BOTH ECCENTRICITY OBLIQUITY
  local guide="$1" lang="$2" folder="$docs/$3"
  mkdir -p "$folder"
  python3 "$root/scripts/guide.py" script "$root/docs/$guide" >"$tmp/guide-script-$lang.txt"
  make_picture "$lang" "$folder/$4.png" "$tmp/guide-script-$lang.txt"
  make_picture "$lang" "$folder/$5.png" "$root/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt"
  make_picture "$lang" "$folder/$6.png" "$root/examples/jahr-mit-exzentrizitaet-ohne-schiefe.txt"
  make_picture "$lang" "$folder/$7.png" "$root/examples/jahr-ohne-exzentrizitaet-mit-schiefe.txt"
}
while read -r lang guide pictures _ day both eccentricity obliquity; do
  make_set "$guide.md" "$lang" "$pictures" "$day" "$both" "$eccentricity" "$obliquity"
done < <(grep '^[a-z]' "$root/docs/guides.txt")
