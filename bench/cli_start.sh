#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# numora-cli's start-up against its floor: an empty program linked as
# numora-cli is (empty_program.c), and bc -l as its peer, all with an empty
# input, started in turn round after round (numora-start-timer). Prints min,
# median and max of one start, page faults, and numora-cli's own part (its
# median beyond the floor's); then, exactly and whatever the load, the
# instructions (callgrind) and system calls (strace) of one start of each.
# Usage: bench/cli_start.sh [BUILD_DIR [ROUNDS]]
# Exit status 1 when numora-cli's own part is more than 100 microseconds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
rounds=${2:-500}
bin=$build/bin
for tool in numora-cli numora-empty-program numora-start-timer; do
    [ -x "$bin/$tool" ] || { echo "cli_start: no $bin/$tool (build the benchmarks)" >&2; exit 2; }
done
command -v bc >/dev/null || { echo "cli_start: bc is not installed (apt-get install bc)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $rounds rounds"
"$bin/numora-start-timer" "$rounds" /dev/null "$bin/numora-empty-program" -- \
    "$bin/numora-cli" --tsv -- "$(command -v bc)" -l -- /bin/true | tee "$work/times"
status=0
awk '{ for (i = NF; i > 1; i--) if ($i == "median") m[NR] = $(i + 1) } # the first, not "median / floor"
     END {
         own = m[2] - m[1]
         printf "numora-cli beyond the floor: %.0f us (target <= 100 us: %s); bc beyond it: %.0f us\n",
                own, (own <= 100 ? "met" : "MISSED"), m[3] - m[1]
         exit own > 100
     }' "$work/times" || status=1

if command -v valgrind >/dev/null && command -v strace >/dev/null; then
    for p in "$bin/numora-empty-program" "$bin/numora-cli --tsv" "$(command -v bc) -l"; do
        # shellcheck disable=SC2086 # the program and its argument
        valgrind --tool=callgrind --callgrind-out-file="$work/cg" $p < /dev/null > /dev/null 2>&1
        # shellcheck disable=SC2086
        calls=$(strace -f -c -o "$work/st" $p < /dev/null > /dev/null 2>&1; awk '$NF == "total" { print $4 }' "$work/st")
        printf '%-22s %8d instructions %4d system calls\n' "$(basename "${p%% *}")" \
            "$(sed -n 's/^summary: //p' "$work/cg")" "$calls"
    done
fi
exit $status
