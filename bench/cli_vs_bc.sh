#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Feeds the same arithmetic lines (100,000 by default) to `numora-cli --tsv` and
# to `bc -l`, one process each so that start-up counts. The two run in pairs,
# one right after the other, so that a busy moment of the machine falls on
# both; each pair gives one ratio. Output goes to a pipe, a file and /dev/null
# in turn, each reported on its own. Before timing anything, every answer of
# numora-cli is checked against bc's (relative difference under 1e-15): a fast
# wrong answer would make the figures meaningless.
# Then the same for lines of functions (one in twenty as many).
# Usage: bench/cli_vs_bc.sh [NUMORA_CLI [LINES [PAIRS]]]
# Exit status 1 when the median ratio of any output is below 6 (20 on the
# functions), 2 when the answers differ or a program is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/bin/numora-cli}
lines=${2:-100000}
pairs=${3:-7}
target=6
command -v bc >/dev/null || { echo "cli_vs_bc: bc is not installed (apt-get install bc)" >&2; exit 2; }
[ -x "$cli" ] || { echo "cli_vs_bc: no executable $cli (build first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BC_LINE_LENGTH=0 # one line per answer, however long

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

# The answers: numora-cli's exponential form (18 digits) against bc's 20 decimals.
"$cli" --tsv < "$work/input" > "$work/numora.tsv"
bc -l < "$work/input" > "$work/bc.txt"
if ! paste "$work/numora.tsv" "$work/bc.txt" | awk -F'\t' -v n="$lines" '
    $1 != "ok" { printf "line %d: numora-cli: %s\n", NR, $0; bad++; next }
    {
        x = $6 + 0; y = $9 + 0; d = x - y; if (d < 0) d = -d
        m = x < 0 ? -x : x; if ((y < 0 ? -y : y) > m) m = (y < 0 ? -y : y)
        if (d > 1e-15 * m) { if (bad++ < 5) printf "line %d: %s against bc %s\n", NR, $6, $9 }
        if (d > 0 && d / m > worst) worst = d / m
    }
    END {
        if (NR != n) { printf "%d answers for %d lines\n", NR, n; exit 1 }
        printf "answers: all %d agree with bc, largest relative difference %.1e\n", n, worst
        exit bad > 0
    }'; then
    echo "cli_vs_bc: numora-cli and bc disagree" >&2
    exit 2
fi

run_ns() { # output place, program... -> wall time of one run over the input
    local to=$1 start end; shift
    start=$(date +%s%N)
    case $to in
    pipe) "$@" < "$work/input" | cat > /dev/null ;;
    file) "$@" < "$work/input" > "$work/out" ;;
    null) "$@" < "$work/input" > /dev/null ;;
    esac
    end=$(date +%s%N)
    echo $((end - start))
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for _ in $(seq "$pairs"); do
    for to in pipe file null; do
        c=$(run_ns "$to" "$cli" --tsv)
        b=$(run_ns "$to" bc -l)
        echo "$to $c $b" >> "$work/pairs.txt"
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "$lines lines, $pairs pairs for each output; load average $load_before before," \
     "$load_after after, on $(nproc) cores"
status=0
for to in pipe file null; do
    awk -v to="$to" -v t="$target" '
        function sorted(a, n,   i, j, x) {
            for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
        }
        $1 == to { n++; c[n] = $2 / 1e6; b[n] = $3 / 1e6; r[n] = $3 / $2 }
        END {
            sorted(c, n); sorted(b, n); sorted(r, n); m = int((n + 1) / 2)
            printf "to %-9s numora-cli %6.1f %6.1f %6.1f ms, bc -l %6.1f %6.1f %6.1f ms (min median max)\n",
                   (to == "null" ? "/dev/null" : "a " to), c[1], c[m], c[n], b[1], b[m], b[n]
            printf "             bc / numora-cli, paired: %.1f %.1f %.1f (target median >= %d: %s)\n",
                   r[1], r[m], r[n], t, (r[m] >= t ? "met" : "MISSED")
            exit r[m] < t
        }' "$work/pairs.txt" || status=1
done

# Functions: square roots, sines, cosines, arctangents, logarithms and
# exponentials, two on each line, in each program's own syntax (numora-cli
# rounds each one correctly to 64 bits, bc -l works to 20 decimals); one line
# in twenty as many, in pairs to a file.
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
timed_ns() { # input, program... -> wall time of one run
    local in=$1 start end; shift
    start=$(date +%s%N)
    "$@" < "$in" > "$work/out"
    end=$(date +%s%N)
    echo $((end - start))
}
for _ in $(seq "$pairs"); do
    c=$(timed_ns "$work/functions.numora" "$cli" --tsv)
    b=$(timed_ns "$work/functions.bc" bc -l)
    echo "$c $b" >> "$work/function-pairs.txt"
done
awk -v n="$flines" -v t="$ftarget" '
    { k++; c[k] = $1 / 1e6; b[k] = $2 / 1e6; r[k] = $2 / $1 }
    END {
        for (i = 2; i <= k; i++) for (j = i; j > 1 && r[j - 1] > r[j]; j--) { x = r[j]; r[j] = r[j - 1]; r[j - 1] = x }
        m = int((k + 1) / 2)
        printf "%d lines of functions to a file: bc / numora-cli, paired: %.1f %.1f %.1f (target median >= %d: %s)\n",
               n, r[1], r[m], r[k], t, (r[m] >= t ? "met" : "MISSED")
        exit r[m] < t
    }' "$work/function-pairs.txt" || status=1
exit $status
