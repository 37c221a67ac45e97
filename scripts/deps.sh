#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, when they are missing.
# Usage: scripts/deps.sh run|package|test
#   run: what building and starting the viewer needs; package: that and what building the Debian
#   package needs; test: everything the tests, benchmarks and fuzzing need.
set -euo pipefail

run_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libassimp-dev libmeshoptimizer-dev
              libseccomp-dev)
package_packages=("${run_packages[@]}" dpkg-dev file)
test_packages=("${package_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb xdotool openbox xauth desktop-file-utils groff-base man-db libglib2.0-bin
               shared-mime-info python3 python3-xlib)
test_packages+=(f3d)  # the peer that bench/import_vs_f3d.sh measures against

case "${1:-test}" in
  run) wanted=("${run_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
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
