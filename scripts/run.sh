#!/usr/bin/env bash
# Installs what is missing, builds, and starts velaro-stereo (arguments are passed on).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" run
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target velaro-stereo velaro-mono
exec "$root/build/velaro-stereo" "$@"
