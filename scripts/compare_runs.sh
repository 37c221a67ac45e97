#!/usr/bin/env bash
# Two builds side by side on the cases a user meets: every sample with the default fit, --fit and
# --no-fit; scripts of mouse, keys, views and saves; a turntable; missing, empty, mislabelled,
# directory and too-long names; the file prompt; a bad script; --help, --version and bad options.
# Compares standard output, standard error, the exit code and every PNG written, byte for byte,
# for both programs. Prints one line per case; exits 1 when any case differs.
# Usage: scripts/compare_runs.sh OLD_BUILD NEW_BUILD
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
old="${1:?usage: compare_runs.sh OLD_BUILD NEW_BUILD}"
new="${2:?usage: compare_runs.sh OLD_BUILD NEW_BUILD}"
work="$(mktemp -d /tmp/velaro-runs-XXXXXX)"
[ -n "${KEEP_RUNS:-}" ] || trap 'rm -rf "$work"' EXIT

# The inputs every case may name, in a folder of their own beside each side's runs.
inputs="$work/inputs"
mkdir -p "$inputs/folder.obj"
cp "$root"/samples/* "$inputs/"
: >"$inputs/empty.obj"
: >"$inputs/empty.asc"
printf 'not a mesh at all\n' >"$inputs/words.stl"
cp "$root/samples/torus.obj" "$inputs/torus-named.ply"
printf 'mouse 200 120 1\nmouse 240 100 1\nrelease\nkey up\nkey left\nkey +\nsave a.png\nkey a\nkey pgdn\n' >"$inputs/keys.script"
printf 'mouse 100 100 2\nmouse 160 60 2\nsave a.png\nmouse 10 10 3\nmouse 30 40 3\nsave b.png\nmouse 0 0\nkey home\nsave c.png\n' >>"$inputs/keys.script"
printf 'view 0 180 60\nsave v1.png\nview 90 180 60\nsave v2.png\nview 0 90 60 120\nsave v3.png\nkey esc\n' >"$inputs/views.script"
printf 'mouse 10 10 9\n' >"$inputs/bad.script"
printf 'bogus line here\nsave x.png\n' >"$inputs/bad2.script"
long="$(printf 'x%.0s' $(seq 1 300)).obj"

cases=()
for s in torus.asc icosphere.asc scene.asc torus.obj torus.stl torus-ascii.stl torus.ply torus.3ds; do
  cases+=("out-$s|--output o.png ../inputs/$s" "fit-$s|--fit --output o.png ../inputs/$s"
          "nofit-$s|--no-fit --output o.png ../inputs/$s")
done
cases+=(
  "box|--output o.png"
  "box-scale2|--scale 2 --output o.png"
  "keys-box|--script ../inputs/keys.script"
  "keys-torus.obj|--script ../inputs/keys.script ../inputs/torus.obj"
  "keys-scene.asc|--script ../inputs/keys.script ../inputs/scene.asc"
  "views-torus.asc|--script ../inputs/views.script ../inputs/torus.asc"
  "views-torus.stl|--scale 2 --script ../inputs/views.script ../inputs/torus.stl"
  "turntable|--turntable 6 --output t.png ../inputs/torus.asc"
  "turntable-object|--turntable 4 --turntable-light object --output t.png ../inputs/torus.obj"
  "missing|--output o.png ../inputs/nothing-here.obj"
  "missing-asc|--output o.png ../inputs/nothing-here"
  "empty.obj|--output o.png ../inputs/empty.obj"
  "empty.asc|--output o.png ../inputs/empty.asc"
  "mislabelled-stl|--output o.png ../inputs/words.stl"
  "mislabelled-ply|--output o.png ../inputs/torus-named.ply"
  "directory|--output o.png ../inputs/folder.obj"
  "too-long|--output o.png ../inputs/$long"
  "prompt-empty|--script ../inputs/keys.script"
  "bad-script|--script ../inputs/bad.script"
  "bad-script-line|--script ../inputs/bad2.script"
  "missing-script|--script ../inputs/none.script"
  "help|--help"
  "version|--version"
  "bad-option|--bogus"
  "bad-value|--scale 99 --output o.png"
  "fit-and-no-fit|--fit --no-fit --output o.png"
  "faces|--faces 20000 --output o.png ../inputs/torus.obj"
  "up|--up +Y --output o.png ../inputs/torus.3ds"
)

failed=0
for program in velaro-stereo velaro-mono; do
  for entry in "${cases[@]}"; do
    name="${entry%%|*}"
    read -r -a args <<<"${entry#*|}"
    for side in old new; do
      dir="$work/$side/$program/$name"
      mkdir -p "$dir"
      build="$old"; [ "$side" = new ] && build="$new"
      # The runs sit two folders below the inputs' parent: ../inputs is reached as ../../../inputs.
      (cd "$dir" && printf '\n' | "$build/$program" "${args[@]//..\/inputs/..\/..\/..\/inputs}" \
        >stdout.txt 2>stderr.txt; echo $? >exit.txt) || true
    done
    a="$work/old/$program/$name"; b="$work/new/$program/$name"
    if diff -r "$a" "$b" >/dev/null; then
      printf '%-14s %-26s identical (exit %s, %d pictures)\n' "$program" "$name" "$(cat "$a/exit.txt")" \
        "$(find "$a" -name '*.png' | wc -l)"
    else
      printf '%-14s %-26s DIFFERENT\n' "$program" "$name"
      # diff says 1 for files that differ: under pipefail that must not end the comparison here.
      { diff -r "$a" "$b" || true; } | head -8 | sed 's/^/    /'
      failed=1
    fi
  done
done
exit $failed
