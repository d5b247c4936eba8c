#include "rules/engine/opponent.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "platform/core/event_pump.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/count_end.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/show.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

namespace {

bool kCodesKnown(const QString& code) { return QStringList{kMovePlayCard.code, kMoveCribCards.code, kMoveGo.code, kMoveHandCounted.code, kMoveCribCounted.code, kMoveMuggins.code, kMoveNoMuggins.code}.contains(code); }

bool RunStopped() {
  return Scoring.AutoPlayActive && (Scoring.AutoPlayMode || Scoring.TutorialMode) && !Scoring.AutoPlayLoop;
}

int SkillNow() { return Scoring.TutorialMode ? 5 : Options.OpponentSkill; }

bool PlayerHoldsCards() { return Game.PlayerLiveCards > 0; }
bool OpponentHoldsCards() { return Game.OpponentLiveCards > 0; }

// Waits for the peer's action; false when the wait was given up.
bool AwaitPeerAction() {
  Peer().SetOnlineReceiving(false);
  if (Peer().DoIPActionsAndDropPending()) return false;
  Scoring.SkillInForce = static_cast<std::int16_t>(SkillNow());
  Table().ShowButtons(0);
  SetMousePointer(kPointerBusy);
  Game.ScenarioStepCount = 0;
  Peer().ClearPeerAction();
  Peer().ClearAwaitingReply();
  // Every wait for the peer ends when the link goes, the program closes or
  // the round moves on under us (a restart, an undo, a closed game).
  const TurnMark mark;
  auto abandoned = [&] {
    return Peer().DropPending() != 0 || !Peer().OnlineGame() || Peer().PeerSocketStateNow() != kPeerSocketConnected ||
           Peer().LinkLost() || App.ShuttingDown || mark.Changed();
  };
  while (Peer().PeerWaiting()) {
    if (Peer().DoIPActionsAndDropPending() || abandoned()) return false;
    GoDoEvents();
    platform::YieldBriefly();
  }
  Peer().IPSend(kMsgAwaitingMove.code, "TRUE");
  for (;;) {
    if (!Peer().PeerAction().isEmpty() && Peer().OnlineGame()) return true;
    if (abandoned()) return false;
    GoDoEvents();
    platform::YieldBriefly();
  }
}

}  // namespace

int OppCardSeq(int card) {
  for (int i = 1; i <= Game.OpponentHandCount && i <= kHandSlots; ++i)
    if (Game.OpponentHand[i] != kEmptySlot && Game.OpponentHand[i] / 10 == card / 10) return i;
  return 0;
}

int OpponentSeq(int code) {
  for (int i = 1; i <= Game.OpponentHandCount && i <= kHandSlots; ++i)
    if (Game.OpponentHand[i] == code) return i;
  return 0;
}

namespace {

// How a step of the opponent's turn ends: the turn goes on, or it is over,
// the table handed on normally or the turn stopped early.
enum class TurnEnd { kGoOn, kHandedOn, kStopped };

// What one opponent's turn keeps from its start for its steps and its ways
// out. A nested turn keeps its own.
struct TurnFrame {
  // The card-action flag as the turn found it; the ways out put it back.
  bool cardActionKept = Game.CardActionBusy;
  // The claim buttons are locked by this turn and not yet given back.
  bool buttonsLocked = false;
  RoundPhaseCode phaseAtEntry = kPhaseDeal;

  void RestoreCardAction() const { Game.CardActionBusy = cardActionKept; }
  // Every way out gives the claim buttons back once.
  void UnlockButtons() {
    if (buttonsLocked) EnableScoreButs();
    buttonsLocked = false;
  }
};

// The frame of every turn: the table is the opponent's, a new count clears
// both Go marks, and the computer checks the player's last card for muggins.
void OpenTurn(TurnFrame& frame) {
  DisableScoreButs();
  frame.buttonsLocked = true;
  frame.phaseAtEntry = Game.RoundPhase;
  Game.MustWait = true;
  Game.WhoseTurn = kOpponentSide;
  SetPlayStatus(kStatusOpponentActs);
  if (Table().StatusCode() != kLineAwaitingConfirm) Table().ShowStatusDisplay(kLineOpponentThinking);
  if (DiscardPoints() == 0) Game.OpponentSaidGo = Game.PlayerSaidGo = false;
  frame.cardActionKept = Game.CardActionBusy;
  Game.CardActionBusy = true;
  if (RulesInForce().playMuggins && Game.RoundPhase != kPhaseShow && Game.PlayedCount >= 1 &&
      !Card::Of(Game.PlayedPile[Game.PlayedCount]).ByOpponent())
    CheckPlayerMuggins();
}

// The wait for the peer ended without an action: the table is given back as
// it stands.
TurnEnd GiveUpPeerWait(const TurnFrame& frame) {
  SetPlayStatus(Game.PlayStatus);
  SetMousePointer(kPointerNormal);
  ClearMustWait();
  frame.RestoreCardAction();
  Peer().SetOnlineReceiving(false);
  return TurnEnd::kStopped;
}

// The peer's card, throw or Go, made by the offline part of the turn.
void ApplyPeerMove(const QString& code) {
  if (code == kMovePlayCard.code) {
    Game.PeerCard = NormalizeOppCardNum(Peer().ParseOLCardStr(Peer().PeerAction().mid(2)).value(0));
    Game.OpponentTask = kTaskPlay;
  } else if (code == kMoveCribCards.code) {
    const QList<int> parts = Peer().ParseOLCardStr(Peer().PeerAction().mid(2));
    Game.ThrowPreset = true;
    Game.OpponentThrowCount = static_cast<std::int16_t>(parts.size());
    Scoring.OpponentDiscards.Count = Game.OpponentThrowCount;
    Scoring.OpponentDiscards.First = NormalizeOppCardNum(parts.value(0));
    if (parts.size() > 1) Scoring.OpponentDiscards.Second = NormalizeOppCardNum(parts[1]);
    Game.OpponentTask = kTaskThrow;
  } else if (code == kMoveGo.code) {
    Game.PeerCard = 0;
  }
}

// The peer has counted its hand or the crib: its items are pegged as it
// declared them, and the show goes on unless a claim holds it.
TurnEnd PeerCounted(const QString& code, const TurnFrame& frame, const TurnMark& mark) {
  Peer().ClearPeerAction();
  if (code == kMoveHandCounted.code)
    Game.OpponentShowDone = true;
  else
    Game.CribCounted = true;
  CheckHisNob(kOpponentSide);
  OpponentPegging();
  if (mark.RoundChanged() || TurnNumber() < 90) return TurnEnd::kStopped;
  if (code == kMoveHandCounted.code && Scoring.ClaimingMuggins) {
    ClearMustWait();
    frame.RestoreCardAction();
    return TurnEnd::kHandedOn;
  }
  if (code == kMoveCribCounted.code && Game.PeerCountAwaited && Scoring.ClaimingMuggins) return TurnEnd::kStopped;
  Scoring.ClaimingMuggins = false;
  Game.PeerCountAwaited = false;
  Table().RefreshPegButtons();
  DoNextHandPoints();
  return TurnEnd::kStopped;
}

// The peer calls muggins: its items are pegged, and a nested turn waits for
// its next action.
TurnEnd PeerCallsMuggins(TurnFrame& frame) {
  Peer().ClearPeerAction();
  CheckPlayerMuggins();
  Peer().BeginNestedPeerTurn();
  frame.UnlockButtons();
  OpponentsTurn();
  Peer().EndNestedPeerTurn();
  return TurnEnd::kStopped;
}

// Online: waits for the peer's action and applies it. A card, a throw or a
// Go goes on to the offline part of the turn; a count, a muggins call or its
// absence, and a wait given up end the turn.
TurnEnd TakePeerAction(TurnFrame& frame, const TurnMark& mark) {
  if (!AwaitPeerAction()) return GiveUpPeerWait(frame);
  Peer().IPSend(kMsgAwaitingMove.code, "FALSE");
  if (mark.Changed() || !Peer().OnlineGame()) {
    // The session ended while the peer was told: its move left with it.
    frame.RestoreCardAction();
    ClearMustWait();
    return TurnEnd::kStopped;
  }
  Peer().SetOnlineReceiving(true);
  Game.ScenarioStepCount = 0;
  const QString code = Peer().PeerAction().left(2);
  if (!kCodesKnown(code)) {
    // The peer's text is shown as it is, never interpreted.
    Shell().WarningBox("OOPS - " + code, "Duravozo");
  }
  if (!Peer().CheckPeerAction()) {
    frame.RestoreCardAction();
    Peer().SetOnlineReceiving(false);
    ClearMustWait();
    return TurnEnd::kStopped;
  }
  if (code == kMoveHandCounted.code || code == kMoveCribCounted.code) return PeerCounted(code, frame, mark);
  if (code == kMoveMuggins.code) return PeerCallsMuggins(frame);
  if (code == kMoveNoMuggins.code) {
    Peer().ClearPeerAction();
    return TurnEnd::kStopped;
  }
  ApplyPeerMove(code);
  Peer().ClearPeerAction();
  return TurnEnd::kGoOn;
}

// The throw to the crib: the peer's cards online, the computer's offline.
// False when the computer's throw moved the round into another phase.
bool OpponentThrows(const TurnFrame& frame) {
  if (Peer().OnlineGame()) {
    ExchangeOpponentCards();
    Game.WhoseTurn = kPlayerSide;
    SetPlayStatus(kStatusPlayerThrows);
    Table().ShowStatusDisplay(kLineSelectCrib);
    return true;
  }
  OpponentTakeCard();
  if (Game.RoundPhase != frame.phaseAtEntry) {
    frame.RestoreCardAction();
    Peer().SetOnlineReceiving(false);
    return false;
  }
  if (WhoStartsRound(Game.RoundNumber) == kPlayerSide && Game.PlayerCribCount >= kCribSlots) {
    Game.RoundPhase = kPhasePlay;
    SetPlayStatus(kStatusPlayerActs);
    SetMousePointer(kPointerNormal);
  } else if (Game.PlayStatus == kStatusPlayerThrows) {
    SetMousePointer(kPointerNormal);
    Table().EnableSurface("Table", true);
  }
  return true;
}

// AutoStep halts before the opponent's card too, unless it steps both sides
// at once.
void HaltForAutoStep() {
  if (Scoring.AutoPlayActive && !Scoring.TutorialMode && !Scoring.AutoPlayMode && !Options.DoubleAutoStep) {
    StepEnd();
    // While AutoStep presses its own start, the pointer waits on the first button of the bar.
    if (Game.AutoStepStarting) {
      const int bs = Table().ButtonSize();
      Shell().PointerToBar(Table().ButtonRowLeft() + 5 + bs / 2, bs / 2);
    }
    if (Table().ButtonState(0) == 2 && Scoring.AutoPlayPaused) WaitForStepStart();
  }
}

// The opponent's last card after the player's Go: the player cannot lay a
// card on it (a Go stands for the whole count), so there is no second Go to
// wait for. With the play ending at 31 that is the Go on both sides that
// ends the play; otherwise the count ends at once and the player leads the
// next one. The peer's game does the same. False when the round moved on.
bool EndCountAfterPlayersGo(const TurnFrame& frame, const TurnMark& mark) {
  if (!RulesInForce().playTo31 && Game.PlayerSaidGo && !OpponentHoldsCards() && PlayerHoldsCards() &&
      Game.PlayedCount >= Game.CountStart) {
    RestartDiscard();
    if (mark.RoundChanged() || Game.RoundPhase != frame.phaseAtEntry) return false;
  }
  return true;
}

// The last card of the play is down: the round ends, unless a muggins claim
// is open, which then holds the table.
TurnEnd EndOfPlay(TurnFrame& frame) {
  if (!Scoring.ClaimingMuggins) {
    frame.UnlockButtons();
    EndRound(false);
    return TurnEnd::kStopped;
  }
  Table().ShowStatusDisplay(kLinePlayACard);
  frame.RestoreCardAction();
  return TurnEnd::kHandedOn;
}

// The table as the opponent's move found it. A move lays a card, says Go or
// ends the count; one that did none of these (a stopped run lays no card and
// says no Go) left the table as it was.
struct PlayMark {
  std::int16_t played = Game.PlayedCount;
  std::int16_t countStart = Game.CountStart;
  bool saidGo = Game.OpponentSaidGo;
  bool Moved() const {
    return Game.PlayedCount != played || Game.CountStart != countStart || Game.OpponentSaidGo != saidGo;
  }
};

// The opponent plays again at once, in a nested turn. A move that changed
// nothing is not taken again, which would go on for ever: the table is
// handed back as it stands.
TurnEnd PlayAgain(TurnFrame& frame, const PlayMark& move) {
  if (!move.Moved()) return TurnEnd::kGoOn;
  Game.WhoseTurn = kOpponentSide;
  frame.UnlockButtons();
  OpponentsTurn();
  frame.RestoreCardAction();
  return TurnEnd::kHandedOn;
}

// The table is the player's after the computer's card, its Go or the count
// it ended: he is about to act, unless he has said Go in this count (the
// computer then plays on and he is not asked).
void HandTurnToPlayer() {
  SetPlayStatus(kStatusPlayerActs);
  SetMousePointer(kPointerNormal);
  NotePlayersTurnInPlay();
}

// Both sides have said Go: the count ends, and whoever did not lay its last
// card leads the next one.
TurnEnd RestartCountAfterGo(TurnFrame& frame, const PlayMark& move) {
  const TurnMark beforeRestart;
  RestartDiscard();
  if (beforeRestart.Changed()) {
    frame.RestoreCardAction();
    return TurnEnd::kHandedOn;
  }
  Game.OpponentSaidGo = false;
  if (Game.CountStart >= 2 && Card::Of(Game.PlayedPile[Game.CountStart - 1]).ByOpponent()) {
    HandTurnToPlayer();
    return TurnEnd::kGoOn;
  }
  return PlayAgain(frame, move);
}

// Who acts after the opponent's card or Go: the player, a new count, or the
// opponent again while the player holds no cards.
TurnEnd NextAfterOpponentsCard(TurnFrame& frame, const PlayMark& move) {
  if (PlayerHoldsCards() && !(Game.PlayerSaidGo && Game.OpponentSaidGo)) {
    HandTurnToPlayer();
    return TurnEnd::kGoOn;
  }
  if (Game.PlayedCount >= Game.CountStart && OpponentHoldsCards() && Game.OpponentSaidGo)
    return RestartCountAfterGo(frame, move);
  if (OpponentHoldsCards() && !PlayerHoldsCards()) return PlayAgain(frame, move);
  return TurnEnd::kGoOn;
}

// The opponent's card or Go in the play, and what follows it.
TurnEnd OpponentPlays(TurnFrame& frame, const TurnMark& mark) {
  HaltForAutoStep();
  SetPlayStatus(kStatusOpponentActs);
  const PlayMark move;
  PlayOpponentTurn(0);
  if (mark.RoundChanged() || Game.RoundPhase != frame.phaseAtEntry) return TurnEnd::kStopped;
  if (Scoring.TutorialMode && !Scoring.AutoPlayLoop) {
    frame.RestoreCardAction();
    Peer().SetOnlineReceiving(false);
    return TurnEnd::kStopped;
  }
  Game.WhoseTurn = kPlayerSide;
  if (!EndCountAfterPlayersGo(frame, mark)) return TurnEnd::kStopped;
  if (PlayIsOver()) return EndOfPlay(frame);
  return NextAfterOpponentsCard(frame, move);
}

// Handing back: the table is the player's again.
bool HandBack(const TurnFrame& frame) {
  if (Peer().OnlineGame()) {
    Table().ShowButtons(0);
    Peer().SetOnlineReceiving(false);
    Peer().OpenChatIfAsked();
    if (Peer().DoIPActionsAndDropPending()) return false;
  }
  ClearMustWait();
  frame.RestoreCardAction();
  return true;
}

}  // namespace

bool OpponentsTurn() {
  TurnFrame frame;
  const bool result = Trap<bool>(Loc("Oppnent:OpponentsTurn"), false, [&]() -> bool {
    const TurnMark mark;
    OpenTurn(frame);
    if (Peer().OnlineGame()) {
      const TurnEnd end = TakePeerAction(frame, mark);
      if (end != TurnEnd::kGoOn) return end == TurnEnd::kHandedOn;
    } else {
      SetMousePointer(kPointerWait);
    }

    // The throw and the play.
    if (Game.PeerCountAwaited && Scoring.ClaimingMuggins && Peer().OnlineGame()) return false;
    Scoring.SkillInForce = static_cast<std::int16_t>(SkillNow());
    if (Game.OpponentTask == kTaskThrow && !OpponentThrows(frame)) return false;
    if (Game.PlayStatus == kStatusOpponentActs && Game.OpponentTask == kTaskPlay) {
      const TurnEnd end = OpponentPlays(frame, mark);
      if (end != TurnEnd::kGoOn) return end == TurnEnd::kHandedOn;
    }
    return HandBack(frame);
  });
  frame.UnlockButtons();
  return result;
}

void OpponentTakeCard() {
  TrapVoid(Loc("Oppnent:OpponentTakeCard"), [] {
    const TurnMark mark;
    if (Game.OpponentCribCount < kCribSlots) {
      ExchangeOpponentCards();
      if (mark.Changed()) return;
      Game.WhoseTurn = kPlayerSide;
      if (Game.PlayerCribCount >= kCribSlots) {
        NextRoundPhase(true);
        if (mark.Changed()) return;
      } else {
        SetPlayStatus(kStatusPlayerThrows);
        Table().ShowStatusDisplay(kLineSelectCribAgain);
      }
    }
    if (Game.RoundStarter == kPlayerSide && Scoring.TutorialMode) DescribeScenarioTrack(kTrackKeep);
  });
}

void ExchangeOpponentCards() {
  TrapVoid(Loc("Oppnent:ExchangeOpponentCards"), [] {
    if (Peer().OnlineGame()) Game.ThrowPreset = true;
    PutOpponentExchanges();
  });
}

void PutOpponentExchanges() {
  TrapVoid(Loc("Oppnent:PutOpponentExchanges"), [] {
    ErrorMessage(kPromptNone);
    Table().ShowStatusDisplay(kLineOpponentDiscards);
    Scoring.SkillInForce = Options.OpponentSkill;
    if (!Game.ThrowPreset) {
      SelectCandidates(kOpponentSide);
      Game.OpponentThrowCount = Scoring.OpponentDiscards.Count;
    }
    Game.ThrowPreset = false;
    const CardCode thrown[2] = {Scoring.OpponentDiscards.First, Scoring.OpponentDiscards.Second};
    for (int n = 1; n <= Game.OpponentThrowCount && n <= 2; ++n) {
      // A card the hand does not hold is not thrown: no slot is emptied for it.
      const int slot = OpponentSeq(thrown[n - 1]);
      if (slot == 0 || Game.OpponentCribCount >= kCribSlots) continue;
      Game.OpponentCribCards[++Game.OpponentCribCount] = thrown[n - 1];
      Game.OpponentHand[slot] = kEmptySlot;
      ++Game.OpponentCardsUsed;
    }
    if (!Options.NoAnimation) Table().FloatCardToOppEx(Game.OpponentThrowCount, Game.OpponentThrowCount);
    SortOpponent();
    Table().ShowOpponent(true);
    if (Game.OpponentThrowCount == 2 && !Options.NoAnimation) {
      WaitAMoment(Table().NormalFightTime() / 3);
      Table().FloatCardToOppEx(1, 2);
      WaitAMoment(Table().NormalFightTime() / 3);
    }
    if (!Options.NoAnimation) {
      const QPointF crib = Table().CribPlace(kOpponentSide);
      Table().MoveFloatCard(1, false, crib.x(), crib.y());
    }
    Table().ShowCrib(false);
    Table().DrawButtonDown(kBarPlayerScore);
    Table().HideFloatCard();
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    SortOpponent();
    Table().AdjustOpponentDisplay(kSpreadAndClear);
    Table().ShowOpponent(true);
    if (Game.PlayerCribCount == 0) {
      Table().ShowStatusDisplay(kLineSelectCrib);
      if (Peer().OnlineGame())
        while (!Peer().PeerWaiting())
          if (Peer().DoIPActionsAndDropPending()) break;
    } else {
      Table().ShowStatusDisplay(kLinePlayACard);
    }
    AddScenarioTrack(kOpponentSide, 102, Game.OpponentCribCount);
    DescribeScenarioTrack(Game.PlayerCribCount == 0 ? kTrackKeep : kTrackPause);
  });
}

void PlayOpponentTurn(int) {
  TrapVoid(Loc("Oppnent:PlayOpponentTurn"), [] {
    CardCode card = 0;
    if (Peer().OnlineGame()) {
      card = PlainCard(Game.PeerCard);
      // The peer's go is marked where it was said, as the computer's is.
      Game.OpponentGoAt = card == 0 ? Game.PlayedCount : 0;
    } else {
      const int slot = SelectPlayCard(kOpponentSide);
      Game.OpponentGoAt = slot == 0 ? Game.PlayedCount : 0;
      card = slot == 0 ? 0 : Game.OpponentHand[slot];
    }
    Game.OpponentScenario[1] = LayCardStep(card);
    RecoverOpponentScenario();
    const TurnMark mark;
    if (Scoring.AutoPlayActive)
      WaitAMoment(Options.AutoPlaySpeed);
    else if (!Options.QuickDisplayNow)
      WaitAMoment(800);
    // A game moved on during the pause is not played into.
    if (mark.Changed()) return;
    ExecuteOpponentSequence();
    Scoring.PegScenarioCount = 0;
    Scoring.PegScenarioBase = 0;
  });
}

void RecoverOpponentScenario() {
  TrapVoid(Loc("Oppnent:RecoverOpponentScenario"), [] {
    const int count = std::min<int>(Game.OpponentScenario[1].NumCards, kScenarioSteps);
    Game.ScenarioStepCount = static_cast<std::int16_t>(count);
    for (int s = 1; s <= count; ++s) Game.ScenarioSteps[s] = Game.OpponentScenario[s];
  });
}

void ExecuteOpponentSequence() {
  TrapVoid(Loc("Oppnent:ExecuteOpponentSequence"), [] {
    RecoverOpponentScenario();
    if (Game.ScenarioStepCount < 1) return;
    DescribeScenarioTrackOnPanel(Scoring.ScenarioTrackCount > 4 ? kTrackPause : kTrackKeep);
    if (RunStopped()) return;
    const ScoreItem& step = Game.ScenarioSteps[1];
    Game.OppPlayIndex = 0;
    // A card the opponent does not hold is never laid, and never read as a go
    // either: the computer's choice is always held, and the peer's was checked.
    if (step.Kind == 2 && step.Card(1) != 0) {
      Game.OppPlayIndex = static_cast<std::int16_t>(OppCardSeq(step.Card(1)));
      if (Game.OppPlayIndex == 0) return;
    }
    if (Game.OppPlayIndex != 0) {
      Table().HideGo();
      OpponentPlayCard();
      if (Scoring.AutoPlayActive) GoDoEvents();
      DescribeScenarioTrackOnPanel(kTrackKeep);
      return;
    }
    Game.OpponentSaidGo = true;
    Scoring.PegScenarioCount = 0;
    Scoring.PegScenarioBase = 0;
    HoldPegScenario();
    if ((!PlayerHoldsCards() && !OpponentHoldsCards()) || (RulesInForce().playTo31 && Game.PlayerSaidGo)) {
      EndRound(false);
      return;
    }
    if (PlayerHoldsCards() && !Game.PlayerSaidGo) {
      Table().ShowGo(kOpponentSide);
      Sound().SpeakOut(1, "Go");
      // The claim buttons stand where the marker would: their Go button is drawn afresh.
      if (Table().SurfaceExists("picScoreButts") && !Table().SurfaceHidden("picScoreButts")) {
        Table().SetForceButtonRedraw(true);
        Table().DrawButtonUp(kBarGoButton);
        Table().SetForceButtonRedraw(false);
      }
      AddScenarioTrack(kOpponentSide, 103, -1);
      DescribeScenarioTrackOnPanel(kTrackPause);
      return;
    }
    if (Game.CountStart > Game.PlayedCount) {
      AddScenarioTrack(kOpponentSide, 103, 0);
      return;
    }
    AddScenarioTrack(kOpponentSide, 103, -1);
    DescribeScenarioTrackOnPanel(kTrackPause);
    if (RulesInForce().playTo31) {
      Scoring.PlayerPeggedAhead = false;
      EndRound(false);
    } else {
      RestartDiscard();
    }
    if (Scoring.AutoPlayActive) GoDoEvents();
  });
}

void OpponentPlayCard() {
  TrapVoid(Loc("Oppnent:OpponentPlayCard"), [] {
    SetPlayStatus(Game.PlayStatus);
    Scoring.PegScenarioBase = 0;
    const int index = Game.OppPlayIndex;
    if (index < 1 || index > Game.OpponentHandCount || Game.PlayedCount >= kPileSlots) return;
    const CardCode card = Game.OpponentHand[index];
    // A hand shown face down gives nothing away: the card leaves from the
    // last card held, and the cards after its own slot close up.
    int last = 0;
    for (int k = Game.OpponentHandCount; k >= 1 && last == 0; --k)
      if (Game.OpponentHand[k] != kEmptySlot) last = k;
    const bool faceDown = !Options.OpponentFaceUp;
    const int from = faceDown && last > 0 ? last : index;
    Game.PlayedPile[++Game.PlayedCount] = TaggedCard(card, kOpponentTag);
    const TurnMark mark;
    AddScenarioTrack(kOpponentSide, 103, card);
    DescribeScenarioTrackOnPanel(kTrackKeep);
    Game.OpponentHand[index] = kEmptySlot;
    ++Game.OpponentCardsUsed;
    Game.OpponentLiveCards = static_cast<std::int16_t>(Game.OpponentHandCount - Game.OpponentCardsUsed);
    WaitForSilence();
    Table().FloatCardToOpponent(Game.PlayedPile[Game.PlayedCount], from, true, false);
    if (faceDown && index < last) {
      for (int k = index; k < last; ++k) Game.OpponentHand[k] = Game.OpponentHand[k + 1];
      Game.OpponentHand[last] = kEmptySlot;
    }
    if (Game.RoundPhase == kPhasePlay) SortOpponent();
    WaitForSilence();
    Table().ShowOpponent(true);
    Table().MoveFloatCard(1, !Options.OpponentFaceUp, Table().PileCardX(Game.PlayedCount), Table().PileCardY(1));
    Table().AddToDiscardDisplay(1);
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    Table().HideFloatCard();
    EnsurePlayPhase();
    if (RunStopped()) return;
    DescribeScenarioTrackOnPanel(kTrackKeep);
    RetotalPegScores();
    Table().DrawButtonDown(kBarCountField);
    const int count = DiscardPoints();
    const bool scored = (count == 15 && Scoring.PegScores[kScoreFifteen] > 0) ||
                        (count == 25 && Scoring.PegScores[kScoreTwentyFive] > 0) ||
                        (count == 31 && Scoring.PegScores[kScoreThirtyOne] > 0);
    if (!scored) Sound().SpeakOut(1, QString::number(count) + ".");
    if (Peer().OnlineGame()) {
      const int held = std::clamp<int>(Peer().OnlineOppPeggingCount(), 0, kPeerPeggingItems);
      for (int i = 1; i <= held && Scoring.PegScenarioCount < kPegScenarioItems; ++i)
        Scoring.PegScenario[++Scoring.PegScenarioCount] = Peer().OnlineOppPegging(i);
      Peer().ClearOnlineOppPeggings();
    }
    // The claim buttons come up with the first card on the pile.
    if (Game.PlayedCount >= 1 && !Options.NoScoreBar) {
      if (Table().SurfaceHidden("picScoreButts")) {
        Table().SetScoreButtons(false);
        Table().ShowSurface("picScoreButts", true);
      }
    }
    if (Game.PlayerGoAt <= Game.PlayedCount - 1 || !OpponentHoldsCards()) {
      PegOpponentPoints();
      if (mark.Changed()) return;
    }
    if (count == 31) {
      if (RulesInForce().playTo31) {
        EndRound(false);
        return;
      }
      if (Scoring.ClaimingMuggins) {
        Game.CountRestartPending = true;
      } else if (Game.PlayedCount >= Game.CountStart) {
        RestartDiscard();
        if (mark.Changed()) return;
      }
    }
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) Table().RefreshPegButtons();
    SetMousePointer(kPointerNormal);
  });
}
