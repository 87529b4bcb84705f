#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end on a real X server: start numora on Xvfb, type with xdotool and
# read the clipboard and the mouse selection with xclip. Checks the copies,
# and that typing keeps reaching the input line after a click, a drag, a
# double click (minimise and restore), another window taking the keyboard,
# the About box and the help window.
# Usage: xvfb_end_to_end.sh NUMORA_EXECUTABLE [openbox]
# With "openbox" the same runs under that window manager; without, under none.
# Fails when a tool is missing (scripts/deps test installs them). Every wait
# is for a condition, with a deadline.
set -u
numora=$1
wm=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xvfb.sh"
tools=(Xvfb xdotool xclip xprop xmessage)
[ -n "$wm" ] && tools+=("$wm")
require_tools "${tools[@]}"

prepare_numora "$numora"
start_xvfb
export LANG=en_US.UTF-8 HOME=$work XDG_CONFIG_HOME=$work/config

if [ -n "$wm" ]; then
  "$wm" >"$work/wm.log" 2>&1 &
  started+=($!)
  wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "FAIL: $wm did not start"; exit 1; }
fi

start_numora --onlyvisible
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
wait_for has_focus || { echo "FAIL: the window never got the keyboard"; exit 1; }

fail=0
xdotool type --delay 15 '200 + 55'
xdotool key alt+h
expect_clipboard 0xFF
xdotool key alt+b
expect_clipboard 011111111b
# Enter on a faulty expression (that it copies nothing is checked offscreen,
# in window_test.cpp), then the mended expression copies again.
xdotool type --delay 15 '+'
xdotool key Return
xdotool key BackSpace alt+o
expect_clipboard 0377o

# ---- The keyboard stays with the input line.
eval "$(xdotool getwindowgeometry --shell "$window")"
typed=
start_line() { xdotool key ctrl+a BackSpace; xdotool type --delay 15 "$1"; typed=$1; }
# After each step a digit typed must reach the input line: Alt+D copies the
# Dec row, which is then the whole expression.
type_after() {
  local what=$1
  if ! wait_for has_focus; then
    echo "FAIL: the keyboard did not come back after $what (focus $(xdotool getwindowfocus), window $window)"
    fail=1
  fi
  xdotool type --delay 15 7
  typed=${typed}7
  xdotool key alt+d
  expect_clipboard "$typed"
}
# Another window takes the keyboard, or gives it back: the window manager's
# way when there is one, the X server's otherwise.
activate() {
  if [ -n "$wm" ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
}

start_line 12345
# The lowest row (Time, 3:25:45) lies just above the frame's bottom border.
row_y=$((Y + HEIGHT - 14))
xdotool mousemove $((X + 40)) $((Y + HEIGHT / 2)) click 1
type_after "a click on the rows"

# A drag from left of the Time row's text across most of it copies a part of
# it to the clipboard and makes the same text the mouse selection.
start_line 12345
echo -n before | xclip -selection primary
xdotool mousemove $((X + 8)) $row_y mousedown 1
for dx in 20 40 60 80 100 120 140 160 180 200 220 240 260 280 300 320 340 360 380 400 420 440; do
  [ $dx -lt $((WIDTH - 80)) ] && xdotool mousemove $((X + dx)) $row_y
done
xdotool mouseup 1
primary_is_drag() {
  local clip primary
  clip=$(xclip -o -selection clipboard 2>/dev/null)
  primary=$(xclip -o -selection primary 2>/dev/null)
  [ -n "$clip" ] && [ "$clip" = "$primary" ] && [ "${clip#3:2}" != "$clip" ]
}
if wait_for primary_is_drag; then
  echo "ok: the drag's text $(xclip -o -selection primary) is the mouse selection too"
else
  echo "FAIL: primary '$(xclip -o -selection primary 2>/dev/null)'," \
    "clipboard '$(xclip -o -selection clipboard 2>/dev/null)'"
  fail=1
fi
type_after "a drag"

start_line 1
xdotool mousemove $((X + 40)) $((Y + HEIGHT / 2)) click --repeat 2 --delay 60 1
if [ -n "$wm" ]; then
  iconic() { xprop -id "$window" WM_STATE | grep -q Iconic; }
  wait_for iconic || { echo "FAIL: a double click did not minimise"; fail=1; }
  xdotool windowactivate --sync "$window"
fi
type_after "minimise and restore"

# A click on the title bar or on the sizing border with no time between press
# and release (a touchpad's tap) hands no move or size to the window manager:
# the window stays where it is when the pointer goes on, and the keys typed
# next reach the input line.
for spot in "title bar" "sizing border"; do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  before="$X $Y $WIDTH $HEIGHT"
  if [ "$spot" = "title bar" ]; then px=$((X + WIDTH / 2)) py=$((Y + 12)); else px=$((X + WIDTH - 2)) py=$((Y + HEIGHT / 2)); fi
  start_line 4
  xdotool mousemove $px $py mousedown 1 mouseup 1
  xdotool mousemove $((px - 150)) $((py + 200))
  type_after "a click of no length on the $spot"
  xdotool mousemove $((px - 100)) $((py + 100))
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$X $Y $WIDTH $HEIGHT" != "$before" ]; then
    echo "FAIL: after a click of no length on the $spot the window followed the pointer ($before, then $X $Y $WIDTH $HEIGHT)"
    fail=1
  fi
done

xmessage -name other -geometry 200x100+10+10 "another program" &
started+=($!)
other_window=
find_other() { other_window=$(xdotool search --onlyvisible --classname '^other$' 2>/dev/null | head -1); [ -n "$other_window" ]; }
wait_for find_other || { echo "FAIL: no other window"; exit 1; }
activate "$other_window"
xdotool type --delay 15 9
activate "$window"
type_after "another window"

# The About box: the system menu's About item, then Enter on its OK button.
xdotool key shift+Escape
menu_open() { xdotool search --onlyvisible --classname '^numora$' 2>/dev/null | grep -qv "^$window\$"; }
wait_for menu_open || { echo "FAIL: no system menu"; fail=1; }
xdotool key Up Up Up Return
about_open() { xdotool search --onlyvisible --name '^About Numora$' >/dev/null 2>&1; }
wait_for about_open || { echo "FAIL: no About box"; fail=1; }
about_has_keys() { [ "$(xdotool getwindowfocus)" = "$(xdotool search --onlyvisible --name '^About Numora$' | head -1)" ]; }
wait_for about_has_keys
xdotool key Return
type_after "the About box"

xdotool key F1
help_has_keys() { [ "$(xdotool getwindowfocus)" = "$(xdotool search --onlyvisible --name '^Numora Help$' | head -1)" ]; }
wait_for help_has_keys || { echo "FAIL: the help window did not open with the keyboard"; fail=1; }
xdotool key Escape
type_after "the help window"
exit $fail
