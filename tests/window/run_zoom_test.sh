#!/usr/bin/env bash
# Zoom in the real window under Xvfb: on a screen of 2048 x 1536 with --zoom 2 (and with
# GDK_SCALE=2, the desktop's scale) the program's screen is 1024 x 768: the saved picture
# has that size, and the screen shows it with every pixel as a 2 x 2 block. A factor that
# would leave less than 1024 x 768 is capped: GDK_SCALE=2 on 1024 x 768 gives factor 1,
# --zoom 2 on 1920 x 1080 factor 1.40.
# The desktop file's action "Projector (enlarged)" starts it with the largest fitting
# factor, 1.40 on 1920 x 1080.
# Usage: run_zoom_test.sh PROGRAM TITLEFILE DESKTOPFILE
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

program="$1"
titlefile="$2"
desktop="$3"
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
  quit_after_picture "$dir/${picture_folder:-}zeitgleichung01.bmp" "$prog_pid"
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

# fits DIR SIZE FACTOR: the saved picture has the program's screen's SIZE; the run said
# that it uses FACTOR instead of the one asked for (- when it asked for no factor that
# would not fit); the screen sampled back to SIZE is the picture (exactly at factor 1,
# within the blending of smooth scaling otherwise).
fits() {
  local dir="$work/$1" want="$2" factor="$3" picture="$work/$1/${picture_folder:-}zeitgleichung01.bmp" size diff
  size="$(identify -format '%wx%h' "$picture")"
  [ "$size" = "$want" ] || fail "$1: the saved picture is $size, not $want"
  if [ "$factor" = - ]; then
    # (LeakSanitizer's summary of its suppressions may stand there.)
    ! grep -q 'is used' "$dir/err" || fail "$1: a factor was capped: $(cat "$dir/err")"
  else
    grep -q "zoom $factor is used" "$dir/err" || fail "$1: no note that zoom $factor is used: $(cat "$dir/err")"
  fi
  if [ "$factor" = 1.00 ]; then
    diff="$(compare -metric AE "$dir/shot.png" "$picture" null: 2>&1)"
    [ "$diff" = 0 ] || fail "$1: the screen differs from the picture in $diff pixels"
  else
    convert "$dir/shot.png" -filter Triangle -resize "$want!" "$dir/sampled.png"
    diff="$(compare -metric RMSE "$dir/sampled.png" "$picture" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')"
    awk -v d="$diff" 'BEGIN { exit !(d != "" && d < 0.08) }' ||
      fail "$1: the screen sampled back differs from the picture (normalised RMSE $diff)"
  fi
}

# A desktop scaled by 2 on a laptop of 1024x768, and --zoom 2 on a 1080p projector: the
# factor is capped so that the program keeps a screen of at least 1024x768.
stop_xvfb
start_xvfb "$work" 1024x768
run laptop GDK_SCALE=2 "$program"
fits laptop 1024x768 1.00
stop_xvfb
start_xvfb "$work" 1920x1080
run projector env -u GDK_SCALE "$program" --zoom 2
fits projector 1371x771 1.40

# The menu's action "Projector (enlarged)" starts the largest factor that fits, 1.40
# here; from the menu, the picture goes to the pictures folder (HOME, for this run).
exec_line="$(sed -n '/^\[Desktop Action projector\]/,/^\[/ s/^Exec=//p' "$desktop")"
case "$exec_line" in zeitgleichung\ *) ;; *) fail "the desktop action's Exec line is '$exec_line'" ;; esac
read -r -a action_args <<<"${exec_line#zeitgleichung }"
mkdir -p "$work/action/cfg"
printf 'XDG_PICTURES_DIR="$HOME"\n' >"$work/action/cfg/user-dirs.dirs"
picture_folder=Zeitgleichung/
run action env -u GDK_SCALE HOME="$work/action" XDG_CONFIG_HOME="$work/action/cfg" "$program" "${action_args[@]}"
fits action 1371x771 -
picture_folder=""

echo "zoom test passed: picture 1024x768 shown in 2 x 2 blocks on 2048x1536, with --zoom 2 and with GDK_SCALE=2;"
echo "  GDK_SCALE=2 on 1024x768 and --zoom 2 on 1920x1080 capped at 1.00 and 1.40; the projector action at 1.40"
