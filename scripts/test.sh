#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the frame's threads under ThreadSanitizer, the
# same suite on the scalar build (no SIMD paths), the same suite cross-built for ARM64 and run under
# qemu-user, the web page in headless Chromium, and the fuzz targets' reproducible run (kept corpus,
# fixed seed and run count).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8

"$root/scripts/deps.sh" test

echo "== the house rules: includes down the layers, app/ through the door, no cycle, SDL only in frontends/sdl/, no extern in a .cpp, __EMSCRIPTEN__ kept to frontends/web/ and one file"
python3 "$root/scripts/check_layers.py" "$root"

echo "== build and test (RelWithDebInfo)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARO_TESTS=ON -DVELARO_BENCH=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVELARO_SANITIZE=ON -DVELARO_TESTS=ON -DVELARO_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"

echo "== the frame worker and the frames drawn on two threads, under ThreadSanitizer (any report fails)"
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARO_TSAN=ON -DVELARO_TESTS=ON -DVELARO_BENCH=OFF >/dev/null
cmake --build "$root/build-tsan" -j"$jobs" --target frame_worker_test stereo_frame_test mono_frame_test
TSAN_OPTIONS=halt_on_error=1 \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j"$jobs" -R '^(FrameWorker|StereoFrame|MonoFrame)\.'

echo "== build and test the scalar build (plain C++ paths only)"
cmake -S "$root" -B "$root/build-scalar" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELARO_SCALAR=ON -DVELARO_TESTS=ON -DVELARO_BENCH=OFF >/dev/null
cmake --build "$root/build-scalar" -j"$jobs"
ctest --test-dir "$root/build-scalar" --output-on-failure -j"$jobs"

echo "== ARM64: cross-build, the whole suite under qemu-user, the x86-64 reference pictures, the arm64 package"
"$root/scripts/arm64.sh" "$root/build-arm64"

echo "== the web page: built with emscripten, checked in headless Chromium against the reference pictures"
"$root/scripts/web_check.sh" "$root/build"

echo "== fuzz targets: the kept corpus, then a fixed seed and run count"
"$root/scripts/fuzz.sh"
echo "All tests passed."
