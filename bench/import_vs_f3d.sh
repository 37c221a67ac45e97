#!/usr/bin/env bash
# Whole-program runs on binary STL files of 1,000,000 and 5,000,000 triangles (fine tori, about 50 and
# 250 MB, written by the project's sample generator): from the command to the first picture saved by
# --script, beside f3d rendering the same file to a 320 x 200 PNG under Xvfb, in one run (and beside
# another build of the viewer, when BEFORE names its build folder). Reports the median wall time of
# RUNS runs (default 5) and the peak memory (maximum resident set size) of each program, and the
# viewer's share of f3d's.
# FORMAT names the torus's format (make_samples --torus: stl, ascii-stl, obj, ply, ascii-ply,
# big-endian-ply, gltf, glb; default stl).
# Usage: [BEFORE=OTHER_BUILD] [FORMAT=F] bench/import_vs_f3d.sh [RUNS] [MILLIONS...]   (default: 1 5)
#        (build first: cmake --build build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 5)
build="$root/build"
before="${BEFORE:-}"
format="${FORMAT:-stl}"
case "$format" in
  stl) extension=stl ;; ascii-stl) extension=stl ;; obj) extension=obj ;; gltf) extension=gltf ;; glb) extension=glb ;;
  ply|ascii-ply|big-endian-ply) extension=ply ;;
  *) echo "import_vs_f3d.sh: FORMAT is one of stl ascii-stl obj ply ascii-ply big-endian-ply gltf glb" >&2; exit 2 ;;
esac
for tool in /usr/bin/time xvfb-run f3d; do
  command -v "$tool" >/dev/null 2>&1 || { echo "import_vs_f3d.sh: $tool is missing (scripts/deps.sh test)" >&2; exit 1; }
done
[ -x "$build/velaro-mono" ] && [ -x "$build/tools/make_samples" ] || {
  echo "import_vs_f3d.sh: build the project first (cmake --build build)" >&2; exit 1; }
[ -z "$before" ] || [ -x "$before/velaro-mono" ] || { echo "import_vs_f3d.sh: $before/velaro-mono is not built" >&2; exit 1; }

work="$(mktemp -d /tmp/velaro-import-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
printf 'save %s\n' "$work/velaro.png" >"$work/script.txt"
printf 'save %s\n' "$work/before.png" >"$work/before.txt"

summary() {  # name file
  grep "^$1 " "$2" | awk '{print $2, $3}' | sort -n |
    awk -v name="$1" '{t[NR]=$1; m[NR]=$2; if ($2 > peak) peak=$2}
      END {printf "%s %.3f %.3f %.3f %.0f\n", name, t[int((NR+1)/2)], t[1], t[NR], peak/1024}'
}

for millions in "${sizes[@]}"; do
  # around x tube x 2 triangles: 1000 x 500 for one million, 2500 x 1000 for five.
  around=$((1000 * millions / (millions > 1 ? 2 : 1))); tube=$((500 * (millions > 1 ? 2 : 1)))
  stl="$work/torus.$extension"
  "$build/tools/make_samples" --torus "$format" "$around" "$tube" "$stl" >/dev/null
  echo "file: $format, $(stat -c %s "$stl") bytes, $((around * tube * 2)) triangles"
  all="$work/all-$millions.txt"
  : >"$all"
  # The programs in turn, RUNS times; f3d renders offscreen into a virtual X server started once.
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    for i in $(seq '"$runs"'); do
      /usr/bin/time -f "velaro %e %M" -a -o "'"$all"'" \
        "'"$build"'/velaro-mono" --script "'"$work"'/script.txt" "'"$stl"'" >/dev/null 2>&1
      if [ -n "'"$before"'" ]; then
        /usr/bin/time -f "before %e %M" -a -o "'"$all"'" \
          "'"$before"'/velaro-mono" --script "'"$work"'/before.txt" "'"$stl"'" >/dev/null 2>&1
      fi
      /usr/bin/time -f "f3d %e %M" -a -o "'"$all"'" \
        f3d --output="'"$work"'/f3d.png" --resolution=320,200 "'"$stl"'" >/dev/null 2>&1
    done'
  names=(velaro f3d)
  [ -z "$before" ] || names=(velaro before f3d)
  for name in "${names[@]}"; do summary "$name" "$all"; done >"$work/summary.txt"
  awk '
    { t[$1] = $2; m[$1] = $5; line[NR] = $0 }
    END {
      for (i = 1; i <= NR; i++) {
        split(line[i], f, " ")
        printf "%-7s median %.2f s (min %.2f, max %.2f), peak memory %.0f MB", f[1], f[2], f[3], f[4], f[5]
        if (f[1] != "f3d") printf "; %.2f of f3d'"'"'s time, %.2f of its memory", f[2] / t["f3d"], f[5] / m["f3d"]
        printf "\n"
      }
    }' "$work/summary.txt"
  [ -s "$work/velaro.png" ] && [ -s "$work/f3d.png" ] || { echo "a picture is missing" >&2; exit 1; }
  if [ -n "$before" ]; then
    cmp -s "$work/velaro.png" "$work/before.png" && echo "the two builds saved the same picture" ||
      { echo "the two builds saved different pictures" >&2; exit 1; }
  fi
  rm -f "$work/velaro.png" "$work/before.png" "$work/f3d.png"
done
