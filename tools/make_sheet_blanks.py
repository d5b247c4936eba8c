"""Writes a plain status-bar button sheet, so that an installation is
complete before the real picture is drawn by its own generator."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngwrite import write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "Cards")


def plain(path, width, height, rgb):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        return
    write_png(path, width, height, [bytes(rgb) * width for _ in range(height)])


if __name__ == "__main__":
    plain(os.path.join(ROOT, "allbutts.png"), 5 * 40, 3 * 11 * 20, (192, 192, 192))
