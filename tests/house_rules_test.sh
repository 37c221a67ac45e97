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
    '#include "variants/variant.h"' '#include "machine/console.h"' '#include "velaro_version.h"'
put "$good" variants/variant.h '#pragma once' '#include "view/shade.h"' '#include "display/surface.h"'
put "$good" variants/two_eye/frame.cpp '#include "variants/variant.h"'
put "$good" variants/stereo/palette.cpp '#include "variants/two_eye/frame.h"' '#include "variants/variant.h"'
put "$good" view/shade.h '#pragma once' '#include "mesh/store.h"' '#include <cstdint>'
put "$good" display/surface.h '#pragma once' '#include "machine/video.h"'
put "$good" meshio/load_mesh.h '#pragma once' '#include "meshio/import/assimp_mesh.h"' '#include "meshio/ascii/text.h"'
put "$good" meshio/import/assimp_mesh.cpp '#include <assimp/scene.h>' '#include <meshoptimizer.h>' \
    '#include "meshio/ascii/text.h"' '#include "mesh/store.h"'
put "$good" meshio/ascii/text.cpp '#include "meshio/ascii/text.h"' '#include "system/files.h"'
put "$good" mesh/store.cpp '#include "mesh/store.h"' '#include "system/heap.h"' \
    '// A comment may say: extern int Count; it declares nothing.' 'const char* text = "extern int x;";' \
    '// Nor does a comment test __EMSCRIPTEN__.' 'const char* mark = "__EMSCRIPTEN__";'
# The browser build's mark: free in frontends/web/, and one other file may test it.
put "$good" frontends/web/glue.cpp '// The page glue.' '#ifdef __EMSCRIPTEN__' '#endif'
put "$good" system/clock.cpp '// The clock.' '#ifndef __EMSCRIPTEN__' '#include <time.h>' '#endif'
put "$good" system/files.cpp '#include <unistd.h>' '#include "system/files.h"' \
    'extern "C" void OnSignal(int) { Flag = 1; }'
put "$good" frontends/sdl/window.cpp '#include <SDL.h>' '#include "machine/video.h"' 'SDL_Window* window;'
put "$good" frontends/script/player.cpp '#include "machine/video.h"' '#include "system/files.h"'
put "$good" machine/video.cpp '#include "machine/video.h"' '#include "machine/console.h"' '#include "system/files.h"'
put "$good" machine/console.cpp '#include "machine/console.h"' '#include "machine/font8x8.h"'
put "$good" sandbox/isolated.cpp '#include <sys/wait.h>' '#include "system/files.h"'
put "$good" tests/window_keys_test.cpp '#include "frontends/sdl/keys.h"' '#include <SDL.h>'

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
breaks machine_includes_app machine/video.cpp \
  'machine/video.cpp:1: includes "app/viewer.h": layers: machine is below app' '#include "app/viewer.h"'
breaks system_includes_machine system/files.cpp \
  'system/files.cpp:1: includes "machine/video.h": layers: system is below machine' '#include "machine/video.h"'
breaks machine_includes_sandbox machine/keyboard.cpp \
  'machine/keyboard.cpp:1: includes "sandbox/isolated.h": layers: machine is below sandbox' '#include "sandbox/isolated.h"'
breaks app_past_the_door app/scene.cpp \
  'app/scene.cpp:2: includes "meshio/ascii/text.h": door: app/ includes nothing of meshio/ but meshio/load_mesh.h' \
  '#include "meshio/load_mesh.h"' '#include "meshio/ascii/text.h"'
breaks view_includes_variant view/project.cpp \
  'view/project.cpp:1: includes "variants/variant.h": layers: view is below variants' '#include "variants/variant.h"'
breaks ascii_includes_import meshio/ascii/line_reader.cpp \
  'meshio/ascii/line_reader.cpp:1: includes "meshio/import/weld.h": layers: meshio/ascii is below meshio/import' \
  '#include "meshio/import/weld.h"'
breaks import_includes_door meshio/import/weld.cpp \
  'includes "meshio/load_mesh.h": layers: meshio/import is below meshio' '#include "meshio/load_mesh.h"'
breaks frontends_side_by_side frontends/script/reader.cpp \
  'includes "frontends/sdl/keys.h": layers: frontends/script and frontends/sdl stand side by side' \
  '#include "frontends/sdl/keys.h"'
breaks machine_includes_frontend machine/keyboard.cpp \
  'includes "frontends/script/player.h": layers: machine is below frontends' '#include "frontends/script/player.h"'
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
# A cycle between files of one folder: the header of the one and the source of the other.
rm -rf "$work/filecycle"
cp -r "$good" "$work/filecycle"
put "$work/filecycle" machine/font8x8.cpp '#include "machine/font8x8.h"' '#include "machine/video.h"'
if python3 "$checker" "$work/filecycle" >"$out" 2>&1 || ! grep -qF -- 'cycles: the files machine/console, machine/font8x8, machine/video include each other' "$out"; then
  echo "FAIL: file cycle: not named as a cycle:" >&2
  cat "$out" >&2
  failures=$((failures + 1))
fi
# A room that outgrows a quarter of the product's lines.
rm -rf "$work/size"
cp -r "$good" "$work/size"
for i in $(seq 1 40); do echo "int Line$i = $i;"; done >"$work/size/system/table.cpp"
if python3 "$checker" "$work/size" >"$out" 2>&1 || ! grep -qF -- "system/: size: holds" "$out"; then
  echo "FAIL: size: a room past a quarter passes:" >&2
  cat "$out" >&2
  failures=$((failures + 1))
fi
breaks sdl_outside_frontends app/startup.cpp 'app/startup.cpp:1: names SDL: sdl:' '// Starts SDL before the window opens.'
breaks sdl_in_machine machine/video.cpp 'machine/video.cpp:1: names SDL: sdl:' '#include <SDL.h>'
breaks sdl_in_script_frontend frontends/script/player.cpp 'frontends/script/player.cpp:1: uses SDL: sdl:' '#include <SDL.h>'
breaks sdl_quoted_in_web_frontend frontends/web/page.cpp 'frontends/web/page.cpp:1: uses SDL: sdl:' '#include "SDL2/SDL.h"'
breaks sdl_name_in_script_frontend frontends/script/lines.cpp 'frontends/script/lines.cpp:2: uses SDL: sdl:' '// The lines.' 'int b = SDL_BUTTON_LEFT;'
breaks os_header_outside_the_lowest_rooms view/project.cpp \
  'view/project.cpp:1: includes <unistd.h>: headers: outside the lowest rooms only the standard C++ headers' '#include <unistd.h>'
breaks system_folder_outside_the_lowest_rooms app/batch.cpp 'app/batch.cpp:1: includes <sys/stat.h>: headers:' '#include <sys/stat.h>'
breaks assimp_outside_import meshio/ascii/decimal.cpp \
  'meshio/ascii/decimal.cpp:1: includes <assimp/scene.h>: headers: assimp belongs to meshio/import/ only' \
  '#include <assimp/scene.h>'
breaks extern_in_cpp app/fit_hint.cpp 'app/fit_hint.cpp:2: extern declaration: extern:' '#include "app/viewer.h"' \
  'extern bool FitHintWanted;'
breaks extern_over_lines tests/some_test.cpp 'tests/some_test.cpp:1: extern declaration: extern:' 'extern const char*' \
  '    Name;'
breaks second_platform_file tests/clock_test.cpp \
  'tests/clock_test.cpp:2: tests __EMSCRIPTEN__: platform: only frontends/web/ and one other file test it (2 do: system/clock.cpp, tests/clock_test.cpp)' \
  '// The clock, tested.' '#if defined(__EMSCRIPTEN__)' '#endif'
breaks extern_c_declaration fuzz/target.cpp 'fuzz/target.cpp:1: extern declaration: extern:' 'extern "C" int Other(int);'

if [ "$failures" -ne 0 ]; then
  echo "$failures of the checker's cases failed" >&2
  exit 1
fi
echo "the checker passes the good tree and names every planted break"
