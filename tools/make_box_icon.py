#!/usr/bin/env python3
"""Draws the message box's icon, 32 x 32, into assets/Pictures/boxicon.png:
the game's own emblem (two cards on green felt above a pegboard strip), the
same picture for every kind of box. A sign of one kind (an "i" for
information) would be wrong on the boxes of another ("You Can't Do That",
a question, a failure). Deterministic.

    python3 tools/make_box_icon.py [output folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icon import render  # noqa: E402
from pngwrite import write_png  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Pictures")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "boxicon.png"), 32, 32, render(32), alpha=True)


if __name__ == "__main__":
    main()
