#include "rules/scoring/hint.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/player_scenario.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/rules.h"
#include "rules/engine/show.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/claim_selection.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

namespace {

const QString kCrLf = "\r\n";
QString lastText;

struct Guard {
  int game, round, turn;
  static Guard Now() { return {Game.GameNumber, Game.RoundNumber, TurnNumber()}; }
  bool Fails() const { return Game.GameNumber != game || Game.RoundNumber != round || TurnNumber() < turn; }
};

void ClearSelections() {
  Scoring.PlayerScoreConfirmed = false;
  if (Game.PlayerSelectedCount > 0) {
    Table().ClearPlayerHilites();
    Table().ShowPlayer(true);
  }
  if (Scoring.DiscardHiliteCount > 0) Table().ClearDiscardHilites();
  if (Game.OpponentSelectedCount > 0) Table().ClearOpponentHilites();
  if (Scoring.StarterHilited) {
    Scoring.StarterHilited = false;
    Table().ShowDeckFace();
  }
  if (Scoring.CribHiliteCount > 0) {
    ClearCribHilites();
    Table().ShowCrib(true);
  }
}

void AddTest(CardCode card) {
  if (card == kEmptySlot || card <= 0 || Scoring.PegTestCount >= kPegTestSlots) return;
  Scoring.PegTest[++Scoring.PegTestCount] = PlainCard(card);
}

// The item lines of the new items of PegScenario, fifteens counting on.
QString ItemLines() {
  QString lines;
  int addend = 0;
  for (int i = Scoring.PegScenarioBase + 1; i <= Scoring.PegScenarioCount && i <= kPegScenarioItems; ++i) {
    const ScoreItem& item = Scoring.PegScenario[i];
    if (item.Kind == kScoreThirtyOne) {
      lines += QString(8, ' ') + "Thirty-one for Two" + kCrLf;
      continue;
    }
    int points = item.Points;
    if (item.Kind == kScoreFifteen) {
      points += addend;
      addend += 2;
    }
    QString line = QString(8, ' ') + DescribePegType(1, item.Kind, item.NumCards, points, item.Muggins) + " : ";
    for (int k = 1; k <= item.NumCards && k <= kItemCards; ++k) {
      line += DescribeCard(item.Card(k));
      if (k < item.NumCards) {
        line += ", ";
        if (k == 4) line += kCrLf + QString(33, ' ');
      }
    }
    lines += line + kCrLf;
  }
  if (lines.endsWith(kCrLf)) lines.chop(2);
  return lines;
}

}  // namespace

QString LastHintText() { return lastText; }

void SetFinalScenario() {
  TrapVoid(Loc("Playlogic:SetFinalScenario"), [] {
    Scoring.MoveCount = 1;
    const ScoreItem& plan = Scoring.PlannedMoves[1];
    ScoreItem& step = Scoring.FinalMoves[1];
    step.Kind = plan.Kind;
    step.NumCards = plan.NumCards;
    for (int k = 1; k <= plan.NumCards && k <= kItemCards; ++k) step.Card(k) = plan.Card(k);
  });
}

void DoHint(HintMode mode) {
  TrapVoid(Loc("Playlogic:DoHint", static_cast<int>(mode)), [&] {
    ClearSelections();
    for (int k : {kScoreFifteen, kScorePair, kScoreSequence, kScoreFlush}) Scoring.PegScores[k] = 0;
    Game.WhoseTurn = kPlayerSide;
    const PlayStatusCode status = Game.PlayStatus;
    Scoring.SkillInForce = Scoring.AutoPlayActive ? Scoring.AutoPlayerSkill : 5;

    bool mugginsChance = false, mustPass = false, nothingToClaim = false, nothingToPeg = false;
    int earlier = 0;
    const bool claimOpen = Scoring.ClaimingMuggins;

    // A muggins chance that the opponent left comes first.
    const bool newestIsOpponents = Game.PlayedCount >= 1 && Game.PlayedCount <= kPileSlots &&
                                   Card::Of(Game.PlayedPile[Game.PlayedCount]).ByOpponent();
    if (Game.PlayedCount != Scoring.MugginsCheckedAt && Game.ShowingCrib != kPlayerSide && !claimOpen &&
        ((newestIsOpponents && Game.RoundPhase == kPhasePlay && RulesInForce().playMuggins) ||
         (Game.RoundPhase == kPhaseShow && RulesInForce().showMuggins))) {
      CheckOpponentMuggins();
      if (Scoring.PegScenarioCount > Scoring.PegScenarioBase) {
        RetrievePegScenario(kPlayerSide);
        mugginsChance = true;
      }
      Scoring.ClaimingMuggins = false;
      Table().RefreshPegButtons();
    }

    if (!mugginsChance) {
      ScoreItem& plan = Scoring.PlannedMoves[1];
      if (status == 9) {
        int best = 0;
        for (int s = 1; s <= Game.PlayerHandCount && s <= kHandSlots; ++s)
          if (best == 0 || Valueof(Game.PlayerHand[s]) < Valueof(Game.PlayerHand[best])) best = s;
        Game.PlayerFocusCard = static_cast<std::int16_t>(best);
        plan = ScoreItem{};
        plan.Kind = 3;
        plan.NumCards = 1;
        plan.Card(1) = best > 0 ? Game.PlayerHand[best] : CardCode{0};
      } else if (status == kStatusPlayerThrows) {
        Scoring.HintAnalysing = true;
        SelectCandidates(kPlayerSide);
        Scoring.HintAnalysing = false;
        plan = ScoreItem{};
        plan.Kind = 1;
        plan.NumCards = Scoring.HintDiscards.Count;
        plan.Card(1) = Scoring.HintDiscards.First;
        plan.Card(2) = Scoring.HintDiscards.Second;
      } else if (status == kStatusPlayerActs && !claimOpen) {
        Table().ClearDiscardHilites();
        const int slot = SelectPlayCard(kPlayerSide);
        const CardCode card = slot > 0 ? Game.PlayerHand[slot] : CardCode{0};
        Scoring.MoveCount = 1;
        Scoring.MoveSteps[1] = LayCardStep(card);
        HoldPlayerScenario();
        HoldPegScenario();
        mustPass = card == 0;
      } else if (status == kStatusPlayerActs && claimOpen) {
        Scoring.PegTestCount = 0;
        for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i) AddTest(Game.PlayedPile[i]);
        Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
        for (int i = 1; i <= Keeper().RoundScoreLogCount() && i <= kKeptScoreLogItems; ++i)
          if (Keeper().RoundScoreLog()[i].Turn == Game.PlayedCount) ++earlier;
        Scoring.HintAnalysing = true;
        CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
        Scoring.HintAnalysing = false;
        nothingToClaim = Scoring.PegScenarioCount == earlier;
        // Held, so that putting the held list back after the box keeps these.
        HoldPegScenario();
      }
      if (Game.RoundPhase == kPhaseShow) {
        if (!claimOpen) {
          LoadPlayerShowProfile();
          earlier = Scoring.PegScenarioCount;
          HoldPegScenario();
        } else {
          earlier = Scoring.PegScenarioCount;
          Scoring.PegTestCount = 0;
          if (Game.ShowingCrib != kNobody) {
            AddTest(Game.OpponentCribCards[1]);
            AddTest(Game.OpponentCribCards[2]);
            AddTest(Game.PlayerCribCards[1]);
            AddTest(Game.PlayerCribCards[2]);
          } else {
            for (int s = 1; s <= Game.OpponentHandCount && s <= kHandSlots; ++s) AddTest(Game.OpponentHand[s]);
          }
          if (Game.StockIndex >= 1 && Game.StockIndex <= kStockSlots) AddTest(Game.Stock[Game.StockIndex]);
          Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
        }
        Scoring.HintAnalysing = true;
        CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
        Scoring.HintAnalysing = false;
        CheckScoreOverlaps(kPlayerSide);
      }
    }

    // The text.
    QString text;
    const bool inShow = Game.RoundPhase == kPhaseShow;
    const bool claimInPlay = claimOpen && status == kStatusPlayerActs;
    if (!Scoring.AutoPlayActive && mode != kHintSilent) {
      if (status == kStatusPlayerActs && !claimOpen) {
        const CardCode card = Scoring.PlannedMoves[1].Card(1);
        if (mugginsChance)
          text = "Before playing, you could claim muggins";
        else if (card == 0)
          text = "You must pass.";
        else
          text = (Game.PlayerLiveCards == 1 ? "You must play the " : "You could play the ") + DescribeCard(card);
      }
      if ((inShow || status == kStatusPlayerActs) && !mustPass) {
        int total = 0;
        for (int i = Scoring.PegScenarioBase + 1; i <= Scoring.PegScenarioCount && i <= kPegScenarioItems; ++i)
          total += Scoring.PegScenario[i].Points;
        if (total == 0) {
          if (claimInPlay || inShow) {
            text += Scoring.PegScenarioCount == 0 ? "Nothing to peg." : "Nothing more to peg.";
            nothingToPeg = true;
          }
        } else {
          text += (inShow || claimInPlay) ? "You could" : " and";
          text += " peg " + QString::number(total) + " points";
          if (Game.PlayerScore + total + Game.PlayerRoundPoints >= GetPointsGoal()) text += " and win the game";
          text += ":" + kCrLf + kCrLf + ItemLines();
        }
      }
      if (status == kStatusPlayerThrows) {
        const DiscardChoice& d = Scoring.HintDiscards;
        auto slotCard = [](int slot) {
          return slot >= 1 && slot <= kHandSlots ? DescribeCard(Game.PlayerHand[slot]) : QString();
        };
        text = "You could discard the " + slotCard(d.First);
        if (d.Count == 2) text += " and " + slotCard(d.Second);
        text += ".";
        text +=
            kCrLf + kCrLf + "This would retain " + QString::number(d.KeptPoints) + " scoreable points in your hand.";
        if (d.CribValue > 0) {
          text += kCrLf + "... with an average expectation of " + QString::number(d.CribValue);
          text += WhoStartsRound(Game.RoundNumber) == kOpponentSide ? " points in your crib."
                                                                    : " points in your opponent's crib.";
        }
      }
      if (text.endsWith("\n")) text.chop(1);
    }
    lastText = text;

    int answer = 0;
    if (!Scoring.AutoPlayActive && mode == kHintShown) {
      App.MessageSpeakVoice = 0;
      App.MessageSpeakText = Sound().GetRandomText(20);
      if (App.MessageSpeakText.isEmpty()) App.MessageSpeakText = "Here is a hint.";
      QString title = "Duravozo Hint";
      if (Scoring.ClaimingMuggins)
        title += " (Muggins)";
      else if (Scoring.HintContinued)
        title += " (Continued)";
      if (claimOpen && !inShow && !nothingToClaim)
        answer = ShowMessage(text, 5, "OK", "", "", "", 1, title);
      else if (Game.RoundPhase == kPhaseThrow || (Game.RoundPhase == kPhasePlay && !(claimOpen && nothingToClaim)) ||
               (inShow && !nothingToPeg))
        answer = ShowMessage(text, 5, "Do It", "No Thanks", "", "", 1, title);
      else
        answer = ShowMessage(text, 5, "Continue", "Cancel", "", "", 1, title);
    } else if (mode == kHintSilent && !Scoring.AutoPlayActive) {
      App.MessageSpeakText = "Hand analysis";
    }

    if (Game.RoundPhase == kPhasePlay) RetrievePegScenario(kPlayerSide);
    Game.PlayStatus = status;
    if (Scoring.AutoPlayActive && Game.RoundPhase == kPhasePlay && !claimOpen && Scoring.PlannedMoves[1].Card(1) == 0)
      mustPass = true;
    Guard guardB = Guard::Now();

    const bool carryOut = mode == kHintShown && (answer == 1 || Scoring.AutoPlayActive);
    if (carryOut) {
      if (mugginsChance) {
        Scoring.ClaimingMuggins = true;
        Scoring.MugsButtonUndo = false;
        Table().RefreshPegButtons();
      }
      if (Game.PlayerFreezeActive) {
        ClearPlayerFreeze(false);
        Table().ShowPlayer(true);
      } else if (mustPass && !inShow) {
        Game.MustWait = false;
        PlayerPassing();
      } else if (inShow) {
        if (guardB.Fails()) {
          Scoring.ClaimingMuggins = false;
          Table().RefreshPegButtons();
          return;
        }
        if (Scoring.ClaimingMuggins) {
          PegPlayerPoints();
          if (guardB.Fails()) return;
          CloseShowClaim();
        } else {
          Game.MustWait = false;
          Table().SetButtonRowRedraw(false);
          if (Game.ShowingCrib == kPlayerSide || !Game.PlayerShowDone) {
            Game.PlayerShowDone = true;
            if (Game.ShowingCrib == kPlayerSide) Game.CribCounted = true;
            if (Peer().OnlineGame() && !mustPass) {
              Peer().OnlineAction() = Game.CribCounted ? "SC" : "SH";
              Game.OnlineActionPending = true;
            }
          }
          PegPlayerPoints();
          if (!text.contains("Nothing")) ConfirmScore();
          if (guardB.Fails()) return;
          if (RulesInForce().showMuggins) CheckPlayerMuggins();
          DoNextHandPoints();
        }
      } else if (claimInPlay && !mugginsChance) {
        // The claim's hint makes no new move: planned moves from before the
        // claim are stale, so they are dropped rather than replayed.
        Scoring.PlannedMoves[1] = ScoreItem{};
        if (nothingToClaim) {
          Table().ClearDiscardHilites();
          Scoring.ClaimingMuggins = false;
          Table().RefreshPegButtons();
          Table().ShowStatusDisplay(kLinePlayACard);
        } else {
          PegPlayerPoints();
        }
      } else {
        if (Game.RoundPhase == kPhasePlay && !AutoPegging()) {
          Scoring.PlayerPeggedAhead = true;
          const CardCode card = Scoring.PlannedMoves[1].Card(1);
          if (card != 0 && !mugginsChance) AddScenarioTrack(kPlayerSide, 103, card);
          PegPlayerPoints();
          Scoring.PlayerAheadPegDone = true;
        }
        guardB = Guard::Now();
        if (!mugginsChance) DoPlayerScenario();
        if (guardB.Fails()) {
          Scoring.PlayerPeggedAhead = false;
          Scoring.PlayerAheadPegDone = false;
          return;
        }
        if (Scoring.PlayerPeggedAhead) {
          if (Game.PlayerFrontPeg >= GetPointsGoal()) {
            Game.GoalReached = true;
            Scoring.ClaimingMuggins = false;
            Table().RefreshPegButtons();
            EndRound(false);
            return;
          }
          Game.GoalReached = false;
          Scoring.PlayerPeggedAhead = false;
        }
        Scoring.PlayerAheadPegDone = false;
      }
    } else if (inShow) {
      Scoring.PegScenarioCount = static_cast<std::int16_t>(earlier);
    }

    if (mugginsChance && !guardB.Fails()) {
      Scoring.ClaimingMuggins = false;
      Table().RefreshPegButtons();
      if (carryOut) {
        Scoring.HintContinued = true;
        DoHint(kHintShown);
        Scoring.HintContinued = false;
      }
    }
  });
}
