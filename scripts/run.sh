#!/usr/bin/env bash
# Installs what is missing, builds, and starts velaro-stereo: on the box scene, or with the arguments
# given (a mesh file, options).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" run
# Tests and benchmarks are left out, so GoogleTest and Google Benchmark are not needed.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARO_TESTS=OFF -DVELARO_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target velaro-stereo velaro-mono
if [ $# -eq 0 ]; then
  # The empty answer to the viewer's file prompt: the box scene.
  printf '\n' | "$root/build/velaro-stereo"
else
  exec "$root/build/velaro-stereo" "$@"
fi
