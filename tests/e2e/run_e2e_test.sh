#!/usr/bin/env bash
# End to end in the real window under Xvfb: answer the questions, run a year, save the
# screen, end with Ctrl+C. The picture is the screen's size and its curves lie where the
# astronomy puts them; a run stepped by keys gives the same picture as the same script
# played with --headless.
# Usage: run_e2e_test.sh PROGRAM CHECKER TITLEFILE
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

program="$1"
checker="$2"
titlefile="$3"
begin_window_script
prog_pid=""
stop_script_processes() { if [ -n "$prog_pid" ]; then kill -TERM "$prog_pid" 2>/dev/null; fi; }
show_script_output() { show_error_logs; }

start_xvfb "$work"

# Starts the program in its own folder $1 and waits for its window and first question.
start_program() {
  mkdir -p "$work/$1"
  cp "$titlefile" "$work/$1/zeitgleichung.txt"
  (cd "$work/$1" && exec "$program" >"$work/$1/out" 2>"$work/$1/err") &
  prog_pid=$!
  xdotool search --sync --name '^zeitgleichung' >/dev/null 2>&1 &
  local search=$!
  for _ in $(seq 100); do
    kill -0 "$search" 2>/dev/null || break
    sleep 0.1
  done
  kill "$search" 2>/dev/null
  # The caption shows the status once the first question's dialog is open.
  wait_for_first_question "$prog_pid"
  sleep 0.2
}

answer() {
  xdotool type --delay 60 "$1"; xdotool key Return; sleep 0.3
  xdotool type --delay 60 "$2"; xdotool key Return; sleep 0.3
  xdotool type --delay 60 "$3"; xdotool key Return; sleep 0.5
}

# Waits for the picture $1, then ends the program with Ctrl+C and expects status 0.
save_and_quit() {
  quit_after_picture "$1" "$prog_pid"
  prog_pid=""
}

# 1. Continuous stepping over more than a year (5.7 s at 64 days a second; the wait
# leaves room for a slow, loaded machine), then a picture.
start_program run
answer j j n
xdotool type e
sleep 12
xdotool type s
save_and_quit "$work/run/zeitgleichung01.bmp"
"$checker" curves "$work/run/zeitgleichung01.bmp" j j || fail "the curves are not where the astronomy puts them"
head -c 26 "$work/run/zeitgleichung01.bmp" | od -An -tu4 -j18 -N8 | grep -q '1024 *768' \
  || fail "the picture is not 1024x768"

# 2. The year stepped by keys in the window, and the same keys played headless.
keys="$(printf 'x%.0s' $(seq 367))"
start_program keyed
answer n j n
xdotool type --delay 25 "$keys"
xdotool type s
save_and_quit "$work/keyed/zeitgleichung01.bmp"

mkdir -p "$work/headless"
cp "$titlefile" "$work/headless/zeitgleichung.txt"
# One key a tick: the key buffer holds at most 255 keys.
{
  printf 'ticks 1\ntype n\nkey Return\ntype j\nkey Return\ntype n\nkey Return\n'
  for _ in $(seq 367); do printf 'type x\nticks 1\n'; done
  printf 'type s\nticks 1\n'
} >"$work/headless/script.txt"
(cd "$work/headless" && "$program" --headless --size 1024x768 --script script.txt) \
  || fail "the headless run failed"
"$checker" curves "$work/headless/zeitgleichung01.bmp" n j || fail "the headless curves are wrong"
"$checker" same "$work/keyed/zeitgleichung01.bmp" "$work/headless/zeitgleichung01.bmp" \
  || fail "the window and the headless run give different pictures"
echo "end-to-end: pass"
