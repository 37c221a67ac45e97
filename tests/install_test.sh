#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree as a user gets it: the
# programs run from there, the manual pages render without a warning and document exactly the options
# the programs accept, the desktop entries and the MIME type are valid, the icons have their sizes.
# Usage: tests/install_test.sh BUILD_DIR SOURCE_DIR PROGRAM...   (needs no display)
set -euo pipefail
build="$1"
source="$(cd "$2" && pwd)"
shift 2
programs=("$@")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"

sizes=(16 22 24 32 48 64 128 256)

expected=(share/mime/packages/velaro.xml share/doc/velaro/README.md share/doc/velaro/copyright
          share/applications/mimeapps.list)
for f in "$source"/samples/*; do
  expected+=("share/velaro/samples/$(basename "$f")")
done
for p in "${programs[@]}"; do
  expected+=("bin/$p" "share/man/man1/$p.1.gz" "share/applications/$p.desktop")
done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done

# Only what is installed may be needed at run time: no library path into the build tree, and the
# programs are run with a bare environment from a folder outside it.
for p in "${programs[@]}"; do
  if readelf -d "$prefix/bin/$p" | grep -E 'R(UN)?PATH'; then fail "$p carries a library path"; fi
done
run() { (cd "$tmp/run" && env -i PATH="$prefix/bin:/usr/bin:/bin" "$@"); }
mkdir -p "$tmp/run"

for p in "${programs[@]}"; do
  version="$(run "$p" --version)" || fail "$p --version failed"
  case "$version" in
    "$p "*) ;;
    *) fail "$p --version printed '$version'" ;;
  esac

  # The installed program draws the box scene exactly as the built one did for the icon.
  printf '\n' | run "$p" --script "$source/desktop/icon.script" >"$tmp/run/console.txt" ||
    fail "$p --script failed"
  if [ -f "$tmp/run/scene.png" ]; then
    cmp -s "$tmp/run/scene.png" "$build/icons/$p/scene.png" ||
      fail "$p from the prefix saved another picture than the built one"
    file "$tmp/run/scene.png" | grep -q 'PNG image data, 320 x 200, 8-bit colormap' ||
      fail "$p saved $(file -b "$tmp/run/scene.png")"
    rm "$tmp/run/scene.png"
  else
    fail "$p --script saved no picture"
  fi

  # The installed program finds the importer's program below its own folder and imports with it.
  printf 'save %s\n' "$tmp/run/imported.png" >"$tmp/run/import.script"
  run "$p" --script "$tmp/run/import.script" "$source/samples/torus.obj" >/dev/null 2>"$tmp/import.err" ||
    fail "$p from the prefix did not import torus.obj: $(cat "$tmp/import.err")"
  [ -f "$tmp/run/imported.png" ] || fail "$p from the prefix saved no picture of torus.obj"
  rm -f "$tmp/run/imported.png"

  # The manual page renders without a single warning, both as groff and as man(1) see it.
  page="$prefix/share/man/man1/$p.1.gz"
  zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>"$tmp/groff.err" || fail "groff failed on $p.1"
  [ -s "$tmp/groff.err" ] && fail "groff warns about $p.1: $(cat "$tmp/groff.err")"
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$tmp/page.txt" \
    2>"$tmp/man.err" || fail "man failed on $p.1"
  [ -s "$tmp/man.err" ] && fail "man warns about $p.1: $(cat "$tmp/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS "SCRIPT FORMAT" "EXIT STATUS" FILES EXAMPLES; do
    grep -qx "$section" "$tmp/page.txt" || fail "$p.1 has no section $section"
  done
  grep -q "^       $p - view " "$tmp/page.txt" || fail "$p.1 does not name $p"

  # The options the page lists are exactly those the program's --help lists.
  run "$p" --help | grep -oE '^ +(-[a-z], )?--[a-z-]*' | grep -oE -- '--[a-z-]*' | sort -u \
    >"$tmp/help.options"
  LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null |
    sed -n '/^OPTIONS$/,/^[A-Z]/p' | grep -oE '^       (-[a-z], )?--[a-z-]*' | grep -oE -- '--[a-z-]*' |
    sort -u >"$tmp/page.options"
  [ -s "$tmp/help.options" ] || fail "no option found in $p --help"
  diff "$tmp/help.options" "$tmp/page.options" >"$tmp/options.diff" ||
    fail "options of $p --help (<) and $p.1 (>) differ: $(cat "$tmp/options.diff")"

  # The desktop entry is valid, starts the installed program and names an icon that exists.
  entry="$prefix/share/applications/$p.desktop"
  desktop-file-validate "$entry" >"$tmp/validate.txt" 2>&1 ||
    fail "desktop-file-validate: $(cat "$tmp/validate.txt")"
  [ -s "$tmp/validate.txt" ] &&
    fail "desktop-file-validate warns about $p.desktop: $(cat "$tmp/validate.txt")"
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
  [ -x "$prefix/bin/$exec_program" ] || fail "$p.desktop starts '$exec_program', which is not installed"
  [ "$exec_program" = "$p" ] || fail "$p.desktop starts '$exec_program', not $p"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  [ "$icon" = "$p" ] || fail "$p.desktop shows the icon '$icon', not $p's"
  for s in "${sizes[@]}"; do
    f="$prefix/share/icons/hicolor/${s}x${s}/apps/$icon.png"
    if [ -f "$f" ]; then
      file "$f" | grep -q "PNG image data, $s x $s, 8-bit/color RGBA" || fail "$f is $(file -b "$f")"
    else
      fail "icon $f is not installed"
    fi
  done
done

# The MIME type claims 3D Studio ASCII meshes by their content and leaves other .asc files alone.
mkdir -p "$tmp/mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/velaro.xml" \
  "$tmp/mime/mime/packages/"
XDG_DATA_HOME="$tmp/mime" XDG_DATA_DIRS="$tmp/mime" update-mime-database "$tmp/mime/mime" \
  2>"$tmp/mime.err" || fail "update-mime-database failed"
[ -s "$tmp/mime.err" ] && fail "update-mime-database warns: $(cat "$tmp/mime.err")"
cp "$source/samples/torus.asc" "$tmp/run/torus.asc"
cp "$source/samples/torus.asc" "$tmp/run/TORUS.ASC"
printf 'Named object: "cube"\nTri-mesh, Vertices: 0     Faces: 0\n' >"$tmp/run/bare.asc"
printf 'a plain note\n' >"$tmp/run/note.asc"
printf -- '-----BEGIN PGP SIGNATURE-----\n\niQEzBAABCAAd\n-----END PGP SIGNATURE-----\n' >"$tmp/run/sig.asc"
mime_of() { XDG_DATA_HOME="$tmp/mime" XDG_DATA_DIRS="$tmp/mime" gio info -a standard::content-type "$1" |
  sed -n 's/^ *standard::content-type: //p'; }
for case in torus.asc:model/x-3ds-ascii TORUS.ASC:model/x-3ds-ascii bare.asc:model/x-3ds-ascii \
            note.asc:text/plain sig.asc:application/pgp-signature; do
  name="${case%%:*}"
  want="${case#*:}"
  got="$(mime_of "$tmp/run/$name")"
  [ "$got" = "$want" ] || fail "$name is taken for '$got', not $want"
done
for p in "${programs[@]}"; do
  grep -q '^MimeType=.*model/x-3ds-ascii;' "$prefix/share/applications/$p.desktop" ||
    fail "$p.desktop does not open 3D Studio ASCII meshes"
  grep -q "^Exec=$p --fit %f\$" "$prefix/share/applications/$p.desktop" ||
    fail "$p.desktop does not start $p with --fit"
done

# The desktop opens every type velaro-stereo opens with velaro-stereo, not with the first by name.
cp -r "$prefix/share/applications" "$tmp/mime/"
update-desktop-database "$tmp/mime/applications" 2>/dev/null || true
types="$(sed -n 's/^MimeType=//p' "$prefix/share/applications/velaro-stereo.desktop" | tr ';' ' ')"
for type in $types; do
  got="$(run env XDG_DATA_HOME="$tmp/mime" XDG_DATA_DIRS="$tmp/mime" XDG_CONFIG_HOME="$tmp/mime/config" \
           XDG_CONFIG_DIRS="$tmp/mime/config" gio mime "$type" | sed -n 's/^Default application for .*: //p')"
  [ "$got" = velaro-stereo.desktop ] || fail "the default application for $type is '$got'"
done

# The installed samples are the ones the examples name, and they show.
printf '' | run velaro-mono --output "$tmp/run/sample.png" "$prefix/share/velaro/samples/torus.asc" \
  >/dev/null || fail "velaro-mono cannot show the installed torus.asc"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the installed tree failed" >&2
  exit 1
fi
echo "installed tree in $prefix: all checks passed"
