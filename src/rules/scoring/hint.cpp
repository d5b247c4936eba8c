#include "rules/scoring/hint.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/peer_messages.h"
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

// What one hint finds and decides, handed from step to step.
struct HintRun {
  HintMode mode = kHintShown;
  // The play status as the hint found it: its own moves change it, and it is
  // put back after the box.
  PlayStatusCode status = 0;
  // The player's muggins claim was open when the hint started.
  bool claimOpen = false;
  // The opponent left points that the player could claim.
  bool mugginsChance = false;
  // The player has no card to lay and must say Go.
  bool mustPass = false;
  // During the player's claim in the play: nothing more to claim.
  bool nothingToClaim = false;
  // In the show or a claim in the play: nothing (more) to peg.
  bool nothingToPeg = false;
  // The items found before the hint's own scoring.
  int earlier = 0;
  bool inShow = false;
  bool claimInPlay = false;
  QString text;
  // The button pressed in the hint's box, 0 for none.
  int answer = 0;
};

// No selection stays on the table, and the hint plays the player's side at
// its skill.
HintRun StartHint(HintMode mode) {
  ClearSelections();
  for (int k : {kScoreFifteen, kScorePair, kScoreSequence, kScoreFlush}) Scoring.PegScores[k] = 0;
  Game.WhoseTurn = kPlayerSide;
  HintRun run;
  run.mode = mode;
  run.status = Game.PlayStatus;
  Scoring.SkillInForce = Scoring.AutoPlayActive ? Scoring.AutoPlayerSkill : 5;
  run.claimOpen = Scoring.ClaimingMuggins;
  return run;
}

// A muggins chance that the opponent left comes first: true when the player
// could claim points on the opponent's last card or count.
bool FindMugginsChance(bool claimOpen) {
  const bool newestIsOpponents = Game.PlayedCount >= 1 && Game.PlayedCount <= kPileSlots &&
                                 Card::Of(Game.PlayedPile[Game.PlayedCount]).ByOpponent();
  if (Game.PlayedCount == Scoring.MugginsCheckedAt || Game.ShowingCrib == kPlayerSide || claimOpen ||
      !((newestIsOpponents && Game.RoundPhase == kPhasePlay && RulesInForce().playMuggins) ||
        (Game.RoundPhase == kPhaseShow && RulesInForce().showMuggins)))
    return false;
  bool found = false;
  CheckOpponentMuggins();
  if (Scoring.PegScenarioCount > Scoring.PegScenarioBase) {
    RetrievePegScenario(kPlayerSide);
    found = true;
  }
  Scoring.ClaimingMuggins = false;
  Table().RefreshPegButtons();
  return found;
}

// A card to select: the lowest of the hand, the first among equals.
void PlanSelection() {
  int best = 0;
  for (int s = 1; s <= Game.PlayerHandCount && s <= kHandSlots; ++s)
    if (best == 0 || Valueof(Game.PlayerHand[s]) < Valueof(Game.PlayerHand[best])) best = s;
  Game.PlayerFocusCard = static_cast<std::int16_t>(best);
  ScoreItem& plan = Scoring.PlannedMoves[1];
  plan = ScoreItem{};
  plan.Kind = 3;
  plan.NumCards = 1;
  plan.Card(1) = best > 0 ? Game.PlayerHand[best] : CardCode{0};
}

// The throw to the crib, by the computer's own analysis of the hand.
void PlanThrow() {
  Scoring.HintAnalysing = true;
  SelectCandidates(kPlayerSide);
  Scoring.HintAnalysing = false;
  ScoreItem& plan = Scoring.PlannedMoves[1];
  plan = ScoreItem{};
  plan.Kind = 1;
  plan.NumCards = Scoring.HintDiscards.Count;
  plan.Card(1) = Scoring.HintDiscards.First;
  plan.Card(2) = Scoring.HintDiscards.Second;
}

// The card to lay, with the items it scores held; true when there is none
// and the player must pass.
bool PlanPlay() {
  Table().ClearDiscardHilites();
  const int slot = SelectPlayCard(kPlayerSide);
  const CardCode card = slot > 0 ? Game.PlayerHand[slot] : CardCode{0};
  Scoring.MoveCount = 1;
  Scoring.MoveSteps[1] = LayCardStep(card);
  HoldPlayerScenario();
  HoldPegScenario();
  return card == 0;
}

// During the player's claim in the play: everything the pile scores, against
// the items already pegged for this card.
void ScoreClaimInPlay(HintRun& run) {
  Scoring.PegTestCount = 0;
  for (int i = 1; i <= Game.PlayedCount && i <= kPileSlots; ++i) AddTest(Game.PlayedPile[i]);
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  for (int i = 1; i <= Keeper().RoundScoreLogCount() && i <= kKeptScoreLogItems; ++i)
    if (Keeper().RoundScoreLog()[i].Turn == Game.PlayedCount) ++run.earlier;
  Scoring.HintAnalysing = true;
  CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
  Scoring.HintAnalysing = false;
  run.nothingToClaim = Scoring.PegScenarioCount == run.earlier;
  // Held, so that putting the held list back after the box keeps these.
  HoldPegScenario();
}

// During the player's claim in the show: the crib being counted, else the
// opponent's hand, with the starter.
void FillShowClaimTest() {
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
}

// The show: the player's own count, or during a claim the count claimed on.
void ScoreShow(HintRun& run) {
  if (!run.claimOpen) {
    LoadPlayerShowProfile();
    run.earlier = Scoring.PegScenarioCount;
    HoldPegScenario();
  } else {
    run.earlier = Scoring.PegScenarioCount;
    FillShowClaimTest();
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  }
  Scoring.HintAnalysing = true;
  CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
  Scoring.HintAnalysing = false;
  CheckScoreOverlaps(kPlayerSide);
}

// The analysis: the move that the table waits for, and the points to peg.
void Analyse(HintRun& run) {
  if (run.status == 9)
    PlanSelection();
  else if (run.status == kStatusPlayerThrows)
    PlanThrow();
  else if (run.status == kStatusPlayerActs && !run.claimOpen)
    run.mustPass = PlanPlay();
  else if (run.status == kStatusPlayerActs)
    ScoreClaimInPlay(run);
  if (Game.RoundPhase == kPhaseShow) ScoreShow(run);
}

// The advice for the play: a muggins claim first, a Go, or the card to lay.
QString PlayAdvice(const HintRun& run) {
  const CardCode card = Scoring.PlannedMoves[1].Card(1);
  if (run.mugginsChance) return "Before playing, you could claim muggins";
  if (card == 0) return "You must pass.";
  return (Game.PlayerLiveCards == 1 ? "You must play the " : "You could play the ") + DescribeCard(card);
}

// What the move or the count would peg, item by item, or that there is
// nothing to peg.
QString PointsAdvice(HintRun& run) {
  int total = 0;
  for (int i = Scoring.PegScenarioBase + 1; i <= Scoring.PegScenarioCount && i <= kPegScenarioItems; ++i)
    total += Scoring.PegScenario[i].Points;
  if (total == 0) {
    if (!run.claimInPlay && !run.inShow) return QString();
    run.nothingToPeg = true;
    return Scoring.PegScenarioCount == 0 ? "Nothing to peg." : "Nothing more to peg.";
  }
  QString text = (run.inShow || run.claimInPlay) ? "You could" : " and";
  text += " peg " + QString::number(total) + " points";
  if (Game.PlayerScore + total + Game.PlayerRoundPoints >= GetPointsGoal()) text += " and win the game";
  return text + ":" + kCrLf + kCrLf + ItemLines();
}

// The advice for the throw: the cards, the points kept, and what the crib
// may bring.
QString ThrowAdvice() {
  const DiscardChoice& d = Scoring.HintDiscards;
  auto slotCard = [](int slot) {
    return slot >= 1 && slot <= kHandSlots ? DescribeCard(Game.PlayerHand[slot]) : QString();
  };
  QString text = "You could discard the " + slotCard(d.First);
  if (d.Count == 2) text += " and " + slotCard(d.Second);
  text += ".";
  text += kCrLf + kCrLf + "This would retain " + QString::number(d.KeptPoints) + " scoreable points in your hand.";
  if (d.CribValue > 0) {
    text += kCrLf + "... with an average expectation of " + QString::number(d.CribValue);
    text += WhoStartsRound(Game.RoundNumber) == kOpponentSide ? " points in your crib."
                                                              : " points in your opponent's crib.";
  }
  return text;
}

// The hint's text.
QString HintText(HintRun& run) {
  QString text;
  if (run.status == kStatusPlayerActs && !run.claimOpen) text = PlayAdvice(run);
  if ((run.inShow || run.status == kStatusPlayerActs) && !run.mustPass) text += PointsAdvice(run);
  if (run.status == kStatusPlayerThrows) text = ThrowAdvice();
  if (text.endsWith("\n")) text.chop(1);
  return text;
}

// The hint's box, shown with mode 1 outside AutoPlay; the button pressed, 0
// for none.
int ShowHintBox(const HintRun& run) {
  if (Scoring.AutoPlayActive) return 0;
  // The pointer comes back after the box to the slot before the first card still held.
  Game.PlayerLastTouched = static_cast<std::int16_t>(FirstPlayerLiveCard() - 1);
  App.MessageSpeakVoice = 0;
  if (run.mode == kHintSilent) {
    App.MessageSpeakText = "Hand analysis";
    return 0;
  }
  if (run.mode != kHintShown) return 0;
  App.MessageSpeakVoice = 0;
  App.MessageSpeakText = Sound().GetRandomText(20);
  if (App.MessageSpeakText.isEmpty()) App.MessageSpeakText = "Here is a hint.";
  QString title = "Duravozo Hint";
  if (Scoring.ClaimingMuggins)
    title += " (Muggins)";
  else if (Scoring.HintContinued)
    title += " (Continued)";
  if (run.claimOpen && !run.inShow && !run.nothingToClaim) return ShowMessage(run.text, 5, "OK", "", "", "", 1, title);
  if (Game.RoundPhase == kPhaseThrow || (Game.RoundPhase == kPhasePlay && !(run.claimOpen && run.nothingToClaim)) ||
      (run.inShow && !run.nothingToPeg))
    return ShowMessage(run.text, 5, "Do It", "No Thanks", "", "", 1, title);
  return ShowMessage(run.text, 5, "Continue", "Cancel", "", "", 1, title);
}

// After the box the held items of the play and the play status come back;
// in AutoPlay a plan without a card is a Go.
void PutBackAfterBox(HintRun& run) {
  if (Game.RoundPhase == kPhasePlay) RetrievePegScenario(kPlayerSide);
  Game.PlayStatus = run.status;
  if (Scoring.AutoPlayActive && Game.RoundPhase == kPhasePlay && !run.claimOpen && Scoring.PlannedMoves[1].Card(1) == 0)
    run.mustPass = true;
}

// The player's claim opens on the muggins chance the hint found.
void OpenClaimOnChance() {
  Scoring.ClaimingMuggins = true;
  Scoring.MugsButtonUndo = false;
  Table().RefreshPegButtons();
}

// The player's count in the show: the points are pegged and confirmed, and
// the show goes on. False when the game moved on meanwhile.
bool CountPlayersShow(const HintRun& run, const Guard& guardB);

// The player's count carried out for him: the count and the show that goes
// on from it are one step under way, as when he ends his count with Go, so
// that no command of his (a second hint) is carried out in their waits; the
// step ends when the show waits for him again, or the round has ended.
bool CountPlayersShowAsOneStep(const HintRun& run, const Guard& guardB) {
  if (Scoring.AutoPlayActive) {
    Game.MustWait = false;
    return CountPlayersShow(run, guardB);
  }
  NoteStepUnderWay(true);
  const bool counted = CountPlayersShow(run, guardB);
  ClearMustWait();
  return counted;
}

bool CountPlayersShow(const HintRun& run, const Guard& guardB) {
  Table().SetButtonRowRedraw(false);
  if (Game.ShowingCrib == kPlayerSide || !Game.PlayerShowDone) {
    Game.PlayerShowDone = true;
    if (Game.ShowingCrib == kPlayerSide) Game.CribCounted = true;
    if (Peer().OnlineGame() && !run.mustPass) {
      Peer().SetOnlineAction(Game.CribCounted ? kMoveCribCounted.code : kMoveHandCounted.code);
      Game.OnlineActionPending = true;
    }
  }
  PegPlayerPoints();
  if (!run.text.contains("Nothing")) ConfirmScore();
  if (guardB.Fails()) return false;
  if (RulesInForce().showMuggins) CheckPlayerMuggins();
  DoNextHandPoints();
  return true;
}

// In the show: the claimed points, or the player's own count. False when the
// game moved on.
bool CarryOutInShow(const HintRun& run, const Guard& guardB) {
  if (guardB.Fails()) {
    Scoring.ClaimingMuggins = false;
    Table().RefreshPegButtons();
    return false;
  }
  if (!Scoring.ClaimingMuggins) return CountPlayersShowAsOneStep(run, guardB);
  PegPlayerPoints();
  if (guardB.Fails()) return false;
  CloseShowClaim();
  return true;
}

// During the player's claim in the play: the claimed points are pegged, or
// the claim is given up when there is nothing to claim.
void CarryOutClaimInPlay(const HintRun& run) {
  // The claim's hint makes no new move: planned moves from before the
  // claim are stale, so they are dropped rather than replayed.
  Scoring.PlannedMoves[1] = ScoreItem{};
  if (run.nothingToClaim) {
    Table().ClearDiscardHilites();
    Scoring.ClaimingMuggins = false;
    Table().RefreshPegButtons();
    Table().ShowStatusDisplay(kLinePlayACard);
  } else {
    PegPlayerPoints();
  }
}

// The planned throw, card or selection is made; in the play its points are
// pegged ahead first, unless pegging is automatic. False when the game moved
// on, or the points ahead won it.
bool MakePlannedMove(const HintRun& run, Guard& guardB) {
  if (Game.RoundPhase == kPhasePlay && !AutoPegging()) {
    Scoring.PlayerPeggedAhead = true;
    const CardCode card = Scoring.PlannedMoves[1].Card(1);
    if (card != 0 && !run.mugginsChance) AddScenarioTrack(kPlayerSide, 103, card);
    PegPlayerPoints();
    Scoring.PlayerAheadPegDone = true;
  }
  guardB = Guard::Now();
  if (!run.mugginsChance) DoPlayerScenario();
  if (guardB.Fails()) {
    Scoring.PlayerPeggedAhead = false;
    Scoring.PlayerAheadPegDone = false;
    return false;
  }
  if (Scoring.PlayerPeggedAhead) {
    if (Game.PlayerFrontPeg >= GetPointsGoal()) {
      Game.GoalReached = true;
      Scoring.ClaimingMuggins = false;
      Table().RefreshPegButtons();
      EndRound(false);
      return false;
    }
    Game.GoalReached = false;
    Scoring.PlayerPeggedAhead = false;
  }
  Scoring.PlayerAheadPegDone = false;
  return true;
}

// Carrying out the hint; false when the hint ends here.
bool CarryOutHint(const HintRun& run, Guard& guardB) {
  if (run.mugginsChance) OpenClaimOnChance();
  if (Game.PlayerFreezeActive) {
    ClearPlayerFreeze(false);
    Table().ShowPlayer(true);
    return true;
  }
  if (run.mustPass && !run.inShow) {
    Game.MustWait = false;
    PlayerPassing();
    return true;
  }
  if (run.inShow) return CarryOutInShow(run, guardB);
  if (run.claimInPlay && !run.mugginsChance) {
    CarryOutClaimInPlay(run);
    return true;
  }
  return MakePlannedMove(run, guardB);
}

// After a muggins reminder the claim's display ends, and a hint that was
// carried out runs again for the move itself.
void ContinueAfterReminder(const HintRun& run, const Guard& guardB, bool carriedOut) {
  if (!run.mugginsChance || guardB.Fails()) return;
  Scoring.ClaimingMuggins = false;
  Table().RefreshPegButtons();
  if (!carriedOut) return;
  Scoring.HintContinued = true;
  DoHint(kHintShown);
  Scoring.HintContinued = false;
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
    HintRun run = StartHint(mode);
    run.mugginsChance = FindMugginsChance(run.claimOpen);
    if (!run.mugginsChance) Analyse(run);
    run.inShow = Game.RoundPhase == kPhaseShow;
    run.claimInPlay = run.claimOpen && run.status == kStatusPlayerActs;
    if (!Scoring.AutoPlayActive && mode != kHintSilent) run.text = HintText(run);
    lastText = run.text;
    run.answer = ShowHintBox(run);
    PutBackAfterBox(run);
    Guard guardB = Guard::Now();
    const bool carryOut = mode == kHintShown && (run.answer == 1 || Scoring.AutoPlayActive);
    if (carryOut) {
      if (!CarryOutHint(run, guardB)) return;
    } else if (run.inShow) {
      // A hint not carried out drops the items it found for the count.
      Scoring.PegScenarioCount = static_cast<std::int16_t>(run.earlier);
    }
    ContinueAfterReminder(run, guardB, carryOut);
  });
}
