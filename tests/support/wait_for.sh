# SPDX-License-Identifier: GPL-3.0-or-later
# Waiting for a condition with a deadline, for the tests' shell scripts; they
# source this file. The deadline is generous: on a machine loaded by a
# parallel test run a window may take many seconds to appear, and a wait that
# gives up early reports a fault that is not there.

# How long one wait may last, in seconds.
WAIT_SECONDS=30

# Runs the command until it succeeds; fails after WAIT_SECONDS.
wait_for() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
