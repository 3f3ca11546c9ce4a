# Sourced by the real-window tests: starts a virtual X server for them.
#
# start_xvfb WORK [SIZE]: starts Xvfb at SIZE (default 1024x768) on a free display that
# it picks itself and writes to a descriptor, sets xvfb_pid and exports DISPLAY, and waits
# until the server answers. WORK is the test's scratch folder (for the server's log).
# Calls the test's own fail function when the server does not come up. -noreset keeps
# the server from resetting when its last client leaves, so a program started in that
# moment still finds its display.
start_xvfb() {
  local work="$1" size="${2:-1024x768}"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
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
