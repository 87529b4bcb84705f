# SPDX-License-Identifier: GPL-3.0-or-later
# What the window's tests on a real X server share; they source this file.
# A test checks its tools, makes a scratch folder with a private copy of numora
# (prepare_numora), starts Xvfb on a display of its own (start_xvfb) and the
# copy (start_numora), and waits for conditions with a deadline (wait_for).
# Everything started is ended and the folder removed when the test exits.

. "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

# Fails the test when one of the tools is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps test)"; exit 1; }
  done
}

# The processes ended at exit, last started first.
started=()
stop_started() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}

# $work: a scratch folder with a copy of NUMORA_EXECUTABLE beside its
# languages, so that its profile and its history land there.
prepare_numora() {
  work=$(mktemp -d)
  trap stop_started EXIT
  cp "$1" "$work/numora"
  cp -r "$(dirname "$1")/lang" "$work/lang"
  # The history the window keeps goes there too, not into the user's own, and
  # so do the sockets of the session's helpers (the accessibility bus): tests
  # running at once share no runtime folder.
  export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# Xvfb on a free display, which becomes DISPLAY; the program then uses X.
# -displayfd: the server takes the first display whose sockets it can bind
# and writes its number once it accepts connections, so that tests running at
# once never share a server and no lock file in /tmp is trusted (another root
# may have its own /tmp, while the abstract sockets are shared).
# -noreset: by default the server resets when its last client leaves and
# drops every connection still being set up at that moment, so a program
# connecting while a poll such as xdotool search ends is refused; "numora:
# cannot open the display" came from that.
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started+=($!)
  wait_for test -s "$work/display" || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# Sets $window to Numora's main window (xdotool search options, e.g.
# --onlyvisible, come as arguments); fails while there is none.
find_numora_window() {
  window=$(xdotool search "$@" --name '^Numora$' 2>/dev/null | head -1)
  [ -n "$window" ]
}

# Starts the copy in $work (its output in numora.log) and waits for its
# window, $window; the arguments go to find_numora_window.
start_numora() {
  "$work/numora" >"$work/numora.log" 2>&1 &
  started+=($!)
  window=
  wait_for find_numora_window "$@" || { echo "FAIL: no Numora window"; cat "$work/numora.log"; exit 1; }
}

clipboard_is() {
  clipboard=$(xclip -o -selection clipboard 2>/dev/null)
  [ "$clipboard" = "$1" ]
}

# Waits for the clipboard to hold WANT; says what copied it (WHAT) when given.
# A miss sets fail=1 and the test goes on.
expect_clipboard() {
  local want=$1 what=${2:-}
  if wait_for clipboard_is "$want"; then
    if [ -n "$what" ]; then echo "ok: $what copies $want"; else echo "ok: clipboard is $want"; fi
  else
    if [ -n "$what" ]; then
      echo "FAIL: $what: clipboard is '$clipboard', expected '$want'"
    else
      echo "FAIL: clipboard is '$clipboard', expected '$want'"
    fi
    fail=1
  fi
}
