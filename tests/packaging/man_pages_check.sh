#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The man pages format without a warning, as man and lintian read them, and
# numora-cli's page and bash completion know every option its --help lists.
# Usage: man_pages_check.sh NUMORA_CLI COMPLETION MAN_PAGE...
set -u
cli=$1 completion=$2
shift 2
fail=0

for page in "$@"; do
  # groff's own check with every warning, then man's (what lintian runs).
  out=$(groff -ww -man -z -t "$page" 2>&1)
  [ -z "$out" ] || { echo "FAIL: groff warns on $page:"; echo "$out"; fail=1; }
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$out" ] || { echo "FAIL: man warns on $page:"; echo "$out"; fail=1; }
  # Nothing left unconfigured.
  if grep -n '@[A-Z_]*@' "$page"; then echo "FAIL: $page keeps a placeholder"; fail=1; fi
done

cli_page=
for page in "$@"; do [[ $(basename "$page") == numora-cli.* ]] && cli_page=$page; done
[ -n "$cli_page" ] || { echo "FAIL: no numora-cli page given"; exit 1; }
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l -Tutf8 "$cli_page" 2>/dev/null | col -b)

options=$("$cli" --help | grep -oE '^ +--[a-z][a-z-]*' | tr -d ' ' | sort -u)
[ -n "$options" ] || { echo "FAIL: no options in numora-cli --help"; exit 1; }
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$rendered" ||
    { echo "FAIL: the man page does not describe $option"; fail=1; }
  grep -qE -- "(^|[' ])$option([ ']|$)" "$completion" ||
    { echo "FAIL: the bash completion does not offer $option"; fail=1; }
done
[ $fail -eq 0 ] && echo "ok: $# pages, options: $(echo $options)"
exit $fail
