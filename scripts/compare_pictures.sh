#!/usr/bin/env bash
# Pictures of two builds compared byte for byte: random scripts (turns, light, distance and focal
# length, centre moves, keys; a picture saved after every few lines, seeds fixed) played by both
# programs of each build on the box scene and on every sample mesh (and on the files named), and
# the new build once more on one CPU (taskset -c 0). Prints one line per program and mesh; exits 1
# when any picture differs.
# Usage: scripts/compare_pictures.sh OLD_BUILD [NEW_BUILD] [SAVES] [MESH_FILE...]
#        (default NEW_BUILD: build, SAVES: 100 pictures per script)
#   VIEWER_ARGS="--faces 65535" scripts/compare_pictures.sh ...   every run with those options too
set -euo pipefail
# shellcheck disable=SC2086  # VIEWER_ARGS is a list of words
root="$(cd "$(dirname "$0")/.." && pwd)"
old="${1:?usage: compare_pictures.sh OLD_BUILD [NEW_BUILD] [SAVES] [MESH_FILE...]}"
new="${2:-$root/build}"
saves="${3:-100}"
shift $(( $# < 3 ? $# : 3 ))
meshes=(box "$root"/samples/*.asc "$root"/samples/*.obj "$root"/samples/*.stl "$root"/samples/*.ply
        "$root"/samples/*.3ds "$@")
work="$(mktemp -d /tmp/velaro-compare-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# One script of $saves pictures for seed $1, saving into directory $2.
make_script() {
  awk -v seed="$1" -v saves="$saves" -v dir="$2" 'BEGIN {
    srand(seed)
    split("up down left right home end pgup pgdn del ins + - a z", keys, " ")
    for (s = 0; s < saves; s++) {
      lines = 1 + int(rand() * 4)
      for (l = 0; l < lines; l++) {
        r = rand()
        if (r < 0.55) printf "mouse %d %d 1\n", int(rand() * 400), int(rand() * 260)
        else if (r < 0.65) printf "mouse %d %d 2\n", int(rand() * 320), int(rand() * 200)
        else if (r < 0.72) printf "mouse %d %d 3\n", 20 + int(rand() * 200), 5 + int(rand() * 60)
        else if (r < 0.78) printf "mouse %d %d 4\n", int(rand() * 320), int(rand() * 200)
        else if (r < 0.85) printf "mouse %d %d\n", int(rand() * 330), int(rand() * 210)
        else printf "key %s\n", keys[1 + int(rand() * 14)]
      }
      printf "save %s/%04d.png\n", dir, s
    }
  }'
}

failed=0
seed=1
for program in velaro-stereo velaro-mono; do
  for mesh in "${meshes[@]}"; do
    seed=$((seed + 1))
    args=(${VIEWER_ARGS:-})
    [ "$mesh" = box ] || args+=("$mesh")
    for side in old new one; do
      mkdir -p "$work/$side"
      rm -f "$work/$side"/*.png
      make_script "$seed" "$work/$side" >"$work/$side.txt"
      build="$new"; run=()
      [ "$side" = old ] && build="$old"
      [ "$side" = one ] && run=(taskset -c 0)
      "${run[@]}" "$build/$program" --script "$work/$side.txt" "${args[@]}" </dev/null >"$work/$side.log" 2>&1 || true
    done
    count=$(find "$work/old" -name '*.png' | wc -l)
    same=yes
    for side in new one; do
      [ "$(find "$work/$side" -name '*.png' | wc -l)" -eq "$count" ] || same=no
      for f in "$work/old"/*.png; do cmp -s "$f" "$work/$side/$(basename "$f")" || { same=no; break; }; done
    done
    printf '%-14s %-28s %4d pictures: %s\n' "$program" "$(basename "$mesh")" "$count" \
      "$([ $same = yes ] && echo identical || echo DIFFERENT)"
    [ $same = yes ] && [ "$count" -gt 0 ] || failed=1
  done
done
exit $failed
