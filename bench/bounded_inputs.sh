#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory and time of numora-cli and the window against inputs nobody
# chose: a line without end, a line of 1 GB, and language, help and profile
# files of 2 GB (sparse: they cost no disk). Each figure is compared with the
# same program on ordinary input; the ceilings are 16 MB more memory, for the
# 1 GB line 1.5 times the time of the simplest program that reads it too
# (wc -l, the two taking turns: the pipe's own cost, which a loaded machine
# stretches, falls on both), and for the 2 GB files, which must be refused
# without being read, 0.25 s (a start takes milliseconds even on a loaded
# machine; reading a quarter of such a file takes longer). The window's start
# is timed by bench/window_vs_peer.sh; here it runs on Qt's offscreen
# platform for two seconds, for its memory.
# Usage: bench/bounded_inputs.sh [BUILD_BIN]
# Exit status 1 when a ceiling is exceeded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/bin}
[ -x "$bin/numora-cli" ] || { echo "bounded_inputs: no $bin/numora-cli (build first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "bounded_inputs: needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
memory_ceiling_kb=$((16 * 1024))
time_ceiling=0.25
line_ratio_ceiling=1.5
status=0

# A private copy of the programs beside their own language folders.
mkdir -p "$work/app" "$work/big"
cp -r "$bin/lang" "$work/app/"
cp "$bin/numora-cli" "$work/app/"
[ -x "$bin/numora" ] && cp "$bin/numora" "$work/app/" && cp "$bin/numora.portable" "$work/app/"
cp -r "$work/app/." "$work/big/"
for f in "$work"/big/lang/*/numora.msg "$work"/big/lang/*/window.msg "$work"/big/lang/*/numora.hlp; do
  [ -f "$f" ] && truncate -s 2G "$f"
done
truncate -s 2G "$work/big/numora.ini"

# peak KB and seconds of a command: "KB SECONDS"
measure() {
  /usr/bin/time -f "%M %e" -o "$work/time" "$@" >/dev/null 2>&1 || true
  cat "$work/time" | tail -1
}

# name baseline-kb kb seconds [untimed]: the time ceiling holds for what
# must answer at once, not for reading a gigabyte.
report() {
  local name=$1 base=$2 kb=$3 secs=$4 verdict=within
  if [ $((kb - base)) -gt $memory_ceiling_kb ]; then verdict=OVER; status=1; fi
  if [ -z "${5:-}" ] && awk -v s="$secs" -v c="$time_ceiling" 'BEGIN { exit !(s > c) }'; then
    verdict=OVER; status=1
  fi
  printf '%-48s %7d KB (%+6d KB)  %5s s  %s\n' "$name" "$kb" $((kb - base)) "$secs" "$verdict"
}

export LANG=en_US.UTF-8
read -r base _ < <(measure "$work/app/numora-cli" --tsv 1+1)
printf '%-48s %7d KB\n' "numora-cli --tsv 1+1 (the usual size)" "$base"

line_kb=0
for _ in 1 2 3; do
  read -r kb secs < <(measure sh -c "head -c 1G /dev/zero | '$work/app/numora-cli' --tsv")
  [ "$kb" -gt "$line_kb" ] && line_kb=$kb
  echo "numora $secs" >>"$work/line_times"
  read -r _ secs < <(measure sh -c "head -c 1G /dev/zero | wc -l")
  echo "wc $secs" >>"$work/line_times"
done
report "a line of 1 GB of NUL bytes (memory)" "$base" "$line_kb" - untimed
awk -v c="$line_ratio_ceiling" '
    function median(a, n,   i, j, x) {
        for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
        return a[int((n + 1) / 2)]
    }
    $1 == "numora" { n[++nn] = $2 } $1 == "wc" { w[++nw] = $2 }
    END {
        a = median(n, nn); b = median(w, nw); r = b > 0 ? a / b : 0
        printf "%-48s %5.2f s, wc -l %5.2f s: %.2f times  %s\n", "the 1 GB line, medians of 3 turns", a, b, r,
               (r <= c ? "within" : "OVER")
        exit r > c
    }' "$work/line_times" || status=1
read -r kb secs < <(measure timeout -s KILL 3 "$work/app/numora-cli" --tsv </dev/zero)
report "/dev/zero for 3 s (a line without end)" "$base" "$kb" - untimed
read -r kb secs < <(measure "$work/app/numora-cli" --check-messages "$work/big/lang/en/numora.msg")
report "--check-messages on a 2 GB message file" "$base" "$kb" "$secs"
read -r kb secs < <(measure "$work/big/numora-cli" --tsv 1/0)
report "numora-cli with a 2 GB message file" "$base" "$kb" "$secs"

if [ -x "$work/app/numora" ]; then
  # The window on the offscreen platform, ended once it has shown itself.
  export QT_QPA_PLATFORM=offscreen
  read -r wbase wsecs < <(measure timeout -s INT 2 "$work/app/numora")
  printf '%-48s %7d KB\n' "the window, 2 s (the usual size)" "$wbase"
  read -r kb secs < <(measure timeout -s INT 2 "$work/big/numora")
  report "the window with 2 GB language and profile files" "$wbase" "$kb" - untimed
fi
exit $status
