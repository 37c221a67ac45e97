#!/usr/bin/env bash
# Whole-program run on a binary STL of 1,000,000 triangles (a fine torus, about 50 MB, written by
# the project's sample generator): from the command to the first picture saved by --script, beside
# f3d rendering the same file to a 320 x 200 PNG under Xvfb, in one run. Reports the median wall
# time of RUNS runs (default 5) and the peak memory (maximum resident set size) of each program.
# Usage: bench/import_vs_f3d.sh [RUNS]     (build first: cmake --build build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="$root/build"
for tool in /usr/bin/time xvfb-run f3d; do
  command -v "$tool" >/dev/null 2>&1 || { echo "import_vs_f3d.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$build/velaro-mono" ] && [ -x "$build/tools/make_samples" ] || {
  echo "import_vs_f3d.sh: build the project first (cmake --build build)" >&2; exit 1; }

work="$(mktemp -d /tmp/velaro-import-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/tools/make_samples" --torus-stl 1000 500 "$work/torus.stl" >/dev/null
echo "file: $(stat -c %s "$work/torus.stl") bytes, 1,000,000 triangles"
printf 'save %s\n' "$work/velaro.png" >"$work/script.txt"


# Both programs in turn, RUNS times; f3d renders offscreen into a virtual X server started once.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  for i in $(seq '"$runs"'); do
    /usr/bin/time -f "velaro %e %M" -a -o "'"$work"'/all.txt" \
      "'"$build"'/velaro-mono" --script "'"$work"'/script.txt" "'"$work"'/torus.stl" >/dev/null 2>&1
    /usr/bin/time -f "f3d %e %M" -a -o "'"$work"'/all.txt" \
      f3d --output="'"$work"'/f3d.png" --resolution=320,200 "'"$work"'/torus.stl" >/dev/null 2>&1
  done'

summary() {
  grep "^$1 " "$work/all.txt" | awk '{print $2, $3}' | sort -n |
    awk -v name="$1" '{t[NR]=$1; m[NR]=$2; if ($2 > peak) peak=$2}
      END {printf "%-7s median %.2f s (min %.2f, max %.2f), peak memory %.0f MB\n", name, t[int((NR+1)/2)], t[1], t[NR], peak/1024}'
}
summary velaro
summary f3d
[ -s "$work/velaro.png" ] && [ -s "$work/f3d.png" ] || { echo "a picture is missing" >&2; exit 1; }
