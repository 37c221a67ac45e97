#!/usr/bin/env bash
# Shows that the reference check fails on a change of one picture: the check runs against a copy of
# the reference list with one picture's sum altered, and must fail and name that picture.
#   catch_change.sh PROGRAM_DIR [RUNNER ...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
altered="$(mktemp)"
log="$(mktemp)"
trap 'rm -f "$altered" "$log"' EXIT
picture="mono-random/random-150.png"
# The last hex digit of that picture's sum, turned into another one.
awk -v name="$picture" '$2 == name { d = substr($1, 64, 1); $1 = substr($1, 1, 63) (d == "0" ? "1" : "0"); print $1 "  " $2; next } { print }' \
  "$here/pictures.sha256" >"$altered"
if cmp -s "$altered" "$here/pictures.sha256"; then
  echo "no entry $picture in the reference list" >&2
  exit 1
fi
if "$here/check.sh" --reference "$altered" "$@" >"$log" 2>&1; then
  echo "the check passed against a list with $picture altered" >&2
  exit 1
fi
cat "$log"
if ! grep -q "^+ [0-9a-f]\{64\}  $picture\$" "$log" || ! grep -q "^1 of .* entries differ" "$log"; then
  echo "the check failed without naming $picture alone" >&2
  exit 1
fi
echo "the altered picture $picture was caught"
