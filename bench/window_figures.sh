#!/usr/bin/env bash
# Figures of the real window under Xvfb at 1920x1080: start-up time to the title page,
# processor time while waiting in single-step mode and while stepping continuously,
# peak resident memory after one and after several years; then at 3840x2160 with
# --zoom 2 (the 1920x1080 layout in 2 x 2 blocks): start-up and continuous stepping.
#
# Usage: bench/window_figures.sh [BUILD_DIR]      (default: build/release)
# Settings from the environment: RUNS (start-ups measured, 11), IDLE_S (seconds of
# waiting measured, 20), RUN_S (seconds of continuous stepping measured, 10),
# YEARS (years of continuous stepping before the last memory figure, 5).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
. "$root/tests/support/xvfb.sh"
build="$(cd "${1:-$root/build/release}" && pwd)"
prog="$build/zeitgleichung"
runs="${RUNS:-11}"
idle_s="${IDLE_S:-20}"
run_s="${RUN_S:-10}"
years="${YEARS:-5}"
width=1920 height=1080

[ -x "$prog" ] || fail "no program at $prog (build it first: cmake --preset release && cmake --build --preset release)"
require_tools Xvfb xdotool cc

begin_window_script
prog_pid=""
# The program first, while its display is still there.
stop_script_processes() {
  if [ -n "$prog_pid" ]; then
    kill -TERM "$prog_pid" 2>/dev/null
    wait "$prog_pid" 2>/dev/null || true
  fi
  return 0
}

cc -O2 -Wall -Wextra -o "$work/xwatch" "$here/xwatch.c" -lX11
cp "$root/share/zeitgleichung.txt" "$work/"

# The server with a black root (-br): nothing counts as the white page before the
# program draws.
start_xvfb "$work" "${width}x${height}" -br

clk_tck="$(getconf CLK_TCK)"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ns() { date +%s%N; }
# utime + stime of a process in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
status_field() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }

echo "program: $prog ($(git -C "$root" describe --always --dirty 2>/dev/null || echo 'no git'))"
echo "machine: $(lscpu | awk -F: '/^Model name/ { gsub(/^ +/, "", $2); print $2; exit }'), $(nproc) cores"
echo "screen:  Xvfb ${width}x${height}x24"
echo

# --- Start-up: from exec to the title page on the screen, seen from outside, for the
# program with the arguments given.
startup_figures() {
  : >"$work/startup"
  (cd "$work" && "$work/xwatch" 5000 "$prog" "$@" >/dev/null 2>&1) || true   # warms the caches
  for _ in $(seq "$runs"); do
    (cd "$work" && "$work/xwatch" 5000 "$prog" "$@") >>"$work/startup" 2>"$work/xwatch.err" ||
      { echo "start-up run failed: $(cat "$work/xwatch.err")" >&2; exit 1; }
    sleep 0.2
  done
  for what in mapped white title; do
    printf 'start-up, %-7s median %6s ms  (%s runs: %s)\n' "$what" \
      "$(awk -v w="$what" '$1 == w { print $2 }' "$work/startup" | median)" "$runs" \
      "$(awk -v w="$what" '$1 == w { printf "%s ", $2 }' "$work/startup")"
  done
}
startup_figures
echo

# Starts the program with the arguments given and answers the questions (j, j, n).
start_and_answer() {
  (cd "$work" && exec "$prog" "$@") >"$work/out" 2>"$work/err" &
  prog_pid=$!
  sleep 1
  for answer in j j n; do
    xdotool type "$answer"
    xdotool key Return
    sleep 0.4
  done
  sleep 1
}

# --- One running program: answer the questions, wait in single step, then run on.
start_and_answer

# Measures processor time of the program and of the X server over seconds.
measure() {
  local seconds="$1" p0 x0 t0 c0 p1 x1 t1 c1
  p0="$(cpu_ticks "$prog_pid")"; x0="$(cpu_ticks "$xvfb_pid")"
  c0="$(status_field "$prog_pid" voluntary_ctxt_switches)"; t0="$(now_ns)"
  sleep "$seconds"
  p1="$(cpu_ticks "$prog_pid")"; x1="$(cpu_ticks "$xvfb_pid")"
  c1="$(status_field "$prog_pid" voluntary_ctxt_switches)"; t1="$(now_ns)"
  awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v c="$((c1 - c0))" -v ns="$((t1 - t0))" -v hz="$clk_tck" 'BEGIN {
    s = ns / 1e9
    printf "program %.2f %% of one core, X server %.2f %%, %.1f wake-ups/s (over %.1f s)\n", 100 * p / hz / s, 100 * x / hz / s, c / s, s }'
}

echo "waiting in single step:  $(measure "$idle_s")"

xdotool type e
start_run="$(now_ns)"
sleep 1
echo "continuous stepping:     $(measure "$run_s")"

# Peak resident memory after the first year (367 days at 64 a second) and after more.
year_ns=$((367 * 15625000))
sleep_until() { local left=$(( $1 - $(now_ns) )); [ "$left" -gt 0 ] && sleep "$(awk -v n="$left" 'BEGIN { print n / 1e9 }')"; return 0; }
sleep_until $((start_run + year_ns + 500000000))
hwm1="$(status_field "$prog_pid" VmHWM)"; rss1="$(status_field "$prog_pid" VmRSS)"
sleep_until $((start_run + years * year_ns + 500000000))
hwmN="$(status_field "$prog_pid" VmHWM)"; rssN="$(status_field "$prog_pid" VmRSS)"
echo "memory after 1 year:     peak $((hwm1 / 1024)) MB (VmHWM $hwm1 kB, VmRSS $rss1 kB)"
echo "memory after $years years:    peak $((hwmN / 1024)) MB (VmHWM $hwmN kB, VmRSS $rssN kB:" \
  "anonymous $(status_field "$prog_pid" RssAnon) kB, files $(status_field "$prog_pid" RssFile) kB," \
  "shared with the X server $(status_field "$prog_pid" RssShmem) kB)"

stop_program() {
  kill -0 "$prog_pid" 2>/dev/null || { echo "the program ended early: $(cat "$work/err")" >&2; exit 1; }
  kill -TERM "$prog_pid"
  wait "$prog_pid" 2>/dev/null || true
  prog_pid=""
}
stop_program

# --- 3840x2160 with --zoom 2: the program's screen is 1920x1080, shown in 2 x 2 blocks.
stop_xvfb
start_xvfb "$work" 3840x2160 -br
echo
echo "screen:  Xvfb 3840x2160x24, --zoom 2"
startup_figures --zoom 2
start_and_answer --zoom 2
xdotool type e
sleep 1
echo "continuous stepping:     $(measure "$run_s")"
stop_program

# --- Batch: one year headless as a worksheet picture is made (first screen, 367 day
# steps, one picture), processor time of the whole process.
if [ -x /usr/bin/time ]; then
  : >"$work/batch"
  for _ in $(seq "$runs"); do
    (cd "$work" && /usr/bin/time -f '%U %S %M' -a -o "$work/batch" "$prog" --headless --size 1024x768 \
      --script "$root/examples/jahr-mit-exzentrizitaet-mit-schiefe.txt" >/dev/null 2>&1)
  done
  printf 'batch year (1024x768):   user+sys median %s ms, peak %s MB  (%s runs)\n' \
    "$(awk '{ print ($1 + $2) * 1000 }' "$work/batch" | median)" \
    "$(awk '{ print int($3 / 1024) }' "$work/batch" | median)" "$runs"
fi
