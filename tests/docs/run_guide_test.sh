#!/usr/bin/env bash
# Checks the teachers' guide docs/Anleitung.md against the built program:
# - every link to a heading names one and every picture exists (scripts/guide.py check);
# - the pictures in docs/bilder are what the batch mode makes now, pixel for pixel
#   (scripts/guide_pictures.sh);
# - every command line of the guide's code blocks runs, with the program installed into a
#   temporary prefix: the Linux lines as written (with /usr/share/zeitgleichung the
#   prefix's data folder), the Windows lines in a folder laid out like the zip (the
#   program's name and the backslashes turned into this system's). A batch run must save
#   its pictures, a table must be written, and a line that opens the window must reach
#   the first question on a virtual X server;
# - so does every call that the example scripts' comments show (those from the source
#   folder with this build's program);
# - the plain text for the Windows zip (LIESMICH.txt) can be made from it.
#   run_guide_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(realpath "$1")"
source_dir="$(realpath "$2")"
guide="$source_dir/docs/Anleitung.md"
. "$source_dir/tests/support/xvfb.sh"
begin_window_script
stop_script_processes() { stop_process "${program_pid:-}"; }
show_script_output() {
  if [ -n "${current:-}" ]; then echo "the guide's command: $current" >&2; fi
  if [ -s "$work/err" ]; then head -n 5 "$work/err" >&2; fi
}
require_tools python3 compare xdotool Xvfb

python3 "$source_dir/scripts/guide.py" check "$guide" || fail "the guide's links or pictures"
python3 "$source_dir/scripts/guide.py" text "$guide" "$work/LIESMICH.txt" || fail "the guide as plain text"
grep -q 'zeitgleichung.exe --zoom max' "$work/LIESMICH.txt" || fail "LIESMICH.txt lacks the Windows commands"
! grep -q '/usr/share/zeitgleichung' "$work/LIESMICH.txt" || fail "LIESMICH.txt holds a part for Linux"

# The pictures.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
program="$work/prefix/bin/zeitgleichung"
bash "$source_dir/scripts/guide_pictures.sh" "$program" "$work/bilder" || fail "the guide's pictures cannot be made"
for picture in "$work"/bilder/*.png; do
  name="$(basename "$picture")"
  [ -f "$source_dir/docs/bilder/$name" ] || fail "docs/bilder/$name is missing"
  differ="$(compare -metric AE "$picture" "$source_dir/docs/bilder/$name" null: 2>&1)" || true
  [ "$differ" = 0 ] || fail "docs/bilder/$name is not what the batch mode makes now ($differ pixels differ);" \
    "bash scripts/guide_pictures.sh makes it again"
done

# The commands: a Linux folder with nothing in it, a Windows folder as the zip has it; the
# guide's script tag-100.txt lies in both, as a teacher would have saved it.
mkdir -p "$work/linux" "$work/windows/examples" "$work/source"
cp "$source_dir/share/zeitgleichung.txt" "$work/windows/"
cp "$source_dir"/examples/*.txt "$work/windows/examples/"
python3 "$source_dir/scripts/guide.py" script "$guide" >"$work/linux/tag-100.txt"
cp "$work/linux/tag-100.txt" "$work/windows/"
export HOME="$work/home"
mkdir -p "$HOME"
start_xvfb "$work"

run_window() {  # FOLDER ARG...: the window reaches its first question, then ends on SIGTERM
  (cd "$1" && shift && exec "$program" "$@") >"$work/out" 2>"$work/err" &
  program_pid=$!
  wait_for_first_question "$program_pid"
  stop_process "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

count=0
while IFS=$'\t' read -r system line; do
  read -ra words <<<"$line"
  program="$work/prefix/bin/zeitgleichung"
  case "$system:${words[0]}" in
    linux:zeitgleichung) folder="$work/linux"; args=("${words[@]:1}") ;;
    windows:zeitgleichung.exe) folder="$work/windows"; args=("${words[@]:1}") ;;
    source:build/run/zeitgleichung)
      program="$build/zeitgleichung" folder="$work/source"
      args=("${words[@]:1}")
      args=("${args[@]/#examples\//$source_dir/examples/}") ;;
    *) fail "the command names no program of this system ($system): $line" ;;
  esac
  for k in "${!args[@]}"; do
    args[k]="${args[k]//\/usr\/share\/zeitgleichung/$work/prefix/share/zeitgleichung}"
    [ "$system" = windows ] && args[k]="${args[k]//\\//}"
  done
  count=$((count + 1))
  current="$line"
  rm -f "$folder"/zeitgleichung[0-9]*.* "$folder"/jahr.* "$folder"/alle.*
  case " ${args[*]} " in
    *" --headless "*)
      (cd "$folder" && env -u DISPLAY "$program" "${args[@]}") >"$work/out" 2>"$work/err" ||
        fail "the guide's command failed: $line"
      grep -q '^zeitgleichung[0-9][0-9]\.\(bmp\|png\)$' "$work/out" || fail "saved no picture: $line" ;;
    *" --table "*)
      (cd "$folder" && env -u DISPLAY "$program" "${args[@]}") >"$work/out" 2>"$work/err" ||
        fail "the guide's command failed: $line"
      table=""
      for k in "${!args[@]}"; do [ "${args[k]}" = --table ] && table="${args[k + 1]}"; done
      [ -s "$folder/$table" ] || fail "wrote no $table: $line" ;;
    *" --help "* | *" --version "*)
      (cd "$folder" && "$program" "${args[@]}") >"$work/out" 2>"$work/err" || fail "the guide's command failed: $line" ;;
    *)
      run_window "$folder" "${args[@]}" || fail "the guide's command did not open the window: $line" ;;
  esac
done < <(python3 "$source_dir/scripts/guide.py" commands "$guide"
         # and the calls that the example scripts' comments show
         sed -n 's/^#   \(zeitgleichung \)/linux\t\1/p; s/^#   \(zeitgleichung\.exe \)/windows\t\1/p;
                 s/^#   \(build\/run\/zeitgleichung \)/source\t\1/p' "$source_dir"/examples/*.txt)
current=""
[ "$count" -gt 0 ] || fail "the guide shows no command"
echo "guide test: the links and pictures of the guide hold, and its $count commands and those of the examples run"
