#!/usr/bin/env bash
# The frame benchmarks of two builds in one run, taken in turn (so that both meet the same load):
# the stereo and mono frames at 3,200 faces along a drag's views and the depth sort, on every CPU,
# on two (taskset -c 0,1) and on one (taskset -c 0). Prints each median and the ratio new / old.
# Usage: bench/frames_beside.sh OLD_BUILD [NEW_BUILD] [ROUNDS]   (default NEW_BUILD: build, ROUNDS: 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
old="${1:?usage: frames_beside.sh OLD_BUILD [NEW_BUILD] [ROUNDS]}"
new="${2:-$root/build}"
rounds="${3:-5}"
work="$(mktemp -d /tmp/velaro-frames-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# One figure (microseconds per iteration) of one benchmark of one build.
figure() {  # build program filter cpus
  local cpus=()
  [ "$4" = all ] || cpus=(taskset -c "$4")
  "${cpus[@]}" "$1/bench/$2" --benchmark_filter="^$3\$" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 && $1 !~ /BigO|RMS/ { print $3 }' | head -1
}

for cpus in all 0,1 0; do
  for bench in "render_bench BM_StereoFrame/3200" "render_mono_bench BM_MonoFrame/3200" "render_bench BM_SortFaces/3200" \
               "render_bench BM_ProjectMesh/3200"; do
    set -- $bench
    log="$work/$cpus-${2//\//-}"
    for r in $(seq "$rounds"); do
      echo "old $(figure "$old" "$1" "$2" "$cpus")" >>"$log"
      echo "new $(figure "$new" "$1" "$2" "$cpus")" >>"$log"
    done
    awk -v cpus="$cpus" -v name="$2" '
      { v[$1, ++n[$1]] = $2 }
      function median(side,   i, j, t, a, m) {
        m = n[side]; for (i = 1; i <= m; i++) a[i] = v[side, i]
        for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return a[int((m + 1) / 2)]
      }
      END { o = median("old"); w = median("new")
            printf "%-22s cpus %-4s old %8.1f us  new %8.1f us  new/old %.2f\n", name, cpus, o, w, w / o }' \
      "$log"
  done
done
