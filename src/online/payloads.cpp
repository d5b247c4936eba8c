/*
 * Turns this side's moves and points into the peer's text messages, and reads the peer's texts
 * back into checked values. A send marks the table busy, waits until the peer is ready, builds the
 * text in Online.PeerOutData, sends it and waits for the acknowledgement; both waits give up when
 * the game or the connection ends. The score claim of a turn goes out before the action it belongs
 * to. The reading side checks form and ranges before it hands on a value, since the numbers later
 * serve as cards, counts and points.
 */
#include "online/payloads.h"

#include <QRegularExpression>
#include <QStringList>

#include "foundation/app/errors.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/show.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"

namespace {

constexpr int kMaxRecords = 25;

// Kinds without a code give an empty text, which the sender takes as "not reported". KindOf
// searches the same table backwards, so a new kind must be added both here and to its list.
QString KindCode(int kind) {
  switch (kind) {
    case 4:
      return "sF";
    case 5:
      return "sW";
    case 6:
      return "sT";
    case 7:
      return "sP";
    case 8:
      return "sS";
    case 10:
      return "sL";
    default:
      return {};
  }
}

int KindOf(const QString& code) {
  for (int kind : {4, 5, 6, 7, 8, 10})
    if (KindCode(kind) == code) return kind;
  return 0;
}

// The busy state of a send, kept to be given back when it ends. The status
// bar is greyed meanwhile so that its buttons show they cannot be used.
struct SendGuard {
  // These initialisers run before the constructor's body, so they catch the state before it is
  // made busy. There is no destructor: the state comes back only where Restore is called.
  bool mustWait = Game.MustWait;
  bool statusBar = Table().SurfaceEnabled("picStatusBar");
  bool cardAction = Game.CardActionBusy;
  SendGuard() {
    NoteStepUnderWay(true);
    Table().EnableSurface("picStatusBar", false);
  }
  void Restore() const {
    NoteStepUnderWay(mustWait);
    Table().EnableSurface("picStatusBar", statusBar);
    NoteCardActionBusy(cardAction);
  }
};

// Waits until the peer waits for this side's move and its wait is not one
// that an earlier action already answered; false when the game ended.
bool AwaitPeerReady() {
  // The test comes first, so a peer that is ready costs no delay. Each pass handles link events
  // before it waits, which is how PeerWaiting can change and how an ended game is noticed.
  while (!(Online.PeerWaiting && !Online.ActionDelivered)) {
    if (DoIPActionsAndDropPending() || PeerSocketStateNow() != kSocketConnected) return false;
    IPWaitAMoment(3, 500);
  }
  return true;
}

bool AwaitAcknowledge() {
  while (Online.AwaitingReply)
    if (DoIPActionsAndDropPending() || PeerSocketStateNow() != kSocketConnected) return false;
  return true;
}

// At most five digits, so toInt cannot overflow. A match says nothing about the range: 99999
// passes and must be checked by the caller before it is narrowed to 16 bits.
bool IsNumber(const QString& s) {
  static const QRegularExpression number("^-?[0-9]{1,5}$");
  return number.match(s).hasMatch();
}

}  // namespace

// The code is the card's identity times ten plus the tag digit: 372 is card 37 with tag 2, and the
// limits are card 1 with tag 0 and card 52 with tag 9.
bool ValidPeerCardCode(int code) { return code >= 10 && code <= 529; }

void TransmitPlayerScore(int turn, bool muggins) {
  TrapVoid(Loc("Playr:TransmitPlayerScore", turn, muggins), [&] {
    if (!Online.OnlineGame) return;
    const SendGuard guard;
    // A claim belongs to the action it goes with and waits like it, until the
    // peer awaits a new action: sent while the peer still takes this side's
    // last action, it would be checked against that action's cards.
    if (!AwaitPeerReady()) return;
    Online.OnlineTransmitting = true;
    Online.PeerOutData.clear();
    const int mark = muggins ? -1 : 0;
    for (int i = 1; i <= Records.RoundScoreLogCount && i <= kRoundScoreLogItems; ++i) {
      ScoreItem& item = Records.RoundScoreLog[i];
      if (item.Side != kPlayerSide || item.Turn != turn || item.Muggins != mark || item.Sent == -1) continue;
      const QString kind = KindCode(item.Kind);
      if (kind.isEmpty()) continue;
      // Marked before the message goes out, so a later call for the same turn does not claim the
      // points twice.
      item.Sent = -1;
      // For example "sF/99/2/0/2/50/230&": kind 4, turn 99, 2 points, no muggins, 2 cards, then
      // their codes. HoldOnlineOppPeggings reads the fields by these positions, so both must
      // change together.
      QString record = kind + "/" + QString::number(item.Turn) + "/" + QString::number(item.Points) + "/" +
                       QString::number(item.Muggins) + "/" + QString::number(item.NumCards);
      for (int k = 1; k <= item.NumCards && k <= kItemCards; ++k) record += "/" + QString::number(item.Card(k));
      Online.PeerOutData += record + "&";
    }
    if (!Online.PeerOutData.isEmpty()) {
      IPSend(kMsgScoreClaim.code, Online.PeerOutData);
      if (!AwaitAcknowledge()) return;
    }
    Online.OnlineTransmitting = false;
    guard.Restore();
  });
}

void TransmitPlayerActions() {
  TrapVoid(Loc("Playr:TransmitPlayerActions"), [] {
    if (Online.OnlineAction.isEmpty() || !Online.OnlineGame) return;
    // A muggins claim was already sent by TransmitMugginsData under its own mark, and the crib
    // cards go without a claim.
    if (Online.OnlineAction != kMoveMuggins.code && Online.OnlineAction != kMoveCribCards.code)
      TransmitPlayerScore(TurnNumber(), false);
    const SendGuard guard;
    if (!AwaitPeerReady()) return;
    Online.OnlineTransmitting = true;
    QString& out = Online.PeerOutData;
    out = Online.OnlineAction;
    if (Online.OnlineAction == kMoveCribCards.code) {
      for (int k = 1; k <= Online.OnlineActionCount && k <= 12; ++k)
        out += "/" + QString::number(Online.OnlineActionCards[k]);
    } else if (Online.OnlineAction == kMovePlayCard.code) {
      out += "/" + QString::number(Online.OnlineActionCards[1]);
    } else if (Online.OnlineAction == kMoveCribCounted.code || Online.OnlineAction == kMoveHandCounted.code) {
      out += "/" + QString::number(Records.RoundScoreLogCount);
    } else {
      // The reader's pattern needs at least one number after the code, so a move without data
      // carries a 0, as in "GO/0/".
      out += "/0";
    }
    out += "/";
    // The text already holds the action. Clearing it before the wait makes a further call return
    // at once instead of sending the move again.
    Online.OnlineAction.clear();
    NoteOnlineActionSent();
    IPSend(kMsgMove.code, out);
    if (!AwaitAcknowledge()) return;
    Online.OnlineTransmitting = false;
    guard.Restore();
  });
}

void TransmitMugginsData() {
  TrapVoid(Loc("Playr:TransmitMugginsData"), [] {
    // The claim goes first and "MU" follows as the action it belongs to. The show step below runs
    // whether or not there was a claim to send.
    if (TakeMugginsToSend()) {
      TransmitPlayerScore(TurnNumber(), true);
      Online.OnlineAction = kMoveMuggins.code;
      TransmitPlayerActions();
    }
    if (Game.RoundPhase == kPhaseShow && Online.OnlineGame) DoNextHandPoints();
  });
}

bool HoldOnlineOppPeggings() {
  return Trap<bool>(Loc("Oppnent:HoldOnlineOppPeggings"), false, []() -> bool {
    // The count is cleared before anything is read, so after a refused text the list counts as
    // empty and not as the previous claim.
    Online.OnlineOppPeggings[0].NumCards = 0;
    const QString text = Online.PeerScores;
    if (text.isEmpty()) return true;
    // Every record is read into a fresh item and checked before any is kept.
    QList<ScoreItem> items;
    QStringList records = text.split('&');
    // "a&b&" splits into a, b and an empty piece, which is dropped here. Text with no "&" at all
    // therefore yields no records and counts as a claim without items.
    records.removeLast();  // text after the last "&" is no record
    if (records.size() > kMaxRecords || records.size() > kOnlinePeggingItems) return false;
    for (const QString& record : records) {
      const QStringList f = record.split('/');
      // Guards the fixed fields f[0] to f[4], which are read before the exact number of fields can
      // be checked.
      if (f.size() < 6) return false;
      ScoreItem item;
      item.Kind = static_cast<std::int16_t>(KindOf(f[0]));
      if (item.Kind == 0) return false;
      for (int i = 1; i < f.size(); ++i)
        if (!IsNumber(f[i])) return false;
      const int turn = f[1].toInt(), points = f[2].toInt(), mark = f[3].toInt(), n = f[4].toInt();
      const bool turnOk = (turn >= 0 && turn <= 52) || (turn >= 98 && turn <= 100);
      // With n = 2 there must be exactly 7 fields. This check keeps f[4 + k] inside the list and,
      // with the limit on n, Card(k) inside the item; the ranges also make the 16-bit casts below
      // lossless.
      if (!turnOk || points < 1 || points > 12 || (mark != 0 && mark != -1) || n < 2 || n > kItemCards ||
          f.size() != 5 + n)
        return false;
      item.Turn = static_cast<std::int16_t>(turn);
      item.Points = static_cast<std::int16_t>(points);
      item.Muggins = static_cast<std::int16_t>(mark);
      item.NumCards = static_cast<std::int16_t>(n);
      for (int k = 1; k <= n; ++k) {
        const int card = f[4 + k].toInt();
        if (!ValidPeerCardCode(card)) return false;
        item.Card(k) = static_cast<CardCode>(card);
      }
      item.Side = kOpponentSide;
      items << item;
    }
    // Reached only when every record passed, so points are never added for part of a claim. Items
    // start at slot 1 because slot 0 is the header; slots beyond the new count keep their old
    // content.
    for (int a = 0; a < items.size(); ++a) {
      Online.OnlineOppPeggings[a + 1] = items[a];
      AddPegScore(items[a].Kind, items[a].Points);
    }
    Online.OnlineOppPeggings[0].NumCards = static_cast<std::int16_t>(items.size());
    return true;
  });
}

QList<int> ParseOLCardStr(const QString& textIn) {
  return Trap<QList<int>>(Loc("Oppnent:ParseOLCardStr"), {}, [&]() -> QList<int> {
    QString text = textIn;
    if (text.startsWith('/')) text.remove(0, 1);
    QList<int> out;
    for (;;) {
      // A piece counts only when a slash closes it: "/110/340/" gives 110 and 340, but "/110/340"
      // gives only 110.
      const int slash = text.indexOf('/');
      if (slash < 0 || out.size() >= 15) break;
      const QString piece = text.left(slash);
      text = text.mid(slash + 1);
      if (!IsNumber(piece)) break;
      out << piece.toInt();
    }
    return out;
  });
}

std::optional<PeerActionText> ParsePlayerAction(const QString& text) {
  static const QRegularExpression form = [] {
    QStringList moves;
    for (const PeerCode* move : kPeerMoves) moves << move->code;
    return QRegularExpression("^(" + moves.join('|') + ")((/-?[0-9]{1,5})+)/$");
  }();
  const auto m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  // The second group ends before the closing slash, which is put back because the list reader
  // needs it to take the last number.
  PeerActionText action{m.captured(1), ParseOLCardStr(m.captured(2) + "/")};
  // The list stops at 15 numbers, but no move allows more than 4, so an overlong text is still
  // refused by its count.
  const int n = static_cast<int>(action.numbers.size());
  if (action.code == kMoveCribCards.code) {
    if (n < 1 || n > 4) return std::nullopt;
    for (int card : action.numbers)
      if (!ValidPeerCardCode(card)) return std::nullopt;
  } else if (action.code == kMovePlayCard.code) {
    if (n != 1 || !ValidPeerCardCode(action.numbers[0])) return std::nullopt;
  } else if (action.code == kMoveHandCounted.code || action.code == kMoveCribCounted.code) {
    // The number is the sender's count of score log entries, not a card, so it has its own range
    // and 0 is allowed.
    if (n != 1 || action.numbers[0] < 0 || action.numbers[0] > 100) return std::nullopt;
  } else if (n != 1 || action.numbers[0] != 0) {
    return std::nullopt;
  }
  return action;
}
