#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The search provider as the two shells find and call it: the registration
# files read the way GNOME Shell and KRunner read them (GLib key files), then
# gdbus calls with the names those files give, on the private session bus this
# runs in (dbus-run-session), which activates the provider from its
# activation file. The acceptance case: 0xFF*3 through both interfaces.
# Usage: shell_calls_check.py SEARCH_PROVIDER_INI RUNNER_DESKTOP SERVICE_FILE DATA_DIR
import os
import subprocess
import sys

from gi.repository import GLib

ini_path, runner_path, service_path, data_dir = sys.argv[1:5]
faults = []


def check(ok, what):
    if not ok:
        faults.append(what)
        print("FAIL:", what)


def key_file(path):
    kf = GLib.KeyFile()
    kf.load_from_file(path, GLib.KeyFileFlags.NONE)
    return kf


# GNOME Shell (remoteSearch.js): the group, the desktop id of an installed
# application, the bus name and object path, and a version of at least 2.
gnome = key_file(ini_path)
group = "Shell Search Provider"
desktop_id = gnome.get_string(group, "DesktopId")
bus_name = gnome.get_string(group, "BusName")
object_path = gnome.get_string(group, "ObjectPath")
check(gnome.get_integer(group, "Version") >= 2, "Version is below 2")
check(os.path.isfile(os.path.join(data_dir, desktop_id)), f"no desktop file {desktop_id}")
check(GLib.Variant.is_object_path(object_path), f"{object_path} is no object path")
check("DefaultDisabled" not in gnome.get_keys(group)[0] or not gnome.get_boolean(group, "DefaultDisabled"),
      "disabled by default")
# The desktop file id is the AppStream id, as the metadata's launchable says.
with open(os.path.join(data_dir, "numora.metainfo.xml"), encoding="utf-8") as f:
    metainfo = f.read()
check(f"<id>{desktop_id.removesuffix('.desktop')}</id>" in metainfo, "AppStream id differs")
check(f'<launchable type="desktop-id">{desktop_id}</launchable>' in metainfo,
      "the metainfo launches another desktop file")

# KRunner (the D-Bus runner's plugin metadata).
runner = key_file(runner_path)
entry = "Desktop Entry"
check(runner.get_string(entry, "X-Plasma-API") == "DBus", "X-Plasma-API is not DBus")
check("Plasma/Runner" in runner.get_string_list(entry, "X-KDE-ServiceTypes"), "not a runner")
check(runner.get_string(entry, "X-KDE-PluginInfo-Name") != "", "no plugin name")
check(runner.get_string(entry, "X-Plasma-DBusRunner-Service") == bus_name,
      "KRunner and GNOME Shell are given different bus names")
check(runner.get_string(entry, "X-Plasma-DBusRunner-Path") == object_path,
      "KRunner and GNOME Shell are given different object paths")

# The bus's activation file.
service = key_file(service_path)
check(service.get_string("D-BUS Service", "Name") == bus_name, "the activation file names another bus name")
check(os.path.basename(service_path) == bus_name + ".service", "the activation file is misnamed")
check(os.path.isabs(service.get_string("D-BUS Service", "Exec").split()[0]), "Exec is not absolute")


def gdbus_call(method, *args):
    out = subprocess.run(["gdbus", "call", "--session", "--dest", bus_name, "--object-path",
                          object_path, "--method", method, *args],
                         capture_output=True, text=True, timeout=20)
    if out.returncode != 0:
        faults.append(f"{method}: {out.stderr.strip()}")
        print("FAIL:", method, out.stderr.strip())
        return None
    return GLib.Variant.parse(None, out.stdout.strip(), None, None).unpack()


want = [("765", "765", "Dec"), ("2FD", "0x2FD", "Hex"), ("1011111101", "01011111101b", "Bin"),
        ("1375", "01375o", "Oct"), ("7.65000000000000000E+0002", "7.65000000000000000E+0002", "Exp"),
        ("0:12:45", "0:12:45", "Time")]

# As GNOME Shell calls: the result set, then the metas of its ids.
got = gdbus_call("org.gnome.Shell.SearchProvider2.GetInitialResultSet", "['0xFF*3']")
if got is not None:
    (ids,) = got
    check(len(ids) == 6, f"GetInitialResultSet gave {ids}")
    got = gdbus_call("org.gnome.Shell.SearchProvider2.GetResultMetas", GLib.Variant("as", ids).print_(False))
    if got is not None:
        (metas,) = got
        shown = [(m["name"], m["clipboardText"], m["description"]) for m in metas]
        check(shown == want, f"GNOME metas: {shown}")
    check(gdbus_call("org.gnome.Shell.SearchProvider2.GetInitialResultSet", "['firefox']") == ([],),
          "a word gave results")

# As KRunner calls: one Match with the whole query.
got = gdbus_call("org.kde.krunner1.Match", "0xFF*3")
if got is not None:
    (matches,) = got
    shown = [(text, props.get("subtext")) for (_, text, _, _, _, props) in matches]
    check(shown == [(t, d) for (t, _, d) in want], f"KRunner matches: {shown}")
got = gdbus_call("org.kde.krunner1.Actions")
check(got is not None and [a[0] for a in got[0]] == ["copy", "open"], f"KRunner actions: {got}")

if faults:
    sys.exit(1)
print("ok: both shells find the provider by its files and get the six rows of 0xFF*3")
