#!/usr/bin/env bash
# Configures the build that scripts/run.sh makes (no tests, no benchmarks) in a fresh folder, with
# GoogleTest and Google Benchmark made unfindable: it must not need them and still offer both programs
# and their installation.
# Usage: tests/run_build_test.sh SOURCE_DIR PROGRAM...
set -euo pipefail
source="$1"
shift
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

if ! cmake -S "$source" -B "$tmp" -DVELARO_TESTS=OFF -DVELARO_BENCH=OFF \
       -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
       >"$tmp/configure.log" 2>&1; then
  cat "$tmp/configure.log" >&2
  echo "FAIL: the build without tests and benchmarks does not configure without their packages" >&2
  exit 1
fi
cmake --build "$tmp" --target help >"$tmp/targets.txt"
for target in "$@" install; do
  grep -q "\.\.\. $target\$" "$tmp/targets.txt" || { echo "FAIL: no target $target" >&2; exit 1; }
done
if grep -E '_(test|bench)$' "$tmp/targets.txt"; then
  echo "FAIL: the build without tests and benchmarks has test or benchmark targets (above)" >&2
  exit 1
fi
echo "the build without tests and benchmarks configures without GoogleTest and Google Benchmark"
