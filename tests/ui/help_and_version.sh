#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# numora --help and --version answer on standard output and end, as GNU
# programs do, without a display and without opening a window.
# Usage: help_and_version.sh NUMORA
set -u
numora=$1
fail=0
for option in --help -h; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$numora" "$option" 2>&1)
  status=$?
  [ $status -eq 0 ] || { echo "FAIL: $option ended with $status: $out"; fail=1; }
  [[ $out == "Usage: numora "* ]] || { echo "FAIL: $option printed: $out"; fail=1; }
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$numora" --version 2>/dev/null)
status=$?
first=${out%%$'\n'*}
[ $status -eq 0 ] || { echo "FAIL: --version ended with $status"; fail=1; }
[[ $first =~ ^numora\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: --version's first line: $first"; fail=1; }
grep -q '^License GPLv3+' <<<"$out" || { echo "FAIL: --version has no licence line: $out"; fail=1; }
# A full standard output is an error, not a silent success.
if [ -w /dev/full ]; then
  env -u DISPLAY QT_QPA_PLATFORM=xcb "$numora" --version >/dev/full 2>/dev/null &&
    { echo "FAIL: --version to a full disk ended with 0"; fail=1; }
fi
[ $fail -eq 0 ] && echo "ok: --help, -h and --version without a display"
exit $fail
