#!/usr/bin/env bash
# Ending the program from outside. In a real window under Xvfb: the window closed (as by a
# window manager's close button) or SIGTERM while a question is open, while the run
# steps and while an error box is open. In the headless batch mode: SIGTERM while the
# questions are open and at several moments of a run that saves a picture every tick.
# Each time the program must end at once with status 0 and leave no half-written picture.
# Also: SIGTERM within a second while the display never answers and while a script is
# read from a pipe, SIGHUP like SIGTERM, and a window started with stderr closed; a
# picture whose write stalls in a pipe, ended at the hard end or by a second signal, and
# a run that failed before the signal (both with status 1).
# Usage: run_exit_test.sh PROGRAM WM_CLOSE SILENT_DISPLAY
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

program="$1"
closer="$2"
silent="$3"
silent_pid=""
name="$(basename "$program")"
begin_window_script
pid=""
stop_script_processes() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null; fi
  if [ -n "${reader:-}" ]; then kill -TERM "$reader" 2>/dev/null; fi
  if [ -n "$silent_pid" ]; then kill -TERM "$silent_pid" 2>/dev/null; fi
}
show_script_output() {
  if [ -n "${run:-}" ]; then
    echo "--- program stdout" >&2; cat "$run/out" >&2 2>/dev/null
    echo "--- program stderr" >&2; cat "$run/err" >&2 2>/dev/null
  fi
}

# A fresh folder for the next run, with the title page file.
new_run() {
  run="$work/$1"
  mkdir -p "$run"
  printf 'Die Zeitgleichung\r\nEnde von au\xDFen\r\nText\r\n' >"$run/$name.txt"
}

# Starts the program in the run's folder (or in $cwd when set) with the given arguments.
start() {
  (cd "${cwd:-$run}" && exec "$program" "$@" >"$run/out" 2>"$run/err") &
  pid=$!
}

# Waits until the program has ended (at most 10 s, or the tenths of a second given) and
# checks that its status is 0.
expect_end() {
  local what="$1" tenths="${2:-100}"
  wait_for_exit "$pid" "$tenths" || fail "$what: the program still runs $((tenths / 10)).$((tenths % 10)) s later"
  local status=$exit_status
  pid=""
  [ "$status" -eq 0 ] || fail "$what: the program ended with status $status, not 0"
  echo "ok: $what"
}

# Waits until a window's title matches the pattern and prints the window's id.
window_titled() {
  local pattern="$1" wid=""
  for _ in $(seq 300); do
    wid="$(xdotool search --name "$pattern" 2>/dev/null | head -n1)"
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits until the program's stderr holds the pattern.
stderr_holds() {
  for _ in $(seq 300); do
    grep -q -- "$1" "$run/err" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# No temporary picture file and no picture of the wrong length in the run's folder.
pictures_whole() {
  local what="$1" bytes="$2" f
  for f in "$run"/*; do
    case "$(basename "$f")" in
      "$name".txt | script.txt | out | err) ;;
      "$name"[0-9][0-9]*.bmp)
        [ "$(stat -c %s "$f")" -eq "$bytes" ] || fail "$what: $(basename "$f") has $(stat -c %s "$f") bytes, not $bytes" ;;
      *) fail "$what: $(basename "$f") was left behind" ;;
    esac
  done
}

# How the program is ended: the window closed, or SIGTERM.
end_by() {
  case "$1" in
    close) "$closer" "$2" || fail "cannot send the close message to window $2" ;;
    term) kill -TERM "$pid" ;;
    hup) kill -HUP "$pid" ;;
  esac
}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

start_xvfb "$work"

asking="^$name:   Eingabe der Parameter\$"
for how in close term; do
  new_run "question-$how"
  start
  wid="$(window_titled "$asking")" || fail "question-$how: no window asks its questions"
  sleep 0.3
  end_by "$how" "$wid"
  expect_end "window closed or SIGTERM ($how) while a question is open"

  new_run "stepping-$how"
  start
  window_titled "$asking" >/dev/null || fail "stepping-$how: no window asks its questions"
  sleep 0.3
  xdotool key --delay 150 Return Return Return
  wid="$(window_titled "^$name\$")" || fail "stepping-$how: the first screen did not come"
  xdotool type --delay 50 e
  sleep 0.5
  end_by "$how" "$wid"
  expect_end "window closed or SIGTERM ($how) while the run steps"

  # The picture cannot be written: the program's folder is removed while it runs.
  new_run "errorbox-$how"
  cwd="$run/weg"
  mkdir "$cwd"
  start
  window_titled "$asking" >/dev/null || fail "errorbox-$how: no window asks its questions"
  sleep 0.3
  xdotool key --delay 150 Return Return Return
  wid="$(window_titled "^$name\$")" || fail "errorbox-$how: the first screen did not come"
  rmdir "$cwd"
  cwd=""
  xdotool type --delay 50 s
  stderr_holds "${name}01.bmp" || fail "errorbox-$how: no error was reported"
  sleep 0.3
  end_by "$how" "$wid"
  expect_end "window closed or SIGTERM ($how) while the error box is open"
done

# Started with stderr closed: the display connection must not become descriptor 2, or
# the first message (here: a picture that cannot be written) goes into it and the window
# freezes. The window must still take its keys and end on Ctrl+C.
new_run "stderr-closed"
cwd="$run/weg"
mkdir "$cwd"
(cd "$cwd" && exec "$program" >"$run/out" 2>&-) &
pid=$!
window_titled "$asking" >/dev/null || fail "stderr-closed: no window asks its questions"
sleep 0.3
xdotool key --delay 150 Return Return Return
window_titled "^$name\$" >/dev/null || fail "stderr-closed: the first screen did not come"
rmdir "$cwd"
cwd=""
xdotool type --delay 50 s
sleep 0.5
xdotool key --delay 150 Return e
sleep 0.3
xdotool key ctrl+c
expect_end "Ctrl+C in a window started with stderr closed, after an error"

# The window destroyed from outside: one line says so, status 1.
new_run "destroyed"
start
wid="$(window_titled "$asking")" || fail "destroyed: no window asks its questions"
sleep 0.3
"$closer" --destroy "$wid" || fail "cannot destroy window $wid"
wait_for_exit "$pid" || fail "destroyed: the program still runs 10 s later"
status=$exit_status
pid=""
[ "$status" -eq 1 ] || fail "destroyed: status $status, not 1"
[ "$(wc -l <"$run/err")" -eq 1 ] && grep -q "^$name: the window was destroyed from outside" "$run/err" ||
  fail "destroyed: not the one line that says so"
echo "ok: a window destroyed from outside is one line and status 1"

# A display that takes the connection and never answers: SIGTERM ends the start-up.
{ read -r silent_name; } < <("$silent" & echo "$!" >"$work/silent.pid"; wait)
silent_pid="$(cat "$work/silent.pid")"
[ -n "$silent_name" ] || fail "silent display did not start"
new_run "silent-display"
(cd "$run" && DISPLAY="$silent_name" exec "$program" >"$run/out" 2>"$run/err") &
pid=$!
sleep 0.5
kill -TERM "$pid"
expect_end "SIGTERM while the display never answers" 15
kill -TERM "$silent_pid" 2>/dev/null
silent_pid=""

# A script read from a pipe whose writer never writes: SIGTERM ends the wait at once.
new_run "script-from-pipe"
mkfifo "$run/rohr"
exec 7<>"$run/rohr"
(cd "$run" && exec "$program" --headless --script - <"$run/rohr" >"$run/out" 2>"$run/err") &
pid=$!
sleep 0.5
kill -TERM "$pid"
expect_end "SIGTERM while the script is read from a silent pipe" 10
exec 7>&-

# Headless: the questions stay open over a billion ticks.
new_run headless-question
printf 'ticks 900000000\n' >"$run/script.txt"
start --headless --script script.txt
sleep 0.5
kill -TERM "$pid"
expect_end "SIGTERM while a headless run asks its questions"

# Headless: a picture every tick, ended at several moments after the first picture.
for delay in 0 0.05 0.2 0.5; do
  new_run "headless-saving-$delay"
  {
    printf 'ticks 1\ntype j\nkey Return\ntype j\nkey Return\ntype n\nkey Return\ntype e\n'
    for _ in $(seq 20000); do printf 'type s\nticks 1\n'; done
    printf 'ticks 900000000\n'
  } >"$run/script.txt"
  start --headless --size 320x240 --script script.txt
  for _ in $(seq 300); do
    [ -e "$run/${name}01.bmp" ] && break
    sleep 0.05
  done
  [ -e "$run/${name}01.bmp" ] || fail "headless-saving-$delay: no picture was saved"
  sleep "$delay"
  # SIGHUP (a closed terminal) ends the run like SIGTERM.
  sig=TERM
  [ "$delay" = 0.2 ] && sig=HUP
  kill -"$sig" "$pid"
  expect_end "SIG$sig $delay s into a headless run that saves pictures"
  pictures_whole "headless-saving-$delay" $((54 + 320 * 3 * 240))
done
# Waits as expect_end does and checks that the status is the one given.
expect_status() {
  local what="$1" want="$2" tenths="$3"
  wait_for_exit "$pid" "$tenths" || fail "$what: the program still runs $((tenths / 10)).$((tenths % 10)) s later"
  local status=$exit_status
  pid=""
  [ "$status" -eq "$want" ] || fail "$what: the program ended with status $status, not $want"
  echo "ok: $what"
}

answers_then() {
  printf 'ticks 1\ntype j\nkey Return\ntype j\nkey Return\ntype n\nkey Return\n%b' "$1"
}

# A picture saved into a named pipe whose reader never reads: the write stalls once the
# pipe is full. A termination signal ends the run at the hard end (10 s after it) with
# status 1, as a failed save; a second signal ends it at once.
reader=""
for how in TERM HUP INT-INT; do
  new_run "stalled-$how"
  mkfifo "$run/${name}01.bmp"
  sleep 1000 <"$run/${name}01.bmp" &
  reader=$!
  answers_then 'type s\nticks 900000000\n' >"$run/script.txt"
  start --headless --replace --size 1024x768 --script script.txt
  sleep 1.5
  kill -0 "$pid" 2>/dev/null || fail "stalled-$how: the program ended before the signal"
  if [ "$how" = INT-INT ]; then
    kill -INT "$pid"
    sleep 1.5
    kill -INT "$pid"
    expect_status "a second SIGINT ends a stalled write at once" 1 10
  else
    kill -"$how" "$pid"
    expect_status "SIG$how ends a stalled write at the hard end" 1 130
  fi
  grep -q "was not finished 10 s after" "$run/err" || fail "stalled-$how: the hard end said nothing"
  kill "$reader" 2>/dev/null
  wait "$reader" 2>/dev/null
  reader=""
done

# A run that failed (a picture that could not be saved) ends with status 1 when a signal
# ends it.
new_run failed-then-signal
mkdir "$run/${name}01.bmp"
answers_then 'type s\nticks 900000000\n' >"$run/script.txt"
start --headless --replace --size 320x240 --script script.txt
for _ in $(seq 100); do
  grep -q 'kann nicht geschrieben werden' "$run/err" 2>/dev/null && break
  sleep 0.05
done
grep -q 'kann nicht geschrieben werden' "$run/err" || fail "failed-then-signal: the failed save was not reported"
kill -TERM "$pid"
expect_status "SIGTERM after a failed save ends with status 1" 1 30

# A picture being encoded is being written: SIGTERM while a large PNG is encoded (about
# 1.6 s at 8192x8192, longer than the second's grace) ends the run after the picture,
# which is whole, with status 0. The encoding, which streams its rows into the file, is
# seen from outside by the file being written: the program's unnamed temporary file
# (a descriptor of a deleted file). Not under AddressSanitizer, whose encoding takes
# several times as long.
if ldd "$program" 2>/dev/null | grep -q libasan; then
  echo "skipped: SIGTERM while a PNG is encoded (AddressSanitizer build)"
else
  new_run encoding-png
  answers_then 'type s\nticks 900000000\n' >"$run/script.txt"
  start --headless --size 8192x8192 --format png --script script.txt
  encoding=""
  for _ in $(seq 500); do
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "$run/.*(deleted)"; then encoding=1; break; fi
    sleep 0.02
  done
  [ -n "$encoding" ] || fail "encoding-png: the picture's encoding was not seen"
  [ -e "$run/${name}01.png" ] && fail "encoding-png: the picture was whole before the signal; no encoding was interrupted"
  kill -TERM "$pid"
  expect_status "SIGTERM while a PNG is encoded waits for the picture" 0 100
  [ -s "$run/${name}01.png" ] || fail "encoding-png: no picture after the signal"
  identify -format '%wx%h' "$run/${name}01.png" >"$run/size" 2>&1 || fail "encoding-png: the picture is no PNG"
  [ "$(cat "$run/size")" = 8192x8192 ] || fail "encoding-png: the picture is $(cat "$run/size")"
  # The batch run names the picture it finished after the signal.
  grep -qx "${name}01.png" "$run/out" || fail "encoding-png: the picture finished after the signal is not listed"
fi

echo "exit test passed"
