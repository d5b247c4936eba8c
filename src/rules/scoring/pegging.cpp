/*
 * Turns the points that stand in PegScores and PegScenario into pegged points for one side. Peg
 * takes a snapshot, then AddAndMovePegs adds an owed go, last card or thirty-one, totals the
 * points, moves the pegs and keeps and logs the new items; a failure there puts the snapshot back.
 * Only after that does Peg update the summary text, describe the points, clear PegScores, send a
 * waiting online action and end the round if the goal is reached. The items and points by kind
 * must be ready before PegPlayerPoints or PegOpponentPoints is called, since PegScores is empty
 * again afterwards.
 */
#include "rules/scoring/pegging.h"

#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/rules.h"
#include "rules/engine/show.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"

QString PegCode(int kind) {
  return Trap<QString>(Loc("Pegboard:PegCode", kind), QString(), [&] {
    // Indexed by kind, so the order must follow the kind numbers and the empty first entry holds
    // the place of kind 0. A kind outside 1 to 11 gives an empty string.
    static const char* const kCodes[] = {"", "E", "H", "N", "F", "W", "T", "P", "S", "G", "Fl", "L"};
    return kind >= 1 && kind <= 11 ? QString(kCodes[kind]) : QString();
  });
}

QString TurnDescCode(int turn) {
  return Trap<QString>(Loc("Pegboard:TurnDescCode", turn), QString(), [&] {
    if (turn == kTurnThrow) return QString("D");
    // Both hands share one letter, so the text alone does not tell whose hand it was; the
    // summaries are held apart by side instead.
    if (turn == kTurnOpponentHand || turn == kTurnPlayerHand) return QString("H");
    if (turn == kTurnCrib) return QString("C");
    return QString::number(turn);
  });
}

namespace {
PegStepObserver& StepObserver() {
  // Built on first use, so an observer can be set at any time, even before other static objects of
  // the program are ready.
  static PegStepObserver observer;
  return observer;
}
}  // namespace

void SetPegStepObserver(PegStepObserver observer) { StepObserver() = std::move(observer); }

// Lists the holes shown while the rear peg flies from old over the other peg at back towards
// front. Example: old 10, back 14, front 20, 600 ms gives a step of 100 and the holes 11 and 14
// for 10 ms each, then 17, 18 and 19 for 100 ms each. The landing hole 20 is not in the list; the
// caller draws it.
std::vector<PegStep> PegAnimationSteps(int old, int back, int front, int flightMs) {
  std::vector<PegStep> steps;
  // Nothing to fly, and it also keeps the division below from dividing by zero.
  if (front <= back) return steps;
  const int step = static_cast<int>(std::nearbyint(static_cast<double>(flightMs) / (front - back)));
  const int bound = front - old - 1;
  for (int k = 1; k <= bound; ++k) {
    const int hole = old + k;
    if (hole > back) {
      steps.push_back({hole, step});
    } else {
      // Up to the other peg the holes go by three at a time, at a tenth of a step.
      steps.push_back({hole, step / 10});
      // Together with the loop's own increment this moves on by three holes, or by two when front
      // is near, so that k does not jump past the last steps.
      k += k < front - old - 3 ? 2 : 1;
    }
  }
  return steps;
}

namespace {

void KeepItems(int side) {
  const bool player = side == kPlayerSide;
  const int s = player ? kPlayerSide : kOpponentSide;
  const int count = Scoring.PegScenarioCount;
  const int base = Scoring.PegScenarioBase;
  // Items after the base are the new ones, so a base above the count would mean the list and its
  // base come from different actions.
  if (count < 0 || count > kPegScenarioItems || base < 0 || base > count)
    throw ProgramError(9, "Subscript out of range");
  ScoreItem* kept = player ? Scoring.PlayerKeptScores : Scoring.OpponentKeptScores;
  // Emptied before logging, so that what is spoken below belongs to this pegging alone, and
  // emptied again at the end so nothing is left for the next.
  Keeper().SetSpokenCountText({});
  for (int i = base + 1; i <= count; ++i) {
    if (Scoring.PegScenario[i].Side != s) continue;
    // The item keeps its index in the kept list, so carried and other side's slots there still
    // hold older contents. Slot 0 stores the count and base that tell which slots belong to this
    // pegging.
    kept[i] = Scoring.PegScenario[i];
    Keeper().AddScoreEntry(s, i);
  }
  // Relies on the round points already including this pegging, which is why AddAndMovePegs calls
  // this last.
  const int reached =
      player ? Game.PlayerRoundPoints + Game.PlayerScore : Game.OpponentRoundPoints + Game.OpponentScore;
  if (reached >= GetPointsGoal()) Keeper().SetSpokenCountText(Keeper().SpokenCountText() + "  and that wins the game.");
  if (!Keeper().SpokenCountText().isEmpty()) Sound().SpeakOut(player ? 0 : 1, Keeper().SpokenCountText());
  Keeper().SetSpokenCountText({});
  kept[0].NumCards = static_cast<std::int16_t>(count);
  kept[0].Spare = static_cast<std::int16_t>(base);
}

}  // namespace

void KeepPegScenario(int side) {
  // AddAndMovePegs calls KeepItems directly and not through this trap, so that a failure goes
  // straight to the rollback in Peg.
  TrapVoid(Loc("Pegboard:KeepPegScenario", side), [&] { KeepItems(side); });
}

namespace {

// The values a pegging changes before it can fail: put back together when a
// step fails, so that round points, pegs, lists and log never disagree.
struct PegSnapshot {
  std::int16_t roundPoints, frontPeg, backPeg, logCount, scenarioCount, lastPegTotal;
  ScoreItem kept[kPegScenarioItems + 1];
};

PegSnapshot TakeSnapshot(bool player) {
  PegSnapshot s{};
  s.roundPoints = player ? Game.PlayerRoundPoints : Game.OpponentRoundPoints;
  s.frontPeg = player ? Game.PlayerFrontPeg : Game.OpponentFrontPeg;
  s.backPeg = player ? Game.PlayerBackPeg : Game.OpponentBackPeg;
  // Doubles as the mark for the new points: Peg sets NewPeggingLogFrom to one past it.
  s.logCount = Keeper().RoundScoreLogCount();
  s.scenarioCount = Scoring.PegScenarioCount;
  s.lastPegTotal = Scoring.PlayerLastPegTotal;
  std::copy(std::begin(player ? Scoring.PlayerKeptScores : Scoring.OpponentKeptScores),
            std::end(player ? Scoring.PlayerKeptScores : Scoring.OpponentKeptScores), s.kept);
  return s;
}

void Restore(bool player, const PegSnapshot& s) {
  (player ? Game.PlayerRoundPoints : Game.OpponentRoundPoints) = s.roundPoints;
  (player ? Game.PlayerFrontPeg : Game.OpponentFrontPeg) = s.frontPeg;
  (player ? Game.PlayerBackPeg : Game.OpponentBackPeg) = s.backPeg;
  // Cutting the log and the scenario count back to their old lengths drops whatever this pegging
  // appended, including a go or last card.
  Keeper().TrimRoundScoreLog(s.logCount);
  Scoring.PegScenarioCount = s.scenarioCount;
  Scoring.PlayerLastPegTotal = s.lastPegTotal;
  std::copy(std::begin(s.kept), std::end(s.kept), player ? Scoring.PlayerKeptScores : Scoring.OpponentKeptScores);
  // The points by kind are dropped and not put back, so a pegging that failed cannot simply be
  // called again; the points have to be worked out anew.
  ClearPegScores();
  Table().DrawPegBoard(Game.PlayerBackPeg, Game.PlayerFrontPeg, Game.OpponentBackPeg, Game.OpponentFrontPeg);
}

// Draws one side at holes that are passed in, leaving Game as it is, so the flight can be shown
// while the pegs there already stand at their final places.
void DrawSide(bool player, int front, int back) {
  if (player)
    Table().DrawPegBoard(static_cast<short>(back), static_cast<short>(front), Game.OpponentBackPeg,
                         Game.OpponentFrontPeg);
  else
    Table().DrawPegBoard(Game.PlayerBackPeg, Game.PlayerFrontPeg, static_cast<short>(back), static_cast<short>(front));
}

// Steps 2 to 5 of a pegging: the go or last card, the overlaps, the totals,
// the pegs, the scoresheet, the track and the kept items.
void AddAndMovePegs(bool player) {
  const int side = player ? kPlayerSide : kOpponentSide;
  // Go and last card are not added during a muggins claim, which pegs only what was claimed.
  if (Game.RoundPhase == kPhasePlay && !Scoring.ClaimingMuggins) {
    // Any of the three at this number of cards played means the end of the count has been paid, so
    // a second pegging on the same card cannot pay it again.
    bool recorded = AlreadyScored(kScoreLastCard, Game.PlayedCount) || AlreadyScored(kScoreGo, Game.PlayedCount) ||
                    AlreadyScored(kScoreThirtyOne, Game.PlayedCount);
    // When the player pegs ahead, a thirty-one may be in the list and not yet in the log, so the
    // list is asked as well.
    if (player && Scoring.PlayerPeggedAhead) recorded = recorded || AlreadyPrepared(kScoreThirtyOne, Game.PlayedCount);
    if (!recorded) {
      const int running = DiscardPoints();
      bool noMore;
      if (player)
        noMore = (Game.PlayerLiveCards == 0 || (Game.PlayerLiveCards == 1 && Scoring.PlayerPeggedAhead)) &&
                 (Game.OpponentLiveCards == 0 || (RulesInForce().playTo31 && Game.OpponentSaidGo));
      else
        noMore = Game.OpponentLiveCards == 0 &&
                 (Game.PlayerLiveCards == 0 || (RulesInForce().playTo31 && Game.PlayerSaidGo));
      bool pegLast = false;
      // A point for the end of the count is due when nobody can go on below 31, when
      // LastCardPegging asks for it below 31, or when the count is restarting. Only the last of
      // these can hold at exactly 31.
      if (running < 31 && noMore)
        pegLast = true;
      else if (running < 31 && Game.LastCardPegging)
        pegLast = true;
      else if (Game.CountRestarting)
        pegLast = true;
      // Example with a goal of 121 and Restricted Last on: from hole 119 the point is pegged, as
      // 120 is below the goal, but from 120 it is withheld.
      const int front = player ? Game.PlayerFrontPeg : Game.OpponentFrontPeg;
      // Restricted Last withholds a go or last card that would win, never a thirty-one.
      if (pegLast && (running == 31 || !RulesInForce().restrictLast || front + 1 < GetPointsGoal())) {
        if (Scoring.PegScenarioCount >= kPegScenarioItems) throw ProgramError(9, "Subscript out of range");
        ScoreItem& item = Scoring.PegScenario[++Scoring.PegScenarioCount];
        item = ScoreItem{};
        if (running == 31) {
          // A count closed at exactly thirty-one owes the thirty-one that was
          // overlooked, never a go: no rule pegs a go on top of 31.
          item.Kind = kScoreThirtyOne;
          item.Points = 2;
          for (int i = Game.CountStart; i <= Game.PlayedCount && i <= kPileSlots && item.NumCards < 10; ++i)
            item.Card(++item.NumCards) = Game.PlayedPile[i];
        } else {
          // It is a go only while somebody still has cards and the count starts again; with both
          // hands empty it is the last card.
          item.Kind =
              (Game.PlayerLiveCards + Game.OpponentLiveCards > 0 && Game.CountRestarting) ? kScoreGo : kScoreLastCard;
          item.NumCards = 1;
          item.Points = 1;
        }
        item.Side = static_cast<std::int16_t>(side);
        item.Muggins = Scoring.ClaimingMuggins ? -1 : 0;
        Scoring.PegScores[item.Kind] = item.Points;
      }
    }
  }
  // Has to come before the total, because it lowers the points by kind. In ordinary play this step
  // is not taken here.
  if (Game.RoundPhase == kPhaseShow || Scoring.ClaimingMuggins) CheckScoreOverlaps(side);
  RetotalPegScores();
  // Leaves pegs, log and kept items untouched when there is nothing to peg; Peg still runs on to
  // its messages and the goal check.
  if (Scoring.PegScores[0] < 1) return;

  if (player) Scoring.PlayerLastPegTotal = Scoring.PegScores[0];
  std::int16_t& roundPoints = player ? Game.PlayerRoundPoints : Game.OpponentRoundPoints;
  std::int16_t& frontPeg = player ? Game.PlayerFrontPeg : Game.OpponentFrontPeg;
  std::int16_t& backPeg = player ? Game.PlayerBackPeg : Game.OpponentBackPeg;
  const int score = player ? Game.PlayerScore : Game.OpponentScore;
  roundPoints = static_cast<std::int16_t>(roundPoints + Scoring.PegScores[0]);
  // The old back hole is where the flight begins, so it is saved before the back peg takes the
  // front peg's place.
  const int old = backPeg;
  backPeg = frontPeg;
  // The peg stops at the goal while the round points keep their full value: score 110 with 14
  // round points and a goal of 121 puts the peg at 121, not 124.
  frontPeg = static_cast<std::int16_t>(std::min(score + roundPoints, GetPointsGoal()));

  // The first points of a game, animation off and quick self-play jump straight to the end.
  if (frontPeg > backPeg && backPeg > 0 && Rules().NoPegAnimation == 0 && !Scoring.AutoPlayQuickly) {
    for (const PegStep& s : PegAnimationSteps(old, backPeg, frontPeg, Table().NormalFightTime())) {
      DrawSide(player, s.hole, backPeg);
      if (StepObserver()) StepObserver()(side, s.hole, s.waitMs);
      WaitAMoment(s.waitMs);
    }
  }
  // Needed even after the animation, whose steps end one hole short of the front peg.
  Table().DrawPegBoard(Game.PlayerBackPeg, Game.PlayerFrontPeg, Game.OpponentBackPeg, Game.OpponentFrontPeg);
  Keeper().RedrawScoresheet();
  for (int t = 1; t <= 11; ++t)
    if (Scoring.PegScores[t] > 0) AddScenarioTrack(side, 200 + t, Scoring.PegScores[t]);
  KeepItems(side);
}

}  // namespace

namespace {

void Peg(bool player) {
  // The points were already pegged ahead of the card, so pegging them again when it is played
  // would count them twice.
  if (player && Game.RoundPhase >= kPhasePlay && Scoring.PlayerAheadPegDone) return;

  const PegSnapshot before = TakeSnapshot(player);
  // What this pegging logs follows what the round logged before it: the
  // description of the new points lists only these.
  Scoring.NewPeggingLogFrom = static_cast<std::int16_t>(before.logCount + 1);
  try {
    AddAndMovePegs(player);
  } catch (...) {
    Restore(player, before);
    throw;
  }

  if (player) {
    Table().ClearPlayerHilites();
    if (Game.RoundPhase == kPhaseShow && Scoring.CribHiliteCount > 0) {
      ClearCribHilites();
      Table().ShowCrib(true);
    }
    Table().ShowPlayer(false);
    if (Scoring.StarterHilited) {
      Scoring.StarterHilited = false;
      Table().ShowDeckFace();
    }
    Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = false;
    Table().RefreshPegButtons();
  }

  int turn;
  // The crib is asked first, since the hand owner decides only while no crib is being counted. In
  // the play the turn is the number of cards played, one more when the player pegs before his card
  // is on the pile.
  if (Game.RoundPhase == kPhaseShow)
    turn = Game.ShowingCrib != kNobody ? kTurnCrib
                                       : (Game.ShowHandOwner == kPlayerSide ? kTurnPlayerHand : kTurnOpponentHand);
  else
    turn = Game.PlayedCount + (player && Scoring.PlayerPeggedAhead ? 1 : 0);

  int total = 0;
  for (int t = 1; t <= 11; ++t) total += Scoring.PegScores[t];

  if (!player && Game.RoundPhase == kPhaseShow && total == 0) {
    if (turn == kTurnOpponentHand) Sound().SpeakOut(1, "Nothing scored from my hand");
    if (turn == kTurnCrib) Sound().SpeakOut(1, "Nothing scored from the crib");
  }

  std::int16_t* recent = player ? Scoring.PlayerRecentTypePoints : Scoring.OpponentRecentTypePoints;
  TurnNumberCode& recentTurn = player ? Scoring.PlayerRecentTurn : Scoring.OpponentRecentTurn;
  if (total > 0) {
    // Must be read before recentTurn is updated below. Several peggings in one turn add up in the
    // summary, while a new turn starts it afresh.
    const bool sameTurn = turn == recentTurn;
    for (int t = 1; t <= 11; ++t)
      recent[t] = static_cast<std::int16_t>(sameTurn ? recent[t] + Scoring.PegScores[t] : Scoring.PegScores[t]);
  }
  QString& summary = player ? Scoring.PlayerRecentScore : Scoring.OpponentRecentScore;
  // Kept so that a pegging of no points leaves the last summary standing instead of blanking it.
  const QString saved = summary;
  summary.clear();
  for (int t = 1; t <= 11; ++t) {
    if (recent[t] > 0 && total > 0) {
      if (!summary.isEmpty()) summary += "/";
      summary += PegCode(t) + QString::number(recent[t]);
    }
  }
  if (!summary.isEmpty()) {
    recentTurn = static_cast<TurnNumberCode>(turn);
    (player ? Scoring.PlayerRecentMuggins : Scoring.OpponentRecentMuggins) = Scoring.ClaimingMuggins;
    // Example: 2 points of kind 4 and 2 of kind 7 at turn 5 read "5:F2/P2", with "(M)" in front
    // when they came from a muggins claim.
    summary = TurnDescCode(turn) + ":" + summary;
    if (Scoring.ClaimingMuggins) summary = "(M)" + summary;
  } else {
    summary = saved;
  }

  Table().DrawButtonDown(player ? 18 : 17);
  Table().UpdateSurface("picStatusBar");

  if (player) {
    const bool playOver = Game.RoundPhase == kPhasePlay && Game.PlayerLiveCards + Game.OpponentLiveCards == 0;
    // Points pegged for the player by the game itself leave him nothing to declare.
    if (Scoring.PegScores[0] > 0 && (playOver || Game.RoundPhase == kPhaseShow) &&
        (!AutoPegging() || Scoring.ClaimingMuggins))
      Table().ShowStatusDisplay(kLineDeclarePoints);
  } else {
    const bool show = Game.RoundPhase == kPhaseShow;
    if ((!show && total > 0 && Rules().OppPlayDetail != 0) || (show && Rules().OppShowDetail != 0) ||
        Scoring.ClaimingMuggins) {
      // Set only around the call, so that the description covers just the items logged from
      // NewPeggingLogFrom on.
      Scoring.DescribingNewPegging = true;
      if (Game.RoundPhase == kPhasePlay || show) App.DialogPlacement = Scoring.ClaimingMuggins ? 1 : 2;
      DescribePegScenario(kOpponentSide);
      App.DialogPlacement = 0;
      Scoring.DescribingNewPegging = false;
      Scoring.OpponentPegShownTurn = static_cast<TurnNumberCode>(turn);
    }
  }

  // Must wait until here, as the status line test and the summary above still read the points.
  // Left in place they would be pegged again with the next count.
  ClearPegScores();

  bool actionSent = false;
  if (player && Game.OnlineActionPending) {
    // Cleared before sending, so the same action does not go out twice; actionSent stops the nob
    // message below from following it.
    Game.OnlineActionPending = false;
    Peer().TransmitPlayerActions();
    actionSent = true;
  }

  // These two cases return before the goal check: points of an opponent's muggins call and points
  // pegged before the card is played do not end the round from here.
  if (!player && Scoring.ClaimingMuggins) return;
  if (player && Scoring.PlayerPeggedAhead) return;

  const int front = player ? Game.PlayerFrontPeg : Game.OpponentFrontPeg;
  if (front >= GetPointsGoal()) {
    Game.GoalReached = true;
    if (player) {
      if (Game.RoundPhase == kPhaseShow && Rules().PlayerShowDetail != 0) {
        Scoring.DescribingNewPegging = true;
        DescribePegScenario(kPlayerSide);
        Scoring.PlayerScoreConfirmed = true;
        Scoring.DescribingNewPegging = false;
      }
      // True when his nob is the single new item after the base. If no action went out above, the
      // peer is told here that the count is done, before EndRound closes the round.
      const bool onlyNob = Scoring.PegScenarioCount - Scoring.PegScenarioBase == 1 &&
                           Scoring.PegScenario[Scoring.PegScenarioCount].Kind == kScoreNob;
      if (Peer().OnlineGame() && onlyNob && !actionSent) {
        Peer().SetOnlineAction(turn == kTurnCrib ? kMoveCribCounted.code : kMoveHandCounted.code);
        Peer().TransmitPlayerActions();
      }
    }
    EndRound(false);
  } else {
    Game.GoalReached = false;
  }
}

}  // namespace

void PegOpponentPoints() {
  TrapVoid(Loc("Pegboard:PegOpponentPoints"), [] { Peg(false); });
}

void PegPlayerPoints() {
  TrapVoid(Loc("Pegboard:PegPlayerPoints"), [] { Peg(true); });
}

ScoreItem ScoreLogItem(int side, int entry) {
  // An entry out of range is clamped to slot 0 or the last slot rather than refused. This is a
  // copy, so setting its side and turn leaves the list as it was.
  ScoreItem item = Scoring.PegScenario[std::clamp(entry, 0, int(kPegScenarioItems))];
  item.Side = static_cast<std::int16_t>(side);
  if (Game.ShowingCrib != 0)
    item.Turn = kTurnCrib;
  else if (Game.ShowHandOwner == kPlayerSide)
    item.Turn = kTurnPlayerHand;
  else if (Game.ShowHandOwner == kOpponentSide)
    item.Turn = kTurnOpponentHand;
  else if (side == kPlayerSide && Scoring.PlayerPeggedAhead && !Scoring.ClaimingMuggins)
    // The hint and AutoPlay peg the player's next card before it reaches the pile.
    item.Turn = static_cast<std::int16_t>(Game.PlayedCount + 1);
  else
    item.Turn = Game.PlayedCount;
  return item;
}
