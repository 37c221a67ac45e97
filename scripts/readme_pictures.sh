#!/usr/bin/env bash
# Makes the README's pictures of the samples with the programs of a build, into docs/pictures/; with
# --check, makes them in a temporary folder and fails when one differs from the committed one (the
# programs give the same bytes on every machine). RUNNER (for example qemu-aarch64-static) is put
# before every program.
#   scripts/readme_pictures.sh [--check] BUILD_DIR [RUNNER ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
build="$(cd "${1:?usage: $0 [--check] BUILD_DIR [RUNNER ...]}" && pwd)"
shift
runner=("$@")
out="$root/docs/pictures"
if [ "$check" -eq 1 ]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
samples="$root/samples"
# NAME PROGRAM ARGUMENTS...: one picture, made in an empty folder so that nothing else is written.
picture() {
  local name="$1" program="$2"
  shift 2
  (cd "$out" && printf '\n' | "${runner[@]}" "$build/$program" "$@" >/dev/null) || { echo "$program $* failed" >&2; exit 1; }
}
picture torus-mono.png velaro-mono --scale 2 --output torus-mono.png "$samples/torus.obj"
picture icosphere-stereo.png velaro-stereo --scale 2 --output icosphere-stereo.png "$samples/icosphere.asc"
picture scene-mono.png velaro-mono --scale 2 --fit --output scene-mono.png "$samples/scene.asc"
picture boxes-stereo.png velaro-stereo --scale 2 --output boxes-stereo.png
picture torus-thumbnail.png velaro-mono --thumbnail 128 --output torus-thumbnail.png "$samples/torus.stl"

if [ "$check" -eq 1 ]; then
  failed=0
  for f in "$out"/*.png; do
    name="$(basename "$f")"
    cmp -s "$f" "$root/docs/pictures/$name" || { echo "docs/pictures/$name is not what the programs make now (scripts/readme_pictures.sh BUILD_DIR makes it anew)" >&2; failed=1; }
  done
  exit "$failed"
fi
ls "$out"
