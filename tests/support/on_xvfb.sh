#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an Xvfb of its own, started as the window's tests start
# theirs (tests/support/xvfb.sh), and answers the command's exit status; the
# server and its scratch folder go when the command ends.
# Usage: on_xvfb.sh COMMAND [ARGUMENT...]
set -u
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
require_tools Xvfb
work=$(mktemp -d)
trap stop_started EXIT
start_xvfb
"$@"
