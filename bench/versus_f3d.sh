#!/usr/bin/env bash
# The viewer beside f3d, whole programs, in one run: for tori of MILLIONS million triangles written in
# each format by the sample generator (make_samples --torus), the time from the command to the first
# picture (velaro-mono --output; f3d --output at 320 x 200 under Xvfb) and the peak memory of each
# program's whole process tree (bench/tree_peak.py), medians of RUNS runs, and the viewer's share of
# f3d's time and memory. With BEFORE naming another build's folder, that build runs in the same
# loop, its figures and shares follow, and the rows where the two builds' pictures differ are named.
# Then the small-file figures: --version, a picture of the box scene, of a small binary STL and of a
# small OBJ (the samples' 1,024-face torus), means of 200 runs; 200 small models one process each
# (pictures a second); a turntable's cost per picture.
# Not part of the tests: run it on demand, on a quiet machine.
# Usage: [BEFORE=OTHER_BUILD] bench/versus_f3d.sh [BUILD_DIR] [RUNS] [MILLIONS...]   (defaults: build 3 1 5)
#        FORMATS="stl obj" limits the formats (FORMATS= none; any of make_samples --torus's: stl
#        ascii-stl obj ply ascii-ply big-endian-ply gltf (buffer in the file) gltf-bin (buffer in a
#        .bin beside it) glb; default stl ascii-stl obj ply gltf-bin glb); SMALL=0 leaves out the
#        small-file figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-3}"
shift 2 || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 5)
read -r -a formats <<<"${FORMATS-stl ascii-stl obj ply gltf-bin glb}"
before="${BEFORE:-}"
for tool in xvfb-run f3d python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "versus_f3d.sh: $tool is missing (scripts/deps.sh test)" >&2; exit 1; }
done
viewer="$build/velaro-mono"
generator="$build/tools/make_samples"
if [ ! -x "$viewer" ] || [ ! -x "$generator" ]; then
  echo "versus_f3d.sh: $build holds no velaro-mono and tools/make_samples" >&2; exit 1
fi
if [ -n "$before" ]; then
  before="$(cd "$before" && pwd)"
  [ -x "$before/velaro-mono" ] || { echo "versus_f3d.sh: $before/velaro-mono is not built" >&2; exit 1; }
fi
work="$(mktemp -d /tmp/velaro-versus-f3d-XXXXXX)"
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
names=(velaro f3d)
[ -z "$before" ] || names=(velaro before f3d)
differ=()

if [ ${#formats[@]} -gt 0 ]; then
  if [ -z "$before" ]; then
    echo "| file | velaro | f3d | time | memory |"
    echo "|---|---|---|---|---|"
  else
    echo "| file | velaro | before | f3d | time | memory | before's time | before's memory |"
    echo "|---|---|---|---|---|---|---|---|"
  fi
fi
for millions in "${sizes[@]}"; do
  [ ${#formats[@]} -gt 0 ] || break
  # around x tube x 2 triangles, around twice tube: 1000 x 500 for one million.
  read -r around tube < <(awk -v m="$millions" 'BEGIN {t = int(500 * sqrt(m) + 0.5); print 2 * t, t}')
  for format in "${formats[@]}"; do
    case "$format" in
      ascii-stl) extension=stl ;; ascii-ply | big-endian-ply) extension=ply ;; gltf-bin) extension=gltf ;;
      *) extension="$format" ;;
    esac
    model="$work/torus.$extension"
    "$generator" --torus "$format" "$around" "$tube" "$model" >/dev/null
    for name in "${names[@]}"; do : >"$work/$name.txt"; done
    # f3d draws offscreen into a virtual X server started once for the runs of every program.
    # shellcheck disable=SC2016  # the inner shell's own expansions
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      for i in $(seq '"$runs"'); do
        python3 "'"$root"'/bench/tree_peak.py" "'"$viewer"'" --output "'"$work"'/velaro.png" "'"$model"'" >>"'"$work"'/velaro.txt"
        if [ -n "'"$before"'" ]; then
          python3 "'"$root"'/bench/tree_peak.py" "'"$before"'/velaro-mono" --output "'"$work"'/before.png" "'"$model"'" >>"'"$work"'/before.txt"
        fi
        python3 "'"$root"'/bench/tree_peak.py" f3d --output="'"$work"'/f3d.png" --resolution=320,200 "'"$model"'" >>"'"$work"'/f3d.txt"
      done'
    figures=()
    for name in "${names[@]}"; do
      if awk '$3 != 0 {bad = 1} END {exit !bad}' "$work/$name.txt"; then
        echo "versus_f3d.sh: $name failed on $format" >&2; exit 1
      fi
      figures+=("$(awk '{print $1}' "$work/$name.txt" | median)" "$(awk '{print $2}' "$work/$name.txt" | median)")
    done
    # velaro's time and memory, before's (when asked), f3d's; then the shares of f3d's.
    printf '%s\n' "${figures[@]}" | awk -v m="$millions" -v f="$format" '
      {v[NR] = $1}
      END {
        n = NR / 2; ft = v[2 * n - 1]; fm = v[2 * n]
        printf "| %gM %s |", m, f
        for (i = 0; i < n; i++) printf " %.2f s, %.0f MB |", v[2 * i + 1], v[2 * i + 2] / 1024
        for (i = 0; i < n - 1; i++) printf " %.2f | %.2f |", v[2 * i + 1] / ft, v[2 * i + 2] / fm
        printf "\n"
      }'
    if [ -n "$before" ] && ! cmp -s "$work/velaro.png" "$work/before.png"; then differ+=("${millions}M $format"); fi
    rm -f "$work"/*.png "$work"/torus.*
  done
done
if [ ${#differ[@]} -gt 0 ]; then
  echo
  echo "the two builds' pictures differ: ${differ[*]}"
elif [ -n "$before" ] && [ ${#formats[@]} -gt 0 ]; then
  echo
  echo "the two builds saved the same pictures"
fi

[ "${SMALL:-1}" = 1 ] || exit 0
# The mean of COUNT runs of a command, in milliseconds.
mean_ms() {
  local count="$1"
  shift
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$count"); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  awk -v ns="$((end - start))" -v n="$count" 'BEGIN {printf "%.2f", ns / n / 1e6}'
}
echo
echo "| small files (velaro-mono, means of 200 runs) | ms |"
echo "|---|---|"
echo "| --version | $(mean_ms 200 "$viewer" --version) |"
echo "| --output, the box scene | $(mean_ms 200 "$viewer" --output "$work/box.png") |"
echo "| --output, a binary STL of 1,024 faces | $(mean_ms 200 "$viewer" --output "$work/stl.png" "$root/samples/torus.stl") |"
echo "| --output, an OBJ of 1,024 faces | $(mean_ms 200 "$viewer" --output "$work/obj.png" "$root/samples/torus.obj") |"
# 200 small models, one process each: the samples' torus in turn as binary STL, OBJ, PLY and 3DS.
mkdir -p "$work/models"
for i in $(seq 0 199); do
  case $((i % 4)) in 0) ext=stl ;; 1) ext=obj ;; 2) ext=ply ;; 3) ext=3ds ;; esac
  cp "$root/samples/torus.$ext" "$work/models/m$i.$ext"
done
start=$(date +%s%N)
for model in "$work"/models/m*; do "$viewer" --output "$model.png" "$model" >/dev/null 2>&1; done
end=$(date +%s%N)
awk -v ns="$((end - start))" 'BEGIN {printf "| 200 small models (STL, OBJ, PLY, 3DS), one process each | %.0f pictures a second |\n", 200 / (ns / 1e9)}'
one=$(mean_ms 5 "$viewer" --turntable 2 --output "$work/turn.png" "$root/samples/torus.stl")
many=$(mean_ms 5 "$viewer" --turntable 362 --output "$work/turn.png" "$root/samples/torus.stl")
awk -v a="$one" -v b="$many" 'BEGIN {printf "| a turntable of the STL, each picture past the first | %.2f |\n", (b - a) / 360}'
