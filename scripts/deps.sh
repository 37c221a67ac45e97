#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, when they are missing.
# Usage: scripts/deps.sh run|package|test|arm64|web
#   run: what building and starting the viewer needs; package: that and what building the Debian
#   package needs; test: everything the tests, benchmarks and fuzzing need; arm64: the cross
#   compilers, qemu-user and the arm64 libraries (Debian's multiarch, the arm64 architecture added
#   to dpkg when missing); web: Debian's emscripten, the headers assimp takes from other packages,
#   headless Chromium and the DevTools client of the browser tests, and a deb-src line for the
#   library sources (apt-get source).
set -euo pipefail

run_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libassimp-dev libseccomp-dev)
package_packages=("${run_packages[@]}" dpkg-dev file)
test_packages=("${package_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb xdotool openbox xauth desktop-file-utils groff-base man-db libglib2.0-bin
               shared-mime-info python3 python3-xlib lintian xdg-utils)
# The thumbnailer as file managers run it: in bubblewrap, and through GNOME's thumbnail factory.
test_packages+=(bubblewrap gir1.2-gnomedesktop-3.0 python3-gi)
# The count of system calls that name a model (the importer confinement test), which skips without it.
test_packages+=(strace)
test_packages+=(f3d)  # the peer that bench/versus_f3d.sh measures against

arm64_packages=(g++-aarch64-linux-gnu qemu-user-static libsdl2-dev:arm64 libpng-dev:arm64 libassimp-dev:arm64
                libseccomp-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)

web_packages=(emscripten nodejs dpkg-dev patch libstb-dev libutfcpp-dev chromium-headless-shell python3-websocket
              python3)

# Runs a command as root: directly, through sudo without a password, or not at all (false).
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
  else return 1
  fi
}

case "${1:-test}" in
  run) wanted=("${run_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  arm64)
    wanted=("${arm64_packages[@]}")
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
      echo "Adding the arm64 architecture to dpkg (multiarch)"
      as_root dpkg --add-architecture arm64 || { echo "run: sudo dpkg --add-architecture arm64" >&2; exit 1; }
    fi
    ;;
  web)
    wanted=("${web_packages[@]}")
    # apt-get source needs the sources' index: a deb-src line for each deb line of the system's list.
    if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
      echo "Adding deb-src lines to the APT sources (for apt-get source)"
      if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >/tmp/velaro-deb-src.sources
      else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/tmp/velaro-deb-src.list
      fi
      if [ -f /tmp/velaro-deb-src.sources ]; then
        as_root cp /tmp/velaro-deb-src.sources /etc/apt/sources.list.d/velaro-deb-src.sources
      else
        as_root cp /tmp/velaro-deb-src.list /etc/apt/sources.list.d/velaro-deb-src.list
      fi || { echo "add deb-src lines to the APT sources, then run this again" >&2; exit 1; }
      as_root apt-get update -qq
    fi
    ;;
  *) echo "usage: $0 run|package|test|arm64|web" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These packages are missing and cannot be installed without root rights:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  echo "Run that command, then this one again." >&2
  exit 1
fi
