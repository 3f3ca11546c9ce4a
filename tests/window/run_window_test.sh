#!/usr/bin/env bash
# The real window under Xvfb: typed keys reach the dialog and the key buffer, the window
# covers the screen, the caption holds the program name, Ctrl+C ends with status 0.
# Usage: run_window_test.sh PROBE [SCREENSHOT.png]  (a screenshot with the dialog open)
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

probe="$1"
shot="${2:-${ZG_WINDOW_SHOT:-}}"
name="$(basename "$probe")"
begin_window_script
probe_pid=""
# A probe that hangs does not leave this test behind it.
stop_script_processes() { stop_process "$probe_pid"; }
show_script_output() {
  echo "--- probe stdout" >&2; cat "$work/out" >&2 2>/dev/null
  echo "--- probe stderr" >&2; cat "$work/err" >&2 2>/dev/null
}

require_tools Xvfb xdotool

# Without a display: a message that suggests --headless, status 1.
env -u DISPLAY -u WAYLAND_DISPLAY "$probe" >"$work/out" 2>"$work/err"
nodisplay=$?
[ "$nodisplay" -eq 1 ] || fail "without a display the probe ended with status $nodisplay, not 1"
grep -q -- '--headless' "$work/err" || fail "without a display the message does not suggest --headless"

start_xvfb "$work"

"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!

# Waits until the probe's output has count lines matching pattern.
wait_for() { wait_for_lines "$work/out" "$probe_pid" "$@"; }

wait_for '^dialog$'
sleep 0.3
if [ -n "$shot" ] && command -v import >/dev/null; then
  import -window root "$shot"
fi
xdotool type --delay 40 ja
xdotool key Return
wait_for '^answer '
xdotool type --delay 40 jn
xdotool key --delay 40 Return Left shift+F1
wait_for '^key ' 5

wid="$(xdotool search --name "$name" | head -n1)"
[ -n "$wid" ] || fail "no window named $name"
geometry="$(xdotool getwindowgeometry "$wid")"
title="$(xdotool getwindowname "$wid")"

xdotool key ctrl+c
wait_for_exit "$probe_pid" || fail "the probe still runs 10 s after Ctrl+C"
status=$exit_status
probe_pid=""

[ "$status" -eq 0 ] || fail "Ctrl+C ended the probe with status $status, not 0"
grep -qx 'size 1024 768' "$work/out" || fail "the window is not the screen's size"
echo "$geometry" | grep -q 'Position: 0,0' || fail "window position: $geometry"
echo "$geometry" | grep -q 'Geometry: 1024x768' || fail "window geometry: $geometry"
echo "$title" | grep -q "$name" || fail "caption '$title' does not hold $name"
grep -qx "caption $name" "$work/out" || fail "caption in the probe"
grep -qx 'answer ja' "$work/out" || fail "the typed answer did not reach the dialog"
grep -qx 'active 1' "$work/out" || fail "the main window is not active after the dialog"
keys="$(grep '^key ' "$work/out" | tr '\n' ' ')"
[ "$keys" = "key 106 key 110 key 23 key 13 key 28 " ] || fail "key codes: $keys"

# The display going away while a question is open ends the program at once (the
# window system's own exit path, status 1); nothing hangs on the dead connection.
: >"$work/out"
"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!
wait_for '^dialog$'
stop_xvfb
wait_for_exit "$probe_pid" || fail "the probe still runs 10 s after its display went away"
lost=$exit_status
probe_pid=""
[ "$lost" -ne 0 ] || fail "the probe ended with status 0 after losing its display"

echo "window test passed: $geometry; caption '$title'; keys $keys; lost display: status $lost"
