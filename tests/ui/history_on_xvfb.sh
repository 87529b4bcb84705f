#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The history on a real X server under openbox, with numora-cli's live mode in
# tmux beside it: Enter and Alt+letter put expressions into the shared file,
# Up and Down walk them and Ctrl+Z goes back to the typed line, live mode has
# the window's lines, and the window has live mode's after a restart. The
# input line's text is read by selecting it all and copying it (Ctrl+A Ctrl+C).
# Usage: history_on_xvfb.sh NUMORA_EXECUTABLE NUMORA_CLI_EXECUTABLE
# Every wait is for a condition, with a deadline.
set -u
numora=$1
cli=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xvfb.sh"
require_tools Xvfb xdotool xclip xprop openbox tmux

prepare_numora "$numora"
start_xvfb
export LANG=en_US.UTF-8 HOME=$work XDG_CONFIG_HOME=$work/config
history=$XDG_STATE_HOME/numora/history
openbox >"$work/wm.log" 2>&1 &
started+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  { echo "FAIL: openbox did not start"; exit 1; }

fail=0
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
open_window() {
  start_numora --onlyvisible
  wait_for has_focus || { echo "FAIL: the window never got the keyboard"; exit 1; }
}
# The input line shows WANT after the keys given (WHAT says which).
expect_line() {
  local want=$1 what=$2
  # A clipboard of its own first, so that a copy that did not happen shows.
  printf '(nothing)' | xclip -selection clipboard -i
  xdotool key ctrl+a ctrl+c End
  expect_clipboard "$want" "$what"
}
history_is() { [ "$(cat "$history" 2>/dev/null)" = "$1" ]; }
expect_history() {
  if wait_for history_is "$1"; then
    echo "ok: the history holds $(echo "$1" | tr '\n' ' ')"
  else
    echo "FAIL: the history holds '$(cat "$history" 2>/dev/null)', expected '$1'"
    fail=1
  fi
}

open_window
xdotool type --delay 15 '6*7'
xdotool key Return
expect_history '6*7'
xdotool key ctrl+a BackSpace
xdotool type --delay 15 '2+2'
xdotool key alt+h
expect_history $'6*7\n2+2'
xdotool key ctrl+a BackSpace
xdotool type --delay 15 '100'
xdotool key Up
expect_line '2+2' 'Up'
xdotool key Up
expect_line '6*7' 'Up twice'
xdotool key ctrl+z
expect_line '100' 'Ctrl+Z after Up'
xdotool key Up Down Down
expect_line '100' 'Up, Down past the newest'
xdotool key alt+F4
wait_for sh -c '! xdotool search --name "^Numora$" >/dev/null 2>&1' ||
  { echo "FAIL: the window did not close"; fail=1; }

# Live mode, in a terminal of its own, has the window's lines and adds one.
tmux_() { tmux -S "$work/tmux" -f /dev/null "$@"; }
tmux_ new-session -d -s live -x 80 -y 24 \
  "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=$work XDG_STATE_HOME=$XDG_STATE_HOME TERM=tmux-256color INPUTRC=/dev/null '$cli'; sleep 600"
first_line_is() { [ "$(tmux_ capture-pane -p -t live | head -1)" = "$1" ]; }
wait_for first_line_is '>' || { echo "FAIL: live mode did not start"; fail=1; }
tmux_ send-keys -t live Up
if wait_for first_line_is '> 2+2'; then echo "ok: live mode's Up brings the window's newest"; else
  echo "FAIL: live mode shows '$(tmux_ capture-pane -p -t live | head -1)' after Up"; fail=1; fi
tmux_ send-keys -t live C-u 5+5 Enter
expect_history $'6*7\n2+2\n5+5'
# Live mode, hung up, ends after kill-server returns: the window comes after it.
pane=$(tmux_ list-panes -a -F '#{pane_pid}')
tmux_ kill-server
session_over() { ! ps -o stat= --sid "$pane" | grep -qv '^Z'; }
wait_for session_over || { echo "FAIL: live mode lives on"; fail=1; }

open_window
xdotool key Up
expect_line '5+5' "Up after a restart: live mode's line"
xdotool key Up
expect_line '2+2' 'Up again'
exit $fail
