#!/usr/bin/env bash
# Builds the viewer's web page (every program as WebAssembly, with Debian's emscripten and the
# libraries of scripts/web_libs.sh) and serves it on 127.0.0.1.
#   scripts/web.sh [--port N]     build, then serve http://127.0.0.1:N/ (default 8018) until Ctrl+C
#   scripts/web.sh --build-only   build; the last line printed is the folder holding index.html
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_only=0
port=8018
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1; shift ;;
    --port) port="$2"; shift 2 ;;
    *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
  esac
done
jobs=${VELARO_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8
build="${VELARO_WEB_BUILD:-$root/build-web}"
export NODE_PATH=/usr/share/nodejs

"$root/scripts/deps.sh" web >&2
prefix="$(VELARO_JOBS=$jobs "$root/scripts/web_libs.sh" | tail -1)"

echo "== building the page in $build" >&2
mkdir -p "$build"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELARO_TESTS=OFF -DVELARO_BENCH=OFF \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DVELARO_WEB_PREFIX="$prefix" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
# The page with every program of VELARO_VARIANTS and their list (cmake/Web.cmake).
cmake --build "$build" -j"$jobs" --target velaro_site >&2

site="$build/site"
if [ "$build_only" -eq 1 ]; then
  echo "$site"
  exit 0
fi
echo "serving the page at http://127.0.0.1:$port/ (Ctrl+C ends)" >&2
cd "$site"
exec python3 -m http.server --bind 127.0.0.1 "$port"
