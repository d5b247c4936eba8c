#!/usr/bin/env python3
"""Checks that no source file includes a header of a higher layer.

The layers and what each may use are listed below, and the folders that make
up each layer: a file's folder says its layer, with no exception for single
files.  A source file under src/ outside every layer folder is an error too.
Includes are written relative to src/.  Prints every offending include and
exits with 1 when there is one.

    check_layers.py [--root DIR] [--layer NAME]   (--layer: only files of that layer)
    check_layers.py --list                        (prints "layer path" for every file;
                                                   the build makes its layer targets from it)
"""
import argparse
import os
import re
import sys

# Bottom to top.  platform_core and foundation link Qt Core only; platform
# holds the facilities that need Qt Gui, Multimedia or the sound libraries.
ORDER = ["platform_core", "platform", "foundation", "rules", "records", "online", "table", "shell", "programs"]
MAY_USE = {
    "platform_core": {"platform_core"},
    "platform": {"platform_core", "platform"},
    "foundation": {"platform_core", "foundation"},
    "rules": {"platform_core", "foundation", "rules"},
    "records": {"platform_core", "foundation", "rules", "records"},
    "online": {"platform_core", "foundation", "rules", "records", "online"},
    "table": {"platform_core", "platform", "foundation", "rules", "records", "online", "table"},
    "shell": {"platform_core", "platform", "foundation", "rules", "records", "online", "table", "shell"},
    "programs": set(ORDER),
}

# The folders of each layer, relative to the repository; every file below a
# folder (and its subfolders) belongs to that folder's layer.
LAYER_FOLDERS = {
    "src/platform/core": "platform_core",
    "src/platform/desktop": "platform",
    "src/foundation": "foundation",
    "src/rules": "rules",
    "src/records": "records",
    "src/online": "online",
    "src/table": "table",
    "src/shell": "shell",
    "src/programs": "programs",
    "tools": "programs",
}
SOURCES = "src"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_./]+\.(?:h|hpp))"')
SOURCE_EXT = (".cpp", ".h", ".hpp")


def layer_of(rel):
    """The layer of a repository path: that of the nearest folder in the table."""
    parts = rel.split("/")
    for depth in range(len(parts) - 1, 0, -1):
        layer = LAYER_FOLDERS.get("/".join(parts[:depth]))
        if layer:
            return layer
    return None


def source_files(root):
    tops = sorted(set(LAYER_FOLDERS) | {SOURCES})
    seen = set()
    for folder in tops:
        for dirpath, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_EXT):
                    rel = os.path.relpath(os.path.join(dirpath, name), root)
                    if rel not in seen:
                        seen.add(rel)
                        yield rel


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--layer", choices=ORDER)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    bad = 0
    for rel in source_files(root):
        mine = layer_of(rel)
        if mine is None:
            print(f"{rel}: in no layer's folder (tools/check_layers.py lists them)")
            bad += 1
            continue
        if args.list:
            print(f"{mine} {rel}")
            continue
        if args.layer and mine != args.layer:
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = f"{SOURCES}/{m.group(1)}"
                if not os.path.exists(os.path.join(root, target)):
                    continue  # a header of the tests, a system or Qt header
                theirs = layer_of(target)
                if theirs is None or theirs not in MAY_USE[mine]:
                    print(f"{rel}:{number}: {mine} includes {m.group(1)} of {theirs or 'no layer'}")
                    bad += 1
    if bad:
        print(f"{bad} include(s) or file(s) outside the layers' order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
