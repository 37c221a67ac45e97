#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian 12's source packages with Debian's
# emscripten, once: zlib (and its minizip, for assimp's zip archives), libpng, SDL2 and assimp, into
# a prefix under the cache folder (default ~/.cache/velaro-web), and prints that prefix as its last
# line. A later run with the same recipe finds the prefix complete and builds nothing.
#   scripts/web_libs.sh [CACHE_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${1:-${VELARO_WEB_CACHE:-$HOME/.cache/velaro-web}}"
jobs=${VELARO_JOBS:-$(nproc)}; [ "$jobs" -gt 8 ] && jobs=8
export NODE_PATH=/usr/share/nodejs

# The recipe: the emscripten version and the recipe's number (raised with every change of how the
# libraries are built below) name the prefix, so a change builds afresh beside the old one.
recipe_number=2
recipe="$(emcc --version | head -1; echo "$recipe_number")"
key="$(printf '%s\n' "$recipe" | sha256sum | cut -c1-12)"
prefix="$cache/prefix-$key"
if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi
src="$cache/src"
mkdir -p "$src"
log="$cache/build-$key.log"
: >"$log"
echo "building the browser libraries into $prefix (log: $log)" >&2
trap 'echo "building the browser libraries failed: see $log" >&2' ERR

# fetch PACKAGE DIR_GLOB: Debian's source package, unpacked with its patches, once.
fetch() {
  local package="$1" pattern="$2"
  if ! compgen -G "$src/$pattern" >/dev/null; then
    # The release's own version: the security archive may not carry the sources of its updates.
    (cd "$src" && { apt-get source -qq "$package/bookworm" || apt-get source -qq "$package"; }) >>"$log" 2>&1 ||
      { echo "apt-get source $package failed (a deb-src line in the APT sources is needed: scripts/deps.sh web)" >&2; exit 1; }
  fi
  compgen -G "$src/$pattern" | head -1
}
zlib_src=$(fetch zlib 'zlib-1.*/')
png_src=$(fetch libpng1.6 'libpng1.6-1.*/')
sdl_src=$(fetch libsdl2 'libsdl2-2.*/')
assimp_src=$(fetch assimp 'assimp-5.*/')

# Each library is built once: its stamp in the prefix says it is installed, so a run that stopped
# half way goes on where it stopped.
work="$cache/work-$key"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work"
done_already() { [ -f "$prefix/.built-$1" ]; }
built() { touch "$prefix/.built-$1"; }
flags="-O2 -ffp-contract=off"
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
              -DCMAKE_PREFIX_PATH="$prefix" "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags"
              -DBUILD_SHARED_LIBS=OFF)
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

step() { echo "  $1" >&2; }

if ! done_already zlib; then
step "zlib ($(basename "$zlib_src")) and its contrib/minizip"
rm -rf "$work/zlib"
cp -r "$zlib_src" "$work/zlib"
(cd "$work/zlib" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a &&
  emmake make install) >>"$log" 2>&1
mkdir -p "$prefix/include/minizip"
(cd "$work/zlib/contrib/minizip" &&
  emcc $flags -I"$prefix/include" -c ioapi.c unzip.c &&
  emar rcs "$prefix/lib/libminizip.a" ioapi.o unzip.o &&
  cp ioapi.h unzip.h crypt.h "$prefix/include/minizip/") >>"$log" 2>&1
cat >"$prefix/lib/pkgconfig/minizip.pc" <<PC
prefix=$prefix
Name: minizip
Description: zip archives (zlib's contrib/minizip)
Version: 1.2.13
Libs: -L\${prefix}/lib -lminizip -lz
Cflags: -I\${prefix}/include/minizip
PC
built zlib
fi

if ! done_already png; then
step "libpng ($(basename "$png_src"))"
(emcmake cmake -S "$png_src" -B "$work/png" "${cmake_common[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
   -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" && cmake --build "$work/png" -j"$jobs" && cmake --install "$work/png") >>"$log" 2>&1
built png
fi

if ! done_already sdl; then
step "SDL2 ($(basename "$sdl_src"))"
(emcmake cmake -S "$sdl_src" -B "$work/sdl" "${cmake_common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
   && cmake --build "$work/sdl" -j"$jobs" && cmake --install "$work/sdl") >>"$log" 2>&1
built sdl
fi

if ! done_already assimp; then
step "assimp ($(basename "$assimp_src")), importers only"
# Its readers throw and catch C++ exceptions in their ordinary course (glTF's binary form among
# them): built with exception catching, as the importer's module is linked.
# Debian's package takes utf8cpp and stb_image from their own packages: the same headers here.
cp -r /usr/include/utf8cpp/. "$prefix/include/"
cp -r /usr/include/stb "$prefix/include/"
# Debian builds glTF's Draco compression with its libdraco; the browser build goes without it, as
# assimp does by default: that one patch is taken back in a copy of the source.
rm -rf "$work/assimp-src"
cp -r "$assimp_src" "$work/assimp-src"
(cd "$work/assimp-src" && patch -R -p1 <debian/patches/use-system-libdraco.patch) >>"$log" 2>&1
(emcmake cmake -S "$work/assimp-src" -B "$work/assimp" "${cmake_common[@]}" -DASSIMP_BUILD_TESTS=OFF \
   -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_SAMPLES=OFF -DASSIMP_BUILD_DOCS=OFF -DASSIMP_BUILD_ZLIB=OFF \
   -DASSIMP_NO_EXPORT=ON -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_INSTALL_PDB=OFF \
   "-DCMAKE_CXX_FLAGS=$flags -fexceptions -I$prefix/include" "-DCMAKE_C_FLAGS=$flags -I$prefix/include" \
   && cmake --build "$work/assimp" -j"$jobs" && cmake --install "$work/assimp") >>"$log" 2>&1
built assimp
fi

rm -rf "$work"
touch "$prefix/complete"
echo "$prefix"
