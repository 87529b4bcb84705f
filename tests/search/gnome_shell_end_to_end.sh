#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through GNOME Shell itself (43, headless, in unsafe mode so that
# the test can look inside it over org.gnome.Shell.Eval): the shell finds the
# provider by its search-provider file and desktop id, the overview's search
# entry gets "0xFF*3", the shell shows the rows the provider (activated on a
# private session bus) answers, and choosing the Hex result puts 0x2FD on the
# clipboard, as a user would see it.
#
# A container or a bootstrapped root has no system bus: a private one stands
# in for it (the shell's calls to the login manager and the like then fail
# softly, as they should).
# The shell takes a provider only when its application is there: the desktop
# file's program is looked up in PATH.
# Usage: gnome_shell_end_to_end.sh SEARCH_PROVIDER_INI DESKTOP_FILE SERVICE_DIR NUMORA_DIR
set -uo pipefail
ini=$1 desktop=$2 service_dir=$3 numora_dir=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/wait_for.sh"
# The shell's own log first, then the fault, on standard output: the
# session's standard error is a log of its own.
fail() {
  [ -n "${work:-}" ] && [ -f "$work/shell.log" ] && tail -30 "$work/shell.log"
  echo "FAIL: $*"
  exit 1
}

work=
shell=
if [ -z "${NUMORA_SHELL_SESSION:-}" ]; then
  # Outside: the scratch folder, the buses, then this script again in the session.
  work=$(mktemp -d)
  system_bus=
  trap '[ -n "$system_bus" ] && kill "$system_bus" 2>/dev/null && wait "$system_bus" 2>/dev/null; rm -rf "$work"' EXIT
  mkdir -p "$work/share/gnome-shell/search-providers" "$work/share/applications" "$work/home" \
           "$work/runtime"
  chmod 700 "$work/runtime"
  cp "$ini" "$work/share/gnome-shell/search-providers/"
  cp "$desktop" "$work/share/applications/"
  policy='<policy context="default"><allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/><allow own="*"/></policy>'
  cat >"$work/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=$work/system_bus</listen>$policy</busconfig>
CONF
  cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir=$work</listen>
  <servicedir>$service_dir</servicedir><standard_session_servicedirs/>$policy</busconfig>
CONF
  dbus-daemon --config-file="$work/system.conf" --nofork --nosyslog 2>"$work/system.log" &
  system_bus=$!
  wait_for test -S "$work/system_bus" || fail "no system bus"
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system_bus
  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_DATA_DIRS=$work/share:/usr/share
  export XDG_CONFIG_HOME=$work/home/.config GSETTINGS_BACKEND=memory LANG=C.UTF-8
  export PATH=$numora_dir:$PATH
  NUMORA_SHELL_SESSION=1 NUMORA_SHELL_WORK=$work dbus-run-session --config-file="$work/session.conf" -- \
    "$0" "$@" 2>"$work/session.log"
  status=$?
  [ $status -eq 0 ] || tail -5 "$work/session.log" >&2
  exit $status
fi

# Inside the session: the shell, then what a user does in it.
work=$NUMORA_SHELL_WORK
# The test is over when this runs: the shell is killed outright, as a loaded
# shell may take its time over SIGTERM, and only its own id is waited for.
trap '[ -n "$shell" ] && kill -9 "$shell" 2>/dev/null && wait "$shell" 2>/dev/null' EXIT
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1024x768 --unsafe-mode \
  >"$work/shell.log" 2>&1 &
shell=$!
eval_js() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null
}
# A shell that starts as a compositor beside a loaded test run (or under the
# sanitizers) may take far longer than a window does.
WAIT_SECONDS=90 wait_for eval_js 1 >/dev/null || fail "GNOME Shell did not start"

providers='Main.overview._overview._controls._searchController._searchResults._providers'
numora="$providers.find(p => p.id === \"org.numora.Numora.desktop\")"
got=$(eval_js "$providers.map(p => p.id).join(\",\")")
case $got in *org.numora.Numora.desktop*) ;; *) fail "the shell has no Numora provider: $got" ;; esac

eval_js 'Main.overview.show(); Main.overview.searchEntry.set_text("0xFF*3"); 1' >/dev/null
shown() {
  got=$(eval_js "Object.values($numora.display._resultDisplays).map(d => d.metaInfo.name + \"=\" + d.metaInfo.description + \"=\" + d.metaInfo.clipboardText).join(\",\")")
  case $got in *0:12:45*|*Oct*) return 0 ;; *) return 1 ;; esac
}
wait_for shown || fail "the overview shows no Numora results: $got"
# The overview lists at most five results of a provider: the first five rows.
want='765=Dec=765,2FD=Hex=0x2FD,1011111101=Bin=01011111101b,1375=Oct=01375o,7.65000000000000000E+0002=Exp=7.65000000000000000E+0002'
case $got in *"$want"*) ;; *) fail "the overview shows: $got" ;; esac

# Choosing the Hex result: the shell copies its clipboard form.
eval_js "$numora.display._resultDisplays[\"Hex:0xFF*3\"].activate(); 1" >/dev/null
copied() {
  eval_js 'global._numoraClip = ""; imports.gi.St.Clipboard.get_default().get_text(imports.gi.St.ClipboardType.CLIPBOARD, (c, t) => { global._numoraClip = t; }); 1' >/dev/null
  got=$(eval_js 'global._numoraClip')
  case $got in *0x2FD*) return 0 ;; *) return 1 ;; esac
}
wait_for copied || fail "the clipboard holds: $got"
echo "ok: GNOME Shell shows Numora's rows of 0xFF*3 and choosing Hex copies 0x2FD"
