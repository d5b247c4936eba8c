#!/usr/bin/env python3
"""Checks that only the rules change the rules' state records.

`Game` (the deal and the round's flags) and `Scoring` (scoring, claims and the
self-playing modes) are owned by the rules (src/rules/).  Every other file
under src/ may read them but never write them: it asks the rules for a change
through one of their named procedures.  A write is an assignment or compound
assignment to a field, ++ or --, a swap, a fill, a copy or a memset into a
field, a writable pointer or reference bound to the record or one of its
fields, or a writable reference to the record's type.  Prints every offending
line and exits with 1 when there is one; there is no exception list.

    check_state_writes.py [--root DIR]
    check_state_writes.py --self-test
"""
import argparse
import os
import re
import sys

RECORDS = ("Game", "Scoring")
RECORD_TYPES = ("GameState", "DealState", "ScoringState")
OWNER = "src/rules"

_REC = r"\b(?:%s)\b" % "|".join(RECORDS)
# A field path: Game.PlayerHand[i].Rank, Scoring.PegScenario[Scoring.PegScenarioCount].Points ...
_INDEX = r"(?:\s*\[(?:[^\[\]]|\[[^\]]*\])*\])"
_FIELD = _REC + r"(?:\s*\.\s*\w+" + _INDEX + r"*)+"

PATTERNS = [
    # Assignments and compound assignments (not ==, <=, >=, !=).
    ("assignment", re.compile(_FIELD + r"\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)")),
    ("increment", re.compile(_FIELD + r"\s*(?:\+\+|--)")),
    ("increment", re.compile(r"(?:\+\+|--)\s*" + _FIELD)),
    # Whole-record assignment: Game = ..., Scoring = ...
    ("assignment", re.compile(_REC + r"\s*=(?!=)")),
    # Library writes whose destination is a field or the record.
    ("swap", re.compile(r"\bswap\s*\([^;]*" + _REC)),
    ("memory write", re.compile(r"\b(?:memset|memcpy|memmove|std::fill_n|std::fill|fill_n|fill)\s*\(\s*(?:std::begin\s*\(\s*)?&?\s*" + _REC)),
    ("copy into", re.compile(r"\b(?:std::copy|std::copy_n|std::ranges::copy)\s*\([^;]*,\s*(?:std::begin\s*\(\s*)?&?\s*" + _FIELD + r"[^,;]*\)\s*;")),
    # A writable pointer or alias: &Game.X not behind const, auto& x = Game.Y.
    ("writable alias", re.compile(r"(?<!const )(?:\bauto|\b\w+)\s*&\s*\w+\s*=\s*" + _REC)),
    ("writable pointer", re.compile(r"(?<![\w)\]&])&(?!&)\s*" + _REC + r"\b")),
    # A field's own mutating methods: Game.GameMarginText.clear(), .append(...).
    ("mutating method", re.compile(_FIELD + r"\s*\.\s*(?:clear|append|prepend|push_back|push_front|emplace_back|"
                                   r"insert|remove|removeAt|removeAll|removeFirst|removeLast|takeFirst|takeLast|"
                                   r"takeAt|fill|resize|swap|replace|chop|truncate|erase|assign|squeeze|detach)\s*\(")),
    # Functions and variables that take the records' types writably.
    ("writable type", re.compile(r"(?<!const )\b(?:%s)\s*[&*]" % "|".join(RECORD_TYPES))),
]

# A virtual function that returns a writable reference: virtual bool& PeerWaiting().
_WRITABLE_REFERENCE_METHOD = re.compile(r"\bvirtual\s+(?!const\b)[\w:<>, ]*?\w>?\s*&\s*\w+\s*\(")

# A pointer that is declared const where it is taken: const CardCode* p = &Game.X.
_CONST_POINTER = re.compile(r"\bconst\b[^=;]*=\s*&\s*" + _REC)


def strip_comments_and_strings(text):
    """The code with comments and string literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * max(0, min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def offences(code_line):
    """The kinds of write a line of code (comments and strings blanked) makes."""
    found = []
    for kind, pattern in PATTERNS:
        if not pattern.search(code_line):
            continue
        if kind == "writable pointer" and _CONST_POINTER.search(code_line):
            continue
        found.append(kind)
    return found


def check_file(path, shown, owner):
    with open(path, encoding="utf-8", errors="replace") as f:
        code = strip_comments_and_strings(f.read())
    bad = 0
    for number, line in enumerate(code.split("\n"), 1):
        if _WRITABLE_REFERENCE_METHOD.search(line):
            print("%s:%d: an interface method hands out a writable reference: %s" % (shown, number, line.strip()))
            bad += 1
        kinds = [] if owner else offences(line)
        if kinds:
            print("%s:%d: %s writes the rules' state: %s" % (shown, number, ", ".join(kinds), line.strip()))
            bad += 1
    return bad


def check_tree(root):
    bad = 0
    src = os.path.join(root, "src")
    for folder, _, files in os.walk(src):
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        owner = rel == OWNER or rel.startswith(OWNER + "/")
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                bad += check_file(os.path.join(folder, name), rel + "/" + name, owner)
    return bad


# Lines that must be found as writes, and lines that must not.
SELF_TEST_WRITES = [
    "Game.MustWait = true;",
    "Game.PlayerHand[i] = card;",
    "Game.PlayerHand[Game.PlayerHandCount] = 0;",
    "Scoring.PegScenario[n].Points += 2;",
    "Game.PlayerScore -= 3;",
    "++Game.RoundNumber;",
    "Game.RoundNumber++;",
    "Game = saved;",
    "std::swap(Game.PlayerHand[1], Game.PlayerHand[2]);",
    "std::memcpy(Game.Stock, stock, sizeof stock);",
    "std::fill(std::begin(Game.PlayerSelected), std::end(Game.PlayerSelected), false);",
    "std::copy(a, a + 6, Game.PlayerHand);",
    "auto& hand = Game.PlayerHand;",
    "CardCode* p = &Game.PlayerHand[1];",
    "SortHand(&Game.PlayerHand[1], 6);",
    "void Restore(GameState& g);",
    "virtual bool& PeerWaiting() { return quiet_.PeerWaiting; }",
    "  virtual std::int16_t& GamesWon() = 0;",
    "virtual QString& StatusText();",
    "Game.GameMarginText.clear();",
    "Scoring.PlayerRecentScore.append(item);",
    "Game.Notes[2].remove(0, 3);",
]
SELF_TEST_READS = [
    "if (Game.MustWait == true) return;",
    "x = Game.PlayerScore;",
    "const int n = Game.PlayerHandCount <= 6 ? 1 : 2;",
    "if (Game.PlayerScore >= Game.PointsGoal) Win();",
    "if (Game.RoundPhase != kPhaseDeal && a) b = 1;",
    "const auto& hand = Game.PlayerHand;",
    "const CardCode* p = &Game.PlayerHand[1];",
    "Show(Game.PlayerHand[i], Scoring.PegScores[0]);",
    "void Show(const GameState& g);",
    "total = Game.PlayerScore + Game.OpponentScore;",
    "ShowMessage(\"Game = over\");  // Game.MustWait = true",
    "a = b && Game.DealOnTable;",
    "virtual bool PeerWaiting() const { return quiet_.PeerWaiting; }",
    "virtual const QString& StatusText() const;",
    "virtual void SetPeerWaiting(bool waiting) {}",
    "if (Game.GameMarginText.isEmpty()) return;",
    "n = Scoring.PlayerRecentScore.size() + Game.Notes[2].count(x);",
]


def self_test():
    failures = 0
    for line in SELF_TEST_WRITES:
        code = strip_comments_and_strings(line)
        if not offences(code) and not _WRITABLE_REFERENCE_METHOD.search(code):
            print("not found as a write: " + line)
            failures += 1
    for line in SELF_TEST_READS:
        code = strip_comments_and_strings(line)
        kinds = offences(code) + (["reference method"] if _WRITABLE_REFERENCE_METHOD.search(code) else [])
        if kinds:
            print("taken for a write (%s): %s" % (", ".join(kinds), line))
            failures += 1
    print("self-test: %d of %d lines judged right" % (len(SELF_TEST_WRITES) + len(SELF_TEST_READS) - failures,
                                                     len(SELF_TEST_WRITES) + len(SELF_TEST_READS)))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return 1 if self_test() else 0
    bad = check_tree(os.path.abspath(args.root))
    if bad:
        print("%d offending lines: ask the owner of the state through a procedure of its own" % bad)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
