/*
 * Holds the peer to the rules of the game: an arriving action is stored as text once it parses,
 * and a second step judges it against the turn, the count and the cards on the table. The two
 * steps meet only in Online.PeerAction, so storing must come first. For a played card and for a
 * counted hand or crib, the peer's score claims in Online.OnlineOppPeggings are also measured by
 * scoring the same cards here, so they must be in place by then. A refusal reports a protocol
 * error and yields false; an accepted action leaves the cards where they are.
 */
#include "online/peer_moves.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/opponent.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/rules.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/score_hand.h"

namespace {

// Codes that differ only in their last digit are the same card: 372 and 375 both give 37.
int Identity(CardCode card) { return card / 10; }

// The identities of a set of cards, sorted; empty when a card repeats.
QList<int> IdentitySet(const CardCode* cards, int n) {
  QList<int> ids;
  for (int k = 0; k < n; ++k) ids << Identity(cards[k]);
  std::sort(ids.begin(), ids.end());
  if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return {};
  return ids;
}

QList<int> IdentitySet(const ScoreItem& item) { return IdentitySet(item.Cards, item.NumCards); }
QList<int> IdentitySet(const ScoredCombination& c) { return IdentitySet(c.cards, c.numCards); }

// The most the given cards are worth as one combination of kind, using every one of them.
int WorthOfAll(const CardCode* cards, int n, CardCode starter, const ScoreContext& context, int kind) {
  ScoreList list;
  ScoreCombinations(cards, n, starter, context, list);
  // The starter is passed apart from the cards but counts as one of them: two cards and a starter
  // need a combination of exactly three, and smaller ones found among them are passed over.
  const int all = n + (starter != 0 ? 1 : 0);
  int worth = 0;
  for (const ScoredCombination& c : list)
    if (c.kind == kind && c.numCards == all) worth = std::max<int>(worth, c.points);
  return worth;
}

// The peer's claims of its present move: each worth no more than its own
// cards hold for its kind, no combination claimed twice, and all of a kind
// together no more than the counted cards hold. counted: in the play the
// cards of the count with the peer's new card first; in the show the hand
// or the crib and the starter last.
bool ClaimsHold(const QList<CardCode>& counted, const ScoreContext& context, CardCode starter) {
  // Slot 0 holds the number of claims and the claims start at 1; the clamp keeps the loop inside
  // the array.
  const int held = std::clamp<int>(Online.OnlineOppPeggings[0].NumCards, 0, kOnlinePeggingItems);
  if (held == 0) return true;
  const bool play = context.phase == ScorePhase::Play;
  QList<int> countedIds;
  for (CardCode c : counted) countedIds << Identity(c);
  ScoreList whole;
  ScoreCombinations(counted.data(), static_cast<int>(counted.size()), play ? 0 : starter, context, whole);
  if (!play) countedIds << Identity(starter);
  int claimed[kScoreKinds] = {};
  QList<QPair<int, QList<int>>> seen;
  for (int i = 1; i <= held; ++i) {
    const ScoreItem& item = Online.OnlineOppPeggings[i];
    const int n = item.NumCards;
    const QList<int> ids = IdentitySet(item);
    // The identities are sorted, so the same claim with its cards in another order is still
    // caught. The same cards may be claimed again under another kind.
    if (n < 2 || ids.isEmpty() || seen.contains({item.Kind, ids})) return false;
    seen.append({item.Kind, ids});
    int worth = 0;
    if (play) {
      // Only the newest cards of the count score, the new card among them.
      if (n > counted.size()) return false;
      if (ids != IdentitySet(counted.data(), n)) return false;
      // These kinds are scored from the claimed cards alone, so a claim on the newest two of three
      // alike is measured by those two. Other kinds are looked up in the scoring of the whole
      // count.
      if (item.Kind == kScorePair || item.Kind == kScoreSequence || item.Kind == kScoreFlush) {
        ScoreContext alone = context;
        alone.count = 0;
        worth = WorthOfAll(counted.data(), n, 0, alone, item.Kind);
      } else {
        for (const ScoredCombination& c : whole)
          if (c.kind == item.Kind && IdentitySet(c) == ids) worth = std::max<int>(worth, c.points);
      }
    } else {
      for (int id : ids)
        if (!countedIds.contains(id)) return false;
      CardCode cards[kItemCards];
      int m = 0;
      bool withStarter = false;
      // The starter is taken out of the claim because WorthOfAll adds it back: a claim of three
      // cards with the starter among them passes two cards and the starter.
      for (int k = 1; k <= n; ++k) {
        if (Identity(item.Card(k)) == Identity(starter))
          withStarter = true;
        else
          cards[m++] = item.Card(k);
      }
      worth = WorthOfAll(cards, m, withStarter ? starter : 0, context, item.Kind);
    }
    if (item.Points > worth) return false;
    claimed[item.Kind] += item.Points;
    // Claims that each hold can still overlap: where the whole is worth 6 for a kind, claims of 6
    // and 2 make 8 and are refused.
    if (claimed[item.Kind] > whole.PointsOf(item.Kind)) return false;
  }
  return true;
}

// The cards of the present count, the peer's new card first.
QList<CardCode> CountWith(CardCode card) {
  QList<CardCode> cards{card};
  // Walks the pile backwards to keep the newest first, as ClaimsHold needs: with CountStart 3 and
  // PlayedCount 5 the new card is followed by slots 5, 4 and 3.
  for (int i = std::min<int>(Game.PlayedCount, kPileSlots); i >= Game.CountStart && i >= 1; --i)
    cards << Game.PlayedPile[i];
  return cards;
}

// The hand or crib the peer has counted.
QList<CardCode> CountedShow(bool crib) {
  QList<CardCode> cards;
  auto add = [&](CardCode c) {
    if (c != kEmptySlot && c > 0) cards << c;
  };
  // The crib lies in two shares, one for each side's throw, and is counted from both.
  if (crib) {
    for (int k = 1; k <= std::min<int>(Game.OpponentCribCount, kCribSlots); ++k) add(Game.OpponentCribCards[k]);
    for (int k = 1; k <= std::min<int>(Game.PlayerCribCount, kCribSlots); ++k) add(Game.PlayerCribCards[k]);
  } else {
    for (int k = 1; k <= std::min<int>(Game.OpponentHandCount, kHandSlots); ++k) add(Game.OpponentHand[k]);
  }
  return cards;
}

// Gives 0 when the stock index is out of range, which WorthOfAll reads as no starter.
CardCode Starter() {
  return Game.StockIndex >= 1 && Game.StockIndex <= kStockSlots ? Game.Stock[Game.StockIndex] : CardCode{0};
}

}  // namespace

bool ReceivePeerAction(const QString& message) {
  // Only the form is checked here; a malformed message leaves the action stored before untouched.
  if (!ParsePlayerAction(message)) return false;
  Online.PeerAction = message;
  return true;
}

bool CheckPeerAction() {
  const QString action = Online.PeerAction;
  const QString code = action.left(2);
  auto refuse = [&](const char* why) {
    PeerProtocolError(why);
    return false;
  };
  if (code == kMovePlayCard.code) {
    const auto parsed = ParsePlayerAction(action);
    if (!parsed) return refuse("a card that does not exist");
    const int card = parsed->numbers[0];
    if (Game.RoundPhase != kPhasePlay || Game.WhoseTurn != kOpponentSide) return refuse("a move out of turn");
    if (OppCardSeq(card) == 0) return refuse("a card it does not hold");
    // Exactly 31 is allowed: a card worth 10 passes at a count of 21 and is refused at 22.
    if (DiscardPoints() + PointsOf(card) > 31) return refuse("a card that takes the count over 31");
    ScoreContext context;
    context.phase = ScorePhase::Play;
    // This is the count before the new card, although CountWith already puts that card in the
    // list.
    context.count = DiscardPoints();
    context.rules = ScoreRulesInForce();
    if (!ClaimsHold(CountWith(static_cast<CardCode>(card)), context, 0))
      return refuse("a claim worth more than its cards hold");
    return true;
  }
  if (code == kMoveHandCounted.code || code == kMoveCribCounted.code) {
    if (!ParsePlayerAction(action)) return refuse("an action this game does not know");
    ScoreContext context;
    context.crib = code == kMoveCribCounted.code;
    context.rules = ScoreRulesInForce();
    if (!ClaimsHold(CountedShow(context.crib), context, Starter()))
      return refuse("a claim worth more than its cards hold");
    return true;
  }
  if (code == kMoveCribCards.code) {
    const auto parsed = ParsePlayerAction(action);
    // An action that does not parse becomes an empty list, which can never match the one or two
    // cards expected, so it is refused below.
    const QList<int> parts = parsed ? parsed->numbers : QList<int>{};
    const int expected = RulesInForce().oneToCrib ? 1 : 2;
    if (Game.RoundPhase != kPhaseThrow || Game.OpponentCribCount + parts.size() > kCribSlots ||
        parts.size() != expected)
      return refuse("a crib throw the rules do not allow");
    int first = 0;
    for (int n = 0; n < parts.size(); ++n) {
      const int card = parts[n];
      if (OppCardSeq(card) == 0) return refuse("a card it does not hold");
      // Both copies of a repeated card would pass the test for a held card, since the hand does
      // not change between them.
      if (n == 1 && SameCard(card, first)) return refuse("the same card twice");
      first = card;
    }
    return true;
  }
  if (code == kMoveGo.code) {
    if (Game.RoundPhase != kPhasePlay || Game.WhoseTurn != kOpponentSide) return refuse("a move out of turn");
    const int count = DiscardPoints();
    for (int i = 1; i <= Game.OpponentHandCount; ++i) {
      const CardCode c = Game.OpponentHand[i];
      // At a count of 28 a held card worth 3 makes the go false, as it would reach 31; one worth 4
      // does not. Empty slots are skipped.
      if (c != kEmptySlot && c != 0 && count + PointsOf(c) <= 31) return refuse("a go while holding a playable card");
    }
    return true;
  }
  // The depth is tested before the call is accepted, so one arriving at depth 4 is refused; below
  // that it needs only to parse, like the remaining actions.
  if (code == kMoveMuggins.code && Online.PeerTurnDepth >= kMaxPeerTurnDepth)
    return refuse("more muggins calls than a turn allows");
  if (ParsePlayerAction(action)) return true;
  return refuse("an action this game does not know");
}
