#!/usr/bin/env bash
# The keyboard of the real window under Xvfb, with xdotool: a key that a dialog consumes
# types nothing afterwards (Space on the focused OK button), AltGr characters on a German
# keyboard reach the dialog and the key buffer, the keypad's navigation keys with NumLock
# off and Ctrl+[ \ ] @ store their codes.
# Usage: run_keyboard_test.sh PROBE
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

probe="$1"
begin_window_script
probe_pid=""
stop_script_processes() { stop_process "$probe_pid"; }
show_script_output() {
  echo "--- probe stdout" >&2; cat "$work/out" >&2 2>/dev/null
  echo "--- probe stderr" >&2; cat "$work/err" >&2 2>/dev/null
}

require_tools Xvfb xdotool setxkbmap

start_xvfb "$work"

# Waits until the probe's output has count lines matching pattern.
wait_for() { wait_for_lines "$work/out" "$probe_pid" "$@"; }

# Starts the probe and waits for its question.
start_probe() {
  : >"$work/out"
  "$probe" >"$work/out" 2>"$work/err" &
  probe_pid=$!
  wait_for '^dialog$'
  sleep 0.3
}

stop_probe() {
  kill -TERM "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  probe_pid=""
}

# Space on the focused OK button closes the question with its default answer; the
# space goes neither into the answer nor into the key buffer afterwards.
setxkbmap us
start_probe
xdotool key --delay 60 Tab space
wait_for '^answer '
sleep 0.3
xdotool key x
wait_for '^key ' 1
sleep 0.3
grep -qx 'answer j' "$work/out" || fail "Space on OK: the answer is not the default: $(grep '^answer' "$work/out")"
keys="$(grep -a '^key ' "$work/out" | tr '\n' ' ')"
[ "$keys" = "key 120 " ] || fail "Space on OK: the key buffer got '$keys', not only the x typed afterwards"
stop_probe

# A German keyboard: AltGr+Q @, AltGr+E €, AltGr+8 [, AltGr+ß \, AltGr+M µ, AltGr++ ~, in
# the dialog and in the key buffer; then the keypad with NumLock off, and Ctrl+[ \ ] @
# on a US keyboard (on the German one these characters need AltGr).
setxkbmap de || fail "setxkbmap de failed"
start_probe
xdotool key --delay 40 BackSpace ISO_Level3_Shift+q ISO_Level3_Shift+e ISO_Level3_Shift+8 \
  ISO_Level3_Shift+ssharp ISO_Level3_Shift+m ISO_Level3_Shift+plus Return
wait_for '^answer '
# Windows-1252: @ 64, € 128, [ 91, \ 92, µ 181, ~ 126.
answer="$(grep -a '^answer ' "$work/out" | head -n1 | cut -c8- | tr -d '\n' | od -An -tu1 | tr -s ' ' | sed 's/^ //; s/ $//')"
[ "$answer" = "64 128 91 92 181 126" ] || fail "AltGr in the dialog: the answer's bytes are '$answer'"
xdotool key --delay 40 ISO_Level3_Shift+q ISO_Level3_Shift+7 ISO_Level3_Shift+less
wait_for '^key ' 3
xdotool key --delay 40 KP_Left KP_Right KP_Up KP_Down KP_Home KP_End KP_Prior KP_Next KP_Insert KP_Delete
wait_for '^key ' 13
setxkbmap us
sleep 0.3
xdotool key --delay 40 ctrl+bracketleft ctrl+backslash ctrl+bracketright ctrl+at alt+a
wait_for '^key ' 17
sleep 0.5
keys="$(grep -a '^key ' "$work/out" | sed 's/^key //' | tr '\n' ' ')"
expected="64 123 124 13 14 15 16 17 18 19 20 21 22 27 28 29 0 "
[ "$keys" = "$expected" ] || fail "key buffer: '$keys', expected '$expected'"
stop_probe

echo "keyboard test passed: Space on OK types nothing; AltGr answer bytes $answer; keys $keys"
