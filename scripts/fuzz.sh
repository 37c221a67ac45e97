#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) of the mesh
# reader and of the import path. Runs the reader's for N seconds (default 60), seeded with the
# project's samples, a file that fills both tables and, when present, the public sample files beside
# the project; inputs go up to 256 KB, and the target reads small ones repeated too, so the reader's
# paths past full tables are fuzzed. Then runs the import path's for IMPORT_FUZZ_SECONDS (default 30).
# Fails on any finding (crash, sanitizer report, leak or time-out) and when no input filled the tables.
# Usage: [IMPORT_FUZZ_SECONDS=S] scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is missing (scripts/deps.sh test installs it)" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARO_FUZZ=ON \
  -DVELARO_TESTS=OFF -DVELARO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target reader_fuzz import_fuzz

# A fresh working corpus each run, from the seeds; findings go to their own folder.
work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
seeds=("$root"/samples/*.asc)
public="$root/../shared/samples/public"
if [ -d "$public" ]; then
  seeds+=("$public"/*.asc "$public"/*.ASC)
else
  echo "fuzz.sh: $public is absent; seeding with the project's samples only"
fi
cp "${seeds[@]}" "$work/corpus/"
# A seed past both tables: 3300 vertices and 3300 faces in one object.
awk 'BEGIN { printf "Named object: \"Full\"\r\nTri-mesh, Vertices: 3300 Faces: 3300\r\nVertex list:\r\n";
  for (i = 0; i < 3300; i++) printf "Vertex %d: X:%d Y:%d Z:1\r\n", i, i % 57, int(i / 57);
  printf "Face list:\r\n";
  for (i = 0; i < 3300; i++) printf "Face %d: A:%d B:%d C:%d\r\n", i, i % 3200, (i + 1) % 3200, (i + 57) % 3200 }' \
  >"$work/corpus/full-tables.asc"
seeds+=("full-tables.asc")

echo "fuzz.sh: fuzzing the mesh reader for $seconds s (${#seeds[@]} seeds)"
status=0
(cd "$work" && TMPDIR="$work" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/fuzz/reader_fuzz" corpus \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
    -dict="$root/fuzz/reader.dict" -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" >"$work/fuzz.log" 2>&1) || status=$?
tail -n 9 "$work/fuzz.log"
findings=$(find "$work/findings" -type f | wc -l)
tally=$(grep -E '^reader_fuzz: [0-9]+ files read' "$work/fuzz.log" | tail -n 1)
if ! [[ "$tally" =~ filled\ the\ vertex\ table ]] || [[ "$tally" =~ \ 0\ filled ]] || [[ "$tally" =~ \ 0\ the\ face ]]; then
  echo "fuzz.sh: FAILED: the run did not reach full tables (${tally:-no tally in $work/fuzz.log})" >&2
  exit 1
fi
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  echo "fuzz.sh: FAILED (exit $status, $findings finding(s) in $work/findings; log $work/fuzz.log)" >&2
  exit 1
fi
echo "fuzz.sh: no finding in $seconds s"

# The import path around the importer (welding, simplification, packing, the store, fitting), from
# a few seeds of its own input form: a raw mesh, and grids that need simplification.
import_seconds="${IMPORT_FUZZ_SECONDS:-30}"
iwork="$build/import-fuzz-run"
rm -rf "$iwork"
mkdir -p "$iwork/corpus" "$iwork/findings"
printf '\x00\x01\x00\x00\x03%s\x00\x01\x00\x00\x00\x01\x00\x02' 'A0b1C2d3E4f5G6h7I8j9K0l1M2n3O4p5Q6r7' >"$iwork/corpus/raw"
printf '\x01\x01\x01\x7f\x7f\x3f\x80\x00\x00' >"$iwork/corpus/grid"
printf '\x02\x00\x01\x40\x40\x3f\x00\x00\x00\x01\x7f\x10\x40\x00\x00\x00' >"$iwork/corpus/grids"
echo "fuzz.sh: fuzzing the import path for $import_seconds s"
status=0
(cd "$iwork" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/fuzz/import_fuzz" corpus -max_total_time="$import_seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=65536 -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$iwork/findings/" \
    >"$iwork/fuzz.log" 2>&1) || status=$?
tail -n 8 "$iwork/fuzz.log"
findings=$(find "$iwork/findings" -type f | wc -l)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  echo "fuzz.sh: FAILED (exit $status, $findings finding(s) in $iwork/findings; log $iwork/fuzz.log)" >&2
  exit 1
fi
echo "fuzz.sh: no finding in the import path in $import_seconds s"
