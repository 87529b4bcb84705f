#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every language file of the source tree reaches the build tree beside the
# executables and the install, unchanged, and the installed calculator finds
# its language from LANG.
# Usage: language_files_test.sh SOURCE_DIR BUILD_DIR EXE_DIR
set -euo pipefail
source_dir=$1 build_dir=$2 exe_dir=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

failed=0
folders=0
for dir in "$source_dir"/lang/*/; do
  code=$(basename "$dir")
  folders=$((folders + 1))
  for file in numora.msg window.msg search.msg numora.hlp; do
    for copy in "$exe_dir/lang/$code/$file" "$prefix/lib/numora/lang/$code/$file"; do
      if ! cmp -s "$dir$file" "$copy"; then
        echo "lang/$code/$file: $copy is missing or differs" >&2
        failed=1
      fi
    done
  done
done
[ "$folders" -ge 5 ] || { echo "only $folders language folders" >&2; exit 1; }

# The installed front end, started through its link in bin/, by real LANG values.
expect() {
  local lang=$1 want=$2 got
  got=$(env -i LANG="$lang" "$prefix/bin/numora-cli" --tsv '1/0' || true)
  if [ "${got##*$'\t'}" != "$want" ]; then
    echo "LANG=$lang: '$got', expected the message '$want'" >&2
    failed=1
  fi
}
expect fr_FR.UTF-8 'Calcul impossible :'
expect fr_CA.UTF-8 'Calcul impossible :'
expect es_ES.UTF-8 'No se puede calcular:'
expect es_MX.UTF-8 'No se puede calcular:'
expect de_DE.UTF-8 'Nicht berechenbar:'
expect ru_RU.UTF-8 'Невозможно вычислить'
expect pt_BR.UTF-8 'Cannot compute'
exit "$failed"
