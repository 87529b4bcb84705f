#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Alt+letter with a Cyrillic layout active (setxkbmap ru,us on Xvfb): the key
# that carries a button's Latin letter copies that button's result, for every
# button; with the Latin layout alone the letters work as before.
# Usage: mnemonics_any_layout_on_xvfb.sh NUMORA_EXECUTABLE  (scripts/deps test installs the tools)
set -u
numora=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xvfb.sh"
require_tools Xvfb xdotool xclip setxkbmap /usr/bin/python3

prepare_numora "$numora"
start_xvfb
export LANG=en_US.UTF-8
# One layout while xdotool types: with two it may leave the second one active.
setxkbmap us || { echo "FAIL: setxkbmap us"; exit 1; }

start_numora

fail=0
# Typing waits for the window to have the keyboard.
numora_has_focus() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null)
  xdotool search --name '^Numora$' 2>/dev/null | grep -qx "$focus"
}
wait_for numora_has_focus
xdotool type --delay 15 '200+55'
xdotool key alt+d
expect_clipboard 255 "Alt+d on the Latin layout (the expression is in)"
# The Russian layout first, and active.
setxkbmap ru,us
# Each button's key, pressed by its key code on the Russian layout, where it
# types D=в H=р B=и O=щ E=у T=е.
while read -r letter want button; do
  /usr/bin/python3 "$here/press_alt_keys.py" "$letter"
  expect_clipboard "$want" "Alt with the key of $letter ($button)"
done <<'KEYS'
h 0xFF Hex
b 011111111b Bin
d 255 Dec
o 0377o Oct
e 2.55000000000000000E+0002 Exp
t 0:04:15 Time
KEYS

# Without a Latin layout the key has no Latin letter: Alt+р presses nothing, so
# Enter presses the button pressed last (Time), not Hex.
h_key=$(/usr/bin/python3 "$here/press_alt_keys.py" --code h)
setxkbmap ru
/usr/bin/python3 "$here/press_alt_keys.py" "$h_key" || fail=1
xdotool key Return
expect_clipboard 0:04:15 "Alt+р with the Russian layout alone, then Enter"

# The Latin layout alone: the letters as they are.
setxkbmap us
xdotool key alt+h
expect_clipboard 0xFF "Alt+h on the Latin layout"
xdotool key alt+o
expect_clipboard 0377o "Alt+o on the Latin layout"
[ $fail -eq 0 ] || cat "$work/numora.log"
exit $fail
