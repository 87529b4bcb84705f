#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end on a real X server: start numora on Xvfb, type an expression with
# xdotool, press Alt+H and read the clipboard with xclip.
# Usage: xvfb_end_to_end.sh NUMORA_EXECUTABLE
# Exits 77 (skipped) when Xvfb, xdotool or xclip is missing.
set -u
numora=$1
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A private copy beside its languages, so that its profile lands in $work.
cp "$numora" "$work/numora"
cp -r "$(dirname "$numora")/lang" "$work/lang"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export LANG=en_US.UTF-8

"$work/numora" >"$work/numora.log" 2>&1 &
app=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Numora$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "FAIL: no Numora window"; cat "$work/numora.log"; exit 1; }
sleep 0.3

fail=0
expect_clipboard() {
  local want=$1 got
  for _ in $(seq 40); do
    got=$(xclip -o -selection clipboard 2>/dev/null)
    [ "$got" = "$want" ] && { echo "ok: clipboard is $want"; return; }
    sleep 0.05
  done
  echo "FAIL: clipboard is '$got', expected '$want'"
  fail=1
}

xdotool type --delay 15 '200 + 55'
xdotool key alt+h
expect_clipboard 0xFF
xdotool key alt+b
expect_clipboard 011111111b
# A faulty expression copies nothing.
xdotool type --delay 15 '+'
xdotool key Return
sleep 0.3
expect_clipboard 011111111b
exit $fail
