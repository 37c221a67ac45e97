#!/usr/bin/env bash
# A third program made the way a developer makes one: copies the source tree as it stands
# (uncommitted changes too, without build folders and the repository's history) to TREE, copies
# variants/mono/ to variants/sepia/ there and adds the word sepia to VELARO_VARIANTS, nothing else.
# Usage: tests/copy_with_sepia.sh SOURCE_DIR TREE   (TREE is made; it must not exist)
set -euo pipefail
source="$(cd "$1" && pwd)"
tree="$2"
mkdir "$tree"
(cd "$source" && tar --exclude='./build*' --exclude=./.git --exclude=./out -cf - .) | (cd "$tree" && tar -xf -)

cp -r "$tree/variants/mono" "$tree/variants/sepia"
sed -i 's/^set(VELARO_VARIANTS \(.*\))$/set(VELARO_VARIANTS \1 sepia)/' "$tree/CMakeLists.txt"
# The one word is the only change outside the new folder.
changed="$(diff "$source/CMakeLists.txt" "$tree/CMakeLists.txt" | grep -c '^[<>]' || true)"
if [ "$changed" != 2 ] || ! grep -qE '^set\(VELARO_VARIANTS .* sepia\)$' "$tree/CMakeLists.txt"; then
  echo "FAIL: could not add sepia to VELARO_VARIANTS in CMakeLists.txt" >&2
  exit 1
fi
