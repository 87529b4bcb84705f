#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream metadata names every language the source tree ships, and no
# other: software centres show it and filter by it.
# Usage: metainfo_languages_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
listed=$( (grep -o "<lang[^>]*>[^<]*</lang>" "$source_dir/data/numora.metainfo.xml" || true) |
  sed 's/<[^>]*>//g' | sort)
shipped=$(for dir in "$source_dir"/lang/*/; do basename "$dir"; done | sort)
if [ "$listed" != "$shipped" ]; then
  echo "metainfo lists: $(echo $listed); lang/ holds: $(echo $shipped)" >&2
  exit 1
fi
echo "ok: the metadata lists $(echo $shipped)"
