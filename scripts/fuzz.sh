#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs them.
#
#   scripts/fuzz.sh               the reproducible run of the test command: every target replays its
#                                 kept corpus (fuzz/corpus/<target>/ and the seeds made here), then
#                                 runs a fixed number of inputs from a fixed seed, so the same commit
#                                 gives the same answer on every machine.
#   scripts/fuzz.sh --minutes N   exploration: each target for N minutes from a random seed; inputs
#                                 that reach new paths are kept in build-fuzz/explore/<target>/new/,
#                                 ready to be added to the corpus (with the fix, when one was found).
#
# Fails on any finding (crash, sanitizer report, leak or time-out), and when no input of the reader's
# run filled the tables. Environment: FUZZ_RUNS overrides the fixed run count of each target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8

minutes=""
case "${1:-}" in
  "") ;;
  --minutes) minutes="${2:?usage: scripts/fuzz.sh [--minutes N]}"
             [[ "$minutes" =~ ^[0-9]+$ ]] && [ "$minutes" -ge 1 ] || { echo "fuzz.sh: --minutes takes a whole number from 1" >&2; exit 2; } ;;
  *) echo "usage: scripts/fuzz.sh [--minutes N]" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is missing (scripts/deps.sh test installs it)" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARO_FUZZ=ON \
  -DVELARO_TESTS=OFF -DVELARO_BENCH=OFF >/dev/null
targets=()
for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

# Seeds made at run time for a target, beside its kept corpus: the reader gets the project's
# samples, the public sample files beside the project when present, and a file past both tables.
make_seeds() {
  local target="$1" into="$2"
  case "$target" in
    reader_fuzz)
      cp "$root"/samples/*.asc "$into/"
      local public="$root/../shared/samples/public"
      if [ -d "$public" ]; then
        find "$public" -maxdepth 1 -type f \( -name '*.asc' -o -name '*.ASC' \) -exec cp {} "$into/" \;
      fi
      # 3300 vertices and 3300 faces in one object.
      awk 'BEGIN { printf "Named object: \"Full\"\r\nTri-mesh, Vertices: 3300 Faces: 3300\r\nVertex list:\r\n";
        for (i = 0; i < 3300; i++) printf "Vertex %d: X:%d Y:%d Z:1\r\n", i, i % 57, int(i / 57);
        printf "Face list:\r\n";
        for (i = 0; i < 3300; i++) printf "Face %d: A:%d B:%d C:%d\r\n", i, i % 3200, (i + 1) % 3200, (i + 57) % 3200 }' \
        >"$into/full-tables.asc" ;;
  esac
}

# What each target takes: its options beyond the common ones, and its fixed run count.
target_options() {
  case "$1" in
    reader_fuzz) echo "-timeout=10 -max_len=262144 -dict=$root/fuzz/reader.dict" ;;
    import_fuzz) echo "-timeout=20 -max_len=65536" ;;
    import_file_fuzz) echo "-timeout=20 -max_len=65536" ;;
    *) echo "-timeout=20 -max_len=65536" ;;
  esac
}
target_runs() {
  case "$1" in
    reader_fuzz) echo "${FUZZ_RUNS:-4000}" ;;
    # Its importer runs in a process of its own under a time and memory limit, whose outcome near
    # the limits (and so the coverage the fuzzer sees) can differ with the machine's speed and load:
    # the test command replays its corpus only; --minutes explores it.
    import_file_fuzz) echo "${FUZZ_RUNS:-0}" ;;
    *) echo "${FUZZ_RUNS:-2000}" ;;
  esac
}

# One libFuzzer run of TARGET in WORK on the corpus folders given; fails on any finding.
run_target() {
  local target="$1" work="$2" log="$3"; shift 3
  local status=0
  # shellcheck disable=SC2046
  (cd "$work" && TMPDIR="$work" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/$target" $(target_options "$target") -rss_limit_mb=2048 -close_fd_mask=1 \
      -print_final_stats=1 -artifact_prefix="$work/findings/" "$@" >"$log" 2>&1) || status=$?
  local findings
  findings=$(find "$work/findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    tail -n 30 "$log" >&2
    echo "fuzz.sh: $target FAILED (exit $status, $findings finding(s) in $work/findings; log $log)" >&2
    exit 1
  fi
}

# The reader's run must have filled both tables at least once, or its paths past them went untried.
check_tally() {
  local log="$1" tally
  tally=$(grep -E '^reader_fuzz: [0-9]+ files read' "$log" | tail -n 1)
  if ! [[ "$tally" =~ filled\ the\ vertex\ table ]] || [[ "$tally" =~ \ 0\ filled ]] || [[ "$tally" =~ \ 0\ the\ face ]]; then
    echo "fuzz.sh: FAILED: the reader's run did not reach full tables (${tally:-no tally in $log})" >&2
    exit 1
  fi
}

for target in "${targets[@]}"; do
  kept="$root/fuzz/corpus/$target"
  if [ -z "$minutes" ]; then
    work="$build/run/$target"
    rm -rf "$work"; mkdir -p "$work/seeds" "$work/corpus" "$work/findings"
    make_seeds "$target" "$work/seeds"
    # Every kept and made input once, as it is.
    echo "fuzz.sh: $target: replaying $(ls "$kept" | wc -l) kept and $(ls "$work/seeds" | wc -l) made inputs"
    find "$kept" "$work/seeds" -type f -exec cp {} "$work/corpus/" \;
    run_target "$target" "$work" "$work/replay.log" -runs=0 "$work/corpus"
    [ "$target" = reader_fuzz ] && check_tally "$work/replay.log"
    # Then a fixed number of new inputs from a fixed seed, mutating the same inputs. They are handed
    # over as a list in name order (a folder's listing order differs between file systems, and the
    # order is part of what the seed decides); new inputs go to an empty folder, never re-read.
    runs=$(target_runs "$target")
    [ "$runs" -gt 0 ] || continue
    echo "fuzz.sh: $target: $runs runs from seed 1"
    mkdir -p "$work/new"
    inputs=$(cd "$work/corpus" && LC_ALL=C ls | sed "s#^#$work/corpus/#" | paste -sd,)
    run_target "$target" "$work" "$work/runs.log" -seed=1 -runs="$runs" -reload=0 \
      -seed_inputs="$inputs" "$work/new"
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$work/runs.log" || true
  else
    work="$build/explore/$target"
    rm -rf "$work"; mkdir -p "$work/seeds" "$work/new" "$work/findings"
    make_seeds "$target" "$work/seeds"
    echo "fuzz.sh: $target: exploring for $minutes min from a random seed"
    # New inputs land in new/; the kept corpus and the made seeds are read, never written.
    run_target "$target" "$work" "$work/explore.log" -max_total_time=$((minutes * 60)) \
      "$work/new" "$kept" "$work/seeds"
    [ "$target" = reader_fuzz ] && check_tally "$work/explore.log"
    echo "fuzz.sh: $target: $(ls "$work/new" | wc -l) new inputs in $work/new"
  fi
done
echo "fuzz.sh: no finding"
