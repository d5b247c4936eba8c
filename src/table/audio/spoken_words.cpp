/*
 * Turns the words heard from the player into game commands and checks them against the cards in
 * play. WhatTypeIsIt sorts a word into a kind; ConstructCommands reads the words and kinds held in
 * Listener, groups them into entries of verb, rank and suit, and flags the command as incomplete
 * or complete. InvalidCommandSet and CardExistOK read those same entries, so ConstructCommands has
 * to run first. CardExistOK compares cards by the numbers from the small converters, where 0
 * leaves the suit or the rank open.
 */
#include "table/audio/spoken_words.h"

#include <QStringList>
#include <vector>

#include "foundation/app/errors.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/speech_listen.h"

namespace {

// The whole word must match, case included. A claim is kept in an entry's Rank, so this test tells
// it from a card rank.
bool IsClaimWord(const QString& w) {
  static const QStringList claims{"15", "25", "31", "Pair", "Sequence", "Flush"};
  return claims.contains(w);
}

// Takes the first card of the copy that the suit and rank (0 any) fit.
bool TakeCard(std::vector<int>& copy, int suit, int rank) {
  // A card is used up when taken, so two entries that fit the same card need two such cards.
  // Emptied slots are passed over first, because a suit and rank of 0 would fit them too.
  for (int& card : copy) {
    if (card == kEmptySlot) continue;
    if ((suit == 0 || Suitof(card) == suit) && (rank == 0 || Valueof(card) == rank)) {
      card = kEmptySlot;
      return true;
    }
  }
  return false;
}

}  // namespace

std::int16_t WhatTypeIsIt(const QString& word) {
  return Trap<std::int16_t>(Loc("Speechrec:WhatTypeIsIt", word), kWordNone, [&]() -> std::int16_t {
    static const QStringList ranks{"2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King", "Ace"};
    // "Stock" is of the suit kind, yet WhatSuitSpoken gives 0 for it, so TakeCard leaves the suit
    // open.
    static const QStringList suits{"Clubs", "Diamonds", "Spades", "Hearts", "Stock"};
    static const QStringList games{"Hint", "Assist", "Exit",    "Undo",       "Cut",        "Pass",
                                   "Go",   "Done",   "Muggins", "No Muggins", "Preferences"};
    if (word == "Discard" || word == "Play") return kWordCardVerb;
    if (ranks.contains(word)) return kWordRank;
    if (suits.contains(word)) return kWordSuit;
    if (word == "Select") return kWordSelect;
    if (word == "Declare") return kWordDeclare;
    if (IsClaimWord(word)) return kWordClaim;
    if (word == "No") return kWordTakeBack;
    if (word == "Forget") return kWordForget;
    if (games.contains(word)) return kWordGame;
    if (word == "OK") return kWordConfirm;
    if (word == "Junk") return kWordJunk;
    return kWordNone;
  });
}

std::int16_t WhatSuitSpoken(const QString& word) {
  static const QStringList suits{"Clubs", "Diamonds", "Spades", "Hearts"};
  // The order of the list is the numbering: "Hearts" at index 3 gives 4, and an unknown word at -1
  // gives 0.
  return std::int16_t(suits.indexOf(word) + 1);
}

std::int16_t WhatRankSpoken(const QString& word) {
  if (word == "Ace") return 1;
  if (word == "Jack") return 11;
  if (word == "Queen") return 12;
  if (word == "King") return 13;
  bool number = false;
  const int value = word.toInt(&number);
  return number && value > 0 && value < 100 ? std::int16_t(value) : 0;
}

std::int16_t ConvertSpokenCard(const QString& rank, const QString& suit) {
  // The Queen of Spades is 13 * (3 - 1) + 12 = 38. Both words must be known: "5" with an unknown
  // suit gives -8.
  return std::int16_t(13 * (WhatSuitSpoken(suit) - 1) + WhatRankSpoken(rank));
}

bool IsActionKind(int kind) {
  return kind == kWordCardVerb || kind == kWordSelect || kind == kWordDeclare || kind == kWordGame;
}

// Works in passes: split the words into entries, spread verbs, suits and ranks to entries that
// lack them, look for gaps, then judge by the phase of the round. Both flags can stay false, when
// the words are neither whole nor plainly lacking something.
void ConstructCommands() {
  TrapVoid(Loc("Speechrec:ConstructCommands"), [] {
    ListenerState& s = Listener;
    s.CommandIncomplete = false;
    s.CommandComplete = false;
    s.SpokenCommandCount = 0;
    // Slot 0 serves as the blank for the others, which count from 1, so nothing may be written to
    // it. A word opens at most one entry, so clearing as many entries as there are words is
    // enough.
    for (int i = 1; i <= s.SpokenWordCount; ++i) s.SpokenCommands[std::size_t(i)] = s.SpokenCommands[0];
    auto entry = [&]() -> SpokenCommand& { return s.SpokenCommands[std::size_t(s.SpokenCommandCount)]; };
    // The verb carries over: in "Discard 5 Clubs 6 Hearts" the second entry is a "Discard" too.
    // The old entry is copied before the count moves on.
    auto newEntry = [&] {
      const SpokenCommand before = entry();
      ++s.SpokenCommandCount;
      entry() = SpokenCommand{};
      if (s.SpokenCommandCount > 1) {
        entry().Verb = before.Verb;
        entry().VerbKind = before.VerbKind;
      }
    };

    // The first card word sets the order the cards are named in.
    bool rankFirst = true;
    for (int i = 1; i <= s.SpokenWordCount; ++i) {
      const int kind = s.SpokenWordKinds[std::size_t(i)];
      if (kind == kWordRank || kind == kWordSuit) {
        rankFirst = kind == kWordRank;
        break;
      }
    }

    int previous = kWordNone;
    for (int i = 1; i <= s.SpokenWordCount; ++i) {
      const QString& word = s.SpokenWords[std::size_t(i)];
      const int kind = s.SpokenWordKinds[std::size_t(i)];
      const bool exists = s.SpokenCommandCount > 0;
      if (IsActionKind(kind)) {
        if (!exists || !entry().Verb.isEmpty()) newEntry();
        entry().Verb = word;
        entry().VerbKind = std::int16_t(kind);
      } else if (kind == kWordRank) {
        const bool hasRank = exists && !entry().Rank.isEmpty(), hasSuit = exists && !entry().Suit.isEmpty();
        // When ranks come first, a suit standing without a rank cannot belong to this rank, so a
        // new entry opens. In suit-first order "Hearts 5 6" carries Hearts over to the 6.
        if (!exists || previous == kWordRank || (hasRank && hasSuit) || (hasSuit && !hasRank && rankFirst)) {
          const QString suit = exists ? entry().Suit : QString();
          newEntry();
          if (!rankFirst) entry().Suit = suit;
        }
        entry().Rank = word;
      } else if (kind == kWordSuit) {
        const bool hasRank = exists && !entry().Rank.isEmpty(), hasSuit = exists && !entry().Suit.isEmpty();
        // The mirror of the rank case. In rank-first order "Ace Hearts Clubs" ends as the Ace of
        // Hearts and the Ace of Clubs.
        if (!exists || previous == kWordSuit || (hasRank && hasSuit) || (hasRank && !hasSuit && !rankFirst)) {
          const QString rank = exists ? entry().Rank : QString();
          newEntry();
          if (rankFirst) entry().Rank = rank;
        }
        entry().Suit = word;
      } else if (kind == kWordClaim) {
        if (!exists || previous == kWordClaim) newEntry();
        // "5 Clubs 15" puts 15 over the 5 and leaves Clubs beside it, the pairing that
        // InvalidCommandSet looks for.
        entry().Rank = word;
      } else {
        // Skipped words do not become the previous kind, so "5 OK 6" still reads as two ranks in a
        // row.
        continue;
      }
      previous = kind;
    }

    auto& c = s.SpokenCommands;
    // A verb said after its cards belongs to them too.
    for (int i = s.SpokenCommandCount; i >= 2; --i) {
      // Running backwards lets one verb travel over several entries, from 3 to 2 and then from 2
      // to 1.
      if (!c[std::size_t(i)].Verb.isEmpty() && c[std::size_t(i - 1)].Verb.isEmpty()) {
        c[std::size_t(i - 1)].Verb = c[std::size_t(i)].Verb;
        c[std::size_t(i - 1)].VerbKind = c[std::size_t(i)].VerbKind;
      }
    }
    // "Ace Hearts Clubs": a rank or suit said once serves the cards before it.
    for (int i = 2; i <= s.SpokenCommandCount; ++i) {
      const SpokenCommand& e = c[std::size_t(i)];
      if (e.VerbKind != c[std::size_t(i - 1)].VerbKind || (e.VerbKind != kWordCardVerb && e.VerbKind != kWordSelect))
        continue;
      // The suit moves down until it meets an entry that has one: "Play 5 6 7 Hearts" makes three
      // hearts.
      for (int j = i - 1; j >= 1 && !e.Suit.isEmpty() && c[std::size_t(j)].Suit.isEmpty(); --j)
        c[std::size_t(j)].Suit = e.Suit;
      for (int j = i - 1; j >= 1 && !e.Rank.isEmpty() && c[std::size_t(j)].Rank.isEmpty(); --j)
        c[std::size_t(j)].Rank = e.Rank;
    }

    for (int i = s.SpokenCommandCount; i >= 1; --i) {
      const SpokenCommand& e = c[std::size_t(i)];
      const bool rank = !e.Rank.isEmpty(), suit = !e.Suit.isEmpty();
      // A claim under "Declare" needs no suit, so a rank alone is enough there, but "Declare" by
      // itself still waits for its claim.
      if ((rank && !suit && e.VerbKind != kWordDeclare) || (suit && !rank) ||
          (!rank && !suit && e.VerbKind == kWordDeclare)) {
        s.CommandIncomplete = true;
        return;
      }
    }

    int playCards = 0, selectCards = 0, claims = 0, throws = 0;
    for (int i = 1; i <= s.SpokenCommandCount; ++i) {
      const SpokenCommand& e = c[std::size_t(i)];
      const bool card = !e.Rank.isEmpty() && !e.Suit.isEmpty();
      if (e.VerbKind == kWordCardVerb && card) ++playCards;
      if (e.VerbKind == kWordSelect && card) ++selectCards;
      if (e.VerbKind == kWordDeclare && !e.Rank.isEmpty() && e.Suit.isEmpty()) ++claims;
      if (e.VerbKind == kWordCardVerb && card) ++throws;
    }
    const bool muggins = Scoring.ClaimingMuggins;
    if (Game.RoundPhase == kPhasePlay && !muggins) {
      if (playCards > 0) {
        // A card is played either by itself or with both a selection and a claim. One of these
        // without the other sets neither flag.
        if ((selectCards > 0) == (claims > 0)) s.CommandComplete = true;
      } else if ((selectCards > 0) == (claims > 0)) {
        s.CommandIncomplete = true;
      }
    } else if (Game.RoundPhase == kPhaseThrow) {
      // Each entry must be a card thrown, and together with the player's cards already in the crib
      // they must make two: with one there, one more is enough.
      if (throws == s.SpokenCommandCount && throws + Game.PlayerCribCount == 2) s.CommandComplete = true;
    } else if (Game.RoundPhase == kPhaseShow || (Game.RoundPhase == kPhasePlay && muggins)) {
      if (selectCards > 0 && claims > 0) s.CommandComplete = true;
    }
  });
}

bool InvalidCommandSet() {
  return Trap<bool>(Loc("Speechrec:InvalidCommandSet"), false, [] {
    static const QStringList suits{"Diamonds", "Clubs", "Hearts", "Spades"};
    for (int i = 1; i <= Listener.SpokenCommandCount; ++i) {
      const SpokenCommand& e = Listener.SpokenCommands[std::size_t(i)];
      if (IsClaimWord(e.Rank) && suits.contains(e.Suit)) return true;
    }
    return false;
  });
}

bool CardExistOK() {
  // A check that fails of itself must not let a command through.
  return Trap<bool>(Loc("Speechrec:CardExistOK"), false, [] {
    const ListenerState& s = Listener;
    const int phase = Game.RoundPhase;
    if (s.SpokenCommandCount > 0) {
      // These are work copies, so taking cards from them leaves the game itself unchanged.
      std::vector<int> pile, cards;
      if (phase == kPhasePlay)
        for (int i = 1; i <= Game.PlayedCount; ++i) pile.push_back(Game.PlayedPile[i]);
      if (phase == kPhaseThrow || phase == kPhasePlay || (phase == kPhaseShow && Game.ShowingCrib == kNobody)) {
        for (int i = 1; i <= Game.PlayerHandCount; ++i) cards.push_back(Game.PlayerHand[i]);
      } else {
        cards = {Game.PlayerCribCards[1], Game.PlayerCribCards[2], Game.OpponentCribCards[1],
                 Game.OpponentCribCards[2]};
      }
      for (int i = 1; i <= s.SpokenCommandCount; ++i) {
        const SpokenCommand& e = s.SpokenCommands[std::size_t(i)];
        const int suit = WhatSuitSpoken(e.Suit), rank = WhatRankSpoken(e.Rank);
        bool found = false;
        // In play a "Select" is sought in the pile alone. An entry without a verb is sought in the
        // pile and in the hand, and one hit is enough.
        if (phase == kPhasePlay && (e.VerbKind == kWordSelect || e.VerbKind == 0)) found = TakeCard(pile, suit, rank);
        if ((e.VerbKind == kWordSelect && phase == kPhaseShow) || (e.VerbKind == kWordCardVerb && !found) ||
            e.VerbKind == 0) {
          if (TakeCard(cards, suit, rank)) found = true;
        } else if (e.VerbKind == kWordDeclare) {
          found = e.Rank.isEmpty() || IsClaimWord(e.Rank);
        }
        if (!found && phase == kPhaseShow) {
          // The starter card is in neither list, so it is tried last, for an entry not yet found.
          const int starter = Game.Stock[Game.StockIndex];
          found = (rank == 0 || Valueof(starter) == rank) && (suit == 0 || Suitof(starter) == suit);
        }
        if (!found) return false;
      }
    }
    // With one card in the crib and two named the sum is 3, more than the two the player may give.
    if (Game.PlayerCribCount + s.SpokenCommandCount > 2 && Game.PlayStatus == kStatusPlayerThrows) return false;
    return true;
  });
}
