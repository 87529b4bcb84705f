#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ways a session ends a running window from outside, on a real X server,
# without and with a window manager: the X server killed under it (logout),
# the stop signals a session manager or a terminal sends (also while a box is
# open), the window's X window destroyed by another client, and the client
# killed by the server (xdotool windowkill). Each must end the program with
# exit status 0 and the settings of the run saved: the font grown by Ctrl++
# during the run is the profile's WinFont afterwards.
# Usage: session_end_on_xvfb.sh NUMORA_EXECUTABLE
set -u
numora=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xvfb.sh"
require_tools Xvfb xdotool xprop openbox /usr/bin/python3

prepare_numora "$numora"
export LANG=en_US.UTF-8 HOME=$work XDG_CONFIG_HOME=$work/config
profile=$work/config/numora/numora.ini
fail=0

window_height() {
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
  echo "${HEIGHT:-0}"
}
grown() { [ "$(window_height)" -gt "$1" ]; }
ended() { ! kill -0 "$numora_pid" 2>/dev/null; }

# Ends what one case started (the program, the window manager, the server) and
# waits for those processes only, so that a case that failed half-way cannot
# leave a server behind for the next case's wait.
end_case() {
  local pid
  for pid in ${numora_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do kill "$pid" 2>/dev/null; done
  for pid in ${numora_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do wait "$pid" 2>/dev/null; done
  numora_pid= wm_pid= xvfb_pid=
}

# Runs one case: WM (empty or openbox), then what ends the run.
run_case() {
  local wm=$1 how=$2 name="$2${1:+ under $1}"
  rm -f "$profile" "$work/display"
  numora_pid= wm_pid=
  start_xvfb
  xvfb_pid=${started[-1]}
  if [ -n "$wm" ]; then
    "$wm" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    started+=($wm_pid)
    wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
      { echo "FAIL: $wm did not start"; fail=1; end_case; return; }
  fi
  # A shell's background job starts with SIGINT ignored, which the program
  # keeps: the one who started it so wants it to live on. Ctrl+C in a terminal
  # finds it at its default. Under the sanitizers: Qt's accessibility bridge
  # leaves an allocation of libdbus to the end of the process (the offscreen
  # tests check our leaks), and a leak report would change the exit status.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    env --default-signal=INT "$work/numora" >"$work/numora.log" 2>&1 &
  numora_pid=$!
  started+=($numora_pid)
  wait_for find_numora_window --onlyvisible || {
    echo "FAIL: $name: no Numora window"
    cat "$work/numora.log"
    fail=1
    end_case
    return
  }
  has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
  wait_for has_focus || { echo "FAIL: $name: the window never got the keyboard"; fail=1; }
  local before
  before=$(window_height)
  xdotool key ctrl+plus
  wait_for grown "$before" || { echo "FAIL: $name: Ctrl++ did not grow the font"; fail=1; }

  case $how in
  "SIGTERM, the About box open")
    # A box runs a loop of its own: the stop ends it too.
    xdotool key shift+Escape
    menu_open() { xdotool search --onlyvisible --classname '^numora$' 2>/dev/null | grep -qv "^$window\$"; }
    wait_for menu_open || { echo "FAIL: $name: no system menu"; fail=1; }
    xdotool key Up Up Up Return
    about_open() { xdotool search --onlyvisible --name '^About Numora$' >/dev/null 2>&1; }
    wait_for about_open || { echo "FAIL: $name: no About box"; fail=1; }
    kill -s TERM "$numora_pid" ;;
  "the X server killed") kill "$xvfb_pid" ;;
  SIGTERM | SIGHUP | SIGINT) kill -s "${how#SIG}" "$numora_pid" ;;
  "its X window destroyed")
    /usr/bin/python3 -c "
from Xlib import display
d = display.Display()
d.create_resource_object('window', $window).destroy()
d.sync()" ;;
  "xdotool windowkill") xdotool windowkill "$window" ;;
  esac

  if ! wait_for ended; then
    echo "FAIL: $name: the program runs on"
    fail=1
    kill -9 "$numora_pid"
  fi
  wait "$numora_pid"
  local status=$?
  numora_pid=
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $name: exit status $status"
    cat "$work/numora.log"
    fail=1
  elif ! grep -q '^WinFont="13.System VIO"' "$profile" 2>/dev/null; then
    echo "FAIL: $name: the run's font was not saved"
    cat "$profile" 2>/dev/null
    fail=1
  else
    echo "ok: $name: exit status 0, settings saved"
  fi
  end_case
}

for wm in "" openbox; do
  for how in "the X server killed" SIGTERM SIGHUP SIGINT "SIGTERM, the About box open" \
    "its X window destroyed" "xdotool windowkill"; do
    run_case "$wm" "$how"
  done
done
exit $fail
