# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in the running calculator, read over AT-SPI.

Types an expression key by key with xdotool and checks the six result rows'
names and texts, the change events they send, the error message that Enter
puts in the top row, the names of the frame's buttons, of the input line and
its text field and of the drop-down arrow, the event of the list opening, the
system menu (its help item an item, not a separator) and its submenu, and the
help window.
Usage: screen_reader_probe.py  (DISPLAY and the session bus set; numora running)
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 30.0
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, what):
    """Pumps events until condition() holds; fails the check after the deadline."""
    end = time.monotonic() + DEADLINE
    while True:
        pump()
        try:
            value = condition()
        except Exception:  # an object may go away while it is read
            value = None
        if value:
            return value
        if time.monotonic() > end:
            check(False, what)
            return None
        time.sleep(0.02)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "numora":
            return app
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


LABELS = ["Dec", "Hex", "Bin", "Oct", "Exp", "Time"]


def rows(app):
    """The result rows, by label: labels inside the client, in reading order."""
    found = {}
    for node in walk(app):
        if node.getRoleName() == "label":
            label = node.name.split(", ")[0]
            if label in LABELS:
                found[label] = node
    return found if len(found) == 6 else None


# Rows by label -> event counts.
name_events = {label: 0 for label in LABELS}
text_events = {label: 0 for label in LABELS}
# The input line's list opening and closing: detail1 of each "showing" change.
list_events = []


def on_showing(event):
    try:
        if event.source.getRoleName() == "list" and event.source.name == "Earlier entries":
            list_events.append(event.detail1)
    except Exception:
        pass


def on_event(event):
    try:
        source = event.source
        if source.getRoleName() != "label":
            return
        label = source.name.split(", ")[0]
    except Exception:
        return
    if label not in name_events:
        return
    if event.type.startswith("object:property-change:accessible-name"):
        name_events[label] += 1
    elif event.type.startswith("object:text-changed:insert"):
        text_events[label] += 1


def main():
    app = wait_for(find_app, "the calculator shows up on the accessibility bus")
    if not app:
        return 1
    found = wait_for(lambda: rows(app), "six result rows, one per button")
    if not found:
        return 1
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:text-changed")
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")

    # Typing waits for the input line to have the keyboard.
    wait_for(lambda: any(n.getRoleName() == "text" and n.getState().contains(pyatspi.STATE_FOCUSED)
                         for n in walk(app)), "the input line has the focus")

    # Typed key by key: each key changes every row once at most.
    typed = "200+55"
    for ch in typed:
        key({"+": "plus"}.get(ch, ch))
    expected = {
        "Dec": "255", "Hex": "FF", "Bin": "11111111", "Oct": "377",
        "Exp": "2.55000000000000000E+0002", "Time": "0:04:15",
    }
    wait_for(lambda: all(found[l].name == f"{l}, {t}" for l, t in expected.items()),
             "every row reads as its label and its text")
    for label, text in expected.items():
        check(found[label].name == f"{label}, {text}", f"row name {found[label].name!r}")
        check(text_of(found[label]) == text, f"{label} row text {text_of(found[label])!r}")
    wait_for(lambda: all(text_events[l] > 0 and name_events[l] > 0 for l in LABELS),
             "each row announced its changes")
    for label in LABELS:
        check(0 < name_events[label] <= len(typed),
              f"{label}: {name_events[label]} name changes for {len(typed)} keys")
        check(0 < text_events[label] <= len(typed),
              f"{label}: {text_events[label]} text insertions for {len(typed)} keys")

    # A faulty expression blanks the rows; Enter brings the reason to the top row.
    key("plus")
    wait_for(lambda: all(found[l].name == l for l in LABELS), "a faulty expression blanks every row")
    before = text_events["Dec"]
    key("Return")
    wait_for(lambda: found["Dec"].name == "Dec, Operand expected",
             "the error message is read in the top row")
    wait_for(lambda: text_events["Dec"] > before, "the error message is announced")
    check(text_of(found["Hex"]) == "", "the other rows stay blank")

    # The frame's buttons and the drop-down arrow have names.
    names = {(n.getRoleName(), n.name) for n in walk(app)}
    for role, name in [("push button", "System menu"), ("push button", "Minimize"),
                       ("push button", "Show earlier entries"), ("list", "Earlier entries"),
                       ("frame", "Numora"), ("combo box", "Expression"), ("text", "Expression")]:
        check((role, name) in names, f"a {role} named {name!r}")

    # Opening the input line's list (Alt+Down) and closing it (Esc) are told,
    # and the input line reads as expanded while its list is open.
    combo = next((n for n in walk(app) if n.getRoleName() == "combo box"), None)
    check(combo is not None and combo.getState().contains(pyatspi.STATE_EXPANDABLE) and
          combo.getState().contains(pyatspi.STATE_COLLAPSED), "the closed input line is collapsed")
    key("alt+Down")
    wait_for(lambda: 1 in list_events, "opening the list is announced")
    check(combo is not None and combo.getState().contains(pyatspi.STATE_EXPANDED),
          "the open input line reads as expanded")
    key("Escape")
    wait_for(lambda: list_events and list_events[-1] == 0, "closing the list is announced")

    # The system menu, and its submenu, read as menus below its button.
    button = next((n for n in walk(app)
                   if n.getRoleName() == "push button" and n.name == "System menu"), None)
    menu = button[0] if button is not None and button.childCount else None
    check(menu is not None and menu.getRoleName() == "popup menu", "the system menu is a menu")
    if menu is not None:
        items = [c.name for c in menu if c.getRoleName() == "menu item"]
        check(items == ["Restore", "Move", "Size", "Minimize", "Font...", "Close",
                        "About Numora", "Help", "Result rows"], f"system menu items {items}")
        rows_item = next((c for c in menu if c.name == "Result rows"), None)
        submenu = rows_item[0] if rows_item is not None and rows_item.childCount else None
        check(submenu is not None and submenu.getRoleName() == "popup menu",
              "Result rows holds a submenu")
        if submenu is not None:
            check([c.name for c in submenu] == LABELS, f"submenu items {[c.name for c in submenu]}")
            check(all(c.getState().contains(pyatspi.STATE_CHECKED) for c in submenu),
                  "every shown row's item is checked")

    # The help window and its text have names.
    key("F1")

    def help_window():
        for node in app:
            if node.getRoleName() == "frame" and node.name != "Numora":
                for child in walk(node):
                    if child.name == "Help text":
                        return node
        return None

    window = wait_for(help_window, "the help window and its text have names")
    if window:
        check(window.name != "", f"help window named {window.name!r}")
    return 1 if failures else 0


sys.exit(main())
