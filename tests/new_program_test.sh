#!/usr/bin/env bash
# A new program is one folder and one word: copies the source tree to a temporary folder, copies
# variants/mono/ to variants/sepia/ there and adds the word sepia to VELARO_VARIANTS, nothing else
# (tests/copy_with_sepia.sh); then configures, builds what the new program's tests and the installed
# tree need, and runs the tests every program runs (sepia.*) and install_tree. The page's build of
# the same tree is tests/new_program_page_test.sh, in the browser checks.
# Usage: tests/new_program_test.sh SOURCE_DIR [JOBS [CMAKE_OPTION...]]   (needs no display); the
# options configure the copy as the build that runs the test is configured (build type, sanitizers).
set -euo pipefail
source="$(cd "$1" && pwd)"
jobs="${2:-4}"
shift $(($# < 2 ? $# : 2))
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
tree="$tmp/source"
"$(dirname "$0")/copy_with_sepia.sh" "$source" "$tree"

build="$tmp/build"
if ! cmake -S "$tree" -B "$build" -DVELARO_BENCH=OFF "$@" >"$tmp/configure.log" 2>&1; then
  cat "$tmp/configure.log" >&2
  echo "FAIL: the tree with velaro-sepia does not configure" >&2
  exit 1
fi
if ! cmake --build "$build" -j "$jobs" --target velaro_installed velaro_tests_sepia >"$tmp/build.log" 2>&1; then
  tail -n 60 "$tmp/build.log" >&2
  echo "FAIL: the tree with velaro-sepia does not build" >&2
  exit 1
fi
[ -x "$build/velaro-sepia" ] || { echo "FAIL: no program velaro-sepia" >&2; exit 1; }

status=0
ctest --test-dir "$build" -R '^sepia\.' --no-tests=error --output-on-failure -j "$jobs" || status=1
ctest --test-dir "$build" -R '^install_tree$' --no-tests=error --output-on-failure || status=1
[ "$status" -eq 0 ] && echo "velaro-sepia, a copy of variants/mono/ and one word: its tests and install_tree pass"
exit "$status"
