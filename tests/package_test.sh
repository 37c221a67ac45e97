#!/usr/bin/env bash
# Builds the Debian package of the build with cpack and checks it without installing it: its fields
# (name, version, section, maintainer, description, the shared libraries it depends on), the files it
# holds, and that its programs run from the unpacked tree.
# Usage: tests/package_test.sh BUILD_DIR VERSION SOURCE_DIR PROGRAM...
set -euo pipefail
build="$1"
version="$2"
source="$3"
shift 3
programs=("$@")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; exit 1; }
debs=("$tmp"/out/velaro_"$version"_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no velaro_${version}_*.deb in $(ls "$tmp/out")" >&2; exit 1; }
deb="${debs[0]}"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velaro ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "${VELARO_DEB_ARCHITECTURE:-$(dpkg --print-architecture)}" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
field Maintainer | grep -qE '^[^<]+ <[^>]+@[^>]+>$' || fail "Maintainer: $(field Maintainer)"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 3 ] || fail "Description has no long text"
changelog_version="$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Version)"
[ "$changelog_version" = "$version" ] ||
  fail "packaging/changelog starts with version $changelog_version, the project is $version"

# Every shared library the programs need is declared, each by the package that holds it here.
depends="$(field Depends)"
# The package holding a library, by the name ldconfig gives or by the file it leads to.
owner_of() {
  local name
  for name in "$1" "$(readlink -f "$1")"; do
    if dpkg -S "$name" >"$tmp/owner" 2>/dev/null; then
      head -n1 "$tmp/owner" | cut -d: -f1
      return
    fi
  done
}
# Fails unless the package holding the library lib (a soname) is named by Depends.
declared() {
  local who="$1" lib="$2" path owner
  path="$(ldconfig -p | awk -v lib="$lib" '$1 == lib && !found { print $NF; found = 1 }')"
  [ -n "$path" ] || { fail "$who needs $lib, which ldconfig does not know"; return; }
  owner="$(owner_of "$path")"
  [ -n "$owner" ] || { fail "no package holds $path"; return; }
  case ", $depends," in
    *", $owner "* | *", $owner,"*) ;;
    *) fail "$who needs $lib from $owner, which Depends ($depends) does not name" ;;
  esac
}
for p in "${programs[@]}" lib/velaro/velaro-import lib/velaro/velaro-import-direct; do
  for lib in $(readelf -d "$build/$p" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    declared "$p" "$lib"
  done
done
# And the libraries the window opens when it opens, by the names its loaders give the system.
window_libraries="$(grep -ohE '"lib[A-Za-z0-9_.-]+\.so\.[0-9]+"' "$source"/frontends/sdl/*_calls_posix.cpp | tr -d '"')"
[ "$(echo "$window_libraries" | wc -w)" -ge 3 ] || fail "the window's loaders name no libraries: $window_libraries"
for lib in $window_libraries; do declared "the window" "$lib"; done

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's#^\./#/#' >"$tmp/contents"
expected=(/usr/share/mime/packages/velaro.xml /usr/share/doc/velaro/README.md
          /usr/share/doc/velaro/changelog.gz /usr/share/doc/velaro/copyright
          /usr/share/thumbnailers/velaro.thumbnailer /usr/share/velaro/samples/torus.asc
          /usr/share/velaro/samples/icosphere.asc /usr/lib/velaro/velaro-import
          /usr/lib/velaro/velaro-import-direct)
for p in "${programs[@]}"; do
  expected+=("/usr/bin/$p" "/usr/share/man/man1/$p.1.gz" "/usr/share/applications/$p.desktop"
             "/usr/share/icons/hicolor/16x16/apps/$p.png" "/usr/share/icons/hicolor/256x256/apps/$p.png")
done
for f in "${expected[@]}"; do
  grep -qx "$f" "$tmp/contents" || fail "the package holds no $f"
done
# The entries declare what they open; which program opens a type by default is the user's choice (and
# a mimeapps.list of ours would collide with another package's).
if grep -q "mimeapps\.list$" "$tmp/contents"; then fail "the package holds a mimeapps.list"; fi
# Nothing but files owned by root.
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' >"$tmp/owners"
[ -s "$tmp/owners" ] && fail "files not owned by root: $(cat "$tmp/owners")"

dpkg-deb -x "$deb" "$tmp/root"
for p in velaro-import velaro-import-direct; do
  file "$tmp/root/usr/lib/velaro/$p" | grep -q ', stripped' || fail "the packaged $p is not stripped"
done
for p in "${programs[@]}"; do
  out="$("$tmp/root/usr/bin/$p" --version)" || fail "the packaged $p --version failed"
  [ "$out" = "$("$build/$p" --version)" ] || fail "the packaged $p says '$out'"
  file "$tmp/root/usr/bin/$p" | grep -q ', stripped' || fail "the packaged $p is not stripped"
done

# lintian finds no error in the package (warnings about this test build's flags are left to
# scripts/package.sh, which builds with Debian's).
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error --no-tag-display-limit "$deb" >"$tmp/lintian.txt" 2>&1 ||
    fail "lintian reports errors: $(grep '^E:' "$tmp/lintian.txt")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the package failed" >&2
  exit 1
fi
echo "$(basename "$deb"): all checks passed (Depends: $depends)"
