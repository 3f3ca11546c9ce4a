#!/usr/bin/env bash
# Builds zeitgleichung for the browser on this Debian machine:
#   build/web/site/               index.html and its files, to copy onto any web server
#                                 (into any folder of it)
#   build/web/zeitgleichung.html  the same program as one file, to open from a USB stick
#                                 by double click (file://), without a server or network
# Compiled to WebAssembly with Debian's emscripten; FreeType, ERFA, libpng, zlib and
# libxlsxwriter built for it from Debian's own source packages
# (scripts/third_party.sh web, kept under build/web, so a second run is quick).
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

ZG_JOBS="$jobs" "$root/scripts/third_party.sh" web

echo "web: building the program"
mkdir -p "$out"
cmake --preset web -DZG_BUILD_TESTS="${ZG_WEB_TESTS:-OFF}" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build --preset web -j "$jobs"

program="$out/program"
page="$root/platform/screens/browser/page"
site="$out/site"
rm -rf "$site"
mkdir -p "$site"
# The page as the build wrote it, with the languages of the catalogues; the web
# application's manifest and icons.
cp "$program/site/zeitgleichung.js" "$program/site/zeitgleichung.wasm" "$page/zeitgleichung-page.js" \
  "$program/site/index.html" "$page/manifest.webmanifest" "$site/"
cp "$root/dist/icons/zeitgleichung.svg" "$root/dist/icons/zeitgleichung-256.png" \
  "$root/dist/icons/zeitgleichung-128.png" "$root/dist/icons/zeitgleichung-48.png" "$site/"
# LICENSE.txt: the program's own licence, then the terms of the libraries and fonts that
# the WebAssembly code carries, each in full (the fonts cut down and renamed: their licence
# reserves the name Liberation for the fonts as they are).
prefix="$out/third_party"
{
  cat "$root/LICENSE"
  printf '\n\nzeitgleichung for the browser carries these libraries and fonts:\n\n'
  printf '  FreeType %s (FreeType licence), ERFA %s (BSD 3-clause), libpng %s (libpng licence),\n' \
    "$(dpkg-query -W -f='${source:Version}' libfreetype-dev)" \
    "$(dpkg-query -W -f='${source:Version}' liberfa-dev)" \
    "$(dpkg-query -W -f='${source:Version}' libpng-dev)"
  printf '  zlib %s (zlib licence), libxlsxwriter %s (BSD 2-clause, with minizip, tmpfileplus and\n' \
    "$(dpkg-query -W -f='${source:Version}' zlib1g-dev)" \
    "$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev)"
  printf '  MD5 of its own), built from Debian'"'"'s source packages and compiled into zeitgleichung.wasm;\n'
  printf '  and in the same file the fonts Zg Mono and Zg Sans: Liberation Mono and Liberation Sans\n'
  printf '  (SIL Open Font License 1.1) cut down to the Windows-1252 characters and renamed, as the\n'
  printf '  licence asks of a modified version (the name Liberation is reserved to the originals).\n'
  for f in freetype/FTL.TXT erfa/LICENSE libpng/LICENSE zlib/LICENSE libxlsxwriter/License.txt; do
    printf '\n==== %s ====\n\n' "${f%%/*}"
    cat "$prefix/share/licenses/$f"
  done
  printf '\n==== Liberation fonts ====\n\n'
  cat /usr/share/doc/fonts-liberation2/copyright
} >"$site/LICENSE.txt"

# The service worker, with the site's files and their digest as its version: a changed
# file makes a new worker, which brings the new files.
(
  cd "$site"
  files="$(ls | LC_ALL=C sort)"
  version="$(sha256sum $files | sha256sum | cut -c1-16)"
  list="$(printf '"%s", ' $files)"
  sed -e "s/@ZG_SITE_VERSION@/$version/" -e "s/@ZG_SITE_FILES@/${list%, }/" \
    "$page/zeitgleichung-sw.js" >zeitgleichung-sw.js
)

# The one file: the page with both scripts written into it, the WebAssembly code (with
# the title pages, the fonts and the catalogues) in base64 before them, which the page
# hands to the program's loader; the licences at its end. A file needs no manifest and no
# service worker: the page leaves them out.
python3 - "$program/site/index.html" "$program/site/zeitgleichung.js" "$page/zeitgleichung-page.js" \
  "$program/site/zeitgleichung.wasm" "$out/zeitgleichung.html" "$site/LICENSE.txt" <<'PY'
import base64, sys
html, program, page, wasm, target, licence_file = sys.argv[1:]
text = open(html, encoding="utf-8").read()
def cut(text, name, put):
    start, end = "<!--%s-->" % name, "<!--/%s-->" % name
    a, b = text.index(start), text.index(end) + len(end)
    return text[:a] + put + text[b:]
def inline(path):
    # A script inside the page must not close its own element early.
    return "<script>\n" + open(path, encoding="utf-8").read().replace("</script", "<\\/script") + "\n</script>"
code = base64.b64encode(open(wasm, "rb").read()).decode("ascii")
scripts = ('<script type="application/octet-stream" id="zeitgleichung-wasm">' + code + "</script>\n"
           + inline(program) + "\n" + inline(page))
text = cut(cut(text, "zeitgleichung-site", '<link rel="icon" href="data:,">'), "zeitgleichung-scripts", scripts)
licence = open(licence_file, encoding="utf-8").read().replace("--", "- -")
open(target, "w", encoding="utf-8").write(text + "\n<!--\n" + licence + "\n-->\n")
PY
echo "web: wrote $site ($(du -sb "$site" | cut -f1) bytes) and $out/zeitgleichung.html ($(stat -c %s "$out/zeitgleichung.html") bytes)"
