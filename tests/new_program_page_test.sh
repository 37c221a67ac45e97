#!/usr/bin/env bash
# A new program is on the page too: the tree with velaro-sepia (tests/copy_with_sepia.sh: a copy of
# variants/mono/ and one word) builds its page (its own scripts/web.sh --build-only), whose list of
# programs has velaro-sepia, which runs there in headless Chromium: its own module, and the picture
# that the native velaro-mono gives for the same steps.
# Usage: tests/new_program_page_test.sh SOURCE_DIR NATIVE_BUILD_DIR   (the native build of SOURCE_DIR,
# for velaro-mono and tools/make_samples)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source="$(cd "$1" && pwd)"
native="$(cd "$2" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
tree="$tmp/source"
"$here/copy_with_sepia.sh" "$source" "$tree"

if ! site="$(VELARO_WEB_BUILD="$tmp/build-web" "$tree/scripts/web.sh" --build-only 2>"$tmp/build.log" | tail -1)"; then
  tail -n 60 "$tmp/build.log" >&2
  echo "FAIL: the page of the tree with velaro-sepia does not build" >&2
  exit 1
fi
/usr/bin/python3 "$here/reference/browser_check.py" "$site" "$native" --new-program sepia:mono
echo "velaro-sepia, a copy of variants/mono/ and one word: on its page's list, and it runs there"
