#!/usr/bin/env python3
"""Draws the tool bar's button pictures as small SVG files: a rounded tile in
the colour of the button's group (game, online, player, preferences, sound,
program) with a simple white glyph. One file per picture number, named
"button<NN>.svg", into assets/Toolbar/ (or the folder given). Deterministic:
the same bytes on every run.

    python3 tools/make_toolbar_buttons.py [output folder]
"""
import os
import sys

GAME = "#2f7d3a"
ONLINE = "#c26a12"
PLAYER = "#7a4fa8"
PREFS = "#2e62a8"
SOUND = "#a8326e"
PROGRAM = "#5a5f66"
LINKED = "#8a6d1e"

W = "#ffffff"


def card(x, y, w=7, h=10, fill=W, rot=0):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="1.2" fill="{fill}" stroke="#333" stroke-width="0.6"'
            f' transform="rotate({rot} {x + w / 2} {y + h})"/>')


def text(t, size=11, y=14.5, weight="bold"):
    return (f'<text x="10" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="{weight}" fill="{W}"'
            f' text-anchor="middle">{t}</text>')


def arrow_circle(r=5.5):
    # Three quarters of a circle with an arrow head: "again".
    x0, y0 = 10 + r, 10
    x1, y1 = 10, 10 - r
    return (f'<path d="M {x0} {y0} A {r} {r} 0 1 1 {x1} {y1}" fill="none" stroke="{W}" stroke-width="2"/>'
            f'<path d="M {x1 - 0.5} {y1 - 3} L {x1 + 3.5} {y1} L {x1 - 0.5} {y1 + 3} Z" fill="{W}"/>')


def speaker():
    return f'<path d="M 4 8 L 7 8 L 11 4.5 L 11 15.5 L 7 12 L 4 12 Z" fill="{W}"/>'


def waves():
    return (f'<path d="M 13 7 Q 15 10 13 13" fill="none" stroke="{W}" stroke-width="1.4"/>'
            f'<path d="M 15 5 Q 18.5 10 15 15" fill="none" stroke="{W}" stroke-width="1.4"/>')


def note():
    return (f'<ellipse cx="7" cy="14" rx="2.6" ry="2" fill="{W}"/><ellipse cx="14" cy="12.5" rx="2.6" ry="2" fill="{W}"/>'
            f'<path d="M 9.4 14 L 9.4 5 L 16.4 3.5 L 16.4 12.5" fill="none" stroke="{W}" stroke-width="1.4"/>')


def bubble():
    return (f'<rect x="3" y="4" width="14" height="9" rx="3" fill="{W}"/>'
            f'<path d="M 6 12 L 5 16.5 L 10 12.5 Z" fill="{W}"/>')


def head(cx=10, cy=7, scale=1.0, fill=W):
    r = 3 * scale
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>'
            f'<path d="M {cx - 5 * scale} {cy + 9.5 * scale} Q {cx} {cy + 1.5 * scale} {cx + 5 * scale} {cy + 9.5 * scale} Z"'
            f' fill="{fill}"/>')


def globe():
    return (f'<circle cx="10" cy="10" r="6" fill="none" stroke="{W}" stroke-width="1.4"/>'
            f'<ellipse cx="10" cy="10" rx="2.6" ry="6" fill="none" stroke="{W}" stroke-width="1"/>'
            f'<path d="M 4 10 L 16 10" stroke="{W}" stroke-width="1"/>')


def microphone():
    return (f'<rect x="7.5" y="3" width="5" height="9" rx="2.5" fill="{W}"/>'
            f'<path d="M 5 9.5 Q 10 16 15 9.5" fill="none" stroke="{W}" stroke-width="1.4"/>'
            f'<path d="M 10 13 L 10 17 M 7 17 L 13 17" stroke="{W}" stroke-width="1.4"/>')


def gear():
    teeth = "".join(
        f'<rect x="9" y="2.5" width="2" height="3.5" fill="{W}" transform="rotate({a} 10 10)"/>' for a in range(0, 360, 45))
    return teeth + f'<circle cx="10" cy="10" r="5" fill="{W}"/><circle cx="10" cy="10" r="2" fill="{PREFS}"/>'


def house():
    return (f'<path d="M 3 10 L 10 3.5 L 17 10 Z" fill="{W}"/><rect x="5.5" y="10" width="9" height="6.5" fill="{W}"/>'
            f'<rect x="8.7" y="12" width="2.6" height="4.5" fill="{PROGRAM}"/>')


def bulb():
    return (f'<circle cx="10" cy="8" r="4.6" fill="{W}"/><rect x="8" y="12" width="4" height="3.5" fill="{W}"/>'
            f'<path d="M 8 16.5 L 12 16.5" stroke="{W}" stroke-width="1.2"/>')


def pencil():
    return (f'<path d="M 4 16 L 5 12 L 13 4 L 16 7 L 8 15 Z" fill="{W}"/>'
            f'<path d="M 4 16 L 5 12 L 8 15 Z" fill="#f0c060"/>')


def monitor():
    return (f'<rect x="3" y="4" width="14" height="9.5" rx="1" fill="{W}"/><rect x="4.5" y="5.5" width="11" height="6.5"'
            f' fill="{PREFS}"/><path d="M 10 13.5 L 10 16 M 6.5 16.5 L 13.5 16.5" stroke="{W}" stroke-width="1.4"/>')


def mouse():
    return (f'<rect x="6" y="4" width="8" height="12" rx="4" fill="{W}"/>'
            f'<path d="M 10 4 L 10 9 M 6 9 L 14 9" stroke="{PREFS}" stroke-width="1"/>')


def envelope():
    return (f'<rect x="3" y="5.5" width="14" height="9.5" fill="{W}"/>'
            f'<path d="M 3 5.5 L 10 11 L 17 5.5" fill="none" stroke="{PREFS}" stroke-width="1.2"/>')


def palette():
    return (f'<circle cx="10" cy="10" r="6.5" fill="{W}"/><circle cx="7.5" cy="7.5" r="1.6" fill="#d02828"/>'
            f'<circle cx="12.5" cy="7.5" r="1.6" fill="#28a028"/><circle cx="7.5" cy="12.5" r="1.6" fill="#2850d0"/>'
            f'<circle cx="12.5" cy="12.5" r="1.6" fill="#e0c020"/>')


def bolt():
    return f'<path d="M 11.5 2.5 L 5 11 L 9.5 11 L 8 17.5 L 15 8.5 L 10.5 8.5 Z" fill="{W}"/>'


def pegboard():
    holes = "".join(f'<circle cx="{x}" cy="{y}" r="0.9" fill="#4a3010"/>' for y in (8, 12) for x in (5, 8, 11, 14))
    return (f'<rect x="2.5" y="5.5" width="15" height="9" rx="1.5" fill="#d8b070"/>' + holes +
            f'<circle cx="11" cy="8" r="1.5" fill="#d02020"/>')


def bars(n=4):
    return "".join(f'<rect x="{3.5 + 3.4 * k}" y="{15 - 2.8 * (k + 1)}" width="2.4" height="{2.8 * (k + 1)}" fill="{W}"/>'
                   for k in range(n))


def two_arrows():
    return (f'<path d="M 3 7 L 14 7 M 11 4 L 14.5 7 L 11 10" fill="none" stroke="{W}" stroke-width="1.6"/>'
            f'<path d="M 17 13 L 6 13 M 9 10 L 5.5 13 L 9 16" fill="none" stroke="{W}" stroke-width="1.6"/>')


def broken_link():
    return (f'<rect x="2.5" y="7" width="7" height="6" rx="3" fill="none" stroke="{W}" stroke-width="1.6"/>'
            f'<rect x="10.5" y="7" width="7" height="6" rx="3" fill="none" stroke="{W}" stroke-width="1.6"/>'
            f'<path d="M 10 3 L 10 6 M 10 14 L 10 17" stroke="#ffd040" stroke-width="1.6"/>')


def down_arrow():
    return (f'<path d="M 10 3 L 10 12" stroke="{W}" stroke-width="2.4"/>'
            f'<path d="M 5.5 9.5 L 10 14.5 L 14.5 9.5 Z" fill="{W}"/><path d="M 4 16.5 L 16 16.5" stroke="{W}"'
            f' stroke-width="1.6"/>')


def exit_door():
    return (f'<rect x="4" y="3" width="8" height="14" fill="none" stroke="{W}" stroke-width="1.6"/>'
            f'<path d="M 9 10 L 17 10 M 14 7 L 17.2 10 L 14 13" fill="none" stroke="{W}" stroke-width="1.8"/>')


def magnifier():
    return (f'<circle cx="8.5" cy="8.5" r="4.5" fill="none" stroke="{W}" stroke-width="1.8"/>'
            f'<path d="M 12 12 L 16.5 16.5" stroke="{W}" stroke-width="2.4"/>')


def toolbar_glyph(hidden=False):
    out = f'<rect x="3" y="6" width="14" height="8" rx="1" fill="{W}"/>'
    out += "".join(f'<rect x="{4.5 + 4 * k}" y="7.5" width="3" height="5" fill="{PROGRAM}"/>' for k in range(3))
    if hidden:
        out += f'<path d="M 3 3 L 17 17" stroke="#ff5050" stroke-width="2"/>'
    return out


def card_back():
    return (card(6.5, 4.5, 7, 11, fill="#b02030") +
            f'<path d="M 8 6 L 12 10 M 12 6 L 8 10 M 8 10 L 12 14 M 12 10 L 8 14" stroke="{W}" stroke-width="0.6"/>')


def card_face():
    return card(6.5, 4.5, 7, 11) + '<path d="M 10 7.5 L 12 10 L 10 12.5 L 8 10 Z" fill="#c81e28"/>'


def fan():
    return card(4, 5, rot=-18) + card(6.5, 4.5) + card(9, 5, rot=18)


def motion():
    return (card(10, 5, 6, 9) + f'<path d="M 2.5 7 L 8 7 M 3.5 10 L 8 10 M 2.5 13 L 8 13" stroke="{W}" '
            f'stroke-width="1.2"/>')


def rules():
    return "".join(f'<path d="M 4 {5 + 3.3 * k} L 16 {5 + 3.3 * k}" stroke="{W}" stroke-width="1.5"/>' for k in range(4))


# Picture number: (tile colour, glyph).
PICTURES = {
    1: (GAME, fan()),
    2: (GAME, arrow_circle()),
    3: (GAME, arrow_circle(4.5) + text("R", 6.5, 12.3)),
    4: (PROGRAM, exit_door()),
    5: (PROGRAM, text("?", 14, 15.5)),
    6: (SOUND, note()),
    7: (SOUND, bubble()),
    8: (SOUND, speaker() + waves()),
    9: (ONLINE, globe() + text("H", 6, 18.6)),
    10: (ONLINE, globe() + text("G", 6, 18.6)),
    11: (ONLINE, magnifier()),
    12: (PREFS, gear()),
    13: (PROGRAM, down_arrow()),
    14: (PLAYER, head(7, 6.5, 0.8) + head(13, 7.5, 0.8, "#e0d0f0")),
    15: (PLAYER, bars()),
    16: (PREFS, rules()),
    17: (PREFS, text("15", 10, 14)),
    18: (PROGRAM, house()),
    19: (PROGRAM, toolbar_glyph()),
    20: (PROGRAM, toolbar_glyph(hidden=True)),
    28: (PROGRAM, text("i", 14, 15.5, "bold")),
    29: (ONLINE, broken_link()),
    30: (ONLINE, bars()),
    31: (PREFS, motion()),
    32: (PREFS, card_back()),
    33: (PREFS, card_face()),
    34: (PREFS, palette()),
    35: (PREFS, fan()),
    36: (PREFS, envelope()),
    37: (PREFS, mouse()),
    38: (PREFS, note()),
    39: (PREFS, globe()),
    40: (PREFS, pegboard()),
    41: (PREFS, head(fill="#f0d0d0")),
    42: (PREFS, head()),
    43: (PREFS, bolt()),
    45: (PREFS, monitor()),
    46: (PREFS, speaker() + waves()),
    47: (PREFS, bubble()),
    48: (PROGRAM, bulb()),
    49: (PLAYER, pencil()),
    50: (ONLINE, two_arrows()),
    52: (SOUND, microphone()),
    53: (PREFS, microphone()),
}
# The seven linked programs of the suite: a card with the program's number.
for k in range(1, 8):
    PICTURES[20 + k] = (LINKED, card(5.5, 3, 9, 14) + f'<text x="10" y="14" font-family="DejaVu Sans" font-size="9"'
                        f' font-weight="bold" fill="{LINKED}" text-anchor="middle">{k}</text>')


def svg(colour, glyph):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">\n'
            f'<rect x="0.5" y="0.5" width="19" height="19" rx="3.5" fill="{colour}" stroke="#20252a" stroke-width="0.8"/>\n'
            f'{glyph}\n</svg>\n')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Toolbar")
    os.makedirs(out, exist_ok=True)
    for number in sorted(PICTURES):
        colour, glyph = PICTURES[number]
        with open(os.path.join(out, f"button{number:02d}.svg"), "w", newline="\n") as f:
            f.write(svg(colour, glyph))


if __name__ == "__main__":
    main()
