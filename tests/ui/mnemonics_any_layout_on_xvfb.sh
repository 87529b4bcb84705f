#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Alt+letter with a Cyrillic layout active (setxkbmap ru,us on Xvfb): the key
# that carries a button's Latin letter copies that button's result, for every
# button; with the Latin layout alone the letters work as before.
# Usage: mnemonics_any_layout_on_xvfb.sh NUMORA_EXECUTABLE  (scripts/deps test installs the tools)
set -u
numora=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xclip setxkbmap /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps test)"; exit 1; }
done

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
export LANG=en_US.UTF-8
# One layout while xdotool types: with two it may leave the second one active.
setxkbmap us || { echo "FAIL: setxkbmap us"; exit 1; }

"$work/numora" >"$work/numora.log" 2>&1 &
app=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --name '^Numora$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "FAIL: no Numora window"; cat "$work/numora.log"; exit 1; }

fail=0
expect_clipboard() {
  local want=$1 what=$2 got
  for _ in $(seq 100); do
    got=$(xclip -o -selection clipboard 2>/dev/null)
    [ "$got" = "$want" ] && { echo "ok: $what copies $want"; return; }
    sleep 0.05
  done
  echo "FAIL: $what: clipboard is '$got', expected '$want'"
  fail=1
}

# Typing waits for the window to have the keyboard.
for _ in $(seq 200); do
  focus=$(xdotool getwindowfocus 2>/dev/null)
  xdotool search --name '^Numora$' 2>/dev/null | grep -qx "$focus" && break
  sleep 0.05
done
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
