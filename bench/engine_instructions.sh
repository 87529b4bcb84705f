#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions of one Evaluate and of one plain pass over the same
# text under callgrind (the difference of COUNT calls and none, divided by
# COUNT), and prints their ratio. The counts repeat exactly from run to run,
# so they steer the engine's work where times on a busy machine cannot.
# Usage: bench/engine_instructions.sh [BUILD_DIR [COUNT]]
# Exit status 1 when Evaluate takes more than 5 times the plain pass's
# instructions on the 250 characters of arithmetic.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
count=${2:-200}
tool=$build/bin/numora-engine-count
command -v valgrind >/dev/null || { echo "engine_instructions: valgrind is not installed" >&2; exit 2; }
[ -x "$tool" ] || { echo "engine_instructions: no executable $tool (build first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() { # total instructions of one run of the tool
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$tool" "$@" >/dev/null 2>"$work/log"
    sed -n 's/^summary: //p' "$work/out"
}
per_call() { # instructions of one call: mode, text
    local none many
    none=$(instructions "$1" "$2" 0)
    many=$(instructions "$1" "$2" "$count")
    echo $(((many - none) / count))
}

status=0
for text in long-arithmetic longest corpus; do
    e=$(per_call evaluate "$text")
    p=$(per_call pass "$text")
    awk -v t="$text" -v e="$e" -v p="$p" 'BEGIN {
        r = e / p
        if (t == "long-arithmetic") {
            printf "%-16s Evaluate %7d instructions, plain pass %6d, ratio %.2f (target <= 5: %s)\n",
                   t, e, p, r, (r <= 5 ? "met" : "MISSED")
            exit (r <= 5 ? 0 : 1)
        }
        printf "%-16s Evaluate %7d instructions, plain pass %6d, ratio %.2f\n", t, e, p, r
    }' || status=1
done
exit $status
