#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window against a peer calculator (Debian's speedcrunch), measured from
# outside on Xvfb with the tools of ../shared/tools, alternating A B A B...:
# time from start to the first mapped and painted window, resident memory one
# second later, and key-to-pixels latency until the window stops changing; a
# plain X client (bare_x_client.c) gives the floor of that method.
# Usage: bench/window_vs_peer.sh [NUMORA_EXECUTABLE] [RUNS]
# Needs: Xvfb, gcc, libx11-dev libxext-dev libxtst-dev, speedcrunch.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/deps" bench
numora=${1:-$here/../build/bin/numora}
runs=${2:-5}
tools=${NUMORA_TOOLS:-$here/../../shared/tools}
peer=$(command -v speedcrunch || true)
[ -x "$numora" ] || { echo "no numora executable at $numora" >&2; exit 2; }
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
# A plain X client: the floor of the key-to-pixel method on this display and machine.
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

start_run() { # name program... -> start and memory figures
  local name=$1; shift
  local line
  line=$("$work/t2w" -d 1000 -- "$@")
  echo "$name $(echo "$line" | field map_ms) $(echo "$line" | field content_ms) $(echo "$line" | field rss_kb)" \
    >>"$work/start.txt"
}

key_run() { # name program... -> per-key "last change" medians
  local name=$1; shift
  local line pid win
  line=$("$work/t2w" -k -d 500 -- "$@")
  pid=$(echo "$line" | field pid)
  win=$(echo "$line" | field win)
  sleep 0.5
  "$work/keylat" "$win" '12345' 5 300 | sed -n 's/^key=\(\S*\) *first \([0-9.]*\).*| last \([0-9.]*\).*/\1 \2 \3/p' |
    while read -r key first last; do echo "$name $key $first $last"; done >>"$work/keys.txt"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 0.3
}

for _ in $(seq "$runs"); do
  start_run numora "$work/numora/numora"
  start_run speedcrunch "$peer"
done
for _ in $(seq 2); do
  key_run numora "$work/numora/numora"
  key_run speedcrunch "$peer"
  key_run bare "$work/bare"
done

median() { sort -n | awk '{v[NR]=$1} END {if (NR==0) print "NA"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

echo "Median of $runs alternating runs on Xvfb (start and memory), keys 1 to 5 typed twice five times:"
printf '%-12s %12s %14s %10s %14s %14s\n' program map_ms content_ms rss_kb key_first_ms key_last_ms
for p in numora speedcrunch bare; do
  printf '%-12s %12s %14s %10s %14s %14s\n' "$p" \
    "$(awk -v p=$p '$1==p{print $2}' "$work/start.txt" | median)" \
    "$(awk -v p=$p '$1==p{print $3}' "$work/start.txt" | median)" \
    "$(awk -v p=$p '$1==p{print $4}' "$work/start.txt" | median)" \
    "$(awk -v p=$p '$1==p{print $3}' "$work/keys.txt" | median)" \
    "$(awk -v p=$p '$1==p{print $4}' "$work/keys.txt" | median)"
done
