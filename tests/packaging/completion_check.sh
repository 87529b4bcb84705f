#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of numora-cli, driven as bash drives it: COMP_WORDS as
# readline splits the line (at "=" too), then the words it offers.
# Usage: completion_check.sh COMPLETION
set -u
# shellcheck source=/dev/null
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lang"
touch "$work/lang/de.msg" "$work/lang/ru.msg" "$work/notes.txt"
cd "$work" || exit 1

fail=0
# expect WORDS... -> OFFERED: the line split into words, the cursor in the last.
expect() {
  local want=${*##*-> }
  local words=${*% -> *}
  read -ra COMP_WORDS <<<"$words"
  [[ $words == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _numora_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" = "$want" ]; then
    echo "ok: '$words' offers '$got'"
  else
    echo "FAIL: '$words' offers '$got', expected '$want'"
    fail=1
  fi
}

expect "numora-cli --t -> --tsv"
expect "numora-cli --l -> --live"
expect "numora-cli --no -> --no-hint --no-live"
expect "numora-cli --ch -> --check-messages"
expect "numora-cli --check-messages lang/ -> lang/de.msg lang/ru.msg"
expect "numora-cli --check-messages = no -> notes.txt"
expect "numora-cli --check-messages = -> lang notes.txt"
# Expressions get nothing: an argument after "--" even when it looks like an option.
expect "numora-cli -- --t -> "
expect "numora-cli 1+ -> "
exit $fail
