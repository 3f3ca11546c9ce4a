# Sourced by the real-window tests and the window figures: the scratch folder, the
# clean-up on exit, the failure report and a virtual X server. Safe under set -e.
#
# begin_window_script: makes the scratch folder $work, sets xvfb_pid empty and on exit
# runs, in this order, the script's own stop_script_processes (when it defines one), the
# server's end, a wait for every child and the folder's removal.
begin_window_script() {
  work="$(mktemp -d)"
  xvfb_pid=""
  trap end_window_script EXIT
}

end_window_script() {
  if declare -F stop_script_processes >/dev/null; then stop_script_processes; fi
  stop_xvfb
  wait 2>/dev/null
  rm -rf "$work"
}

# fail MESSAGE...: reports "FAIL: MESSAGE" on stderr, then the script's own
# show_script_output (when it defines one, for the logs of its programs), and exits 1.
fail() {
  echo "FAIL: $*" >&2
  if declare -F show_script_output >/dev/null; then show_script_output; fi
  exit 1
}

# wait_for_first_question PID [TRIES]: waits (TRIES x 0.05 s, default 200) until the
# caption shows the status of the questions, that is the first question's dialog is
# open; fails when the program PID ends first or no question is asked in time.
wait_for_first_question() {
  local pid="$1" tries="${2:-200}"
  for _ in $(seq "$tries"); do
    xdotool search --name 'Eingabe der Parameter' >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its first question"
    sleep 0.05
  done
  fail "no question was asked"
}

# wait_for_lines FILE PID PATTERN [COUNT]: waits (up to 30 s) until FILE has COUNT
# (default 1) lines matching the grep PATTERN, read as text even where FILE holds other
# bytes; fails when the process PID ends first or the lines do not come in time.
wait_for_lines() {
  local file="$1" pid="$2" pattern="$3" count="${4:-1}"
  for _ in $(seq 300); do
    [ "$(grep -ac -- "$pattern" "$file" 2>/dev/null)" -ge "$count" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the probe ended early, waiting for '$pattern'"
    sleep 0.1
  done
  fail "timed out waiting for $count x '$pattern'"
}

# wait_for_exit PID [TENTHS]: waits (TENTHS x 0.1 s, default 100) until the child PID
# has ended, then reaps it and sets exit_status to its status; returns 1 and leaves it
# running when it has not ended in time. A child that has ended may stay a zombie until
# it is reaped, which kill -0 cannot tell from a running one, so its state is looked at.
wait_for_exit() {
  local pid="$1" tenths="${2:-100}" state=""
  for _ in $(seq "$tenths"); do
    state="$(sed -n 's/^State:\s*\(.\).*/\1/p' "/proc/$pid/status" 2>/dev/null)"
    [ -z "$state" ] || [ "$state" = Z ] && break
    sleep 0.1
  done
  [ -z "$state" ] || [ "$state" = Z ] || return 1
  exit_status=0
  wait "$pid" || exit_status=$?
  return 0
}

# quit_after_picture PICTURE PID: waits (up to 20 s) for the program PID to write
# PICTURE, then ends it with Ctrl+C in its window and fails unless it ends with status 0
# within 10 s.
quit_after_picture() {
  local picture="$1" pid="$2"
  for _ in $(seq 200); do
    [ -s "$picture" ] && break
    sleep 0.1
  done
  [ -s "$picture" ] || fail "no picture $picture"
  sleep 0.5
  xdotool key ctrl+c
  wait_for_exit "$pid" || fail "the program still runs 10 s after Ctrl+C"
  [ "$exit_status" -eq 0 ] || fail "Ctrl+C ended the program with status $exit_status"
}

# show_error_logs: shows every non-empty $work/*/err, the standard error of the
# programs a script ran in its own subfolders.
show_error_logs() {
  local f
  for f in "$work"/*/err; do
    if [ -s "$f" ]; then echo "--- $f" >&2; cat "$f" >&2; fi
  done
}

# require_tools TOOL...: fails unless every tool is on the PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

# stop_process PID [TENTHS]: asks the process to end (SIGTERM), gives it TENTHS tenths
# of a second (default 20) and then kills it. Nothing when PID is empty.
stop_process() {
  local pid="$1" tenths="${2:-20}"
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq "$tenths"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  return 0
}

# start_xvfb WORK [SIZE [OPTION...]]: starts Xvfb at SIZE (default 1024x768), with the
# further server options given, on a free display that it picks itself and writes to a
# descriptor, sets xvfb_pid and exports DISPLAY, and waits until the server answers.
# WORK is the script's scratch folder (for the server's log). Calls fail when the server
# does not come up. -noreset keeps the server from resetting when its last client
# leaves, so a program started in that moment still finds its display.
start_xvfb() {
  local work="$1" size="${2:-1024x768}"
  shift $(($# < 2 ? $# : 2))
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp "$@" -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
}

# stop_xvfb: ends the server that start_xvfb started, waits for it and sets xvfb_pid
# empty. Nothing when no server runs.
stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  return 0
}
