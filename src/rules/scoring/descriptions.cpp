#include "rules/scoring/descriptions.h"

#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/count_end.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/rules.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/show.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/scoring_state.h"

namespace {

const QString kCrLf = "\r\n";
const QString kIndent = QString(8, ' ');

// The cards of an item joined by ", ", broken after card `breakAfter` when
// there are more, the continuation indented by `indent` blanks.
QString CardList(const ScoreItem& item, int breakAfter, int indent) {
  QString text;
  const int n = std::min<int>(item.NumCards, kItemCards);
  for (int k = 1; k <= n; ++k) {
    text += DescribeCard(item.Card(k));
    if (k < n) {
      text += ", ";
      if (k == breakAfter) text += kCrLf + QString(indent, ' ');
    }
  }
  return text;
}

}  // namespace

QString FixedName(int type) {
  switch (type) {
    case kScoreHeels:
      return "Two for His Heels";
    case kScoreElder:
      return "Three for Elder";
    case kScoreNob:
      return "One for His Nob";
    case kScoreThirtyOne:
      return "Thirty-one for Two";
    case kScoreLastCard:
      return "One for Last";
    case kScoreGo:
      return "One for Go";
    default:
      return {};
  }
}

QString DescribePegType(int form, int type, int cards, int points, int mugginsMark) {
  return Trap<QString>(Loc("Pegboard:DescribePegType", form, type, cards, points, mugginsMark), QString(), [&] {
    const bool shortForm = form == 1;
    const QString pts = QString::number(points);
    const QString bracketed = " (" + pts + ")";
    switch (type) {
      case kScorePair: {
        QString name;
        if (cards == 2)
          name = points == 2 ? "Pair" : "Underpegged Pair";
        else if (cards == 3)
          name = points == 6 ? "Pair Royal" : "Underpegged Pair Royal";
        else
          name = points == 12 ? "Double Pair Royal" : "Underpegged Double Pair Royal";
        return shortForm && points != 0 ? name + bracketed : name;
      }
      case kScoreSequence:
      case kScoreFlush: {
        QString name;
        const bool whole = points == cards ||
                           (type == kScoreSequence && RulesInForce().scoring.twoForSeq && cards == 3 && points == 2);
        const QString word = type == kScoreSequence ? "Sequence" : "Flush";
        if (whole)
          name = word;
        else
          name = mugginsMark != 0 ? "Underpegged " + word : word + " Extension";
        return (shortForm && points != 0) || points != cards ? name + bracketed : name;
      }
      case kScoreFifteen:
        if (!shortForm) return QString("Fifteen");
        return points != 0 ? "15-" + pts : QString("15");
      case kScoreTwentyFive:
        if (!shortForm) return QString("Twenty-five");
        return points != 0 ? "25(" + pts + ")" : QString("25");
      default:
        return QString();
    }
  });
}

QString GetHeldPegScenText() {
  return Trap<QString>(Loc("Pegboard:GetHeldPegScenText"), QString(), [] {
    const ScoreItem* held = Scoring.HeldPegScenario;
    const int count = std::min<int>(held[0].NumCards, kPegScenarioItems);
    const int base = std::max<int>(held[0].Spare, 0);
    QString lines;
    int total = 0;
    int addend = 0;
    bool allMuggins = true;
    for (int i = base + 1; i <= count; ++i) {
      const ScoreItem& item = held[i];
      const QString fixed = FixedName(item.Kind);
      QString line;
      if (!fixed.isEmpty()) {
        line = kIndent + fixed;
      } else {
        int points = item.Points;
        if (item.Kind == kScoreFifteen) {
          points += addend;
          addend += 2;
        }
        line = kIndent + DescribePegType(1, item.Kind, item.NumCards, points, item.Muggins) + " : " +
               CardList(item, 4, 33);
      }
      if (item.Muggins != 0)
        line += " - Muggins!";
      else
        allMuggins = false;
      lines += line + kCrLf;
      total += item.Points;
    }
    if (total < 1) return QString();
    const QString heading = (allMuggins ? "You pegged " : "Your opponent pegged ") + QString::number(total) + " point" +
                            (total >= 2 ? "s" : "") + ":" + kCrLf;
    return heading + lines + kCrLf;
  });
}

namespace {

// The place of a turn in the header of a confirmation.
QString PlaceOf(int turn) {
  if (turn == kTurnCrib) return "Crib";
  if (turn == kTurnOpponentHand || turn == kTurnPlayerHand) return "Hand";
  if (turn == kTurnThrow) return "Deal";
  return "Card #" + QString::number(turn);
}

void MovePointer() {
  if (Scoring.ClaimingMuggins) {
    if (Game.RoundPhase == kPhaseShow)
      Shell().AutoMouseToStartCard();
    else
      Shell().AutoMouseToDiscards();
  } else {
    Shell().AutoMouseToPlayer();
  }
}

void EndClaimDisplay() {
  Scoring.ClaimingMuggins = false;
  Table().RefreshPegButtons();
}

// What one description gathers and hands from step to step.
struct Description {
  int who = kPlayerSide;
  // The game and the round described: the boxes let the game move on.
  int game = Game.GameNumber;
  int round = Game.RoundNumber;
  bool show = Game.RoundPhase == kPhaseShow;
  bool play = Game.RoundPhase == kPhasePlay;
  // The items of the round's score log that the box lists.
  std::vector<ScoreItem> list;
  QString title;
  // The turn whose place the header names.
  int place = 0;
  int logged = std::min<int>(Keeper().RoundScoreLogCount(), kKeptScoreLogItems);

  bool Moved() const { return Game.GameNumber != game || Game.RoundNumber != round; }
  // The side's items of the score log pegged at the turn, from item `from` on.
  void Take(int side, int turn, int from) {
    for (int i = std::max(from, 1); i <= logged && list.size() < kPegScenarioItems; ++i) {
      const ScoreItem& item = Keeper().RoundScoreLog()[i];
      if (item.Side == side && item.Turn == turn) list.push_back(item);
    }
  }
};

// The player's side: the items of the turn described and the box's title.
// False when the player has pegged nothing this round (said so unless the
// player's points are being confirmed).
bool CollectPlayerItems(Description& d) {
  const int turn = (Scoring.ConfirmingScore || Scoring.DescribingNewPegging) ? TurnNumber() : Scoring.PlayerRecentTurn;
  if (Scoring.PlayerRecentScore.isEmpty()) {
    if (Scoring.ConfirmingScore) return false;
    ShowMessage("No score in this round.", 1, "OK", "", "", "", 1, "Most Recent Score (Player)");
    return false;
  }
  // The points just pegged are those logged by this pegging: a go or a last
  // card pegged at the turn of a card already scored stands alone.
  d.Take(kPlayerSide, turn, Scoring.DescribingNewPegging && !Scoring.ConfirmingScore ? Scoring.NewPeggingLogFrom : 1);
  if (Scoring.ClaimingMuggins)
    d.title = "Muggins Points Pegged By Player";
  else if ((d.show && Scoring.ConfirmingScore) || Scoring.DescribingNewPegging)
    d.title = Game.ShowingCrib != kNobody ? "Crib Points Pegged By Player" : "Hand Points Pegged By Player";
  else if (Scoring.ConfirmingScore)
    d.title = "Points Pegged By Player";
  else
    d.title = "Most Recent Score (Player)";
  if (Scoring.ConfirmingScore && !(d.show && Scoring.DescribingNewPegging)) d.title = "Confirmation Of " + d.title;
  d.place = Scoring.PlayerRecentTurn;
  return true;
}

// The opponent has pegged nothing this round: where muggins is possible the
// player may open a claim, or cancel the one that is open; otherwise the box
// says so.
void AskAboutNothingPegged(const Description& d) {
  const bool possible = ((d.play && Game.PlayedCount - Game.CountStart + 1 > 1) || d.show) &&
                        (RulesInForce().showMuggins || RulesInForce().playMuggins);
  if (!possible) {
    ShowMessage("No score in this round.", 1, "OK", "", "", "", 1, "Most Recent Score (Opponent)");
    return;
  }
  if ((d.show || Scoring.ScoreReviewClick) && !Scoring.ClaimingMuggins) {
    const int answer =
        ShowMessage("Are you claiming \"Muggins\"?", 1, "Yes", "No", "", "", 2, " Nothing Pegged By Opponent");
    if (answer == 1) {
      Scoring.ClaimingMuggins = true;
      Scoring.MugsButtonUndo = false;
      Table().RefreshPegButtons();
      if (d.show)
        ClaimShowMuggins();
      else
        ClaimPlayMuggins();
    } else if (answer == 2) {
      EndClaimDisplay();
    }
  } else if (Scoring.ClaimingMuggins) {
    const int answer = ShowMessage(
        GetHeldPegScenText() + "You were claiming Muggins." + kCrLf + kCrLf + "Do you wish to cancel this claim?", 2,
        "Yes", "No", "", "", 2, "Processing Muggins");
    if (answer == 1) CancelMuggins();
  }
}

// The opponent's side: the items of the turn described (a go or thirty-one
// that closed a count alone) and the box's title.
void CollectOpponentItems(Description& d) {
  const int turn = Scoring.DescribingNewPegging ? TurnNumber() : Scoring.OpponentRecentTurn;
  if (Game.CountRestarting && Scoring.PegScenarioCount == 1)
    d.Take(kOpponentSide, turn, d.logged);
  else
    d.Take(kOpponentSide, turn, Scoring.DescribingNewPegging ? Scoring.NewPeggingLogFrom : 1);
  if (Scoring.DescribingNewPegging) {
    if (Scoring.ClaimingMuggins)
      d.title = "Muggins Points Pegged By Opponent";
    else if (!d.show && Game.PlayedCount == 0)
      d.title = "Deal Points Pegged By Opponent";
    else if (!d.show)
      d.title = "Points Pegged By Opponent";
    else
      d.title = Game.ShowingCrib != kNobody ? "Crib Points Pegged By Opponent" : "Hand Points Pegged By Opponent";
  } else {
    d.title = Scoring.EndOfPlayMuggins ? "Final Play By Opponent" : "Most Recent Score (Opponent)";
  }
  d.place = Scoring.OpponentRecentTurn;
}

// Nothing listed: during the player's claim in the play the player is asked
// whether to go on claiming. False when no box follows: the game moved on, or
// the pegging is not a new one.
bool NothingListed(const Description& d) {
  if (d.play && RulesInForce().playMuggins && Scoring.ClaimingMuggins) {
    const int answer =
        ShowMessage("Are you calling \"Muggins\"?", 1, "Yes", "No", "", "", 2, " Nothing Pegged By Opponent");
    if (answer == 1) {
      ClaimPlayMuggins();
      if (d.Moved()) return false;
    } else if (answer == 2) {
      EndClaimDisplay();
    }
  }
  return Scoring.DescribingNewPegging;
}

// The header of the listed items: what was scored, or where it was pegged.
QString ItemsHeader(const Description& d) {
  QString header;
  if (Scoring.DescribingNewPegging) {
    if (d.who == kPlayerSide)
      header = "points automatically scored:";
    else
      header = Scoring.ClaimingMuggins ? "points scored by calling \"Muggins\":" : "points scored:";
  } else {
    header = (Scoring.ConfirmingScore ? "points pegged (" : "points for last pegging (") + PlaceOf(d.place) + "):";
  }
  return header + kCrLf;
}

// One line for each item that counts (at the end of the play only those of
// the present turn), fifteens counting on; adds up their points, and notes
// whether every one of them carries the muggins mark.
QString ItemsLines(const Description& d, int& total, bool& everyMuggins) {
  QString lines;
  int addend = 0;
  everyMuggins = true;
  const int now = TurnNumber();
  for (const ScoreItem& item : d.list) {
    if (!(item.Turn == now || !Scoring.EndOfPlayMuggins)) {
      everyMuggins = false;
      continue;
    }
    total += item.Points;
    if (item.Muggins == 0) everyMuggins = false;
    if (item.Kind == kScoreThirtyOne && item.Muggins != 0) {
      lines += kIndent + "Underpegged " + FixedName(item.Kind) + " (1)" + kCrLf;
    } else if (const QString fixed = FixedName(item.Kind); !fixed.isEmpty()) {
      lines += kIndent + fixed + kCrLf;
    } else {
      int points = item.Points;
      if (item.Kind == kScoreFifteen) {
        points += addend;
        addend += 2;
      }
      const bool underpegged = lines.contains("Underpegged");
      lines += kIndent + DescribePegType(1, item.Kind, item.NumCards, points, item.Muggins) + " : " +
               CardList(item, underpegged ? 3 : 4, underpegged ? 55 : 33) + kCrLf;
    }
  }
  if (lines.endsWith(kCrLf)) lines.chop(2);
  return lines;
}

// The text of the listed items with their total; sets `allMuggins` when every
// item counted is a muggins item and they score.
QString ItemsText(const Description& d, bool& allMuggins) {
  int total = 0;
  bool everyMuggins = true;
  const QString header = ItemsHeader(d);
  QString text = header + ItemsLines(d, total, everyMuggins);
  if (total == 1) {
    const int at = text.indexOf("points");
    if (at >= 0) text.replace(at, 6, "point");
  }
  if (total != 0) {
    text = QString::number(total) + " " + text;
  } else {
    text = "No points were scored.";
    if (d.who == kPlayerSide) Sound().SpeakOut(0, "Nothing scored.");
  }
  allMuggins = everyMuggins && total != 0;
  return text;
}

// The box during the player's own claim: "More" goes on claiming, "Done"
// ends the claim and the play or the show goes on.
void AnswerClaimBox(const Description& d, const QString& text) {
  const int answer = ShowMessage(text, 1, "More", "Done", "", "", 2, d.title);
  if (answer == 2) {
    Scoring.ClaimingMuggins = false;
    Sound().SpeakOut(0, "You are no longer claiming Muggins.");
    if (Peer().OnlineGame()) Peer().TransmitMugginsData();
    Table().RefreshPegButtons();
    if (d.play) {
      // A count end put off for the claim, the end of the play after a
      // claim on its last card, or the opponent's interrupted run.
      ResumePlayAfterClaim();
    } else if (d.show) {
      // The count claimed on is done; online the peer's hand is marked
      // counted as soon as its count arrives, so the count is told by
      // whether the crib is showing, not by that mark.
      if (Game.ShowingCrib == kNobody)
        Game.OpponentShowDone = true;
      else
        Game.CribCounted = true;
      DoNextHandPoints();
    }
  } else if (answer == 1) {
    Scoring.MugginsContinues = true;
  }
  // No answer (another box was open) leaves the claim as it stands.
}

// The opponent's count in the show: the player may claim muggins on it.
void OfferShowMuggins(const Description& d, const QString& text) {
  const int answer = ShowMessage(text, 1, "Muggins", "OK", "", "", 2, d.title);
  if (answer == 1) {
    ClaimShowMuggins();
    Sound().SpeakOut(0, "You are claiming Muggins.");
    Table().ShowStatusDisplay(kLinePlayACard);
  } else {
    EndClaimDisplay();
  }
}

// The opponent's card in the play: once the count holds more than that
// card, the player may claim muggins on it.
void OfferPlayMuggins(const Description& d, const QString& text) {
  if (Game.PlayedCount == Game.CountStart) {
    ShowMessage(text, 1, "OK", "", "", "", 1, d.title);
    EndClaimDisplay();
    return;
  }
  const int answer = ShowMessage(text, 1, "Muggins", "OK", "", "", 2, d.title);
  if (answer == 1) {
    Scoring.ClaimingMuggins = true;
    Scoring.MugsButtonUndo = false;
    Game.CardActionBusy = false;
    Sound().SpeakOut(0, "You are claiming Muggins.");
    Table().RefreshPegButtons();
    if (PlayIsOver()) Scoring.MugginsEndsRound = true;
    Table().ShowStatusDisplay(kLinePlayACard);
  } else {
    EndClaimDisplay();
  }
}

// The box, with the buttons the situation offers, and the answer acted on.
void ShowDescriptionBox(const Description& d, const QString& text, bool winning, bool allMuggins) {
  if (!winning && d.who == kPlayerSide && Scoring.ClaimingMuggins) {
    AnswerClaimBox(d, text);
  } else if (!winning && d.who == kOpponentSide && d.show && !Scoring.ScoreReviewClick && RulesInForce().showMuggins &&
             !allMuggins) {
    OfferShowMuggins(d, text);
  } else if (!winning && d.who == kOpponentSide && d.play && !Scoring.ClaimingMuggins && RulesInForce().playMuggins &&
             !allMuggins) {
    OfferPlayMuggins(d, text);
  } else {
    ShowMessage(text, 1, "OK", "", "", "", 1, d.title);
    EndClaimDisplay();
  }
}

// After the box: the claim's buttons online, and the pointer to where the
// player goes on.
void AfterDescriptionBox() {
  if (Scoring.ClaimingMuggins && Peer().OnlineGame()) {
    Table().DrawButtonUp(kBarHelpButton);
    Table().DrawButtonUp(kBarHintButton);
  }
  MovePointer();
}

}  // namespace

void DescribePegScenario(int who) {
  TrapVoid(Loc("Pegboard:DescribePegScenario", who), [&] {
    if (Scoring.AutoPlayActive) return;
    Description d;
    d.who = who;
    if (who == kPlayerSide) {
      if (!CollectPlayerItems(d)) return;
    } else if (Scoring.OpponentRecentScore.isEmpty()) {
      AskAboutNothingPegged(d);
      return;
    } else {
      CollectOpponentItems(d);
    }

    QString text;
    bool allMuggins = false;
    if (d.list.empty()) {
      if (!NothingListed(d)) return;
      text = "No points were scored.";
      if (who == kPlayerSide) Sound().SpeakOut(0, "Nothing scored.");
    } else {
      text = ItemsText(d, allMuggins);
    }
    const bool winning = who == kPlayerSide ? Game.PlayerScore + Game.PlayerRoundPoints >= GetPointsGoal()
                                            : Game.OpponentScore + Game.OpponentRoundPoints >= GetPointsGoal();
    if (winning) text += kCrLf + kCrLf + kIndent + "... and that wins the game!";
    ShowDescriptionBox(d, text, winning, allMuggins);
    if (d.Moved()) return;
    AfterDescriptionBox();
  });
}
