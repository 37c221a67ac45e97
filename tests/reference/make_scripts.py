#!/usr/bin/env python3
# Writes the scripts of the reference pictures: every button and key, the views and key names, and a
# fixed pseudo-random one (its own linear congruential generator, so every machine writes the same
# lines).
#   make_scripts.py DIR          writes DIR/controls.script, DIR/views.script and DIR/random.script
#   make_scripts.py --check DIR  exits 1 when the files in DIR differ from what it writes
import os
import sys

CONTROL_KEYS = ["+", "-", "/", "*", ",", ".", "1", "7", "2", "8", "3", "9"]
MOVE_KEYS = ["up", "down", "left", "right", "home", "end", "pgdn", "del"]


def controls():
    """Every button at a few positions (on the picture, on its edges and beyond it), every key that
    does something, each several times, the keys that do nothing, and the extended keys given by code."""
    lines = ["# Every button and key, a picture after each step."]
    count = 0

    def save():
        nonlocal count
        count += 1
        lines.append("save controls-%03d.png" % count)

    lines.append("mouse 160 100")
    save()
    for button in range(8):
        for x, y in [(40, 20), (0, 0), (319, 199), (200, 150), (330, 210), (65535, 65535), (100, 60)]:
            lines.append("mouse %d %d %d" % (x, y, button))
            save()
    lines.append("mouse 160 100 4")
    lines.append("mouse 20 30 1")
    save()
    for key in CONTROL_KEYS:
        for _ in range(3):
            lines.append("key " + key)
            save()
    for key in MOVE_KEYS:
        for _ in range(3):
            lines.append("key " + key)
            save()
    for key in ["pgup", "ins", "enter", "space", "a", "~", "!", "0", "code:13", "code:200", "scan:59",
                "scan:133", "scan:255"]:
        lines.append("key " + key)
        save()
    # The extended keys given as a code 0 and a scan code, the second on a later line.
    for scan in [72, 80, 75, 77, 71, 79, 83, 81]:
        lines.append("key code:0 scan:%d" % scan)
        save()
        lines.append("key code:0")
        lines.append("key code:%d" % scan)
        save()
    # Many keys on one line: more than the keyboard buffer holds.
    lines.append("key " + " ".join(["left"] * 20 + ["+"] * 5))
    for _ in range(6):
        save()
        lines.append("mouse 160 100")
    # Eye steps far past their usual range, then back.
    lines.append("key " + " ".join(["."] * 40))
    for _ in range(3):
        save()
        lines.append("mouse 160 100")
    lines.append("key " + " ".join([","] * 80))
    for _ in range(3):
        save()
        lines.append("mouse 160 100")
    return "\n".join(lines) + "\n"


def views():
    """The view and release lines (whole and partial views, decimals, negative angles, a view after
    a held button), key names in other spellings and cases, and comments after commands."""
    lines = ["# Views, key names and comments after commands, a picture after each step."]
    count = 0

    def save(comment=""):
        nonlocal count
        count += 1
        lines.append("save views-%03d.png%s" % (count, comment))

    for view in ["0 0 60", "90 0 60", "0 90 60", "0 180 60", "-30 200.5 75", "45 -30 40 120",
                 "359.75 6 60", "1 6 60 179"]:
        lines.append("view " + view)
        save()
    lines.append("view 10 20 45  # a view keeps the focal length when not given")
    save("   # and so does a save")
    # A held button turns the view back on every poll; a release lets the next view stand.
    lines.append("mouse 45 0 1")
    save()
    lines.append("view 120 30 60")
    save()
    lines.append("release")
    lines.append("view 120 30 60")
    save()
    for keys in ["PageUp Prior pgup", "PageDown Next PGDN", "Insert INS", "Delete del", "HOME End",
                 "Plus PLUS Minus", "Asterisk Slash", "Comma Period period", "Up down LEFT Right",
                 "Tab BackSpace Space Return", "F1 f10"]:
        lines.append("key " + keys + "   # " + keys.lower())
        save()
    lines.append("mouse 160 100 2 # the light")
    save()
    lines.append("mouse 100 60 2")
    save()
    lines.append("release")
    lines.append("view 0 180 60 179")
    save()
    return "\n".join(lines) + "\n"


class Lcg:
    """The 32-bit generator of Numerical Recipes; the high bits give the draws."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, bound):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) * bound >> 24


def random_script(seed=20240518, events=300):
    rng = Lcg(seed)
    lines = ["# %d pseudo-random events (seed %d), a picture after each." % (events, seed)]
    keys = CONTROL_KEYS + MOVE_KEYS + ["pgup", "ins", "a", "space"]
    for n in range(1, events + 1):
        kind = rng.next(10)
        if kind < 6:
            x = rng.next(400) if rng.next(20) else rng.next(65536)
            y = rng.next(260) if rng.next(20) else rng.next(65536)
            button = [0, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7][rng.next(11)]
            lines.append("mouse %d %d %d" % (x, y, button))
        else:
            count = 1 + rng.next(3)
            lines.append("key " + " ".join(keys[rng.next(len(keys))] for _ in range(count)))
        lines.append("save random-%03d.png" % n)
    return "\n".join(lines) + "\n"


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == "--check"
    if check:
        args = args[1:]
    if len(args) != 1:
        sys.exit("usage: make_scripts.py [--check] DIR")
    wanted = {"controls.script": controls(), "views.script": views(), "random.script": random_script()}
    stale = []
    for name, text in wanted.items():
        path = os.path.join(args[0], name)
        if check:
            try:
                with open(path, encoding="ascii") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="ascii") as f:
                f.write(text)
    if stale:
        sys.exit("not what make_scripts.py writes: " + ", ".join(stale))


if __name__ == "__main__":
    main()
