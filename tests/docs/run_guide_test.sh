#!/usr/bin/env bash
# Checks the teachers' guides of docs/guides.txt, docs/Anleitung.md (German) and
# docs/Guide.md (English), against the built program:
# - every link to a heading names one and every picture exists (scripts/guide.py check);
# - each guide quotes the screen's questions, captions and axes as its language's catalogue
#   (po/LANG.po) has them;
# - the pictures in each guide's folder (docs/bilder, docs/pictures) are what the batch mode
#   makes now, pixel for pixel, and nothing else lies there (scripts/guide_pictures.sh); no
#   guide's day 100 is the German one but the German guide's;
# - every command line of each guide's code blocks runs, with the program installed into
#   a temporary prefix and the desktop in the guide's language: the Linux lines as written
#   (with /usr/share/zeitgleichung the prefix's data folder), the Windows lines in a folder
#   laid out like the zip (the program's name and the backslashes turned into this
#   system's). A batch run must save its pictures, a table must be written with its
#   columns in the command's language, --help must speak it, and a line that opens the
#   window must reach the first question in it on a virtual X server;
# - so does every call that the example scripts' comments show (those from the source
#   folder with this build's program), on a German desktop;
# - the plain texts for the Windows zip (LIESMICH.txt, README.txt) can be made.
#   run_guide_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(realpath "$1")"
source_dir="$(realpath "$2")"
. "$source_dir/tests/support/xvfb.sh"
begin_window_script
stop_script_processes() { stop_process "${program_pid:-}"; }
show_script_output() {
  if [ -n "${current:-}" ]; then echo "the guide's command: $current" >&2; fi
  if [ -s "$work/err" ]; then head -n 5 "$work/err" >&2; fi
}
require_tools python3 compare xdotool Xvfb

# The guides, their languages, their pictures' folders, their plain texts in the zip and
# their pictures of day 100 (docs/guides.txt).
guides=()
declare -A lang_of=() pictures_of=() text_of=() day_of=()
while read -r lang guide pictures text day _; do
  guides+=("$guide.md")
  lang_of[$guide.md]="$lang" pictures_of[$guide.md]="$pictures" text_of[$guide.md]="$text.txt"
  day_of[$guide.md]="$pictures/$day.png"
  [ "$lang" != de ] || german_day="$pictures/$day.png"
done < <(grep '^[a-z]' "$source_dir/docs/guides.txt")
[ -n "${german_day:-}" ] || fail "docs/guides.txt lists no German guide"
# A desktop in each language, whatever the test's own environment says (ll_LL.UTF-8 where
# the language's own country is not the code in capitals).
declare -A locale_of=([de]=de_DE.UTF-8 [en]=en_US.UTF-8)
for guide in "${guides[@]}"; do
  lang="${lang_of[$guide]}"
  [ -n "${locale_of[$lang]:-}" ] || locale_of[$lang]="${lang}_${lang^^}.UTF-8"
done

# shown LANG MSGID...: each text as the screen shows it in LANG (the catalogue's
# translation, or the text itself where the catalogue keeps it), one a line.
shown() {
  python3 - "$source_dir/po/$1.po" "${@:2}" <<'EOF'
import ast, re, sys
entries, key, field = {}, {}, None
for line in open(sys.argv[1], encoding="utf-8").read().split("\n") + [""]:
    m = re.match(r'(msgctxt|msgid|msgstr) (".*")$', line)
    if m:
        if m.group(1) != "msgstr" and "msgstr" in key:
            key = {}
        field = m.group(1)
        key[field] = ast.literal_eval(m.group(2))
    elif line.startswith('"') and field:
        key[field] += ast.literal_eval(line)
    else:
        if "msgstr" in key and "msgctxt" not in key:
            entries[key["msgid"]] = key["msgstr"]
        key, field = {}, None
for msgid in sys.argv[2:]:
    if msgid not in entries:
        sys.exit(f"{sys.argv[1]} has no entry {msgid!r}")
    print((entries[msgid] or msgid).strip())
EOF
}

# The screen's texts that both guides quote: the questions, the sphere's captions, the
# axes, the dialog's button that ends the program, and the browser page's buttons and
# closing words.
quoted_texts=("Exzentrizität<>0 (j/n)?" "Ekliptikschiefe<>0 (j/n)?"
              "Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?"
              "Himmelskugel von innen" "(Mittagsblick nach Sueden)" "Himmelskugel von außen"
              "(Mittagsblick von Sueden)" "Zeitgleichung in min" "(Tageslänge-24h) in s" "Abbruch"
              "Vollbild" "Tabelle (jahr.csv)" "Arbeitsmappe (jahr.xlsx)" "Das Programm ist beendet."
              "Neu starten")
for guide in "${guides[@]}"; do
  path="$source_dir/docs/$guide"
  lang="${lang_of[$guide]}"
  python3 "$source_dir/scripts/guide.py" check "$path" || fail "the links or pictures of $guide"
  texts="$(shown "$lang" "${quoted_texts[@]}")" || fail "po/$lang.po lacks a text that $guide quotes"
  while IFS= read -r text; do
    grep -qF -- "$text" "$path" || fail "$guide does not quote the screen's \"$text\" ($lang)"
  done <<<"$texts"
  text="$work/${text_of[$guide]}"
  python3 "$source_dir/scripts/guide.py" text "$path" "$text" || fail "$guide as plain text"
  grep -q 'zeitgleichung.exe --zoom max' "$text" || fail "${text_of[$guide]} lacks the Windows commands"
  ! grep -q '/usr/share/zeitgleichung' "$text" || fail "${text_of[$guide]} holds a part for Linux"
  python3 "$source_dir/scripts/guide.py" html "$path" "$work/page.html" || fail "$guide as a page"
  grep -q "^<html lang=\"$lang\">" "$work/page.html" || fail "the page of $guide is not marked as language $lang"
done

# The pictures.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
program="$work/prefix/bin/zeitgleichung"
bash "$source_dir/scripts/guide_pictures.sh" "$program" "$work/docs" || fail "the guides' pictures cannot be made"
for guide in "${guides[@]}"; do
  set="${pictures_of[$guide]}"
  for picture in "$work/docs/$set"/*.png; do
    name="$set/$(basename "$picture")"
    [ -f "$source_dir/docs/$name" ] || fail "docs/$name is missing"
    differ="$(compare -metric AE "$picture" "$source_dir/docs/$name" null: 2>&1)" || true
    [ "$differ" = 0 ] || fail "docs/$name is not what the batch mode makes now ($differ pixels differ);" \
      "bash scripts/guide_pictures.sh makes it again"
  done
  for picture in "$source_dir/docs/$set"/*.png; do
    [ -f "$work/docs/$set/$(basename "$picture")" ] ||
      fail "docs/$set/$(basename "$picture") is no picture that scripts/guide_pictures.sh makes"
  done
done
for guide in "${guides[@]}"; do
  [ "${lang_of[$guide]}" != de ] || continue
  differ="$(compare -metric AE "$work/docs/$german_day" "$work/docs/${day_of[$guide]}" null: 2>&1)" || true
  [ "$differ" != 0 ] || fail "the picture of day 100 of $guide is the German one"
done

export HOME="$work/home"
mkdir -p "$HOME"
start_xvfb "$work"

# wait_for_question PID LANG: the window of PID shows its first question's caption in LANG.
wait_for_question() {
  local pid="$1" caption other
  caption="$(shown "$2" "  Eingabe der Parameter")"
  other="$(shown "$([ "$2" = en ] && echo de || echo en)" "  Eingabe der Parameter")"
  for _ in $(seq 200); do
    xdotool search --name "$caption" >/dev/null 2>&1 && return 0
    xdotool search --name "$other" >/dev/null 2>&1 && fail "the window does not speak $2"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its first question"
    sleep 0.05
  done
  fail "no question was asked"
}

run_window() {  # FOLDER LANG ARG...: the window reaches its first question, then ends on SIGTERM
  local folder="$1" lang="$2"
  shift 2
  (cd "$folder" && exec "${desktop[@]}" "$program" "$@") >"$work/out" 2>"$work/err" &
  program_pid=$!
  wait_for_question "$program_pid" "$lang"
  stop_process "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

# table_language FILE: the first column's heading of a CSV table, the first sheet's name
# of a workbook.
table_language() {
  python3 - "$1" <<'EOF'
import re, sys, zipfile
name = sys.argv[1]
if name.endswith(".xlsx"):
    print(re.search(r'<sheet name="([^"]*)"', zipfile.ZipFile(name).read("xl/workbook.xml").decode()).group(1))
else:
    # The first column's name, and the separator of the language: German semicolons,
    # English commas.
    first, sep = re.match(r"([^;,]*)([;,])", open(name, encoding="utf-8-sig").readline()).groups()
    print(first if sep == {"Tag": ";", "Day": ","}.get(first) else first + sep + " (the other language's separator)")
EOF
}

# run_commands GUIDE: every command of the guide, on a desktop in its language, in a Linux
# folder with nothing in it and a Windows folder as the zip has it; the guide's script lies
# in both, under the name its commands give it, as a teacher would have saved it. For the
# German guide, the calls of the example scripts' comments too.
run_commands() {
  local guide="$1" path="$source_dir/docs/$1" lang="${lang_of[$1]}" base="$work/commands-${lang_of[$1]}"
  local commands system line folder words args k expected table heading script_names=0 ran=0
  mkdir -p "$base/linux" "$base/windows/examples" "$base/source"
  cp "$source_dir"/share/zeitgleichung*.txt "$base/windows/"
  cp "$source_dir"/examples/*.txt "$base/windows/examples/"
  commands="$(python3 "$source_dir/scripts/guide.py" commands "$path")" || fail "the commands of $guide"
  if [ "$lang" = de ]; then
    commands+=$'\n'"$(sed -n 's/^#   \(zeitgleichung \)/linux\t\1/p; s/^#   \(zeitgleichung\.exe \)/windows\t\1/p;
                           s/^#   \(build\/run\/zeitgleichung \)/source\t\1/p' "$source_dir"/examples/*.txt)"
  fi
  python3 "$source_dir/scripts/guide.py" script "$path" >"$work/script.txt" || fail "the script of $guide"
  for name in $(sed -n 's/.*--script \([^ /\\]*\)\( .*\)\?$/\1/p' <<<"$commands" | sort -u); do
    cp "$work/script.txt" "$base/linux/$name"
    cp "$work/script.txt" "$base/windows/$name"
    script_names=$((script_names + 1))
  done
  [ "$script_names" -gt 0 ] || fail "$guide runs its own script in no command"
  desktop=(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES "LANG=${locale_of[$lang]}")
  # The list on its own descriptor and the programs' input empty: no program can take lines.
  while IFS=$'\t' read -r -u 3 system line; do
    read -ra words <<<"$line"
    program="$work/prefix/bin/zeitgleichung"
    case "$system:${words[0]}" in
      linux:zeitgleichung) folder="$base/linux"; args=("${words[@]:1}") ;;
      windows:zeitgleichung.exe) folder="$base/windows"; args=("${words[@]:1}") ;;
      source:build/run/zeitgleichung)
        program="$build/zeitgleichung" folder="$base/source"
        args=("${words[@]:1}")
        args=("${args[@]/#examples\//$source_dir/examples/}") ;;
      *) fail "the command names no program of this system ($system): $line" ;;
    esac
    expected="$lang"
    for k in "${!args[@]}"; do
      args[k]="${args[k]//\/usr\/share\/zeitgleichung/$work/prefix/share/zeitgleichung}"
      [ "$system" = windows ] && args[k]="${args[k]//\\//}"
      [ "${args[k]}" = --lang ] && expected="${args[k + 1]}"
    done
    ran=$((ran + 1))
    current="$line ($guide, LANG=${locale_of[$lang]})"
    rm -f "$folder"/zeitgleichung[0-9]*.* "$folder"/*.csv "$folder"/*.xlsx
    case " ${args[*]} " in
      *" --headless "*)
        (cd "$folder" && env -u DISPLAY "${desktop[@]}" "$program" "${args[@]}") >"$work/out" 2>"$work/err" ||
          fail "the guide's command failed: $current"
        grep -q '^zeitgleichung[0-9][0-9]\.\(bmp\|png\)$' "$work/out" || fail "saved no picture: $current" ;;
      *" --table "*)
        (cd "$folder" && env -u DISPLAY "${desktop[@]}" "$program" "${args[@]}") >"$work/out" 2>"$work/err" ||
          fail "the guide's command failed: $current"
        table=""
        for k in "${!args[@]}"; do [ "${args[k]}" = --table ] && table="${args[k + 1]}"; done
        [ -s "$folder/$table" ] || fail "wrote no $table: $current"
        heading="$(table_language "$folder/$table")" || fail "$table is no table: $current"
        # A table's first cell: "Tag" (a run's days) or "Werte" (a workbook's sheet), as
        # the language's catalogue has them.
        grep -qxF -- "$heading" <<<"$(shown "$expected" Tag Werte)" ||
          fail "$table begins with '$heading', not in the language $expected: $current" ;;
      *" --help "* | *" --version "*)
        (cd "$folder" && "${desktop[@]}" "$program" "${args[@]}") >"$work/out" 2>"$work/err" ||
          fail "the guide's command failed: $current"
        case " ${args[*]} " in
          *" --help "*)
            grep -q "^$(shown "$expected" "usage: ") " "$work/out" || fail "--help does not speak $expected: $current" ;;
        esac ;;
      *)
        run_window "$folder" "$expected" "${args[@]}" || fail "the guide's command did not open the window: $current" ;;
    esac
  done 3<<<"$commands" </dev/null
  current=""
  [ "$ran" -gt 0 ] && [ "$ran" -eq "$(grep -c . <<<"$commands")" ] ||
    fail "$ran of the $(grep -c . <<<"$commands") commands of $guide ran"
  count=$((count + ran))
}

count=0
for guide in "${guides[@]}"; do run_commands "$guide"; done
echo "guide test: the links, quotations and pictures of both guides hold; $count commands of the guides and the examples ran"
