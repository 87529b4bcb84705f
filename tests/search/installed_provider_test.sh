#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The search provider as `cmake --install` leaves it: its program beside the
# others, the three registration files where the bus, GNOME Shell and KRunner
# look, naming each other; and the installed copy, activated by its installed
# activation file on a private session bus, answers in the session's language.
# Usage: installed_provider_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

name=org.numora.Numora.SearchProvider
program=$prefix/lib/numora/numora-search-provider
service=$prefix/share/dbus-1/services/$name.service
ini=$prefix/share/gnome-shell/search-providers/org.numora.Numora.search-provider.ini
runner=$prefix/share/krunner/dbusplugins/$name.desktop
for f in "$program" "$service" "$ini" "$runner" "$prefix/lib/numora/lang/de/search.msg"; do
  [ -e "$f" ] || fail "$f is not installed"
done
[ -x "$program" ] || fail "$program is not executable"
[ ! -e "$prefix/bin/numora-search-provider" ] || fail "the bus's program has a link in bin/"
grep -qx "Exec=$program" "$service" || fail "the activation file starts: $(grep Exec= "$service")"
desktop_id=$(sed -n 's/^DesktopId=//p' "$ini")
[ -f "$prefix/share/applications/$desktop_id" ] || fail "GNOME Shell's provider names $desktop_id, which is not installed"
grep -qx "BusName=$name" "$ini" || fail "the provider file names another bus"
grep -qx "X-Plasma-DBusRunner-Service=$name" "$runner" || fail "the runner file names another bus"

cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <servicedir>$prefix/share/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
got=$(LANG=de_DE.UTF-8 dbus-run-session --config-file="$work/session.conf" -- \
  gdbus call --session --dest "$name" --object-path /org/numora/Numora/SearchProvider \
  --method org.kde.krunner1.Match '0xFF*3' 2>"$work/bus.log") || { cat "$work/bus.log" >&2; fail "no answer"; }
case $got in
  *"'Hex:0xFF*3', '2FD', 'numora', 100,"*"'subtext': <'Hex'>"*"'Time:0xFF*3', '0:12:45', 'numora', 100,"*"'subtext': <'Zeit'>"*) ;;
  *) fail "the installed provider answered: $got" ;;
esac
echo "ok: installed, registered and answering in German"
