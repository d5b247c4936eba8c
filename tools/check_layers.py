#!/usr/bin/env python3
"""Checks that no source file includes a header of a higher layer.

The layers and what each may use are listed below; a folder belongs to one
layer unless a file of it is named in FILE_LAYERS.  Prints every offending
include and exits with 1 when there is one.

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

FOLDER_LAYERS = {
    "platform": "platform",
    "settings": "foundation",
    "engine": "rules",
    "scoring": "rules",
    "records": "records",
    "online": "online",
    "display": "table",
    "cards": "table",
    "audio": "table",
    "window": "shell",
    "commands": "shell",
    "preferences": "shell",
    "app": "shell",
    "moothall": "programs",
    "updater": "programs",
    "tools": "programs",
}

# Files (by folder and stem, so a header and its source together) whose layer
# differs from their folder's.
FILE_LAYERS = {
    "platform/deal_random": "platform_core",
    "platform/event_pump": "platform_core",
    "platform/file_check": "platform_core",
    "platform/folders": "platform_core",
    "platform/process_end": "platform_core",
    "platform/registry_store": "platform_core",
    "platform/secrets": "platform_core",
    "moothall/forum_protocol": "foundation",
    "moothall/host_entry": "foundation",
    "app/main": "programs",
    "settings/card_size": "table",
    "settings/card_size_shell": "table",
    "app/app_state": "foundation",
    "app/errors": "foundation",
    "app/helpers": "foundation",
    "app/folders": "foundation",
    "app/waits": "foundation",
    "app/message_box": "foundation",
    "app/rule_prompts": "foundation",
    "app/pointers": "foundation",
    "app/ending": "foundation",
    "app/programs": "foundation",
    "app/pacer": "foundation",
    "app/prompter": "foundation",
    "app/program_control": "foundation",
    "app/error_shell": "foundation",
}

# Files of records/ and cards/ that draw or fill windows: the record windows,
# the player switch, the round's details box and the card designs' lists
# belong to the shell; the scoresheet, the banners and their text drawing to
# the table.
FILE_LAYERS.update({
    "records/league_form": "shell",
    "records/record_windows": "shell",
    "records/restart_form": "shell",
    "records/round_details": "shell",
    "records/scoreboard_form": "shell",
    "records/switch_form": "shell",
    "records/switch_players": "shell",
    "records/banners": "table",
    "records/picture_text": "table",
    "records/scoresheet": "table",
    "cards/card_designs": "shell",
})

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/([A-Za-z0-9_./]+)\.(?:h|hpp)"')


def layer_of(folder, stem):
    return FILE_LAYERS.get(f"{folder}/{stem}", FOLDER_LAYERS.get(folder))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--layer", choices=ORDER)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    bad = 0
    for folder in sorted(FOLDER_LAYERS):
        top = os.path.join(root, folder)
        for dirpath, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".hpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                stem = os.path.splitext(os.path.relpath(path, top))[0]
                mine = layer_of(folder, stem)
                if args.list:
                    print(f"{mine} {rel}")
                    continue
                if args.layer and mine != args.layer:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(1) not in FOLDER_LAYERS:
                            continue
                        theirs = layer_of(m.group(1), m.group(2))
                        if theirs not in MAY_USE[mine]:
                            print(f"{rel}:{number}: {mine} includes {m.group(1)}/{m.group(2)}.h of {theirs}")
                            bad += 1
    if bad:
        print(f"{bad} include(s) reach a layer above or beside their own")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
