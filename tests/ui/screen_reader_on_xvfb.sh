#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calculator as a screen reader sees it: numora on Xvfb with the host's
# accessibility bridge on, inside a private session bus, read over AT-SPI by
# screen_reader_probe.py.
# Usage: screen_reader_on_xvfb.sh NUMORA_EXECUTABLE  (scripts/deps test installs the tools)
set -u
numora=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool dbus-run-session /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps test)"; exit 1; }
done
# The session bus of this test alone.
if [ -z "${NUMORA_PRIVATE_BUS:-}" ]; then
  NUMORA_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cp "$numora" "$work/numora"
cp -r "$(dirname "$numora")/lang" "$work/lang"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export LANG=en_US.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=1

"$work/numora" >"$work/numora.log" 2>&1 &
app=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --name '^Numora$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "FAIL: no Numora window"; cat "$work/numora.log"; exit 1; }

/usr/bin/python3 "$here/screen_reader_probe.py"
status=$?
[ $status -eq 0 ] || cat "$work/numora.log"
exit $status
