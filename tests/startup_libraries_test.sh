#!/usr/bin/env bash
# The window's libraries come only with a window: without one (--version, a picture of the box scene
# or of an imported file, a turntable, a thumbnail, a script) no program loads SDL2, Xlib or their
# dependencies, neither at start (the programs do not link them) nor later (nothing opens them). The
# importer's libraries (assimp, libseccomp) are its program's alone: the viewer neither links nor
# loads them. The system's loader reports every library it loads (LD_DEBUG=libs); the window tests
# show the window's still come when a window opens.
# Usage: tests/startup_libraries_test.sh BUILD_DIR SOURCE_DIR PROGRAM...
set -euo pipefail
build="$1"
source="$2"
shift 2
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The window's libraries, and one that every run loads (the loader's report is there at all).
window_libraries='libSDL2|libX11|libXext|libxcb|libwayland|libasound|libpulse|libdbus'
importer_libraries='libassimp|libseccomp|libdraco|libminizip'
printf 'view 0 0 60\nsave %s/script.png\n' "$tmp" >"$tmp/views.txt"

for p in "$@"; do
  program="$build/$p"
  if readelf -d "$program" | grep -E "NEEDED.*($window_libraries|$importer_libraries)"; then
    fail "$p links a window library or one of the importer's"
  fi
  # Without a file to import no importer runs: no process loads the importer's libraries.
  for run in "--version" "--output $tmp/box.png"; do
    # shellcheck disable=SC2086  # the words of each run are its arguments
    LD_DEBUG=libs "$program" $run >"$tmp/out" 2>"$tmp/loads" || fail "$p $run failed"
    if grep -E "calling init: .*($importer_libraries)" "$tmp/loads" >"$tmp/importer"; then
      fail "$p $run loaded the importer's libraries: $(head -n 3 "$tmp/importer")"
    fi
  done
  runs=(
    "--version"
    "--output $tmp/box.png"
    "--output $tmp/stl.png $source/samples/torus.stl"
    "--output $tmp/obj.png $source/samples/torus.obj"
    "--turntable 3 --output $tmp/turn.png $source/samples/torus.asc"
    "--thumbnail 64 --output $tmp/thumb.png $source/samples/torus.ply"
    "--script $tmp/views.txt $source/samples/icosphere.asc"
  )
  for run in "${runs[@]}"; do
    # shellcheck disable=SC2086  # the words of each run are its arguments
    if ! LD_DEBUG=libs "$program" $run >"$tmp/out" 2>"$tmp/loads"; then
      fail "$p $run failed: $(grep -v '^ *[0-9]*:' "$tmp/loads" | head -n 3)"
      continue
    fi
    grep -q 'calling init: .*libpng16' "$tmp/loads" || fail "$p $run: the loader reported no libpng16 (LD_DEBUG=libs)"
    if grep -E "calling init: .*($window_libraries)" "$tmp/loads" >"$tmp/window"; then
      fail "$p $run loaded the window's libraries: $(head -n 3 "$tmp/window")"
    fi
  done
  [ -s "$tmp/script.png" ] || fail "$p --script saved no picture"
done
[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "no window library without a window: $*"
