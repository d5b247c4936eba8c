/*
 * Takes in the peer's action messages and tests them against the state of the game.
 * ReceivePeerAction checks only the code and the length and stores the message; CheckPeerAction
 * later judges the stored one by phase, turn and cards. A refusal in either drops the link through
 * PeerProtocolError.
 */
#include "online/peer_moves.h"

#include "app/errors.h"
#include "engine/carddisp.h"
#include "engine/game_state.h"
#include "engine/opponent.h"
#include "online/online_state.h"
#include "scoring/pegboard.h"
#include "settings/option_set.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QStringList kCodes = {"PC", "EC", "GO", "SH", "SC", "MU", "NM"};

// A card code as the peer sends it: an identity 1..52 and a tag digit.
bool ValidCardCode(int code) { return code >= 10 && code <= 529 && code / 10 >= 1 && code / 10 <= 52; }

// The limit to two or three digits also keeps toInt from overflowing.
bool ParseCard(const QString& text, int& card) {
  static const QRegularExpression digits("^[0-9]{2,3}$");
  if (!digits.match(text).hasMatch()) return false;
  card = text.toInt();
  return ValidCardCode(card);
}

}  // namespace

void PeerProtocolError(const QString& why) {
  TrapVoid(Loc("Peer:PeerProtocolError", why), [&] {
    Online.PeerAction.clear();
    // IPLinkDisconnect leaves DropReason alone, so the reason survives the disconnect.
    Online.DropReason = 2;
    IPLinkDisconnect(true);
  });
}

bool ReceivePeerAction(const QString& message) {
  const QString code = message.left(2);
  if (!kCodes.contains(code) || message.size() > 80) {
    PeerProtocolError("unknown action");
    return false;
  }
  Online.PeerAction = message;
  return true;
}

// Call it only while an action waits: an empty PeerAction is refused as unknown and drops the
// link. An accepted action stays stored.
bool CheckPeerAction() {
  const QString action = Online.PeerAction;
  const QString code = action.left(2);
  auto refuse = [&](const char* why) {
    PeerProtocolError(why);
    return false;
  };
  if (code == "PC") {
    QString text = action.mid(3);
    if (text.contains('/')) text.chop(1);
    int card = 0;
    if (!ParseCard(text, card)) return refuse("card code");
    if (Game.RoundPhase != kPhasePlay || Game.WhoseTurn != kOpponentSide) return refuse("not the peer's turn");
    if (OppCardSeq(card) == 0) return refuse("card not held");
    // At a count of 25 a card worth 6 makes 31 and passes; one worth 7 makes 32 and is refused.
    if (DiscardPoints() + PointsOf(card) > 31) return refuse("count over 31");
    return true;
  }
  if (code == "EC") {
    const QStringList parts = action.mid(2).split(',', Qt::SkipEmptyParts);
    const int expected = Options.DealCrib ? 1 : 2;
    if (Game.RoundPhase != kPhaseThrow || Game.OpponentCribCount + parts.size() > kCribSlots ||
        parts.size() != expected)
      return refuse("crib throw");
    int first = 0;
    for (int n = 0; n < parts.size(); ++n) {
      int card = 0;
      if (!ParseCard(parts[n].trimmed(), card) || OppCardSeq(card) == 0) return refuse("card not held");
      // Both cards are still in the hand during this check, so the test for a held card alone
      // would accept the same card twice.
      if (n == 1 && SameCard(card, first)) return refuse("card thrown twice");
      first = card;
    }
    return true;
  }
  if (code == "GO") {
    if (Game.RoundPhase != kPhasePlay || Game.WhoseTurn != kOpponentSide) return refuse("not the peer's turn");
    const int count = DiscardPoints();
    for (int i = 1; i <= Game.OpponentHandCount; ++i) {
      const CardCode c = Game.OpponentHand[i];
      // Empty slots are skipped. At a count of 22 a held card worth 9 still fits, so the go is
      // refused.
      if (c != kEmptySlot && c != 0 && count + PointsOf(c) <= 31) return refuse("go with a playable card");
    }
    return true;
  }
  if (code == "MU" && Online.PeerTurnDepth >= kMaxPeerTurnDepth) return refuse("muggins nested too deep");
  if (kCodes.contains(code)) return true;
  return refuse("unknown action");
}
