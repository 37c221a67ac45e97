#!/usr/bin/env bash
# Whole-program run on the binary STL of 1,000,000 triangles (about 50 MB, written by the sample
# generator) and on the small torus OBJ of the samples, from the command to the first picture saved
# by --script: the median wall time of RUNS
# runs (default 5) and the peak memory of this build, and of a second build given as BEFORE (a
# build of a commit from before the importer was confined and limited), to see what they cost.
# Usage: bench/isolation_cost.sh [RUNS [BEFORE_BUILD_DIR]]     (build first: cmake --build build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
before="${2:-}"
build="$root/build"
command -v /usr/bin/time >/dev/null 2>&1 || { echo "isolation_cost.sh: /usr/bin/time is missing" >&2; exit 1; }
[ -x "$build/velaro-mono" ] && [ -x "$build/tools/make_samples" ] || {
  echo "isolation_cost.sh: build the project first (cmake --build build)" >&2; exit 1; }
work="$(mktemp -d /tmp/velaro-isolation-cost-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/tools/make_samples" --torus-stl 1000 500 "$work/torus.stl" >/dev/null
printf 'save %s\n' "$work/p.png" >"$work/script.txt"
measure() {
  local label="$1" exe="$2" file="${3:-$work/torus.stl}"
  for i in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -a -o "$work/$label.txt" "$exe" --script "$work/script.txt" "$file" >/dev/null 2>&1
  done
  sort -n "$work/$label.txt" | awk -v name="$label" '{t[NR]=$1; if ($2 > peak) peak=$2}
    END {printf "%-7s median %.3f s (min %.3f, max %.3f), peak memory %.0f MB\n", name, t[int((NR+1)/2)], t[1], t[NR], peak/1024}'
  [ -s "$work/p.png" ] || { echo "$label: no picture" >&2; exit 1; }
  rm -f "$work/p.png"
}
echo "the binary STL of 1,000,000 triangles:"
[ -n "$before" ] && measure before "$before/velaro-mono"
measure after "$build/velaro-mono"
# A small OBJ (the torus sample, 3,200 faces): what starting the importer's process costs by itself.
echo "samples/torus.obj:"
[ -n "$before" ] && measure before-obj "$before/velaro-mono" "$root/samples/torus.obj"
measure after-obj "$build/velaro-mono" "$root/samples/torus.obj"
