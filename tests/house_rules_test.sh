#!/usr/bin/env bash
# The house rules' checker catches what it is there for: a small tree that keeps the rules passes, and
# each break planted in a copy of it fails the check with the file, the line and the rule named.
# Usage: tests/house_rules_test.sh SOURCE_DIR
set -euo pipefail
checker="$1/scripts/check_layers.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# put TREE FILE LINE...: writes the lines into TREE/FILE.
put() {
  local tree="$1" file="$2"
  shift 2
  mkdir -p "$(dirname "$tree/$file")"
  printf '%s\n' "$@" >"$tree/$file"
}

good="$work/good"
put "$good" app/main.cpp '// The entry point.' '#include <string>' '#include "meshio/load_mesh.h"' \
    '#include "variants/variant.h"' '#include "platform/console.h"' '#include "velaro_version.h"'
put "$good" variants/variant.h '#pragma once' '#include "view/shade.h"' '#include "display/surface.h"'
put "$good" variants/two_eye/frame.cpp '#include "variants/variant.h"'
put "$good" variants/stereo/palette.cpp '#include "variants/two_eye/frame.h"' '#include "variants/variant.h"'
put "$good" view/shade.h '#pragma once' '#include "mesh/store.h"' '#include <cstdint>'
put "$good" display/surface.h '#pragma once' '#include "platform/video.h"'
put "$good" meshio/load_mesh.h '#pragma once' '#include "meshio/import/assimp_mesh.h"' '#include "meshio/ascii/text.h"'
put "$good" meshio/import/assimp_mesh.cpp '#include <assimp/scene.h>' '#include <meshoptimizer.h>' \
    '#include "meshio/ascii/text.h"' '#include "mesh/store.h"'
put "$good" meshio/ascii/text.cpp '#include "meshio/ascii/text.h"' '#include "platform/files.h"'
put "$good" mesh/store.cpp '#include "mesh/store.h"' '#include "platform/heap.h"' \
    '// A comment may say: extern int Count; it declares nothing.' 'const char* text = "extern int x;";'
put "$good" platform/files.cpp '#include <unistd.h>' '#include "platform/files.h"' \
    'extern "C" void OnSignal(int) { Flag = 1; }'
put "$good" platform/sdl/window.cpp '#include <SDL.h>' '#include "platform/video.h"' 'SDL_Window* window;'
put "$good" platform/script/player.cpp '#include "platform/video.h"'
put "$good" tests/window_keys_test.cpp '#include "platform/sdl/keys.h"' '#include <SDL.h>'

out="$work/out"
if ! python3 "$checker" "$good" >"$out" 2>&1; then
  echo "FAIL: a tree that keeps the rules is refused:" >&2
  cat "$out" >&2
  exit 1
fi

failures=0
# breaks NAME FILE 'EXPECTED' LINE...: the good tree with FILE written as the lines fails the check,
# and the checker's words hold EXPECTED.
breaks() {
  local name="$1" file="$2" expected="$3"
  shift 3
  local tree="$work/$name"
  rm -rf "$tree"
  cp -r "$good" "$tree"
  put "$tree" "$file" "$@"
  if python3 "$checker" "$tree" >"$out" 2>&1; then
    echo "FAIL: $name: the check passes" >&2
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" "$out"; then
    echo "FAIL: $name: the checker does not say '$expected':" >&2
    cat "$out" >&2
    failures=$((failures + 1))
  fi
}

breaks mesh_includes_view mesh/geometry.cpp \
  'mesh/geometry.cpp:2: includes "view/shade.h": layers: mesh is below view' '// Geometry.' '#include "view/shade.h"'
breaks platform_includes_app platform/video.cpp \
  'platform/video.cpp:1: includes "app/viewer.h": layers: platform is below app' '#include "app/viewer.h"'
breaks view_includes_variant view/project.cpp \
  'view/project.cpp:1: includes "variants/variant.h": layers: view is below variants' '#include "variants/variant.h"'
breaks ascii_includes_import meshio/ascii/line_reader.cpp \
  'meshio/ascii/line_reader.cpp:1: includes "meshio/import/weld.h": layers: meshio/ascii is below meshio/import' \
  '#include "meshio/import/weld.h"'
breaks import_includes_door meshio/import/weld.cpp \
  'includes "meshio/load_mesh.h": layers: meshio/import is below meshio' '#include "meshio/load_mesh.h"'
breaks backends_side_by_side platform/script/reader.cpp \
  'includes "platform/sdl/keys.h": layers: platform/script and platform/sdl stand side by side' \
  '#include "platform/sdl/keys.h"'
breaks platform_includes_backend platform/keyboard.cpp \
  'includes "platform/script/player.h": layers: platform is below platform/script' '#include "platform/script/player.h"'
# A cycle through two folders of one layer, which neither include breaks on its own.
rm -rf "$work/cycle"
cp -r "$good" "$work/cycle"
put "$work/cycle" display/scan.h '#include "view/depth.h"'
put "$work/cycle" view/depth.h '#include "display/scan.h"'
if python3 "$checker" "$work/cycle" >"$out" 2>&1 || ! grep -qF -- \
    'cycles: the folders display, view include each other: display -> view (display/scan.h:1); view -> display (view/depth.h:1)' "$out"; then
  echo "FAIL: cycle: not named as a cycle:" >&2
  cat "$out" >&2
  failures=$((failures + 1))
fi
breaks sdl_outside_platform app/startup.cpp 'app/startup.cpp:1: names SDL: sdl:' '// Starts SDL before the window opens.'
breaks sdl_in_platform platform/video.cpp 'platform/video.cpp:1: uses SDL: sdl:' '#include <SDL.h>'
breaks sdl_quoted_in_platform platform/picture_scale.cpp 'platform/picture_scale.cpp:1: uses SDL: sdl:' '#include "SDL2/SDL.h"'
breaks sdl_name_in_platform platform/mouse.cpp 'platform/mouse.cpp:2: uses SDL: sdl:' '// The mouse.' 'int b = SDL_BUTTON_LEFT;'
breaks os_header_outside_platform view/project.cpp \
  'view/project.cpp:1: includes <unistd.h>: headers: outside platform/ only the standard C++ headers' '#include <unistd.h>'
breaks system_folder_outside_platform app/batch.cpp 'app/batch.cpp:1: includes <sys/stat.h>: headers:' '#include <sys/stat.h>'
breaks assimp_outside_import meshio/ascii/decimal.cpp \
  'meshio/ascii/decimal.cpp:1: includes <assimp/scene.h>: headers: assimp belongs to meshio/import/ only' \
  '#include <assimp/scene.h>'
breaks extern_in_cpp app/fit_hint.cpp 'app/fit_hint.cpp:2: extern declaration: extern:' '#include "app/viewer.h"' \
  'extern bool FitHintWanted;'
breaks extern_over_lines tests/some_test.cpp 'tests/some_test.cpp:1: extern declaration: extern:' 'extern const char*' \
  '    Name;'
breaks extern_c_declaration fuzz/target.cpp 'fuzz/target.cpp:1: extern declaration: extern:' 'extern "C" int Other(int);'

if [ "$failures" -ne 0 ]; then
  echo "$failures of the checker's cases failed" >&2
  exit 1
fi
echo "the checker passes the good tree and names every planted break"
