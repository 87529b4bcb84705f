#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-layers fails whenever the tree and cmake/Layers.cmake disagree:
# a copy of the source tree, spoilt in one way at a time, is configured (the
# terminal part only, which is quick) and checked.
# Usage: check_layers_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# A fresh copy of the tree, without build trees or version control.
copy() {
  rm -rf "$scratch/src" "$scratch/build"
  mkdir -p "$scratch/src"
  tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$scratch/src" -xf -
}

# Configures the copy and runs the check; prints what it said.
check() {
  cmake -S "$scratch/src" -B "$scratch/build" -DNUMORA_GUI=OFF -DNUMORA_TESTS=OFF \
    -DNUMORA_BENCH=OFF >/dev/null
  "$src/scripts/check-layers" "$scratch/src" "$scratch/build/layers.txt"
}

# expect NAME WANTED-TEXT: the check of the spoilt copy fails and says WANTED-TEXT.
expect() {
  local name=$1 want=$2 out status=0
  out=$(check 2>&1) || status=$?
  if [ "$status" -eq 0 ] || [[ "$out" != *"$want"* ]]; then
    echo "$name: expected a failure saying '$want', got status $status:" >&2
    echo "$out" >&2
    failed=1
  fi
}

copy
if ! out=$(check 2>&1); then
  echo "the unspoilt copy fails the check:" >&2
  echo "$out" >&2
  failed=1
fi

copy
echo 'target_link_libraries(numora_cli PUBLIC numora::prf)' >>"$scratch/src/cli/CMakeLists.txt"
expect "a CMake file links beyond the table" \
  "numora_cli (cli/CMakeLists.txt) links numora_prf of platform/prf/"

copy
echo '#include "platform/prf/prf.h"' >"$scratch/src/cli/stray.cpp"
expect "an include beyond the table" "cli/stray.cpp:1: cli may not include platform/prf/prf.h"

copy
echo '#include "platform/pm/pm.h"' >"$scratch/src/l10n/stray.h"
expect "a header other than the one allowed" \
  "l10n/stray.h:1: l10n may include only platform/pm/layer_text_table.h of platform/pm"

copy
sed -i '/^| `cli\/` |/s/`l10n`, //' "$scratch/src/docs/architecture.md"
expect "the documented table lacks a use" "cli/ may use engine, numfmt, l10n, platform/os"

copy
sed -i '/^| `search\/` |/d' "$scratch/src/docs/architecture.md"
expect "the documented table lacks a folder" "the layer table has no row for search/"

copy
sed -i 's/^| 1 | `numfmt\/`, `platform\/os\/` |/| 1 | `platform\/os\/` |/; s/^| 3 | `l10n\/` |/| 3 | `l10n\/`, `numfmt\/` |/' \
  "$scratch/src/docs/architecture.md"
expect "a documented level that points up" "l10n/ (level 3) uses numfmt/ (level 3)"

copy
sed -i 's/^numora_layer(engine        engine)$/numora_layer(engine        engine   cli)/' \
  "$scratch/src/cmake/Layers.cmake"
expect "a circle in the table" "engine reaches itself"

exit "$failed"
