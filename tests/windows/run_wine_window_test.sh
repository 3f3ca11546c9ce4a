#!/usr/bin/env bash
# The Windows program in a real window under Wine on Xvfb: answer the questions, run a
# year, save the screen with s, end with Ctrl+C. The picture has the screen's size and
# its curves lie where the astronomy puts them; optionally a screenshot of the screen
# with the title page, the dialog and the run is kept.
# Usage: run_wine_window_test.sh PROGRAM.exe CHECKER TITLEFILE [SHOTS_FOLDER]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/../support/xvfb.sh"

program="$1"
checker="$2"
titlefile="$3"
shots="${4:-}"
wine="$here/wine.sh"
begin_window_script
prog_pid=""
stop_script_processes() {
  if [ -n "$prog_pid" ]; then kill -TERM "$prog_pid" 2>/dev/null; fi
  # The Wine server of this run, with the display that goes away now.
  wineserver -k 2>/dev/null
}
show_script_output() {
  for f in "$work"/run/out "$work"/run/err; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
}

shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  import -window root "$shots/$1.png" 2>/dev/null || true
}

start_xvfb "$work" 1024x768
# Wine's desktop belongs to the prefix's Wine server and takes the display that server
# was started with: a server left from runs without a display is ended first.
export WINEPREFIX="${WINEPREFIX:-$here/../../build/windows/wine}"
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

mkdir -p "$work/run"
cp "$titlefile" "$work/run/zeitgleichung.txt"
(cd "$work/run" && exec "$wine" "$program" >"$work/run/out" 2>"$work/run/err") &
prog_pid=$!
# The caption shows the status once the first question's dialog is open (Wine's first
# start in a fresh prefix takes a few seconds).
wait_for_first_question "$prog_pid" 600
sleep 0.5
shot title-and-dialog
# The window has the focus already when there is no window manager; Wine's window is
# made the active one for certain.
win="$(xdotool search --name '^zeitgleichung' | head -n1)"
[ -n "$win" ] && xdotool windowfocus "$win" 2>/dev/null
for a in j j n; do
  xdotool type --delay 60 "$a"; xdotool key Return; sleep 0.4
done
xdotool type e
sleep 12
shot run
xdotool type s
quit_after_picture "$work/run/zeitgleichung01.bmp" "$prog_pid"
prog_pid=""
head -c 26 "$work/run/zeitgleichung01.bmp" | od -An -tu4 -j18 -N8 | grep -q '1024 *768' \
  || fail "the picture is not 1024x768 (the screen's size)"
"$checker" curves "$work/run/zeitgleichung01.bmp" j j || fail "the curves are not where the astronomy puts them"
[ -n "$shots" ] && cp "$work/run/zeitgleichung01.bmp" "$shots/"
echo "Windows window under Wine: pass"
