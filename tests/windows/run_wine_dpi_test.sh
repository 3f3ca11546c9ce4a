#!/usr/bin/env bash
# The Windows program's zoom under Wine on a 2048 x 1536 Xvfb screen: with the monitor's
# scale setting at 200 % (Wine's LogPixels set to 192) it takes factor 2 as --zoom 2
# does, so that both save pictures of 1024 x 768; with 100 % and no --zoom it saves
# 2048 x 1536; the projector's command file (--zoom max) also keeps 1024 x 768.
# Usage: run_wine_dpi_test.sh PROGRAM.exe TITLEFILE CMDFILE
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/../support/xvfb.sh"

program="$1"
titlefile="$2"
cmdfile="$3"
wine="$here/wine.sh"
begin_window_script
prog_pid=""
stop_script_processes() {
  if [ -n "$prog_pid" ]; then kill -TERM "$prog_pid" 2>/dev/null; fi
  "$wine" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  wineserver -k 2>/dev/null
}
show_script_output() {
  for f in "$work"/*/out "$work"/*/err; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
}

start_xvfb "$work" 2048x1536
export WINEPREFIX="${WINEPREFIX:-$here/../../build/windows/wine}"
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

# run NAME LOGPIXELS COMMAND...: the program started by COMMAND with the scale setting
# LOGPIXELS (96 is 100 %), the questions answered with their defaults, one picture saved
# with s, ended with Ctrl+C; prints the picture's size.
run() {
  local name="$1" dpi="$2"
  shift 2
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    fail "$name: the scale setting could not be set"
  wineserver -w 2>/dev/null
  mkdir -p "$work/$name"
  cp "$titlefile" "$work/$name/zeitgleichung.txt"
  (cd "$work/$name" && exec "$@" >"$work/$name/out" 2>"$work/$name/err") &
  prog_pid=$!
  wait_for_first_question "$prog_pid" 600
  sleep 0.5
  local win
  win="$(xdotool search --name '^zeitgleichung' | head -n1)"
  [ -n "$win" ] && xdotool windowfocus "$win" 2>/dev/null
  for _ in 1 2 3; do
    xdotool key Return; sleep 0.4
  done
  sleep 1
  xdotool type s
  quit_after_picture "$work/$name/zeitgleichung01.bmp" "$prog_pid"
  prog_pid=""
  wineserver -w 2>/dev/null
  size="$(head -c 26 "$work/$name/zeitgleichung01.bmp" | od -An -tu4 -j18 -N8 | awk '{print $1 "x" $2}')"
}

run dpi200 192 "$wine" "$program"
[ "$size" = 1024x768 ] || fail "at 200 % the picture is $size, not 1024x768"
run zoom2 96 "$wine" "$program" --zoom 2
[ "$size" = 1024x768 ] || fail "with --zoom 2 the picture is $size, not 1024x768"
run dpi100 96 "$wine" "$program"
[ "$size" = 2048x1536 ] || fail "at 100 % the picture is $size, not 2048x1536"
# The command file starts the program beside it with the options of its start line.
line="$(tr -d '\r' <"$cmdfile" | sed -n 's/^start "" "%~dp0zeitgleichung\.exe" //p')"
[ -n "$line" ] || fail "the command file starts no zeitgleichung.exe beside it: $(cat "$cmdfile")"
read -r -a options <<<"$line"
run beamer 96 "$wine" "$program" "${options[@]}"
[ "$size" = 1024x768 ] || fail "the projector's command file (${options[*]}) gives $size, not 1024x768"
echo "Windows zoom under Wine: 200 % and --zoom 2 both 1024x768, 100 % 2048x1536, the command file 1024x768: pass"
