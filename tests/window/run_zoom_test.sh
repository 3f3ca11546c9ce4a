#!/usr/bin/env bash
# Zoom in the real window under Xvfb: on a screen of 2048 x 1536 with --zoom 2 (and with
# GDK_SCALE=2, the desktop's scale) the program's screen is 1024 x 768: the saved picture
# has that size, and the screen shows it with every pixel as a 2 x 2 block.
# Usage: run_zoom_test.sh PROGRAM TITLEFILE
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

program="$1"
titlefile="$2"
begin_window_script
prog_pid=""
stop_script_processes() { if [ -n "$prog_pid" ]; then kill -TERM "$prog_pid" 2>/dev/null; fi; }
show_script_output() { show_error_logs; }

require_tools Xvfb xdotool import compare convert identify

start_xvfb "$work" 2048x1536

# Runs the program in folder $1 with the environment and arguments that follow: answers
# the questions with their defaults, takes a screenshot of the first screen, then saves
# the picture with s, ends with Ctrl+C.
run() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  cp "$titlefile" "$dir/zeitgleichung.txt"
  (cd "$dir" && exec env "$@" >"$dir/out" 2>"$dir/err") &
  prog_pid=$!
  wait_for_first_question "$prog_pid"
  sleep 0.3
  xdotool key Return; sleep 0.3
  xdotool key Return; sleep 0.3
  xdotool key Return
  # The first screen is up once the caption no longer shows the questions.
  for _ in $(seq 100); do
    xdotool search --name 'Eingabe der Parameter' >/dev/null 2>&1 || break
    sleep 0.05
  done
  sleep 1
  # Single-step mode: the screen stays as it is until a key; s saves it before stepping.
  import -window root "$dir/shot.png" || fail "no screenshot"
  xdotool key s
  quit_after_picture "$dir/zeitgleichung01.bmp" "$prog_pid"
  prog_pid=""
}

check() {
  local dir="$work/$1" size
  size="$(identify -format '%wx%h' "$dir/zeitgleichung01.bmp")"
  [ "$size" = 1024x768 ] || fail "$1: the saved picture is $size, not 1024x768"
  size="$(identify -format '%wx%h' "$dir/shot.png")"
  [ "$size" = 2048x1536 ] || fail "$1: the screenshot is $size"
  # Every second pixel of the screen, the first and the second of each block, is the
  # picture; and the picture enlarged by pixel copies is the whole screen.
  local offset diff
  for offset in 25 75; do
    convert "$dir/shot.png" -define sample:offset=$offset -sample 1024x768 "$dir/sampled.png"
    diff="$(compare -metric AE "$dir/sampled.png" "$dir/zeitgleichung01.bmp" null: 2>&1)"
    [ "$diff" = 0 ] || fail "$1: the screen sampled at offset $offset differs from the picture in $diff pixels"
  done
  convert "$dir/zeitgleichung01.bmp" -scale 200% "$dir/enlarged.png"
  diff="$(compare -metric AE "$dir/enlarged.png" "$dir/shot.png" null: 2>&1)"
  [ "$diff" = 0 ] || fail "$1: the screen is not the picture in 2 x 2 blocks ($diff pixels differ)"
}

run zoom env -u GDK_SCALE "$program" --zoom 2
check zoom
run desktop GDK_SCALE=2 "$program"
check desktop

echo "zoom test passed: picture 1024x768 shown in 2 x 2 blocks on 2048x1536, with --zoom 2 and with GDK_SCALE=2"
