#!/usr/bin/env bash
# The web build's test in a real browser: builds the site and the one-file page
# (scripts/web.sh), drives Debian's Chromium through puppeteer-core (page_test.js) and
# compares what the page downloaded with the Linux build's files of the same keys at the
# same size in the same language: the pictures pixel by pixel (no pixel may differ), the
# tables value by value (dates and headers identical, values to 1e-12 in their units), the
# workbook as a zip file; and the web build's batch pictures under node against the Linux
# ones, in English (the catalogue and the title page beside the node program).
# Needs the Linux release build (build/release).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
linux="$root/build/release"
for f in "$linux/zeitgleichung" "$linux/tests/table_compare"; do
  [ -x "$f" ] || { echo "web tests: $f is missing; build the release preset first" >&2; exit 1; }
done

ZG_JOBS="${ZG_JOBS:-4}" bash "$root/scripts/web.sh"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# puppeteer-core from npm, as package-lock.json holds it; it downloads no browser.
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

work="$(mktemp -d "${TMPDIR:-/tmp}/zg-web.XXXXXX")"
trap 'rm -rf "$work"' EXIT
node "$root/tests/web/page_test.js" "$root/build/web/site" "$root/build/web/zeitgleichung.html" "$work/page"

# The Linux build with the same keys in the same language: the answers, 90 single steps
# (a space each), s.
reference() {
  local name="$1" answers="$2" size="$3" format="$4" lang="$5" dir="$work/linux/$1"
  mkdir -p "$dir"
  cp "$root"/share/zeitgleichung*.txt "$dir/"
  {
    echo "ticks 1"
    for ((i = 0; i < 3; ++i)); do printf 'type %s\nkey Return\n' "${answers:i:1}"; done
    for ((i = 0; i < 90; ++i)); do printf 'key space\nticks 1\n'; done
    printf 'type s\nticks 1\n'
  } >"$dir/keys.txt"
  (cd "$dir" && "$linux/zeitgleichung" --lang "$lang" --headless --size "$size" --format "$format" \
    --script keys.txt >/dev/null)
}
reference jjn-1024 jjn 1024x768 bmp de
reference jnn-1024-png jnn 1024x768 png de
reference one-file-njn-1280 njn 1280x800 bmp de
reference en-nyy-1280 nyy 1280x800 bmp en

differing=0
for dir in "$work"/linux/*/; do
  name="$(basename "$dir")"
  for f in "$dir"/zeitgleichung01.*; do
    picture="$(basename "$f")"
    n="$(compare -metric AE "$f" "$work/page/$name/$picture" null: 2>&1 || true)"
    echo "$name/$picture: $n pixels differ"
    case "$n" in '' | *[!0-9]*) echo "FAIL: cannot compare $name/$picture: $n" >&2; exit 1 ;; esac
    differing=$((differing + n))
  done
done
[ "$differing" -eq 0 ] || { echo "FAIL: $differing pixels differ from the Linux pictures" >&2; exit 1; }

# The batch run of the web build under node (the program's own arithmetic without the
# page): the four pictures of alle-vier-faelle.txt, in English.
mkdir -p "$work/linux/batch" "$work/node/batch"
for side in linux node; do cp "$root"/share/zeitgleichung*.txt "$work/$side/batch/"; done
(cd "$work/linux/batch" && "$linux/zeitgleichung" --lang en --headless --size 1024x768 \
  --script "$root/examples/alle-vier-faelle.txt" >/dev/null)
(cd "$work/node/batch" && node "$root/build/web/program/node/zeitgleichung.js" \
  --lang en --headless --size 1024x768 --script "$root/examples/alle-vier-faelle.txt" >/dev/null)
for f in "$work"/linux/batch/zeitgleichung0*.bmp; do
  n="$(compare -metric AE "$f" "$work/node/batch/$(basename "$f")" null: 2>&1 || true)"
  echo "node batch/$(basename "$f"): $n pixels differ"
  [ "$n" = 0 ] || { echo "FAIL: the web build's batch picture $(basename "$f") differs: $n" >&2; exit 1; }
done
[ "$(ls "$work"/node/batch/zeitgleichung0*.bmp | wc -l)" -eq 4 ] || { echo "FAIL: not four batch pictures" >&2; exit 1; }

# The node program takes its language from the process's LANG, as the Linux program does.
for lang in de_DE.UTF-8:Tag en_US.UTF-8:Day; do
  (cd "$work/node" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="${lang%%:*}" node --no-experimental-fetch \
    "$root/build/web/program/node/zeitgleichung.js" --table "lang.csv" --answers jjn)
  head -c 6 "$work/node/lang.csv" | grep -q "${lang#*:}" ||
    { echo "FAIL: the node program under LANG=${lang%%:*} wrote $(head -c 20 "$work/node/lang.csv")" >&2; exit 1; }
done

# one-file-lang-en: the tables of the answers the page starts with, before any run.
for table in jjn-1024:jjn:de one-file-njn-1280:njn:de en-nyy-1280:nyy:en one-file-lang-en:jjn:en; do
  IFS=: read -r name answers lang <<<"$table"
  # The page names its files in its language.
  [ "$lang" = en ] && file=year || file=jahr
  "$linux/zeitgleichung" --lang "$lang" --table "$work/linux/$name.csv" --answers "$answers"
  echo "$name/$file.csv (answers $answers, $lang):"
  "$linux/tests/table_compare" "$work/linux/$name.csv" "$work/page/$name/$file.csv" 1e-12
  [ "$(head -c 2 "$work/page/$name/$file.xlsx")" = PK ] ||
    { echo "FAIL: $name/$file.xlsx is no workbook" >&2; exit 1; }
done
echo "web page in Chromium: pass"
