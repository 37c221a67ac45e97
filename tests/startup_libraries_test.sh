#!/usr/bin/env bash
# The window's libraries come only with a window: without one (--version, a picture of the box scene
# or of an imported file, a turntable, a thumbnail, a script) no program loads SDL2, Xlib or their
# dependencies, neither at start (the programs do not link them) nor later (nothing opens them). The
# importer's libraries (assimp, libseccomp) are its programs' alone: the viewer neither links nor
# loads them, and a file of a format with a direct reader (STL, OBJ, PLY) is imported without
# assimp (velaro-import-direct), which comes only for the files those readers leave and for the
# other formats (velaro-import). The system's loader reports every library it loads (LD_DEBUG=libs,
# each process apart with LD_DEBUG_OUTPUT); the window tests show the window's still come when a
# window opens.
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
# An OBJ with a group, which the direct reader leaves to the importer with assimp.
printf 'g A\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' >"$tmp/group.obj"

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
  # Each import's processes: which importer programs ran (in the order of their names) and what
  # each loaded.
  imports=(
    "$source/samples/torus.stl:direct"
    "$source/samples/torus-ascii.stl:direct"
    "$source/samples/torus.obj:direct"
    "$source/samples/torus.ply:direct"
    "$tmp/group.obj:assimp direct"
    "$source/samples/torus.3ds:assimp"
  )
  for entry in "${imports[@]}"; do
    model="${entry%%:*}"
    wanted="${entry#*:}"
    rm -f "$tmp"/ld.*
    if ! LD_DEBUG=libs LD_DEBUG_OUTPUT="$tmp/ld" "$program" --output "$tmp/import.png" "$model" >"$tmp/out" 2>"$tmp/err"; then
      fail "$p $model failed: $(head -n 3 "$tmp/err")"
      continue
    fi
    ran=""
    for log in "$tmp"/ld.*; do
      case "$(grep -m 1 'initialize program:' "$log")" in
        */velaro-import-direct)
          ran="$ran direct"
          grep -q 'calling init: .*libseccomp' "$log" || fail "$p $model: velaro-import-direct loaded no libseccomp"
          if grep -E 'calling init: .*(libassimp|libdraco|libminizip)' "$log" >"$tmp/importer"; then
            fail "$p $model: velaro-import-direct loaded assimp: $(head -n 3 "$tmp/importer")"
          fi
          ;;
        */velaro-import)
          ran="$ran assimp"
          grep -q 'calling init: .*libassimp' "$log" || fail "$p $model: velaro-import loaded no libassimp"
          ;;
      esac
    done
    # shellcheck disable=SC2086  # one word a program
    ran="$(printf '%s\n' $ran | sort | xargs)"
    [ "$ran" = "$wanted" ] || fail "$p $model: the importer programs that ran: ${ran:-none}, not $wanted"
  done
done
[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "no window library without a window: $*"
