#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Feeds the same arithmetic lines (100,000 by default) to `numora-cli --tsv` and
# to `bc -l`, one process each so that start-up counts, and prints both times
# and their ratio, then the same for lines of functions (one in twenty as
# many); then the start-up alone of each (an empty input), against
# that of /bin/true, the least any process costs to start here.
# Usage: bench/cli_vs_bc.sh [NUMORA_CLI [LINES]]
# Exit status 1 when numora-cli is not at least 6 times as fast as bc (20
# times on lines of functions), or its start-up takes more than half of bc's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/bin/numora-cli}
lines=${2:-100000}
target=6
command -v bc >/dev/null || { echo "cli_vs_bc: bc is not installed (apt-get install bc)" >&2; exit 2; }
[ -x "$cli" ] || { echo "cli_vs_bc: no executable $cli (build first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sums, products and quotients of integers and decimals with brackets: the
# syntax both programs read the same way.
awk -v n="$lines" 'BEGIN {
    srand(20240521)
    for (i = 0; i < n; i++) {
        a = int(rand() * 10000); b = int(rand() * 1000) / 10; c = int(rand() * 97) + 1
        d = int(rand() * 500); e = int(rand() * 89) + 11
        k = i % 4
        if (k == 0) printf "%d + %s * %d\n", a, b, c
        else if (k == 1) printf "(%d - %s) / %d\n", a, b, c
        else if (k == 2) printf "%s * (%d + %d) - %d / %d\n", b, a, d, c, e
        else printf "((%d + %s) * %d - %d) / (%d + %s)\n", a, b, c, d, e, b
    }
}' > "$work/input"

run_ns() { # wall time of one run of "$@" over the input, output kept in $work/out
    local start end
    start=$(date +%s%N)
    "$@" < "$work/input" > "$work/out"
    end=$(date +%s%N)
    echo $((end - start))
}

# The two programs take turns, so that a busy moment of the machine falls on
# both; the best of seven runs of each counts.
cli_ns=0 bc_ns=0
for _ in 1 2 3 4 5 6 7; do
    t=$(run_ns "$cli" --tsv)
    if [ "$cli_ns" -eq 0 ] || [ "$t" -lt "$cli_ns" ]; then cli_ns=$t; fi
    ok=$(grep -c '^ok' "$work/out" || true)
    if [ "$ok" -ne "$lines" ]; then
        echo "cli_vs_bc: numora-cli answered only $ok of $lines lines" >&2
        exit 2
    fi
    t=$(run_ns bc -l)
    if [ "$bc_ns" -eq 0 ] || [ "$t" -lt "$bc_ns" ]; then bc_ns=$t; fi
done

status=0
awk -v c="$cli_ns" -v b="$bc_ns" -v n="$lines" -v t="$target" 'BEGIN {
    r = b / c
    printf "%d lines: numora-cli --tsv %.1f ms, bc -l %.1f ms, ratio %.1f (target >= %d: %s)\n",
           n, c / 1e6, b / 1e6, r, t, (r >= t ? "met" : "MISSED")
    exit (r >= t ? 0 : 1)
}' || status=1

# Functions: square roots, sines, cosines, arctangents, logarithms and
# exponentials, each line two of them, in each program's own syntax
# (numora-cli rounds each one correctly to 64 bits, bc -l works to 20 decimals).
flines=$((lines / 20))
ftarget=20
awk -v n="$flines" -v cli="$work/functions.numora" -v bc="$work/functions.bc" 'BEGIN {
    srand(20270101)
    split("SQRT SIN COS ATAN LN EXP", ours, " "); split("sqrt s c a l e", theirs, " ")
    for (i = 0; i < n; i++) {
        f = 1 + int(rand() * 6); g = 1 + int(rand() * 6)
        x = int(rand() * 100000) / 1000 + 0.001; y = int(rand() * 10000) / 1000 + 0.001
        printf "%s(%s) + %s(%s)\n", ours[f], x, ours[g], y > cli
        printf "%s(%s) + %s(%s)\n", theirs[f], x, theirs[g], y > bc
    }
}'
cli_f=0 bc_f=0
for _ in 1 2 3; do
    start=$(date +%s%N); "$cli" --tsv < "$work/functions.numora" > "$work/out"; end=$(date +%s%N)
    t=$((end - start)); if [ "$cli_f" -eq 0 ] || [ "$t" -lt "$cli_f" ]; then cli_f=$t; fi
    start=$(date +%s%N); bc -l < "$work/functions.bc" > /dev/null; end=$(date +%s%N)
    t=$((end - start)); if [ "$bc_f" -eq 0 ] || [ "$t" -lt "$bc_f" ]; then bc_f=$t; fi
done
awk -v c="$cli_f" -v b="$bc_f" -v n="$flines" -v t="$ftarget" 'BEGIN {
    r = b / c
    printf "%d lines of functions: numora-cli --tsv %.1f ms, bc -l %.1f ms, ratio %.1f (target >= %d: %s)\n",
           n, c / 1e6, b / 1e6, r, t, (r >= t ? "met" : "MISSED")
    exit (r >= t ? 0 : 1)
}' || status=1

starts=200
start_ns() { # mean wall time of one start of "$@" with an empty input, best of five rounds
    local best=0 start end t
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        for ((i = 0; i < starts; i++)); do "$@" </dev/null >/dev/null; done
        end=$(date +%s%N)
        t=$(((end - start) / starts))
        if [ "$best" -eq 0 ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}
cli_start=$(start_ns "$cli" --tsv)
bc_start=$(start_ns bc -l)
true_start=$(start_ns /bin/true)
awk -v c="$cli_start" -v b="$bc_start" -v z="$true_start" 'BEGIN {
    r = c / b
    printf "start-up: numora-cli %.2f ms, bc -l %.2f ms, ratio %.2f (target <= 0.5: %s)\n",
           c / 1e6, b / 1e6, r, (r <= 0.5 ? "met" : "MISSED")
    if (r > 0.5) {
        printf "    because starting any process takes %.2f ms here (/bin/true), %.2f of bc'"'"'s start-up;\n",
               z / 1e6, z / b
        printf "    numora-cli'"'"'s own part of its start is %.2f ms, bc'"'"'s %.2f ms\n",
               (c > z ? c - z : 0) / 1e6, (b > z ? b - z : 0) / 1e6
    }
    exit (r <= 0.5 ? 0 : 1)
}' || status=1
exit $status
