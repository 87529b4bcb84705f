#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through KRunner's matching engine (KDE Frameworks 5's Runner
# library, what Plasma 5.27's KRunner runs its runners with): it finds
# Numora's runner by the runner file in krunner/dbusplugins, queries it over a
# private session bus that activates the build's provider, and Enter on the
# Hex match copies its clipboard form through Plasma's clipboard service (a
# stand-in in the probe).
# Usage: krunner_end_to_end.sh PROBE_SOURCE_DIR PROBE_BUILD_DIR RUNNER_FILE SESSION_CONF
set -euo pipefail
probe_src=$1 probe_build=$2 runner_file=$3 session_conf=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

# The probe is Qt 5, the build Qt 6: a project of its own.
cmake -S "$probe_src" -B "$probe_build" -DCMAKE_BUILD_TYPE=Release >"$probe_build.log" 2>&1 &&
  cmake --build "$probe_build" -j4 >>"$probe_build.log" 2>&1 || { cat "$probe_build.log"; fail "the probe does not build"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/share/krunner/dbusplugins" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cp "$runner_file" "$work/share/krunner/dbusplugins/"

got=$(env XDG_DATA_DIRS="$work/share:/usr/share" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
  dbus-run-session --config-file="$session_conf" -- \
  "$probe_build/krunner_probe" '0xFF*3' 2FD 2>"$work/log") || { cat "$work/log" >&2; fail "the probe failed"; }
want="runner	org.numora.Numora
match	765	Dec
match	2FD	Hex
match	1011111101	Bin
match	1375	Oct
match	7.65000000000000000E+0002	Exp
match	0:12:45	Time
copied	0x2FD"
[ "$got" = "$want" ] || { cat "$work/log" >&2; fail "KRunner's engine got:"$'\n'"$got"; }
echo "ok: KRunner's engine finds the runner, gets the six rows and copies 0x2FD"
