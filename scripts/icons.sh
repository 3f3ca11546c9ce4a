#!/usr/bin/env bash
# Renders the icon's PNG sizes from dist/icons/zeitgleichung.svg with rsvg-convert
# (Debian package librsvg2-bin). Run it after changing the SVG and commit the PNGs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" icons
for size in 48 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "$root/dist/icons/zeitgleichung-$size.png" \
    "$root/dist/icons/zeitgleichung.svg"
  echo "dist/icons/zeitgleichung-$size.png"
done
