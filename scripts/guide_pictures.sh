#!/usr/bin/env bash
# Makes the pictures of the teachers' guide (docs/bilder/*.png) with the program's own
# batch mode, at 1024x768 as PNG:
#   tag-100.png              the guide's own script (its text block): day 100 from inside
#   jahr-beide.png           examples/jahr-mit-exzentrizitaet-mit-schiefe.txt
#   jahr-exzentrizitaet.png  examples/jahr-mit-exzentrizitaet-ohne-schiefe.txt
#   jahr-schiefe.png         examples/jahr-ohne-exzentrizitaet-mit-schiefe.txt
#   guide_pictures.sh [PROGRAM [FOLDER]]   (default build/release/zeitgleichung, docs/bilder)
# The test suite makes them again and compares them with the ones in docs/bilder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$root/build/release/zeitgleichung}")"
folder="$(realpath -m "${2:-$root/docs/bilder}")"
mkdir -p "$folder"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$root/scripts/guide.py" script "$root/docs/Anleitung.md" >"$tmp/tag-100.txt"
make_picture() {  # NAME SCRIPT
  rm -f "$tmp"/zeitgleichung*.png
  (cd "$tmp" && env -u DISPLAY "$program" --headless --size 1024x768 --format png --replace --script "$2" >/dev/null)
  [ -f "$tmp/zeitgleichung01.png" ] && [ ! -e "$tmp/zeitgleichung02.png" ] ||
    { echo "guide pictures: $2 did not save exactly one picture" >&2; exit 1; }
  mv "$tmp/zeitgleichung01.png" "$folder/$1.png"
}
make_picture tag-100 "$tmp/tag-100.txt"
make_picture jahr-beide "$root/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt"
make_picture jahr-exzentrizitaet "$root/examples/jahr-mit-exzentrizitaet-ohne-schiefe.txt"
make_picture jahr-schiefe "$root/examples/jahr-ohne-exzentrizitaet-mit-schiefe.txt"
