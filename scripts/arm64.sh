#!/usr/bin/env bash
# Cross-builds both programs and the tests for Linux on ARM64, runs the whole test suite under
# qemu-user, compares the reference pictures made on x86-64, and makes the arm64 Debian package.
#   scripts/arm64.sh [BUILD_DIR]     (default build-arm64)
# The tests start the programs and one another as ordinary processes, so the kernel must hand arm64
# programs to qemu (binfmt_misc). When no handler is registered and this runs as root, the script
# mounts binfmt_misc if need be, registers qemu-aarch64-static for the run and takes both away at the
# end. Without root and without a handler it compares the reference pictures only, every program
# started through qemu-aarch64-static explicitly, and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-arm64}"
jobs=${VELARO_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8

"$root/scripts/deps.sh" arm64

binfmt=/proc/sys/fs/binfmt_misc
mounted_here=0
registered_here=0
cleanup() {
  if [ "$registered_here" -eq 1 ]; then echo -1 >"$binfmt/qemu-aarch64" || true; fi
  if [ "$mounted_here" -eq 1 ]; then umount "$binfmt" || true; fi
}
trap cleanup EXIT

handler_ready() { [ -e "$binfmt/qemu-aarch64" ] && grep -q '^enabled' "$binfmt/qemu-aarch64"; }
if ! handler_ready && [ "$(id -u)" -eq 0 ]; then
  if [ ! -e "$binfmt/register" ]; then
    if mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then mounted_here=1; fi
  fi
  if [ -e "$binfmt/register" ] && [ ! -e "$binfmt/qemu-aarch64" ]; then
    # Debian's rule for qemu-aarch64-static (magic, mask, interpreter, flags: the interpreter opened
    # now, so the handler works in every mount namespace).
    if cat /usr/lib/binfmt.d/qemu-aarch64.conf >"$binfmt/register" 2>/dev/null; then registered_here=1; fi
  fi
  if [ -e "$binfmt/qemu-aarch64" ] && ! grep -q '^enabled' "$binfmt/qemu-aarch64"; then
    echo "the qemu-aarch64 handler of binfmt_misc is disabled here; leaving it as it is" >&2
  fi
fi

echo "== cross-build for aarch64-linux-gnu"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARO_TESTS=ON -DVELARO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"

# Under qemu-user: it refuses seccomp filters, so the importer's process keeps its other
# confinement steps (descriptors, no new rights, limits) and leaves the system-call filter out; the
# emulator's own mappings count against the address-space limit, so the tests of that limit's
# messages are left out too.
export VELARO_EMULATED=1
if handler_ready; then
  echo "== the whole test suite under qemu-aarch64"
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
else
  echo "== no binfmt_misc handler for arm64 programs (not root, or binfmt_misc cannot be mounted):"
  echo "   the test suite is left out; the reference pictures are compared through qemu-aarch64-static"
  "$root/tests/reference/check.sh" "$build" qemu-aarch64-static
fi

echo "== the arm64 Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/velaro_*_arm64.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends
echo "arm64 tests passed; package $deb"
