#!/usr/bin/env bash
# The program's languages, run as a user runs it:
# - the catalogues of po/LINGUAS: each translates every text of the sources, German (the
#   screen's own texts) every terminal text; each passes msgfmt --check;
# - the German screen stays the same picture, pixel for pixel, under LANG=C, a German
#   locale, an unknown language and --lang de; the English one is the same under an
#   English locale, LANGUAGE and --lang en, answers y as j, and is another picture;
# - --help (naming the languages of po/LINGUAS), a usage error (naming the wrong argument) and two file errors in German and
#   in English, each line in one language;
# - the English title page first (NAME.LANG.txt), and the window's caption in English.
#   run_language_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(realpath "$1")"
source_dir="$(realpath "$2")"
program="$build/zeitgleichung"
. "$source_dir/tests/support/xvfb.sh"
begin_window_script
stop_script_processes() { stop_process "${program_pid:-}"; }
require_tools msgcmp msgfmt compare xdotool Xvfb

# Every catalogue of po/LINGUAS: German, the program's own screen language, translates
# every terminal text (the terminal's ids are English); every other language every text
# of the sources, the screen's and the terminal's (English too: its terminal texts are
# their own ids, written out).
languages=($(grep '^[a-z]' "$source_dir/po/LINGUAS"))
[ "${#languages[@]}" -gt 0 ] || fail "po/LINGUAS lists no language"
for lang in "${languages[@]}"; do
  if [ "$lang" = de ]; then template="$build/po/terminal.pot" part="texts of the terminal"
  else template="$build/po/zeitgleichung.pot" part="texts of the sources"; fi
  [ -s "$template" ] || fail "no template $template"
  msgcmp "$source_dir/po/$lang.po" "$template" 2>"$work/msgcmp.log" ||
    { grep -v 'is not used' "$work/msgcmp.log" >&2; fail "po/$lang.po lacks $part"; }
  msgfmt --check -o /dev/null "$source_dir/po/$lang.po" || fail "msgfmt --check po/$lang.po"
  [ -s "$build/locale/$lang/LC_MESSAGES/zeitgleichung.mo" ] || fail "no catalogue $lang in the build"
done
listed="$(printf '%s, ' "${languages[@]}")"
listed="${listed%, }"

# A batch run in a folder of its own: run NAME ENV... -- ARGS...
run() {
  local name="$1"
  shift
  mkdir -p "$work/$name"
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  (cd "$work/$name" && env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u DISPLAY "${envs[@]}" \
     "$program" "$@" >"$work/$name/out" 2>"$work/$name/err") || true
}
same() {  # PICTURE PICTURE: no pixel differs
  local n
  n="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  [ "$n" = 0 ] || fail "$(basename "$(dirname "$1")") and $(basename "$(dirname "$2")") differ: $n"
}
year="$source_dir/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt"
# The German guide's picture of the year with both causes (docs/guides.txt).
german="$source_dir/docs/$(awk '$1 == "de" { print $3 "/" $6 ".png" }' "$source_dir/docs/guides.txt")"
[ -f "$german" ] || fail "no German picture of the year in docs/guides.txt"
for case in "c LANG=C" "de LANG=de_DE.UTF-8" "unknown LANG=xx_YY.UTF-8" "option LANG=en_US.UTF-8 --lang de"; do
  read -r name envvar option lang <<<"$case"
  run "$name" "$envvar" -- ${option:+$option $lang} --headless --format png --script "$year"
  same "$work/$name/zeitgleichung01.png" "$german"
done
sed 's/^type j$/type y/' "$year" >"$work/yes-y.txt"
run en LANG=en_US.UTF-8 -- --headless --format png --script "$year"
run en-option LANG=de_DE.UTF-8 -- --lang en --headless --format png --script "$year"
run en-language LANG=fr_FR.UTF-8 LANGUAGE=en:de -- --headless --format png --script "$work/yes-y.txt"
same "$work/en/zeitgleichung01.png" "$work/en-option/zeitgleichung01.png"
same "$work/en/zeitgleichung01.png" "$work/en-language/zeitgleichung01.png"
n="$(compare -metric AE "$work/en/zeitgleichung01.png" "$german" null: 2>&1 || true)"
case "$n" in '' | *[!0-9]* | 0) fail "the English screen is the German one ($n)" ;; esac
# y is no answer in German: the run without either cause.
run de-y LANG=de_DE.UTF-8 -- --headless --format png --script "$work/yes-y.txt"
n="$(compare -metric AE "$work/de-y/zeitgleichung01.png" "$german" null: 2>&1 || true)"
case "$n" in '' | *[!0-9]* | 0) fail "y answers yes in German too ($n)" ;; esac

# The terminal: each message in the language of the run, none mixing the two.
messages() {  # LANGENV: the texts of --help, a wrong argument and two file errors
  run "msg-$1" "$2" -- --help
  run "msg-$1-arg" "$2" -- --zom 2
  run "msg-$1-script" "$2" -- --headless --script fehlt.txt
  run "msg-$1-table" "$2" -- --table "$work/fehlt/jahr.csv" --answers jjn
  run "msg-$1-answers" "$2" -- --table "$work/jahr.csv" --answers yes
  cat "$work/msg-$1/out" "$work/msg-$1-arg/err" "$work/msg-$1-script/err" "$work/msg-$1-table/err" \
    "$work/msg-$1-answers/err"
}
messages de LANG=de_DE.UTF-8 >"$work/de.txt"
messages en LANG=en_US.UTF-8 >"$work/en.txt"
for expected in "Aufruf: " "Optionen:" "Titelblatt: " "unbekannte oder falsch stehende Angabe '--zom'" \
                "fehlt.txt: das Skript kann nicht gelesen werden: Datei oder Ordner nicht gefunden" \
                "jahr.csv kann nicht geschrieben werden: Datei oder Ordner nicht gefunden" \
                "--table DATEI --answers XYZ|all [--reference] [--place BREITE,LÄNGE [--zone +H[:MM]]] [--lang SPRACHE]" "  --size BxH " \
                "jede einer der Buchstaben j J y Y (ja) oder n N (nein)" "die Sprache der Texte ($listed; sonst"; do
  grep -qF -- "$expected" "$work/de.txt" || { cat "$work/de.txt" >&2; fail "German: no '$expected'"; }
done
for expected in "usage: " "options:" "title page: " "unknown or misplaced argument '--zom'" \
                "fehlt.txt: cannot read the script: no such file or folder" \
                "jahr.csv cannot be written: no such file or folder" \
                "--table FILE --answers XYZ|all [--reference] [--place LAT,LON [--zone +H[:MM]]] [--lang LANG]" "  --size WxH " \
                "each one of the letters y Y j J (yes) or n N (no)" "the language of the texts ($listed; default"; do
  grep -qF -- "$expected" "$work/en.txt" || { cat "$work/en.txt" >&2; fail "English: no '$expected'"; }
done
# Words of the other language (the option names and the file names aside).
sed 's/--[a-z-]*//g; s/[^ ]*\.\(txt\|csv\|bmp\)//g' "$work/en.txt" | grep -n -w -E 'Datei|nicht|der|die|das|und|Ordner' &&
  fail "an English line holds German words" || true
sed 's/--[a-z-]*//g; s/[^ ]*\.\(txt\|csv\|bmp\)//g' "$work/de.txt" | grep -n -w -E 'the|cannot|file|folder|and|needs' &&
  fail "a German line holds English words" || true

# The title page in the language's own file first.
mkdir -p "$work/title"
cp "$source_dir/share/zeitgleichung.txt" "$source_dir/share/zeitgleichung.en.txt" "$work/title/"
(cd "$work/title" && LANG=en_US.UTF-8 "$program" --help | grep -q 'title page: zeitgleichung.en.txt') ||
  fail "English: not the English title page"
(cd "$work/title" && LANG=de_DE.UTF-8 "$program" --help | grep -q 'Titelblatt: zeitgleichung.txt') ||
  fail "German: not the German title page"

# The window in English: its caption while the first question is open.
start_xvfb "$work"
(cd "$work/title" && env -u LANGUAGE -u LC_ALL LANG=en_US.UTF-8 "$program" >"$work/window.out" 2>&1) &
program_pid=$!
for _ in $(seq 200); do
  xdotool search --name 'Parameter input' >/dev/null 2>&1 && break
  kill -0 "$program_pid" 2>/dev/null || fail "the English window ended early: $(cat "$work/window.out")"
  sleep 0.05
done
xdotool search --name 'Parameter input' >/dev/null 2>&1 || fail "the English window's caption is not English"
stop_process "$program_pid"
program_pid=""
echo "language test: catalogues complete; German screens unchanged under C, de, unknown and --lang de;" \
  "English under en, LANGUAGE and --lang en; messages each in one language"
