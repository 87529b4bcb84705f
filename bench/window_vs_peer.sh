#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window against its floor and its peer, measured from outside on Xvfb
# with the tools of ../shared/tools, the programs taking turns A B C A B C...:
# time from start to the first mapped and painted window, resident memory a
# second later, and key-to-pixel latency until the window stops changing.
# The floor is the simplest Qt 6 window of the same shape and size
# (bare_qt_window.cpp, built beside numora); the peer is Debian's speedcrunch;
# a plain X client without a toolkit (bare_x_client.c) is shown for the keys,
# for information. Prints min, median and max of each figure, the machine's
# load, and the ratios of the medians to the floor and to the peer.
# Usage: bench/window_vs_peer.sh [NUMORA_EXECUTABLE [RUNS]]
# Needs: Xvfb, gcc, libx11-dev libxext-dev libxtst-dev, speedcrunch.
# Exit status 1 when the start takes more than 1.1 times the floor's, or the
# memory more than 1.05 times.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/deps" bench
numora=${1:-$here/../build/bin/numora}
runs=${2:-9}
floor=$(dirname "$numora")/numora-bare-qt-window
tools=${NUMORA_TOOLS:-$here/../../shared/tools}
peer=$(command -v speedcrunch || true)
[ -x "$numora" ] || { echo "no numora executable at $numora" >&2; exit 2; }
[ -x "$floor" ] || { echo "no bare Qt window at $floor (build the benchmarks)" >&2; exit 2; }
[ -n "$peer" ] || { echo "speedcrunch is not installed (apt-get install speedcrunch)" >&2; exit 2; }

work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

gcc -O2 -o "$work/t2w" "$tools/t2w.c" -lX11
gcc -O2 -o "$work/keylat" "$tools/keylat.c" -lX11 -lXext -lXtst
gcc -O2 -o "$work/bare" "$here/bare_x_client.c" -lX11

# Each program gets its own settings folder, and numora a private copy beside
# its languages so that it writes its profile there.
mkdir -p "$work/numora" "$work/home"
cp "$numora" "$work/numora/numora"
cp -r "$(dirname "$numora")/lang" "$work/numora/lang"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config LANG=en_US.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p"; }

start_run() { # name program... -> one line of start and memory figures
  local name=$1; shift
  local line
  line=$("$work/t2w" -d 1000 -- "$@" 2>/dev/null)
  echo "$name $(echo "$line" | field content_ms) $(echo "$line" | field rss_kb)" >>"$work/start.txt"
}

key_run() { # name program... -> one line per key and trial: first and last change
  local name=$1; shift
  local line pid win
  line=$("$work/t2w" -k -d 500 -- "$@" 2>/dev/null)
  pid=$(echo "$line" | field pid)
  win=$(echo "$line" | field win)
  sleep 0.5
  "$work/keylat" "$win" '12345' 5 300 |
    sed -n 's/^trial=[0-9]* key=\S* first_ms=\([0-9.]*\) last_ms=\([0-9.]*\)/\1 \2/p' |
    while read -r first last; do echo "$name $first $last"; done >>"$work/keys.txt"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 0.3
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for _ in $(seq "$runs"); do
  start_run numora "$work/numora/numora"
  start_run floor "$floor"
  start_run speedcrunch "$peer"
done
for _ in $(seq 2); do
  key_run numora "$work/numora/numora"
  key_run floor "$floor"
  key_run speedcrunch "$peer"
  key_run x-client "$work/bare"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# min median max of column $2 of the rows of program $1 in file $3
stats() {
  awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$3" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "NA NA NA";
         else printf "%s %s %s\n", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR] }'
}

echo "Xvfb, $runs alternating starts, keys 1 to 5 typed five times in two sessions;"
echo "load average $load_before before, $load_after after, on $(nproc) cores"
status=0
report() { # title column file unit target(0: none)
  local title=$1 col=$2 file=$3 unit=$4 target=$5
  printf '\n%s (%s): min median max\n' "$title" "$unit"
  local p ours floor_median peer_median
  for p in numora floor speedcrunch x-client; do
    [ "$file" = "$work/start.txt" ] && [ "$p" = x-client ] && continue
    printf '  %-12s %s\n' "$p" "$(stats "$p" "$col" "$file")"
  done
  ours=$(stats numora "$col" "$file" | cut -d' ' -f2)
  floor_median=$(stats floor "$col" "$file" | cut -d' ' -f2)
  peer_median=$(stats speedcrunch "$col" "$file" | cut -d' ' -f2)
  awk -v o="$ours" -v f="$floor_median" -v s="$peer_median" -v t="$target" 'BEGIN {
    if (f == "NA" || o == "NA" || f == 0 || s == 0) { print "  (no figures)"; exit 1 }
    r = o / f
    if (t > 0) printf "  numora / floor %.2f (target <= %s: %s), numora / speedcrunch %.2f\n",
                      r, t, (r <= t ? "met" : "MISSED"), o / s
    else printf "  numora / floor %.2f, numora / speedcrunch %.2f\n", r, o / s
    exit (t > 0 && r > t)
  }' || status=1
}
report "start to painted window" 2 "$work/start.txt" ms 1.1
report "resident memory after start" 3 "$work/start.txt" kB 1.05
report "key to first changed pixel" 2 "$work/keys.txt" ms 0
report "key to last changed pixel" 3 "$work/keys.txt" ms 0
exit $status
