#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calculator as a screen reader sees it: numora on Xvfb with the host's
# accessibility bridge on, inside a private session bus, read over AT-SPI by
# screen_reader_probe.py.
# Usage: screen_reader_on_xvfb.sh NUMORA_EXECUTABLE  (scripts/deps test installs the tools)
set -u
numora=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xvfb.sh"
require_tools Xvfb xdotool dbus-run-session dbus-update-activation-environment /usr/bin/python3
# The session bus of this test alone.
if [ -z "${NUMORA_PRIVATE_BUS:-}" ]; then
  NUMORA_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

prepare_numora "$numora"
start_xvfb
# The bus starts the accessibility bus on demand, with its own environment:
# it is to use this display and this runtime folder, not another test's.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR ||
  { echo "FAIL: dbus-update-activation-environment"; exit 1; }
export LANG=en_US.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=1

start_numora

/usr/bin/python3 "$here/screen_reader_probe.py"
status=$?
[ $status -eq 0 ] || cat "$work/numora.log"
exit $status
