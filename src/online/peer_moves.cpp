#include "online/peer_moves.h"

#include <QStringList>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/opponent.h"
#include "rules/engine/rules.h"
#include "rules/scoring/pegboard.h"

bool ReceivePeerAction(const QString& message) {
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
  if (code == "PC") {
    const auto parsed = ParsePlayerAction(action);
    if (!parsed) return refuse("a card that does not exist");
    const int card = parsed->numbers[0];
    if (Game.RoundPhase != kPhasePlay || Game.WhoseTurn != kOpponentSide) return refuse("a move out of turn");
    if (OppCardSeq(card) == 0) return refuse("a card it does not hold");
    if (DiscardPoints() + PointsOf(card) > 31) return refuse("a card that takes the count over 31");
    return true;
  }
  if (code == "EC") {
    const auto parsed = ParsePlayerAction(action);
    const QList<int> parts = parsed ? parsed->numbers : QList<int>{};
    const int expected = RulesInForce().oneToCrib ? 1 : 2;
    if (Game.RoundPhase != kPhaseThrow || Game.OpponentCribCount + parts.size() > kCribSlots ||
        parts.size() != expected)
      return refuse("a crib throw the rules do not allow");
    int first = 0;
    for (int n = 0; n < parts.size(); ++n) {
      const int card = parts[n];
      if (OppCardSeq(card) == 0) return refuse("a card it does not hold");
      if (n == 1 && SameCard(card, first)) return refuse("the same card twice");
      first = card;
    }
    return true;
  }
  if (code == "GO") {
    if (Game.RoundPhase != kPhasePlay || Game.WhoseTurn != kOpponentSide) return refuse("a move out of turn");
    const int count = DiscardPoints();
    for (int i = 1; i <= Game.OpponentHandCount; ++i) {
      const CardCode c = Game.OpponentHand[i];
      if (c != kEmptySlot && c != 0 && count + PointsOf(c) <= 31) return refuse("a go while holding a playable card");
    }
    return true;
  }
  if (code == "MU" && Online.PeerTurnDepth >= kMaxPeerTurnDepth) return refuse("more muggins calls than a turn allows");
  if (ParsePlayerAction(action)) return true;
  return refuse("an action this game does not know");
}
