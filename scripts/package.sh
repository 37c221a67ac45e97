#!/usr/bin/env bash
# Builds the Debian package velaro_VERSION_ARCH.deb in build-package/: a release build with Debian's
# hardening flags, without tests or benchmarks, packed by cpack; then checks it with lintian when
# lintian is there: an error that lintian reports fails the script. Install it with
# `apt install ./build-package/velaro_*.deb`.
# Usage: scripts/package.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-package"
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8

"$root/scripts/deps.sh" package

# The compiler and linker flags Debian builds its own packages with (fortify, stack protector, PIE,
# relro, bind now).
# Given on every run, since a build folder keeps the flags of its first configuration otherwise.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELARO_TESTS=OFF -DVELARO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/velaro_*.deb)"
echo "package.sh: built $deb"

if command -v lintian >/dev/null 2>&1; then
  echo "package.sh: lintian $(basename "$deb")"
  lintian --info --fail-on error "$deb"
fi
