# SPDX-License-Identifier: GPL-3.0-or-later
"""Presses Alt with the keys that carry the given Latin letters, by their key
codes, through the X test extension: the active layout stays as it is, so on a
Russian layout the key of "h" types its Cyrillic letter.
Usage: press_alt_keys.py LETTER|#KEYCODE...   (DISPLAY set)
       press_alt_keys.py --code LETTER   prints the key code that carries LETTER
"""
import sys

from Xlib import X, XK, display
from Xlib.ext import xtest

screen = display.Display()
alt = screen.keysym_to_keycode(XK.string_to_keysym("Alt_L"))


def code_of(key):
    code = int(key[1:]) if key.startswith("#") else screen.keysym_to_keycode(
        XK.string_to_keysym(key))
    if not code:
        sys.exit(f"no key for {key!r}")
    return code


if sys.argv[1:2] == ["--code"]:
    print(f"#{code_of(sys.argv[2])}")
    sys.exit(0)
if not alt:
    sys.exit("no Alt key")
for key in sys.argv[1:]:
    code = code_of(key)
    for kind, key in ((X.KeyPress, alt), (X.KeyPress, code), (X.KeyRelease, code),
                      (X.KeyRelease, alt)):
        xtest.fake_input(screen, kind, key)
    screen.sync()
