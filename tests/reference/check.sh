#!/usr/bin/env bash
# Makes the reference pictures with the programs of one build and compares their SHA-256 sums with
# the ones made on x86-64 (pictures.sha256 beside this script). Any target's build must give the
# same bytes: both programs on the box scene, every sample, the imported formats, a mesh that has to
# be simplified, --scale, --glasses, --fit, a turntable, a script of every button and key, and a
# fixed pseudo-random script (the runs are listed in cases.txt). What each program prints goes into
# the list too.
#   check.sh [--reference FILE] [--write] [--keep DIR] PROGRAM_DIR [RUNNER ...]
# PROGRAM_DIR holds velaro-stereo, velaro-mono and tools/make_samples; RUNNER (for example
# qemu-aarch64-static) is put before every command. --write replaces the reference file with what
# this build gives (after a deliberate change of the pictures); --keep leaves the pictures in DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
reference="$here/pictures.sha256"
write=0
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --reference) reference="$2"; shift 2 ;;
    --write) write=1; shift ;;
    --keep) keep="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  echo "usage: $0 [--reference FILE] [--write] [--keep DIR] PROGRAM_DIR [RUNNER ...]" >&2
  exit 2
fi
programs="$(cd "$1" && pwd)"
shift
runner=("$@")

if [ -n "$keep" ]; then
  rm -rf "$keep"
  mkdir -p "$keep"
  work="$(cd "$keep" && pwd)"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
cp "$root"/samples/* "$work"/
cp "$here"/controls.script "$here"/views.script "$here"/random.script "$work"/

cd "$work"
"${runner[@]}" "$programs/tools/make_samples" --torus-stl 250 200 big.stl >/dev/null

# run NAME PROGRAM ARGS...: the program in the folder NAME, an empty line as the answer to the file
# prompt, what it prints kept as NAME.out; a run ending other than with 0 stops the check.
run() {
  local name="$1" program="$2"
  shift 2
  mkdir -p "$name"
  local status=0
  (cd "$name" && printf '\n' | "${runner[@]}" "$programs/$program" "$@" >"../$name.out" 2>"../$name.err") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$program $* ended with $status:" >&2
    cat "$name.err" >&2
    exit 1
  fi
  rm -f "$name.err"
}

while read -r name program args; do
  case "$name" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086  # the arguments are words without blanks
  run "$name" "$program" $args
done <"$here/cases.txt"

find . -type f \( -name '*.png' -o -name '*.out' \) -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >"$work/list.sha256"
count=$(grep -c '\.png$' "$work/list.sha256")

if [ "$write" -eq 1 ]; then
  cp "$work/list.sha256" "$reference"
  echo "wrote $reference: $count pictures"
  exit 0
fi
if ! diff "$reference" "$work/list.sha256" >"$work/differences"; then
  echo "pictures differing from $reference (- expected, + this build):" >&2
  grep '^[<>]' "$work/differences" | sed 's/^</-/; s/^>/+/' | head -40 >&2 || true
  echo "$(grep -c '^>' "$work/differences" || true) of $(wc -l <"$reference") entries differ" >&2
  exit 1
fi
echo "all $count pictures and $(grep -c '\.out$' "$work/list.sha256") console logs identical to $reference"
