#!/usr/bin/env bash
# The Windows part of the test command: builds the Windows program and its test suites
# (scripts/windows.sh), then under Wine
#   1. the test suites that need no window (CTest with Wine as the emulator),
#   2. the batch pictures of examples/alle-vier-faelle.txt against the Linux build's,
#      pixel by pixel (no pixel may differ), and one picture as PNG,
#   3. the year tables of four answer sets against the Linux build's, value by value,
#      and one with the real sun's columns (--reference); two workbooks, checked as the
#      Linux ones are and against the Linux tables,
#   4. a real window on Xvfb: answers, e, s, Ctrl+C,
# all in German, and one picture in English (LANG=en_US.UTF-8) against the Linux
# build's English one.
# Needs the Linux release build (build/release) for the comparisons.
# ZG_WINE_SHOTS=FOLDER keeps screenshots of the window run there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
out="$root/build/windows"
linux="$root/build/release"
wine="$root/tests/windows/wine.sh"
for f in "$linux/zeitgleichung" "$linux/tests/table_compare" "$linux/tests/e2e_check"; do
  [ -x "$f" ] || { echo "windows tests: $f is missing; build the release preset first" >&2; exit 1; }
done

start=$(date +%s)
ZG_WINDOWS_TESTS=ON ZG_JOBS="${ZG_JOBS:-4}" bash "$root/scripts/windows.sh"
built=$(date +%s)
exe="$out/program/bin/zeitgleichung.exe"
export WINEPREFIX="$out/wine" WINEDEBUG=-all
# Wine's first start in a fresh prefix sets the prefix up; done once, before the tests.
"$wine" cmd /c exit >/dev/null 2>&1 || true

# The comparisons below are of the German screens on both sides, whatever the machine's
# language (Wine's display language among them); the English ones set their own.
export LC_ALL=C.UTF-8 LANGUAGE=de
unset LANG LC_MESSAGES

echo "== windows tests under Wine"
ctest --preset windows

work="$out/test"
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"

echo "== windows batch pictures against the Linux build's"
for side in linux windows; do
  cp "$root/share/zeitgleichung.txt" "$work/$side/"
done
(cd "$work/linux" && "$linux/zeitgleichung" --headless --size 1024x768 --script "$root/examples/alle-vier-faelle.txt")
(cd "$work/windows" && "$wine" "$exe" --headless --size 1024x768 --script "$root/examples/alle-vier-faelle.txt")
differing=0
for f in "$work"/linux/zeitgleichung0*.bmp; do
  name="$(basename "$f")"
  [ -s "$work/windows/$name" ] || { echo "FAIL: the Windows build wrote no $name" >&2; exit 1; }
  n="$(compare -metric AE "$f" "$work/windows/$name" null: 2>&1 || true)"
  echo "$name: $n pixels differ"
  case "$n" in '' | *[!0-9]*) echo "FAIL: cannot compare $name: $n" >&2; exit 1 ;; esac
  differing=$((differing + n))
done
[ "$(ls "$work"/linux/zeitgleichung0*.bmp | wc -l)" -eq 4 ] || { echo "FAIL: not four pictures" >&2; exit 1; }
[ "$differing" -eq 0 ] || { echo "FAIL: $differing pixels differ from the Linux pictures" >&2; exit 1; }
# The same pictures as PNG files (libpng built for Windows here).
mkdir -p "$work/linux/png" "$work/windows/png"
cp "$root/share/zeitgleichung.txt" "$work/linux/png/"
cp "$root/share/zeitgleichung.txt" "$work/windows/png/"
(cd "$work/linux/png" && "$linux/zeitgleichung" --headless --size 1024x768 --format png --script "$root/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt")
(cd "$work/windows/png" && "$wine" "$exe" --headless --size 1024x768 --format png --script "$root/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt")
[ -s "$work/windows/png/zeitgleichung01.png" ] || { echo "FAIL: the Windows build wrote no PNG picture" >&2; exit 1; }
n="$(compare -metric AE "$work/linux/png/zeitgleichung01.png" "$work/windows/png/zeitgleichung01.png" null: 2>&1 || true)"
echo "zeitgleichung01.png: $n pixels differ"
[ "$n" = 0 ] || { echo "FAIL: the PNG pictures differ: $n" >&2; exit 1; }

# In English: the Windows program in an English environment, the Linux one with --lang en.
mkdir -p "$work/linux/en" "$work/windows/en"
(cd "$work/linux/en" && "$linux/zeitgleichung" --lang en --headless --size 1024x768 --format png \
   --script "$root/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt" >/dev/null)
(cd "$work/windows/en" && env -u LC_ALL -u LANGUAGE LANG=en_US.UTF-8 "$wine" "$exe" --headless --size 1024x768 \
   --format png --script "$root/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt" >/dev/null)
n="$(compare -metric AE "$work/linux/en/zeitgleichung01.png" "$work/windows/en/zeitgleichung01.png" null: 2>&1 || true)"
echo "English zeitgleichung01.png: $n pixels differ"
[ "$n" = 0 ] || { echo "FAIL: the English pictures differ: $n" >&2; exit 1; }
n="$(compare -metric AE "$work/linux/png/zeitgleichung01.png" "$work/windows/en/zeitgleichung01.png" null: 2>&1 || true)"
case "$n" in '' | *[!0-9]* | 0) echo "FAIL: the English picture is not another screen than the German one: $n" >&2; exit 1 ;; esac

echo "== windows year tables against the Linux build's"
# The maths libraries (glibc, mingw-w64) differ in the last bit of some long double sines
# and cosines; 1e-12 in the columns' own units is far below the 21 digits written and
# far above those last bits.
for answers in jjn jnn njn nnn; do
  "$linux/zeitgleichung" --table "$work/linux/$answers.csv" --answers "$answers"
  (cd "$work/windows" && "$wine" "$exe" --table "$answers.csv" --answers "$answers")
  echo "answers $answers:"
  "$linux/tests/table_compare" "$work/linux/$answers.csv" "$work/windows/$answers.csv" 1e-12
done
# With the real sun's columns (ERFA built for Windows here).
"$linux/zeitgleichung" --table "$work/linux/reference.csv" --answers jjn --reference
(cd "$work/windows" && "$wine" "$exe" --table reference.csv --answers jjn --reference)
echo "answers jjn with --reference:"
"$linux/tests/table_compare" "$work/linux/reference.csv" "$work/windows/reference.csv" 1e-12

echo "== windows workbooks"
# The Windows build's workbook against its own CSV of the same answers: values, dates,
# charts and the information sheet (tests/app/workbook_check.py, with Debian's openpyxl);
# and against the Linux build's workbook, value by value, to the tables' tolerance.
# Each with the case its charts' titles name.
while read -r answers case; do
  (cd "$work/windows" && "$wine" "$exe" --table "book-$answers.xlsx" --answers "$answers" --reference &&
    "$wine" "$exe" --table "book-$answers.csv" --answers "$answers" --reference) </dev/null
  /usr/bin/python3 "$root/tests/app/workbook_check.py" --case "$case" "$work/windows/book-$answers.xlsx" \
    "$work/windows/book-$answers.csv"
  "$linux/zeitgleichung" --table "$work/linux/book-$answers.csv" --answers "$answers" --reference </dev/null
  /usr/bin/python3 "$root/tests/app/workbook_check.py" --opened-by-calc --absolute 1e-12 \
    "$work/windows/book-$answers.xlsx" "$work/linux/book-$answers.csv"
done <<'CASES'
jjn mit Exzentrizität, mit Ekliptikschiefe
all alle vier Fälle
CASES

echo "== windows program in a window under Wine on Xvfb"
"$root/tests/windows/run_wine_window_test.sh" "$exe" "$linux/tests/e2e_check" "$root/share/zeitgleichung.txt" \
  ${ZG_WINE_SHOTS:+"$ZG_WINE_SHOTS"}

echo "== windows zoom under Wine: the monitor's scale setting and the projector's command file"
"$root/tests/windows/run_wine_dpi_test.sh" "$exe" "$root/share/zeitgleichung.txt" \
  "$out/zip/zeitgleichung/Zeitgleichung (Beamer).cmd"

# The prefix's Wine server, started by these runs, ends with them.
wineserver -k 2>/dev/null || true
end=$(date +%s)
echo "windows: build $((built - start)) s, tests under Wine $((end - built)) s"
