#!/usr/bin/env bash
# Frames per second of the viewer in a window under Xvfb while a left-button drag is held and the
# pointer keeps moving (every frame then differs), for each program. Goal: the display's refresh
# rate (Xvfb reports none; the viewer then assumes 60 Hz). The frames are counted by a preloaded
# library that logs each SDL_RenderPresent (bench/present_log.cpp).
# Usage: bench/drag_fps.sh [BUILD_DIR]   (default: build)
#   VIEWER_ARGS="--faces 65535 fine.stl" bench/drag_fps.sh   the same with a mesh file and options
set -euo pipefail
# shellcheck disable=SC2086  # VIEWER_ARGS is a list of words
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
. "$root/bench/window_session.sh"
require_tools g++
start_xvfb
g++ -O2 -shared -fPIC -o "$session_dir/present_log.so" "$root/bench/present_log.cpp" -ldl
hz=$(getconf CLK_TCK)
moves=1500         # pointer moves, 4 ms apart: about 6 s of dragging
centre_x=480; centre_y=360; radius=200

# One xdotool command line: the pointer goes round a circle over the picture.
path=$(awk -v n="$moves" -v cx="$centre_x" -v cy="$centre_y" -v r="$radius" 'BEGIN {
  for (i = 0; i < n; i++) {
    a = 6.2831853 * i / 250
    printf " mousemove --window WINDOW %d %d sleep 0.004", cx + r * cos(a), cy + r * sin(a)
  }
}')

for program in velaro-stereo velaro-mono; do
  exe="$build/$program"
  [ -x "$exe" ] || { echo "$exe is not built" >&2; exit 1; }
  log="$session_dir/$program.presents"
  : >"$log"
  start_viewer env LD_PRELOAD="$session_dir/present_log.so" VELARO_PRESENT_LOG="$log" "$exe" --scale 3 ${VIEWER_ARGS:-}
  xdotool mousemove --window "$window_id" $((centre_x + radius)) "$centre_y" mousedown 1
  cpu0=$(cpu_ticks "$viewer_pid")
  start=$(date +%s%N)
  # shellcheck disable=SC2086  # the path is a list of words
  xdotool ${path//WINDOW/$window_id}
  end=$(date +%s%N)
  cpu1=$(cpu_ticks "$viewer_pid")
  xdotool mouseup 1
  # Count the presents of the steady part: from 1 s after the drag began to its end.
  awk -v p="$program" -v from=$((start + 1000000000)) -v to="$end" -v c=$((cpu1 - cpu0)) -v hz="$hz" \
      -v all=$(( (end - start) / 1000000 )) '
    $1 >= from && $1 <= to { n++; if (last) { gap = $1 - last; if (gap > worst) worst = gap }; last = $1 }
    END {
      span = (to - from) / 1e9
      printf "%s drag: %.1f frames per second over %.1f s (longest gap %.1f ms; viewer %.0f %% of one core); goal 60 (Xvfb): %s\n",
             p, n / span, span, worst / 1e6, 100 * c / hz / (all / 1000), (n / span >= 57) ? "met" : "NOT met"
    }' "$log"
  stop_viewer
done
