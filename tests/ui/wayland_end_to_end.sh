#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window under Wayland: numora on Qt's Wayland platform in a headless sway.
# It must appear floating with its own frame, take keys (wtype), copy (wl-paste
# reads 0xFF after Alt+H), move by its title bar and size by its border (a
# virtual pointer drags them),
# and leave the stored position alone: a Wayland program can neither place its
# window nor learn where it is, so WinPos keeps the x and y it had.
# Usage: wayland_end_to_end.sh NUMORA WAYLAND_POINTER SCREENSHOT_DIR
set -u
numora=$1 pointer_tool=$2 shots=$3
. "$(cd "$(dirname "$0")" && pwd)/../support/wait_for.sh"
fail() { echo "FAIL: $*"; [ -f "${work:-}/numora.log" ] && sed 's/^/  numora: /' "$work/numora.log"; exit 1; }
for tool in sway swaymsg wtype wl-paste grim jq; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps test installs it)"
done

work=$(mktemp -d)
cleanup() {
  exec 7>&- 2>/dev/null
  # Each is the program itself (as_user is a prefix); a child of its own goes first.
  for pid in ${app:-} ${helper:-} ${keeper:-} ${compositor:-}; do
    pkill -P "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# sway does not run as root: as root, the whole session runs as nobody.
# as_user is a command prefix, not a function, so that "$!" of a background
# start is the program itself, which cleanup can end.
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  owner=nobody:nogroup
else
  as_user=(env)
  owner=
fi
chmod 755 "$work"
mkdir -p "$work/app" "$work/home" "$work/run"
chmod 700 "$work/run"
# A private copy beside its languages keeps its settings beside it, in $work/app.
cp "$numora" "$work/app/numora"
cp -r "$(dirname "$numora")/lang" "$work/app/lang"
# The build tree's portable marker, where there is one, goes with the copy.
for marker in "$(dirname "$numora")"/numora.portable; do
  [ -e "$marker" ] && cp "$marker" "$work/app/"
done
cp "$pointer_tool" "$work/pointer"
# Stored: height 221, width 560, y 100, x 50 (little-endian 32-bit each).
stored_xy=6400000032000000
printf '[Abax]\nWinPos=hex:dd00000030020000%s\n' "$stored_xy" >"$work/app/numora.ini"
cat >"$work/sway.conf" <<'CONF'
xwayland disable
output HEADLESS-1 resolution 1024x768 position 0 0
for_window [app_id="numora"] floating enable
CONF
mkfifo "$work/pointer.in"
[ -n "$owner" ] && chown -R "$owner" "$work"

export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" LANG=C.UTF-8
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM
"${as_user[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
compositor=$!
sway_ready() {
  socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-? 2>/dev/null | head -1)
  ipc=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1)
  [ -n "$socket" ] && [ -n "$ipc" ]
}
wait_for sway_ready || { cat "$work/sway.log"; fail "sway did not start"; }
export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc

# The pointer comes first, so that the window finds it on the seat.
"${as_user[@]}" "$work/pointer" 1024 768 <"$work/pointer.in" >"$work/pointer.out" 2>&1 &
helper=$!
exec 7>"$work/pointer.in"
wait_for grep -q ready "$work/pointer.out" || fail "no virtual pointer: $(cat "$work/pointer.out")"

# A keyboard that stays on the seat for the whole run, as a user's does: the
# window is active, and the keyboards of the wtype runs below come and go
# beside it.
"${as_user[@]}" wtype -s 600000 >/dev/null 2>&1 &
keeper=$!

# Under the sanitizers: Qt's Wayland plugin leaves its clipboard and display
# objects to the end of the process (the X11 and offscreen runs check our leaks).
QT_QPA_PLATFORM=wayland ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "${as_user[@]}" "$work/app/numora" >"$work/numora.log" 2>&1 &
app=$!
node() { "${as_user[@]}" swaymsg -t get_tree | jq -c '[.. | objects | select(.app_id? == "numora")][0]'; }
rect() { node | jq -r '.rect | "\(.x) \(.y) \(.width) \(.height)"'; }
window_shown() {
  kill -0 "$app" 2>/dev/null || fail "numora ended"
  [ "$(node)" != null ] && [ "$(node | jq '.rect.width')" -gt 0 ]
}
wait_for window_shown
[ "$(node)" != null ] || fail "no Numora window in sway"
[ "$(node | jq -r .type)" = floating_con ] || fail "the window is not floating: $(node)"
[ "$(node | jq -r .name)" = Numora ] || fail "the window's title is $(node | jq -r .name)"
read -r x y w h <<<"$(rect)"
echo "ok: window at $x,$y, $w x $h"

# Its own frame: the title bar stands out from the client and from the desktop.
pixel() { "${as_user[@]}" grim -g "$1,$2 1x1" -t ppm - | tail -c 3 | od -An -tx1 | tr -d ' \n'; }
frame_drawn() {
  title=$(pixel $((x + 40)) $((y + 10)))
  client=$(pixel $((x + 20)) $((y + h - 12)))
  desktop=$(pixel 5 5)
  [ "$title" != "$client" ] && [ "$title" != "$desktop" ] && [ "$client" != "$desktop" ]
}
wait_for frame_drawn
[ "$title" != "$client" ] && [ "$title" != "$desktop" ] ||
  fail "no title bar drawn (title $title, client $client, desktop $desktop)"
echo "ok: its own frame (title bar $title, client $client, desktop $desktop)"

# Keys and the clipboard. Each wtype run is a new keyboard, whose first key event
# the client may not see; a Shift press takes that place.
clipboard_is() {
  got=$("${as_user[@]}" wl-paste -n 2>/dev/null)
  [ "$got" = "$1" ]
}
expect_clipboard() {
  got=
  wait_for clipboard_is "$1" || fail "clipboard is '$got', expected '$1'"
  echo "ok: clipboard is $1"
}
"${as_user[@]}" wtype -k Shift_L '200 + 55'
"${as_user[@]}" wtype -k Shift_L -M alt h -m alt
expect_clipboard 0xFF
"${as_user[@]}" wtype -k Shift_L -M alt b -m alt
expect_clipboard 011111111b

# Moving by the title bar: the compositor moves the window as the pointer drags
# it by (-100, +50). It follows from the moment the window's move request
# arrives, a step or two into the drag on a loaded machine: at least half.
echo "move $((x + 40)) $((y + 10))" >&7
echo "drag $((x - 60)) $((y + 60))" >&7
followed() {
  read -r nx ny _ _ <<<"$(rect)"
  [ "$nx" -le $((x - 50)) ] && [ "$ny" -ge $((y + 25)) ]
}
wait_for followed
[ "$nx" -le $((x - 50)) ] && [ "$ny" -ge $((y + 25)) ] ||
  fail "the window did not follow the title bar: $x,$y -> $nx,$ny"
wait_for grep -q 'done drag' "$work/pointer.out"
echo "ok: moved by its title bar to $nx,$ny"

# Sizing by the right border: the width is the user's (the height is fixed).
read -r x y w h <<<"$(rect)"
echo "move $((x + w - 2)) $((y + h / 2))" >&7
echo "drag $((x + w + 78)) $((y + h / 2))" >&7
two_drags_done() { [ "$(grep -c 'done drag' "$work/pointer.out")" -ge 2 ]; }
wait_for two_drags_done
read -r _ _ nw nh <<<"$(rect)"
[ "$nw" -ge $((w + 40)) ] && [ "$nh" -eq "$h" ] ||
  fail "the right border did not size the window: $w x $h -> $nw x $nh"
echo "ok: sized by its border to $nw x $nh"

mkdir -p "$shots"
"${as_user[@]}" grim -t png - >"$shots/numora-wayland.png" || fail "grim took no screenshot"
[ "$(head -c 4 "$shots/numora-wayland.png" | od -An -tx1 | tr -d ' ')" = 89504e47 ] ||
  fail "the screenshot is no PNG"
echo "ok: screenshot in $shots/numora-wayland.png"

# Alt+F4 closes as the user does; the settings are written then.
"${as_user[@]}" wtype -k Shift_L -M alt -k F4 -m alt
app_ended() { ! kill -0 "$app" 2>/dev/null; }
wait_for app_ended
kill -0 "$app" 2>/dev/null && fail "Alt+F4 did not close the window"
wait "$app" || fail "numora exited with $?"
app=
winpos=$(sed -n 's/^WinPos=hex://p' "$work/app/numora.ini")
[ ${#winpos} -eq 32 ] || fail "no WinPos written: $(cat "$work/app/numora.ini")"
[ "${winpos:16:16}" = "$stored_xy" ] ||
  fail "the stored position was overwritten: WinPos $winpos (x and y were $stored_xy)"
width=$(printf '%02x%02x0000' $((nw & 255)) $((nw >> 8)))
[ "${winpos:8:8}" = "$width" ] || fail "WinPos $winpos does not keep the width $nw"
echo "ok: WinPos $winpos keeps the stored x and y, and the new width"
