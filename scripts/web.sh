#!/usr/bin/env bash
# Builds zeitgleichung for the browser on this Debian machine:
#   build/web/site/               index.html and its files, to copy onto any web server
#                                 (into any folder of it)
#   build/web/zeitgleichung.html  the same program as one file, to open from a USB stick
#                                 by double click (file://), without a server or network
# Compiled to WebAssembly with Debian's emscripten; FreeType, ERFA, libpng, zlib and
# libxlsxwriter built for it from Debian's own source packages
# (scripts/windows/third_party.sh web, kept under build/web, so a second run is quick).
# Nothing of the page is loaded from another site.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
out="$root/build/web"
jobs="${ZG_JOBS:-4}"

"$root/scripts/setup.sh" web
# Debian's emscripten finds its JavaScript tools (acorn) in Debian's folder of node
# modules, which a node from elsewhere does not search by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

ZG_JOBS="$jobs" "$root/scripts/windows/third_party.sh" web

echo "web: building the program"
mkdir -p "$out"
cmake --preset web -DZG_BUILD_TESTS="${ZG_WEB_TESTS:-OFF}" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build --preset web -j "$jobs"

program="$out/program"
page="$root/platform/screens/web/page"
site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp "$program/site/zeitgleichung.js" "$program/site/zeitgleichung.wasm" "$page/zeitgleichung-page.js" \
  "$page/index.html" "$site/"
cp "$root/LICENSE" "$site/LICENSE.txt"

# The one file: the page with both scripts written into it, the WebAssembly code (with
# the title page and the fonts) inside the program's script.
python3 - "$page/index.html" "$program/single/zeitgleichung.js" "$page/zeitgleichung-page.js" \
  "$out/zeitgleichung.html" <<'PY'
import sys
html, program, page, target = sys.argv[1:]
text = open(html, encoding="utf-8").read()
start, end = "<!--zeitgleichung-scripts-->", "<!--/zeitgleichung-scripts-->"
a, b = text.index(start), text.index(end) + len(end)
def inline(path):
    # A script inside the page must not close its own element early.
    return "<script>\n" + open(path, encoding="utf-8").read().replace("</script", "<\\/script") + "\n</script>"
open(target, "w", encoding="utf-8").write(text[:a] + inline(program) + "\n" + inline(page) + text[b:])
PY
echo "web: wrote $site ($(du -sb "$site" | cut -f1) bytes) and $out/zeitgleichung.html ($(stat -c %s "$out/zeitgleichung.html") bytes)"
