#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An installed copy must never keep its settings beside itself, even for root,
# who can write there: the install carries the programs and their languages
# but not the marker of a portable copy that the build tree has.
# Usage: install_keeps_no_marker.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
test -f "$build/bin/numora.portable" || { echo "the build tree lacks its marker"; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/lib/numora/numora-cli" || { echo "nothing was installed"; exit 1; }
if find "$prefix" -name numora.portable | grep -q .; then
  echo "the install carries the portable marker:"; find "$prefix" -name numora.portable
  exit 1
fi
echo "installed without the portable marker"
