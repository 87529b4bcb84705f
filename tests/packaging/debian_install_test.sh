#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The debian/*.install files against the install as dh_install sees it (the
# build installed for /usr into a scratch folder): every line names something
# that is installed, and every installed file is in exactly one package. A
# file added to the install without its line would stop the package build
# (dh_missing --fail-missing); this says so in the tests, with the file.
# Usage: debian_install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp/root cmake --install "$build_dir" --prefix /usr >/dev/null

failed=0
declare -A owner
for list in "$source_dir"/debian/*.install; do
  package=$(basename "$list" .install)
  while read -r pattern _; do
    case $pattern in '' | '#'*) continue ;; esac
    matched=0
    # dh_install's lines are globs under the install's root.
    for path in "$tmp/root/"$pattern; do
      [ -e "$path" ] || [ -L "$path" ] || continue
      matched=1
      while IFS= read -r -d '' file; do
        file=${file#"$tmp/root/"}
        if [ -n "${owner[$file]:-}" ]; then
          echo "$file: in $package and in ${owner[$file]}" >&2
          failed=1
        fi
        owner[$file]=$package
      done < <(find "$path" \( -type f -o -type l \) -print0)
    done
    [ "$matched" -eq 1 ] || { echo "debian/$package.install: '$pattern' is not installed" >&2; failed=1; }
  done <"$list"
done

while IFS= read -r -d '' file; do
  file=${file#"$tmp/root/"}
  [ -n "${owner[$file]:-}" ] || { echo "$file: installed, but in no debian/*.install" >&2; failed=1; }
done < <(find "$tmp/root" \( -type f -o -type l \) -print0)
[ ${#owner[@]} -gt 0 ] || { echo "nothing installed" >&2; failed=1; }
exit "$failed"
