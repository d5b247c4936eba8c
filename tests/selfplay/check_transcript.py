#!/usr/bin/env python3
"""Runs the self-play program and checks its transcript with a scorer of its own.

Usage: check_transcript.py SELFPLAY [selfplay options...]

The program is run twice with the same options: both transcripts must be
identical. Every deal, throw, card of the play and count of the show is then
replayed under the rules of --rules (five-, six- or seven-card deals, the
game lengths, twenty-five for two, the flush in the play and the play that
ends at 31): the points of each card laid, each go and last card, his heels
and each show count are scored here again and must match; each game's scores must be the sum of its
points, and exactly one side must reach the goal (the pegging that reaches it
stops there and may peg less than the whole). A side below Master (skill 5)
may overlook points, never score more than are there; the other side may
claim what was overlooked as muggins, and no more. A go is never pegged at a
count of 31. With "End At 31 Points" there is one count only: the play ends
at 31 or where neither side can lay a card (a go on both sides), with the
go to the side that laid the last card, and no card is laid after that.
"""
import itertools
import json
import os
import subprocess
import sys
import tempfile

GOAL = 121
DEAL = 6
TWENTY_FIVE = False
PLAY_FLUSH = False
PLAY_31 = False
MASTER = {"player": True, "opponent": True}


def apply_rules(mask):
    """Sets the rules the transcript is replayed under from a rule mask."""
    global GOAL, DEAL, TWENTY_FIVE, PLAY_FLUSH, PLAY_31
    deals = {1: 5, 2: 6, 4: 7}
    lengths = {16384: 31, 64: 61, 128: 121, 256: 181}
    found = [n for bit, n in deals.items() if mask & bit]
    goals = [n for bit, n in lengths.items() if mask & bit]
    if len(found) != 1 or len(goals) != 1:
        raise SystemExit(f"rule mask {mask}: this checker replays five-, six- and seven-card deals only")
    for bit, name in ((8, "Deal One To Crib"), (512, "Elder Pegs"), (1024, "Restricted Heels"),
                      (2048, "Restricted Last"), (8192, "Show First"), (65536, "Two For Sequence")):
        if mask & bit:
            raise SystemExit(f"rule mask {mask}: {name} is not replayed by this checker")
    DEAL, GOAL = found[0], goals[0]
    TWENTY_FIVE = bool(mask & 32768)
    PLAY_FLUSH = bool(mask & 131072)
    PLAY_31 = bool(mask & 16)


def rank(code):
    return (code // 10 - 1) % 13 + 1


def suit(code):
    return (code // 10 - 1) // 13


def value(code):
    return min(rank(code), 10)


def play_points(pile):
    """Points for the last card of pile (the cards of the current count)."""
    points = 0
    total = sum(value(c) for c in pile)
    if total == 15:
        points += 2
    if total == 31:
        points += 2
    if TWENTY_FIVE and total - value(pile[-1]) < 25:
        # Twenty-five may be made by the newest cards alone.
        for length in range(2, len(pile) + 1):
            if sum(value(c) for c in pile[-length:]) == 25:
                points += 2
                break
    if PLAY_FLUSH:
        tail = 1
        for c in reversed(pile[:-1]):
            if suit(c) != suit(pile[-1]):
                break
            tail += 1
        if tail >= 3:
            points += tail
    same = 1
    for c in reversed(pile[:-1]):
        if rank(c) != rank(pile[-1]):
            break
        same += 1
    points += {1: 0, 2: 2, 3: 6, 4: 12}[same]
    for length in range(len(pile), 2, -1):
        ranks = sorted(rank(c) for c in pile[-length:])
        if all(b - a == 1 for a, b in zip(ranks, ranks[1:])):
            points += length
            break
    return points


def show_points(cards, starter, crib):
    allc = cards + [starter]
    points = 0
    for k in range(2, len(allc) + 1):
        for combo in itertools.combinations(allc, k):
            if sum(value(c) for c in combo) == 15:
                points += 2
            if TWENTY_FIVE and sum(value(c) for c in combo) == 25:
                points += 2
    for a, b in itertools.combinations(allc, 2):
        if rank(a) == rank(b):
            points += 2
    for length in range(len(allc), 2, -1):
        runs = 0
        for combo in itertools.combinations(allc, length):
            ranks = sorted(rank(c) for c in combo)
            if all(y - x == 1 for x, y in zip(ranks, ranks[1:])):
                runs += 1
        if runs:
            points += runs * length
            break
    if len({suit(c) for c in cards}) == 1:
        if suit(starter) == suit(cards[0]):
            points += len(cards) + 1
        elif not crib:
            points += len(cards)
    if any(rank(c) == 11 and suit(c) == suit(starter) for c in cards):
        points += 1
    return points


class Checker:
    def __init__(self):
        self.errors = []
        self.games = 0

    def fail(self, where, text):
        self.errors.append(f"line {where}: {text}")

    def check(self, lines):
        game = None
        for n, line in enumerate(lines, 1):
            e = json.loads(line)
            kind = e["event"]
            if kind == "deal":
                if game is None or game["game"] != e["game"]:
                    if game is not None and not game["ended"]:
                        self.fail(n, "a game ended without its game_end")
                    game = {"game": e["game"], "sums": {"player": 0, "opponent": 0}, "ended": False,
                            "reached": None, "last_dealer": None}
                self.deal(n, game, e)
                continue
            if game is None:
                self.fail(n, "an event before the first deal")
                continue
            if kind == "game_end":
                self.game_end(n, game, e)
                continue
            getattr(self, "ev_" + kind, self.unknown)(n, game, e)
        if game is not None and not game["ended"]:
            # The run stops at the end of its last game: anything after it is cut off.
            self.fail(len(lines), "the transcript ends inside a game")

    def unknown(self, n, game, e):
        self.fail(n, f"unknown event {e['event']}")

    def score(self, n, game, side, points, same_action=False):
        # A go or one for last pegged with the card that reached the goal
        # belongs to that one pegging.
        if game["reached"] is not None and not (same_action and game.get("reached_by_play") == side):
            self.fail(n, f"points after {game['reached']} reached the goal")
        game["sums"][side] += points
        if game["sums"][side] >= GOAL and game["reached"] is None:
            game["reached"] = side

    def deal(self, n, game, e):
        previous = game.get("round")
        if previous is not None and len(previous["shows"]) != 3:
            self.fail(n, "a round ended without its three counts")
        r = {"dealer": e["dealer"], "hands": {"player": list(e["player"]), "opponent": list(e["opponent"])},
             "kept": {}, "crib": {"player": [], "opponent": []}, "starter": None, "pile": [], "count": 0,
             "played": {"player": [], "opponent": []}, "last_side": None, "shows": [], "heels": False,
             "over": False}
        cards = r["hands"]["player"] + r["hands"]["opponent"]
        if len(r["hands"]["player"]) != DEAL or len(r["hands"]["opponent"]) != DEAL or len(set(cards)) != 2 * DEAL:
            self.fail(n, f"a deal is not two hands of {DEAL} different cards")
        if any(c % 10 or not 10 <= c <= 520 for c in cards):
            self.fail(n, "a card code is not 10 x n")
        if game["last_dealer"] == e["dealer"]:
            self.fail(n, "the deal did not alternate")
        game["last_dealer"] = e["dealer"]
        game["round"] = r

    def ev_discard(self, n, game, e):
        r = game["round"]
        side = e["side"]
        for c in e["cards"]:
            if c not in r["hands"][side] or c in r["crib"][side]:
                self.fail(n, f"{side} threw {c}, which it does not hold")
        r["crib"][side] += e["cards"]
        if len(r["crib"][side]) > 2:
            self.fail(n, f"{side} threw more than two cards")
        r["kept"][side] = [c for c in r["hands"][side] if c not in r["crib"][side]]

    def ev_starter(self, n, game, e):
        r = game["round"]
        if any(len(r["crib"][s]) != 2 for s in r["crib"]):
            self.fail(n, "the starter was cut before both sides threw two cards")
        held = r["hands"]["player"] + r["hands"]["opponent"]
        if e["card"] in held:
            self.fail(n, "the starter is a card of a hand")
        r["starter"] = e["card"]

    def ev_heels(self, n, game, e):
        r = game["round"]
        if r["starter"] is None or rank(r["starter"]) != 11 or e["side"] != r["dealer"] or e["points"] != 2:
            self.fail(n, "his heels without a jack turned for the dealer")
        r["heels"] = True
        self.score(n, game, e["side"], e["points"])

    def can_play(self, r, side):
        left = [c for c in r["kept"][side] if c not in r["played"][side]]
        return any(r["count"] + value(c) <= 31 for c in left)

    def ev_play(self, n, game, e):
        r = game["round"]
        side = e["side"]
        if r["starter"] is not None and rank(r["starter"]) == 11 and not r["heels"]:
            self.fail(n, "a jack was turned but his heels were not pegged")
            r["heels"] = True
        card = e["card"]
        if r["over"]:
            self.fail(n, f"{side} laid {card} after the play ended (End At 31 Points)")
        if card not in r["kept"].get(side, []) or card in r["played"][side]:
            self.fail(n, f"{side} laid {card}, which it does not hold")
        r["played"][side].append(card)
        r["pile"].append(card)
        r["count"] += value(card)
        if r["count"] != e["count"] or r["count"] > 31:
            self.fail(n, f"the count is {r['count']}, the transcript says {e['count']}")
        expected = play_points(r["pile"])
        self.points_of(n, game, side, expected, e["points"], f"{side} laid {card} on {r['pile'][:-1]}")
        game["reached_by_play"] = side if game["reached"] == side else None
        r["last_side"] = side
        r["at31"] = r["count"] == 31
        if r["count"] == 31:
            r["pile"], r["count"] = [], 0
            # With End At 31 Points, 31 ends the play.
            r["over"] = PLAY_31

    def ev_go(self, n, game, e):
        r = game["round"]
        if r.get("at31"):
            self.fail(n, f"{e['side']} pegged a go at a count of 31")
            r["at31"] = False
            self.score(n, game, e["side"], e["points"], same_action=True)
            return
        if e["side"] != r["last_side"] or e["points"] != 1 or not r["pile"]:
            self.fail(n, "a go for the side that did not lay the last card")
        if self.can_play(r, "player") or self.can_play(r, "opponent"):
            self.fail(n, "a go while a card could still be laid")
        self.score(n, game, e["side"], e["points"], same_action=True)
        game["reached_by_play"] = None
        r["pile"], r["count"] = [], 0
        # With End At 31 Points a go on both sides ends the play: no new count.
        r["over"] = PLAY_31

    def ev_last(self, n, game, e):
        r = game["round"]
        if e["side"] != r["last_side"] or e["points"] != 1:
            self.fail(n, "one for last for the side that did not lay the last card")
        if PLAY_31:
            # The play may end before every card is laid, never while one could be.
            if self.can_play(r, "player") or self.can_play(r, "opponent"):
                self.fail(n, "one for last while a card could still be laid")
        elif any(len(r["played"][s]) != DEAL - 2 for s in r["played"]):
            self.fail(n, "one for last before every card was laid")
        if r["count"] == 0:
            self.fail(n, "one for last after thirty-one")
        self.score(n, game, e["side"], e["points"], same_action=True)
        game["reached_by_play"] = None
        r["pile"], r["count"] = [], 0
        r["over"] = True

    def ev_show(self, n, game, e):
        r = game["round"]
        if game["reached"] is not None:
            self.fail(n, "a count after the goal was reached")
        dealer = r["dealer"]
        pone = "player" if dealer == "opponent" else "opponent"
        order = [(pone, "hand"), (dealer, "hand"), (dealer, "crib")]
        step = len(r["shows"])
        if step >= 3 or order[step] != (e["side"], e["what"]):
            self.fail(n, f"the show is out of order: {e['side']} {e['what']}")
        r["shows"].append((e["side"], e["what"]))
        if not r["over"] and any(len(r["played"][s]) != DEAL - 2 for s in r["played"]):
            self.fail(n, "the show began before the play was over")
        if r["pile"]:
            self.fail(n, "the play ended without one for last")
        crib = e["what"] == "crib"
        expected_cards = r["crib"]["opponent"] + r["crib"]["player"] if crib else r["kept"][e["side"]]
        if sorted(e["cards"]) != sorted(expected_cards) or e["starter"] != r["starter"]:
            self.fail(n, f"the cards counted are not the {e['side']} {e['what']}")
        expected = show_points(expected_cards, r["starter"], crib)
        self.points_of(n, game, e["side"], expected, e["points"],
                       f"{e['side']} {e['what']} {expected_cards} + {r['starter']}")

    def points_of(self, n, game, side, expected, points, what):
        """Checks the points a side pegged for one card or count, and scores them."""
        needed = GOAL - game["sums"][side]
        if 0 < needed <= expected:
            # The pegging stops as soon as the side reaches the goal: it may
            # peg less than the whole, but never less than it needed.
            low = needed if MASTER[side] else 0
            if not low <= points <= expected:
                self.fail(n, f"{what} reaching the goal: {points} points, needed {needed} of {expected}")
        elif MASTER[side] and expected != points:
            self.fail(n, f"{what}: {expected} points, the transcript says {points}")
        elif not 0 <= points <= expected:
            self.fail(n, f"{what}: {points} points, only {expected} are there")
        game["open"] = {"side": side, "left": max(expected - points, 0)}
        self.score(n, game, side, points)

    def ev_muggins(self, n, game, e):
        # Muggins claims points the other side overlooked in its last card or count.
        claimed = game.get("open")
        if claimed is None or claimed["side"] == e["side"]:
            self.fail(n, f"{e['side']} claimed muggins with nothing of the other side's to claim")
        elif MASTER[claimed["side"]]:
            self.fail(n, f"muggins on {claimed['side']}, which plays at Master and overlooks nothing")
        elif e["points"] > claimed["left"]:
            self.fail(n, f"{e['side']} claimed {e['points']} by muggins, only {claimed['left']} were overlooked")
        else:
            claimed["left"] -= e["points"]
        self.score(n, game, e["side"], e["points"])

    def game_end(self, n, game, e):
        self.games += 1
        game["ended"] = True
        sums = game["sums"]
        for side in ("player", "opponent"):
            if e[side] != min(sums[side], GOAL):
                self.fail(n, f"{side}'s score {e[side]} is not the sum of its points {sums[side]}")
        if (e["player"] >= GOAL) == (e["opponent"] >= GOAL):
            self.fail(n, f"not exactly one side reached {GOAL}: {e['player']} v {e['opponent']}")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program, options = sys.argv[1], sys.argv[2:]

    def option(name, default):
        return int(options[options.index(name) + 1]) if name in options else default

    games = option("--games", 20)
    apply_rules(option("--rules", 130))
    MASTER["opponent"] = option("--skill", 5) >= 5
    MASTER["player"] = option("--auto-skill", 5) >= 5
    with tempfile.TemporaryDirectory() as folder:
        outputs = []
        for k in range(2):
            path = os.path.join(folder, f"run{k}.jsonl")
            run = subprocess.run([program, *options, "--out", path], timeout=300,
                                 env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            if run.returncode != 0:
                print(f"selfplay exited with {run.returncode}")
                return 1
            with open(path, "rb") as f:
                outputs.append(f.read())
    if outputs[0] != outputs[1]:
        print("two runs with the same options gave different transcripts")
        return 1
    checker = Checker()
    checker.check(outputs[0].decode().splitlines())
    if checker.games != games:
        checker.errors.append(f"{checker.games} games ended, {games} were asked for")
    for error in checker.errors[:50]:
        print(error)
    if checker.errors:
        print(f"{len(checker.errors)} faults in the transcript")
        return 1
    print(f"{checker.games} games checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
