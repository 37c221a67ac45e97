#!/usr/bin/env bash
# Processor time of the idle viewer in a window under Xvfb: 10 s with the pointer still over the
# picture (the cross standing), for each program. Goal: under 5 % of one core.
# Usage: bench/idle_cpu.sh [BUILD_DIR]   (default: build)
#   VIEWER_ARGS="--faces 65535 fine.stl" bench/idle_cpu.sh   the same with a mesh file and options
set -euo pipefail
# shellcheck disable=SC2086  # VIEWER_ARGS is a list of words
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
. "$root/bench/window_session.sh"
require_tools
start_xvfb
hz=$(getconf CLK_TCK)
seconds=10

for program in velaro-stereo velaro-mono; do
  exe="$build/$program"
  [ -x "$exe" ] || { echo "$exe is not built" >&2; exit 1; }
  start_viewer "$exe" --scale 3 ${VIEWER_ARGS:-}
  xdotool mousemove --window "$window_id" 480 360
  sleep 2  # the window settles
  viewer0=$(cpu_ticks "$viewer_pid"); server0=$(cpu_ticks "$xvfb_pid")
  sleep "$seconds"
  viewer1=$(cpu_ticks "$viewer_pid"); server1=$(cpu_ticks "$xvfb_pid")
  awk -v p="$program" -v v=$((viewer1 - viewer0)) -v s=$((server1 - server0)) -v hz="$hz" -v t="$seconds" 'BEGIN {
    cpu = 100 * v / hz / t
    printf "%s idle: %.1f %% of one core over %d s (X server: %.1f %%); goal under 5 %%: %s\n",
           p, cpu, t, 100 * s / hz / t, cpu < 5 ? "met" : "NOT met"
  }'
  stop_viewer
done
