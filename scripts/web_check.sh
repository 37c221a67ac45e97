#!/usr/bin/env bash
# The browser checks of the test command: builds the page (scripts/web.sh --build-only), then in
# headless Chromium the reference pictures through the script backend and real events on the page
# against the native build's scripted pictures; last, that a change of one reference picture fails.
#   scripts/web_check.sh NATIVE_BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="$(cd "${1:?usage: $0 NATIVE_BUILD_DIR}" && pwd)"
site="$("$root/scripts/web.sh" --build-only | tail -1)"
/usr/bin/python3 "$root/tests/reference/browser_check.py" "$site" "$native"
echo "== the same on a high-density screen (two device pixels per CSS pixel)"
/usr/bin/python3 "$root/tests/reference/browser_check.py" "$site" "$native" --device-scale 2

echo "== the browser check fails on a change of one reference picture"
altered="$(mktemp)"
log="$(mktemp)"
trap 'rm -f "$altered" "$log"' EXIT
picture="stereo-controls/controls-100.png"
awk -v name="$picture" '$2 == name { $1 = substr($1, 1, 63) (substr($1, 64, 1) == "0" ? "1" : "0"); print $1 "  " $2; next } { print }' \
  "$root/tests/reference/pictures.sha256" >"$altered"
if /usr/bin/python3 "$root/tests/reference/browser_check.py" "$site" "$native" --reference-only --reference "$altered" >"$log" 2>&1; then
  cat "$log"
  echo "the browser check passed against a list with $picture altered" >&2
  exit 1
fi
if ! grep -q "^browser: 1 of " "$log" || ! grep -q "^  $picture: " "$log"; then
  cat "$log"
  echo "the browser check failed without naming $picture alone" >&2
  exit 1
fi
echo "the altered picture $picture was caught"

echo "== a new program (a copy of variants/mono/ and one word) is on the page of its tree"
"$root/tests/new_program_page_test.sh" "$root" "$native"
