#!/usr/bin/env bash
# A new program is one folder and one word: copies the source tree to a temporary folder, copies
# variants/mono/ to variants/sepia/ there and adds the word sepia to VELARO_VARIANTS, nothing else;
# then configures, builds what the new program's tests and the installed tree need, and runs the
# tests every program runs (sepia.*) and install_tree.
# Usage: tests/new_program_test.sh SOURCE_DIR [JOBS [CMAKE_OPTION...]]   (needs no display); the
# options configure the copy as the build that runs the test is configured (build type, sanitizers).
set -euo pipefail
source="$(cd "$1" && pwd)"
jobs="${2:-4}"
shift $(($# < 2 ? $# : 2))
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
tree="$tmp/source"
mkdir "$tree"

# The tree as it stands (uncommitted changes too), without build folders and the repository's history.
(cd "$source" && tar --exclude='./build*' --exclude=./.git --exclude=./out -cf - .) | (cd "$tree" && tar -xf -)

cp -r "$tree/variants/mono" "$tree/variants/sepia"
sed -i 's/^set(VELARO_VARIANTS \(.*\))$/set(VELARO_VARIANTS \1 sepia)/' "$tree/CMakeLists.txt"
# The one word is the only change outside the new folder.
changed="$(diff "$source/CMakeLists.txt" "$tree/CMakeLists.txt" | grep -c '^[<>]' || true)"
if [ "$changed" != 2 ] || ! grep -qE '^set\(VELARO_VARIANTS .* sepia\)$' "$tree/CMakeLists.txt"; then
  echo "FAIL: could not add sepia to VELARO_VARIANTS in CMakeLists.txt" >&2
  exit 1
fi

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
