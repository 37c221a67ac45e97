#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs its thumbnailer as a file manager does: the
# command of its Exec line with the size, input and output put in, without a display, on an STL, an
# OBJ, a glTF and a 3D Studio ASCII file; then inside bubblewrap with the root read-only, no network
# and only the output's folder writable (as GNOME's thumbnail factory runs thumbnailers); then through
# GNOME's thumbnail factory itself where its introspection data is installed.
# Usage: tests/thumbnailer_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$(cd "$2" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"
entry="$prefix/share/thumbnailers/velaro.thumbnailer"
[ -f "$entry" ] || { echo "FAIL: no share/thumbnailers/velaro.thumbnailer installed" >&2; exit 1; }

# Every type a desktop entry opens has the thumbnailer.
types() { sed -n 's/^MimeType=//p' "$@" | tr ';' '\n' | sed '/^$/d' | sort -u; }
types "$prefix"/share/applications/*.desktop >"$tmp/opened"
types "$entry" >"$tmp/thumbnailed"
cmp -s "$tmp/opened" "$tmp/thumbnailed" ||
  fail "the thumbnailer's types differ from the entries': $(diff "$tmp/opened" "$tmp/thumbnailed" | tr '\n' ' ')"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ -n "$exec_line" ] || fail "the thumbnailer has no Exec line"

# The inputs: samples, and a glTF tetrahedron whose buffer is inside the file.
mkdir -p "$tmp/in"
cp "$source/samples/torus.stl" "$source/samples/torus.obj" "$source/samples/icosphere.asc" "$tmp/in/"
python3 - "$tmp/in/tetra.gltf" <<'PY'
import base64, json, struct, sys
points = [(0, 0, 1), (1, 0, -0.5), (-0.5, 0.87, -0.5), (-0.5, -0.87, -0.5)]
corners = [0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2]
data = b"".join(struct.pack("<3f", *p) for p in points) + struct.pack("<12H", *corners)
gltf = {"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
                        {"buffer": 0, "byteOffset": 48, "byteLength": 24}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                       "min": [-0.5, -0.87, -0.5], "max": [1, 0.87, 1]},
                      {"bufferView": 1, "componentType": 5123, "count": 12, "type": "SCALAR"}]}
open(sys.argv[1], "w").write(json.dumps(gltf))
PY

# What a thumbnail must be: an RGBA PNG whose longer side is the size asked for, with the model
# filling a good part of it and the background transparent.
check_png() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
path, size = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("not a PNG")
at, idat, width = 8, b"", 0
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    at += 12 + length
if (depth, colour) != (8, 6):
    sys.exit(f"not 8-bit RGBA (depth {depth}, colour type {colour})")
if max(width, height) != size or min(width, height) < 1:
    sys.exit(f"{width} x {height}, not fitted to {size} x {size}")
raw, stride, rows, prior = zlib.decompress(idat), 4 * width, [], bytearray(4 * width)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        left = line[i - 4] if i >= 4 else 0
        up, corner = prior[i], prior[i - 4] if i >= 4 else 0
        if kind == 1: line[i] = (line[i] + left) & 255
        elif kind == 2: line[i] = (line[i] + up) & 255
        elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    rows.append(line)
    prior = line
alpha = [row[i] for row in rows for i in range(3, stride, 4)]
opaque = sum(a == 255 for a in alpha)
if opaque < len(alpha) // 5:
    sys.exit(f"the model covers only {opaque} of {len(alpha)} pixels")
if rows[0][3] != 0 or rows[-1][-1] != 0:
    sys.exit("the corners are not transparent")
lit = [row[i] for row in rows for i in range(0, stride, 4) if row[i + 3] == 255]
if max(lit) < 64:
    sys.exit("the model is dark")
PY
}

# The Exec line with the size, the input and the output put in (the thumbnailer file's %s, %i, %o),
# split at blanks as the thumbnail factories split it.
run_exec() {
  local size="$1" input="$2" output="$3" word
  local -a argv=()
  shift 3
  for word in $exec_line; do
    case "$word" in
      %s) argv+=("$size") ;;
      %i) argv+=("$input") ;;
      %o) argv+=("$output") ;;
      *) argv+=("$word") ;;
    esac
  done
  "$@" "${argv[@]}"
}

mkdir -p "$tmp/out"
# (Under qemu-user with the variable that says so: the emulator takes no system-call filter.)
bare=(env -i PATH="$prefix/bin:/usr/bin:/bin" ${VELARO_EMULATED:+VELARO_EMULATED="$VELARO_EMULATED"})
for input in "$tmp"/in/*; do
  name="$(basename "$input")"
  out="$tmp/out/$name.png"
  if run_exec 256 "$input" "$out" "${bare[@]}" >"$tmp/log" 2>&1; then
    why="$(check_png "$out" 256 2>&1)" || fail "$name: $why"
  else
    fail "$name: the thumbnailer failed without a display: $(cat "$tmp/log")"
  fi
done
# A size of 128 gives 128.
run_exec 128 "$tmp/in/torus.obj" "$tmp/out/small.png" "${bare[@]}" >"$tmp/log" 2>&1 &&
  { why="$(check_png "$tmp/out/small.png" 128 2>&1)" || fail "torus.obj at 128: $why"; } ||
  fail "the thumbnailer failed at 128: $(cat "$tmp/log")"
# A file that is no model gives no thumbnail and a failure, as the factory expects.
printf 'not a mesh\n' >"$tmp/in/broken.stl"
if run_exec 256 "$tmp/in/broken.stl" "$tmp/out/broken.png" "${bare[@]}" >"$tmp/log" 2>&1; then
  fail "a broken STL was thumbnailed with success"
fi
[ -e "$tmp/out/broken.png" ] && fail "a broken STL left a thumbnail"
rm -f "$tmp/in/broken.stl"

# Inside bubblewrap: the root read-only, a /tmp of its own, no network; only the output's folder may
# be written, and nothing else appears in it.
if command -v bwrap >/dev/null 2>&1 && bwrap --ro-bind / / true 2>/dev/null; then
  mkdir -p "$tmp/sandboxed"
  for input in "$tmp"/in/*; do
    name="$(basename "$input")"
    out="$tmp/sandboxed/$name.png"
    sandbox=(bwrap --ro-bind / / --dev /dev --proc /proc --tmpfs /tmp --ro-bind "$prefix" "$prefix"
             --ro-bind "$tmp/in" "$tmp/in" --bind "$tmp/sandboxed" "$tmp/sandboxed" --unshare-all
             --die-with-parent --clearenv --setenv PATH "$prefix/bin:/usr/bin:/bin"
             ${VELARO_EMULATED:+--setenv VELARO_EMULATED "$VELARO_EMULATED"})
    if run_exec 256 "$input" "$out" "${sandbox[@]}" >"$tmp/log" 2>&1; then
      why="$(check_png "$out" 256 2>&1)" || fail "$name in bubblewrap: $why"
    else
      fail "$name: the thumbnailer failed in bubblewrap: $(cat "$tmp/log")"
    fi
  done
  extra="$(ls -A "$tmp/sandboxed" | grep -v '\.png$' || true)"
  [ -z "$extra" ] || fail "the thumbnailer left files beside its output: $extra"
else
  echo "bubblewrap is not installed or cannot make a sandbox here: the sandboxed run is not tested"
fi

# GNOME's thumbnail factory (what Nautilus uses): it finds the thumbnailer through XDG_DATA_DIRS, the
# types by the files' content through the installed MIME data, and runs the Exec line in a sandbox
# of its own (bubblewrap with a system-call filter) that shows it only /usr: the installed programs are
# installed tree is put at /usr/local in a mount namespace of this test's own.
if [ -n "${VELARO_EMULATED:-}" ]; then
  # The factory runs the Exec line with an environment of its own, without the variable that tells
  # the programs they run under qemu-user, where no system-call filter loads.
  echo "under qemu-user: GNOME's thumbnail factory is not tested here"
elif [ -n "${VELARO_SANITIZED:-}" ]; then
  # Inside the factory's own sandbox (bubblewrap and its system-call filter) a sanitizer build's
  # program ends with exit 1 before it draws: the sanitizers' runtime does not start there. The
  # other builds of the test command run this part.
  echo "a sanitizer build: GNOME's thumbnail factory is not tested here"
elif /usr/bin/python3 -c 'import gi; gi.require_version("GnomeDesktop", "3.0"); from gi.repository import GnomeDesktop' 2>/dev/null &&
    command -v bwrap >/dev/null 2>&1 && [ -d /usr/local/bin ] && bwrap --dev-bind / / true 2>/dev/null; then
  update-mime-database "$prefix/share/mime" 2>/dev/null || fail "update-mime-database failed"
  mkdir -p "$tmp/home"
  if ! bwrap --dev-bind / / --ro-bind "$prefix" /usr/local --die-with-parent \
      env -i PATH="/usr/local/bin:/usr/bin:/bin" HOME="$tmp/home" XDG_CACHE_HOME="$tmp/home/cache" \
      XDG_DATA_DIRS="$prefix/share:/usr/share" /usr/bin/python3 - "$tmp/in" >"$tmp/log" 2>&1 <<'PY'
import os, sys, gi
gi.require_version("GnomeDesktop", "3.0")
from gi.repository import GnomeDesktop, Gio
factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.LARGE)
failed = []
for name in sorted(os.listdir(sys.argv[1])):
    file = Gio.File.new_for_path(os.path.join(sys.argv[1], name))
    info = file.query_info("standard::content-type,time::modified", 0, None)
    uri, mime = file.get_uri(), info.get_content_type()
    if not factory.can_thumbnail(uri, mime, info.get_attribute_uint64("time::modified")):
        failed.append(f"{name}: the factory has no thumbnailer for {mime}")
        continue
    try:
        picture = factory.generate_thumbnail(uri, mime, None)
    except Exception as error:
        failed.append(f"{name} ({mime}): {error}")
        continue
    if picture is None or max(picture.get_width(), picture.get_height()) != 256 or not picture.get_has_alpha():
        failed.append(f"{name}: no 256-pixel thumbnail with transparency from the factory")
if failed:
    sys.exit("; ".join(failed))
PY
  then
    fail "GNOME's thumbnail factory: $(tail -5 "$tmp/log")"
  fi
else
  echo "GNOME's thumbnail factory (gir1.2-gnomedesktop-3.0 with bubblewrap) is not available: not tested"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the thumbnailer failed" >&2
  exit 1
fi
echo "the thumbnailer: all checks passed"
