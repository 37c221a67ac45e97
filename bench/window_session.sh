# Shared by the window benchmarks (sourced): a virtual X server of their own and a viewer in it.
# Needs Xvfb and xdotool; the viewer is started with standard input from /dev/null (the box scene).

session_dir=$(mktemp -d /tmp/velaro-bench-XXXXXX)
xvfb_pid=""
viewer_pid=""

session_end() {
  if [ -n "$viewer_pid" ] && kill -0 "$viewer_pid" 2>/dev/null; then kill "$viewer_pid"; wait "$viewer_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$session_dir"
}
trap session_end EXIT

require_tools() {
  local tool
  for tool in Xvfb xdotool "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is not installed: the window benchmark cannot run (scripts/deps.sh test installs it)" >&2
      exit 1
    fi
  done
}

# Starts Xvfb on the first free display number; sets DISPLAY.
start_xvfb() {
  mkfifo "$session_dir/displayfd"
  exec 3<>"$session_dir/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$session_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number=""
  read -r -t 10 number <&3 || true
  exec 3>&-
  if [ -z "$number" ]; then echo "Xvfb did not start" >&2; exit 1; fi
  export DISPLAY=":$number"
}

# Starts the viewer ($1, further arguments passed on) and waits for its window; sets window_id.
start_viewer() {
  "$@" </dev/null >"$session_dir/viewer.out" 2>"$session_dir/viewer.err" &
  viewer_pid=$!
  window_id=$(timeout 20 xdotool search --sync --onlyvisible --pid "$viewer_pid" | head -1)
  if [ -z "$window_id" ]; then echo "no viewer window appeared" >&2; cat "$session_dir/viewer.err" >&2; exit 1; fi
  local tries=0
  until grep -q Recenter "$session_dir/viewer.out" 2>/dev/null; do
    tries=$((tries + 1)); [ $tries -gt 200 ] && { echo "the viewer did not start its loop" >&2; exit 1; }
    sleep 0.1
  done
  xdotool windowfocus --sync "$window_id"
}

# User plus system processor time of a process, in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

stop_viewer() {
  xdotool key Escape 2>/dev/null || true
  local status=0
  wait "$viewer_pid" || status=$?
  viewer_pid=""
  if [ "$status" -ne 0 ]; then echo "the viewer ended with exit code $status" >&2; exit 1; fi
}
