#include "rules/engine/round_flow.h"

#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "platform/core/event_pump.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/count_end.h"
#include "rules/engine/cut_for_deal.h"
#include "rules/engine/deal.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/opponent.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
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
#include "rules/scoring/scoring_state.h"

namespace {

bool AutoPlayStopping() {
  return Scoring.AutoPlayActive && !Scoring.AutoPlayLoop && (Scoring.AutoPlayMode || Scoring.TutorialMode);
}

// One online wait: true when the online game ended meanwhile.
bool WaitForPeer(bool (*condition)(), bool until) {
  while (condition() != until)
    if (Peer().DoIPActionsAndDropPending()) return true;
  return false;
}

// The hand-shake around the deal: the host speaks first each time. False
// when the online game ended meanwhile, also while the send waited for its
// receipt.
bool DealHandshake(const char* code, bool (*arrived)()) {
  if (Peer().OnlineRole() == 1) {
    Peer().IPSend(code, "0");
    if (WaitForPeer(arrived, true)) return false;
  } else {
    if (WaitForPeer(arrived, true)) return false;
    Peer().IPSend(code, "0");
  }
  return Peer().OnlineGame();
}

// Whether a surface of the window takes the pointer's clicks.
void TakesPointer(const char* surface, bool on) { Table().EnableSurface(surface, on); }

// The pack and the starter take clicks only in the show and a muggins claim.
void StockTakesNoPointer() {
  TakesPointer("DeckBox", false);
  TakesPointer("Upcard", false);
}

// The deal held at the start button, made at the player's press (below).
bool HeldDealStands();
void MakeHeldDeal();

}  // namespace

void NextRoundPhase(bool giveTurn) {
  TrapVoid(Loc("Playlogic:NextRoundPhase", giveTurn), [&] {
    const TurnMark mark;
    switch (Game.RoundPhase) {
      case kPhaseDeal:
        Game.RoundPhase = kPhaseThrow;
        break;
      case kPhaseThrow:
        if (!RulesInForce().showFirst) {
          WaitAMoment(Table().NormalFightTime() / 3);
          CutStarter();
          if (mark.Changed()) return;
        }
        Game.RoundPhase = kPhasePlay;
        break;
      default:
        Game.RoundPhase = kPhaseShow;
        break;
    }
    Table().RefreshPegButtons();
    Table().DrawButtonDown(kBarCountField);
    Table().DrawButtonDown(kBarPlayerScore);
    if (!giveTurn) return;
    if (Game.RoundPhase == kPhaseThrow) {
      if (Game.RoundStarter == kPlayerSide) {
        SetPlayStatus(kStatusPlayerThrows);
        Table().ShowStatusDisplay(kLineSelectCrib);
        TakesPointer("Table", true);
      } else if (Game.RoundStarter == kOpponentSide) {
        SetPlayStatus(kStatusOpponentActs);
        Game.OpponentTask = kTaskThrow;
        OpponentsTurn();
        if (mark.RoundChanged()) return;
      }
      StockTakesNoPointer();
    } else if (Game.RoundPhase == kPhasePlay) {
      if (Game.RoundStarter == kPlayerSide) {
        ClearMustWait();
        SetPlayStatus(kStatusPlayerActs);
        Table().ShowStatusDisplay(kLinePlayACard);
        // The discard and the cut are done: the player leads.
        NotePlayersTurnInPlay();
      } else if (Game.RoundStarter == kOpponentSide) {
        SetPlayStatus(kStatusOpponentActs);
        Game.OpponentTask = kTaskPlay;
        OpponentsTurn();
        if (mark.RoundChanged()) return;
      }
      StockTakesNoPointer();
      EnsurePlayPhase();
    }
    Table().DrawButtonDown(kBarPlayerScore);
  });
}

void EnsurePlayPhase() {
  TrapVoid(Loc("Playlogic:EnsurePlayPhase"), [] {
    if (Game.RoundPhase == kPhasePlay) return;
    Keeper().RedrawScoresheet();
    if (Game.PlayStatus == kStatusPlayerThrows) Game.PlayStatus = kStatusPlayerActs;
    if (Game.OpponentTask == kTaskThrow) Game.OpponentTask = kTaskPlay;
  });
}

void NotePlayersTurnInPlay() {
  if (Game.RoundPhase == kPhasePlay && Game.PlayerLiveCards > 0 && !Game.PlayerSaidGo) Keeper().NoteTurnStart();
}

void ClickButtonToStart() {
  TrapVoid(Loc("Gamectrl:ClickButtonToStart"), [] {
    // A press that comes inside a wait of a step still under way deals once
    // control is back at the main event loop: the step finds its round over
    // and goes no further, instead of going on over the new round. A press
    // whose table another game has taken meanwhile deals nothing.
    if (!Game.AutoStepStarting && !platform::AtMainEventLoop()) {
      Table().SetAwaitingStart(false);
      const TurnMark pressed;
      Shell().RunAtMainLoop([pressed] {
        if (!pressed.TableChanged()) ClickButtonToStart();
      });
      return;
    }
    Game.MustWait = true;
    Table().SetAwaitingStart(false);
    // AutoStep and the tutorial deal a game of their own through the button:
    // the player's deal held there is never made for them.
    if (!Game.AutoStepStarting && HeldDealStands()) {
      Table().RedrawStatusBar(true);
      MakeHeldDeal();
      Game.MustWait = false;
      return;
    }
    // A deal held for a table that has changed since, or one AutoStep's press
    // passes by, is not made: the round starts afresh, as at the program's start.
    ForgetHeldDeal();
    if (!Game.AutoStepStarting) {
      // Nobody's turn is left over from the table before the press: the
      // Deal offered when AutoPlay is stopped was never put up, and the
      // run's last turn would keep the new round's buttons from being drawn.
      Game.WhoseTurn = kNobody;
      Shell().StartMenusEnabled(true);
      if (!Scoring.AutoPlayActive) PointerToStatusBarRow();
      Table().ClearStatusBar();
      if (Options.StatusScores) Keeper().CheckScoremasts(kMastsAndSheet);
      Table().ShowButtons(0);
    }
    Game.StartedFromButton = true;
    Game.RestartInProgress = true;
    StartRound(false);
    Game.MustWait = false;
    Game.RestartInProgress = false;
  });
}

void StartRound(bool) {
  Game.RedealFlag = false;
  NewDeal();
}

void StartPlaying(bool savedMustWait) {
  TrapVoid(Loc("Gamectrl:StartPlaying", savedMustWait), [&] {
    if (Scoring.TutorialMode && !Scoring.AutoPlayLoop) return;
    // Three cards a hand leave nothing to throw and no crib: the starter is
    // cut at once and the play begins.
    if (RulesInForce().dealSize == 3 && Game.RoundPhase == kPhaseThrow) {
      const TurnMark mark;
      NextRoundPhase(false);
      if (mark.RoundChanged()) return;
    }
    if (WhoStartsRound(Game.RoundNumber) == kOpponentSide) {
      Game.RoundStarter = kOpponentSide;
      SetPlayStatus(kStatusOpponentActs);
      Game.OpponentTask = Game.RoundPhase == kPhaseThrow  ? kTaskThrow
                          : Game.RoundPhase == kPhasePlay ? kTaskPlay
                                                          : kTaskCount;
      if (Peer().OnlineGame()) Peer().IPSend(kMsgAcknowledge.code, "OK");
      if (Game.RoundPhase == kPhaseShow) {
        DoFirstHandPoints();
      } else {
        if (!OpponentsTurn()) {
          TakesPointer("picStatusBar", true);
          return;
        }
        ClearMustWait();
        if (Game.PlayStatus != kStatusPlayerThrows) SetPlayStatus(kStatusPlayerActs);
        // In the play the computer's turn noted the player's as it handed him the table.
        if (Game.RoundPhase != kPhasePlay) Keeper().NoteTurnStart();
        // The opponent has moved: the pointer goes to the hand for the player's answer.
        Shell().AutoMouseToPlayer();
      }
    } else {
      Game.RoundStarter = kPlayerSide;
      Keeper().NoteTurnStart();
      if (Game.RoundPhase == kPhaseThrow) {
        SetPlayStatus(kStatusPlayerThrows);
        Table().ShowStatusDisplay(kLineSelectCrib);
        TakesPointer("DeckBox", false);
        TakesPointer("Table", true);
        Shell().AutoMouseToPlayer();
      } else if (Game.RoundPhase == kPhasePlay) {
        SetPlayStatus(kStatusPlayerActs);
        Table().ShowStatusDisplay(kLinePlayACard);
        TakesPointer("DeckBox", false);
        Shell().AutoMouseToPlayer();
      } else {
        DoFirstHandPoints();
      }
      Game.MustWait = savedMustWait;
      ClearMustWait();
    }
    TakesPointer("picStatusBar", true);
  });
}

void InitiateRedeal(bool redeal) {
  TrapVoid(Loc("Gamectrl:InitiateRedeal", redeal), [&] {
    Keeper().NoteScoreboardChanged();
    Game.RoundCount = 0;
    Keeper().RedrawScoresheet();
    Game.RoundNumber = 1;
    Game.OpponentScore = Game.PlayerScore = 0;
    Game.RoundsLost = Game.RoundsWon = 0;
    Game.PlayerFrontPeg = Game.OpponentFrontPeg = Game.PlayerBackPeg = Game.OpponentBackPeg = 0;
    Game.RedealFlag = redeal;
    NewDeal();
  });
}

void InitializeGame() {
  TrapVoid(Loc("Carddisp:InitializeGame"), [] {
    // The stock is gathered and the table cleared for the new round.
    Game.StockIndex = 0;
    Table().PrepareTableForRound();
    SetPlayStatus(Game.PlayStatus);
    // No card stays selected or highlighted from the round before.
    for (int k = 1; k <= 10; ++k) {
      Scoring.DiscardHilites[k] = false;
      Game.PlayerSelected[k] = false;
    }
    Game.PlayerSelectedCount = 0;
    Game.ShowHandOwner = kNobody;
    Game.ShowingCrib = kNobody;
    Game.PlayerShowDone = false;
    Game.OpponentShowDone = false;
    Game.CribCounted = false;
    ClearCribHilites();
    Scoring.StarterHilited = false;
  });
}

namespace {

// What the steps of one deal hand on to each other.
struct DealRun {
  // The must-wait flag as the deal found it, handed to StartPlaying at the end.
  bool keptMustWait = false;
  // The seed that the cut for deal puts back before it shuffles again.
  double keptSeed = 0;
  // The online hand-shakes before and after the deal take place.
  bool handshakes = false;
};

// A deal held at the start button: what the steps before the rest hand to
// those after it, and what the deal's caller does once it is made. The rest
// is the program's main event loop, where whatever waits for it runs.
struct HeldDeal {
  bool held = false;
  DealRun run;
  // The table as the deal left it at the button: a press that finds another
  // game, round or turn on it does not make this deal.
  TurnMark mark;
  std::function<void()> afterDeal;
};

HeldDeal& Held() {
  static HeldDeal held;
  return held;
}

// The deal holds the table, and the last round's scores leave the status
// bar. False when another game took the table meanwhile.
bool ClearStatusBarForDeal(const TurnMark& entry) {
  Game.MustWait = true;
  Game.NewGamePending = true;
  Scoring.PlayerRecentScore.clear();
  Scoring.OpponentRecentScore.clear();
  Table().ClearCounters();
  Table().DrawButtonDown(kBarOpponentScore);
  Table().DrawButtonDown(kBarPlayerScore);
  Table().HideGo();
  return !entry.TableChanged();
}

// The last round's turn files, pegs of a finished game, freeze marks, points,
// claims, show flags and Go marks go.
void ForgetPreviousRound() {
  // Before the last round's turn files go.
  Keeper().KeepScoreboardWithThePlay();
  Keeper().CleanupTurnBackups();
  Game.TurnSaved = Game.PreviousTurnSaved = kNoTurnSaved;
  Keeper().ForgetTurnStart();
  if (Game.RoundNumber == 1)
    Game.PlayerFrontPeg = Game.PlayerBackPeg = Game.OpponentFrontPeg = Game.OpponentBackPeg = 0;
  for (bool& f : Game.PlayerFreeze) f = false;
  Game.PlayerFreezeActive = false;
  Table().DrawButtonDown(kBarRoundField);
  ClearRoundPoints();
  Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = false;
  ClearPegScores();
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  Scoring.ClaimingMuggins = false;
  Scoring.OpponentPegShownTurn = -1;
  Scoring.PlayerKeptScores[0].NumCards = Scoring.OpponentKeptScores[0].NumCards = 0;
  Game.ShowHandOwner = Game.ShowingCrib = kNobody;
  Game.PlayerShowDone = Game.OpponentShowDone = Game.CribCounted = false;
  Scoring.CribHiliteCount = 0;
  Scoring.StarterHilited = false;
  Game.CountRestartPending = false;
  Game.ThrowPreset = false;
  // The claim buttons of the last round's show leave the table with it.
  Table().ShowSurface("picScoreButts", false);
  Game.OpponentGoAt = Game.PlayerGoAt = 0;
  Game.LastCardPegging = false;
  ClearInGameVariables();
  Keeper().RedrawScoresheet();
}

// Clearing the previous round; the phase is the deal's from here on. False
// when another game took the table meanwhile.
bool ClearPreviousRound(const TurnMark& entry) {
  if (!ClearStatusBarForDeal(entry)) return false;
  ForgetPreviousRound();
  if (Game.RoundPhase >= kPhasePlay) Table().FlipDeckTop(false, true);
  if (entry.TableChanged()) return false;
  SetPlayStatus(kStatusDealing);
  // The status bar's summaries of the last pegging start afresh: a pegging
  // at the same turn of the new round is not added to the old round's.
  for (int t = 1; t < kScoreKinds; ++t) Scoring.PlayerRecentTypePoints[t] = Scoring.OpponentRecentTypePoints[t] = 0;
  Game.RoundPhase = kPhaseDeal;
  return true;
}

// The cards on the table fly back to the stock, unless the deal is quick or
// started from the button. False when another game took the table during the
// flights.
bool ReturnCardsForDeal(const TurnMark& entry) {
  if (Game.StartedFromButton || Options.NoAnimation || Options.QuickDeal) {
    // Nothing flies back: a stock left anywhere but where a deal leaves it
    // is shown empty until the slide below brings it to the middle.
    if (!Table().StockAtDealingPlace()) Table().ShowDeckNone();
    Game.StartedFromButton = false;
  } else {
    Table().ReturnCardsToStock();
  }
  // The cards' flights let the session's end in.
  return !entry.TableChanged();
}

// The starter, the crib, the pile and both hands leave the table, and the
// round's hands and starter are reset. False when another game took the
// table meanwhile.
bool ClearTableForDeal(const TurnMark& entry, DealRun& run) {
  Table().ShowArea(TableArea::kUpcard, false);
  Game.PileByOwner = false;
  Table().ClearPlayerHilites();
  Table().ClearCrib(1);
  Table().ClearCrib(2);
  Game.PlayerCribCount = Game.OpponentCribCount = Game.OpponentThrowCount = 0;
  Scoring.HeldPegScenario[0].NumCards = Scoring.HeldPegScenario[0].Spare = 0;
  Table().DrawButtonDown(kBarOpponentScore);
  Table().DrawButtonDown(kBarPlayerScore);
  Table().RefreshArea(TableArea::kStatusBar);
  if (Options.StatusScores) Table().ShowStatusDisplay(kLineShuffling);
  Shell().MouseInhibit(true);
  run.keptSeed = Game.SavedSeed;
  Table().RefreshArea(TableArea::kDeckBox);
  Table().ClearDiscard(true);
  Table().ClearPlayer(true);
  Table().ClearOpponent();
  Table().ShowArea(TableArea::kPlayerArea, false);
  Table().ShowArea(TableArea::kOpponentArea, false);
  Options.OpponentFaceUp = Peer().OnlineGame() ? 0 : Options.ShowOpponentFaceUp;
  Game.StockIndex = 0;
  Game.RoundStarter = kNobody;
  NextRoundPhase(true);
  Game.PlayerHandCount = Game.PlayerMovingCard = Game.PlayerCardsUsed = Game.PlayerLiveCards = 0;
  if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) Table().RefreshPegButtons();
  return !entry.TableChanged();
}

// The table is set for the new deal. False when the round moved on meanwhile.
bool SetTableForDeal() {
  const TurnMark beforeStart;
  InitializeGame();
  return !beforeStart.RoundChanged();
}

// A newly chosen tournament code always shuffles; the stock is brought to the
// middle of the table face down, and the deal's seed is not yet known.
void ReadyStockForShuffle() {
  if (Options.TournamentSequenceCode != Game.LastTournamentCode && Options.TournamentSequenceCode >= 0 &&
      !Peer().OnlineGame())
    Game.RedealFlag = false;
  Game.LastTournamentCode = Options.TournamentSequenceCode;
  if (!Scoring.AutoPlayActive && !Options.StatusScores) Table().ShowStatusDisplay(kLineShuffling);
  if (!Table().StockAtDealingPlace()) {
    const QPointF centre = Table().StockCentrePlace();
    if (!Options.NoAnimation && !Options.QuickDeal) {
      Table().SlideDeckBox(centre.x(), centre.y());
    } else if (Table().HasTable()) {
      Table().MoveArea(TableArea::kDeckBox, centre);
    }
  }
  Table().ShowDeckBack(999);
  if (Scoring.TutorialMode && !Scoring.TutorialOverviewShown) ShowBriefOverview();
  Game.OnlineSeed = 0;
}

// Online, from the second deal of a session on: both sides say they are
// ready to deal. False when the online game ended or the round moved on.
bool AwaitPeerReadyToDeal(const TurnMark& beforeDeal) {
  Peer().ReleaseInput();
  Table().ShowStatusDisplay(kLineAwaitingDeal);
  if (WaitForPeer([] { return Peer().PeerWaiting(); }, false)) return false;
  Peer().ClearPeerDealPending();
  if (!DealHandshake(kMsgDealReady.code, [] { return Peer().PeerDealReady(); }) || beforeDeal.RoundChanged()) return false;
  Table().ShowStatusDisplay(kLineDealing);
  return true;
}

// The stock is shuffled, or kept for a redeal, and the first round of a game
// settles who starts it: by the cut for deal or by rule. False when the
// round moved on meanwhile.
bool ShuffleAndSettleStarter(const TurnMark& beforeDeal, double keptSeed) {
  Peer().SetOnlineTransmitting(false);
  Peer().SetOnlineReceiving(false);
  Peer().OpenChatIfAsked();
  if (Game.RedealFlag) {
    Game.StockSize = static_cast<std::int16_t>(GetStockSize());
    return true;
  }
  const bool cut = Game.RoundNumber == 1 && !Peer().OnlineGame() && !Scoring.AutoPlayActive && Options.NewGameDealCut;
  if (cut) Game.SavedSeed = -1;
  Shuffle(false);
  if (beforeDeal.RoundChanged()) return false;
  if (Game.RoundNumber != 1) return true;
  if (Scoring.AutoPlayActive || !cut) {
    Game.GameStarter = WhoStartsGame(Game.GameNumber);
    return true;
  }
  Game.SavedSeed = keptSeed;
  const TurnMark beforeCut;
  return CutForDeal() && !beforeCut.RoundChanged();
}

// After a pause the stock goes straight up or down to the dealer's edge.
void MoveStockToDealer() {
  WaitAMoment(Scoring.AutoPlayActive ? Options.AutoPlaySpeed : 150);
  const QPointF dealing = Table().StockDealingPlace();
  Table().MoveArea(TableArea::kDeckBox, dealing);
  Table().MoveFloatCard(3, false, Table().FloatCardX(), dealing.y());
}

// The hands are dealt from the dealer's edge, with the crib card where the
// rules deal one. False when the deal stops: automatic play is being
// stopped, the round moved on, or a drop of the link is pending.
bool DealHands(const TurnMark& beforeDeal) {
  Game.StockIndex = 1;
  Table().FloatCardToDeck(false);
  Table().ShowArea(TableArea::kDeckBox, false);
  if (!Options.QuickDeal) MoveStockToDealer();
  Table().ShowArea(TableArea::kDeckBox, true);
  Table().HideFloatCard();
  Game.PlayedCount = 0;
  Game.CountStart = 1;
  Game.PreviousCountStart = 0;
  Table().ShowStatusDisplay(kLineDealing);
  Keeper().RedrawScoresheet();
  DealCards();
  if (AutoPlayStopping() || beforeDeal.RoundChanged()) return false;
  if (Peer().DropPending() != 0) {
    ClearMustWait();
    return false;
  }
  SortOpponent();
  if (RulesInForce().oneToCrib) DealCrib();
  if (!Options.QuickDeal) ConcludeDeal();
  return true;
}

// One card sound for a deal without flights; the round starts with no
// points and an empty score log.
void StartRoundScores() {
  if (Options.NoAnimation && !Options.QuietDeal) {
    WaitForSilence();
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
  }
  ClearRoundPoints();
  // The round is played at the skill in force from its deal on: one the
  // game ends in before the player lays a card (the dealer's heels at the
  // cut, the show where it comes first) is recorded at it too.
  Keeper().SetRoundSkill(Options.OpponentSkill);
  Keeper().TrimRoundScoreLog(0);
  if (!Options.NoAnimation && !Options.QuickDeal) Table().HideFloatCard();
  if (Game.RoundNumber > 1 || !Scoring.AutoPlayActive) Keeper().RedrawScoresheet();
}

// Three for the elder hand in a game's first round, where the rules give
// them. False when the game, the round or the turn moved on while they were
// pegged; `mark` is the turn guard of the rest of the deal.
bool PegElderThree(bool playerStarts, TurnMark& mark) {
  if (Game.RoundNumber != 1 || !RulesInForce().elderPegs) return true;
  mark = TurnMark{};
  Scoring.PegScenarioCount = 1;
  Scoring.PegScenarioBase = 0;
  ScoreItem& item = Scoring.PegScenario[1];
  item = ScoreItem{};
  item.Kind = kScoreElder;
  item.NumCards = 1;
  item.Card(1) = Game.Stock[Game.StockIndex];
  item.Points = 3;
  Scoring.PegScores[kScoreElder] = 3;
  if (playerStarts) {
    item.Side = kPlayerSide;
    PegPlayerPoints();
  } else {
    item.Side = kOpponentSide;
    RetotalPegScores();
    PegOpponentPoints();
  }
  return !mark.Changed();
}

// The deal no longer holds the pointer, the menus or the status bar.
void ReleaseDealBusy() {
  Table().DrawButtonDown(kBarGameCounters);
  Table().DrawButtonDown(kBarRoundField);
  Shell().MouseInhibit(false);
  Game.NewGamePending = false;
  Table().DrawButtonDown(kBarOpponentScore);
  Table().DrawButtonDown(kBarPlayerScore);
  Shell().StartMenusEnabled(true);
  Game.HandsBeingDealt = false;
}

// The dealt hand lies as backs and turns over in one piece, sorted.
void FlipDealtHand() {
  Table().SetPlayerStagger(0);
  Table().PaintDealtBacks();
  Table().SetFloatCorners(false);
  Table().SetFlipInfo(Game.PlayerHandCount, 1, Game.PlayerHand[1]);
  const PlayStatusCode status = Game.PlayStatus;
  Game.PlayStatus = kStatusDealing;
  Table().MoveFloatCard(0, true, Table().FloatCardX(), Table().FloatCardY());
  Game.PlayStatus = status;
  Table().ShowPlayer(false);
  Table().ShowArea(TableArea::kPlayerArea, true);
  Table().HideFloatCard();
  Table().SetPlayerStagger(100);
}

// The player's hand is lifted as dealt, sorted and turned face up, unless
// flips are off; the opponent's hand is shown.
void TurnOverDealtHand() {
  WaitForSilence();
  const bool turnHand = !Options.NoFlip && !Options.NoAnimation;
  if (turnHand) Table().LiftDealtHand();
  Table().ClearPlayer(false);
  Table().ShowArea(TableArea::kPlayerArea, false);
  SortPlayer(kSortByRank);
  Table().ShowOpponent(true);
  if (!AutoPlayStopping() && turnHand) {
    FlipDealtHand();
  } else {
    Table().SetPlayerStagger(100);
    Table().ShowPlayer(true);
    Table().HideFloatCard();
  }
  WaitForSilence();
  Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
}

// A quick deal shows both hands at once, sorted.
void ShowHandsAtOnce() {
  SortPlayer(kSortByRank);
  Table().ShowOpponent(true);
  Table().ShowPlayer(true);
  WaitForSilence();
  Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
  ConcludeDeal();
}

// Showing the hands; the deal is then complete.
void ShowDealtHands() {
  ReleaseDealBusy();
  if (!Options.QuickDeal)
    TurnOverDealtHand();
  else
    ShowHandsAtOnce();
  Game.PlayStatus = kStatusDealComplete;
  Game.NewGamePending = false;
  Table().DrawButtonDown(kBarCountField);
  Table().RefreshArea(TableArea::kStatusBar);
  if (!Peer().OnlineGame()) EnableDoctorHand(true);
  Game.PlayerLastTouched = 0;
}

// Online, from the second deal of a session on: both sides say they have
// dealt. False when the online game ended meanwhile.
bool AwaitPeerDealt() {
  Peer().ReleaseInput();
  GoDoEvents();
  if (!DealHandshake(kMsgDealPending.code, [] { return Peer().PeerDealPending(); })) return false;
  Peer().ClearPeerDealReady();
  return true;
}

// Handing over: the round's starter is fixed, the starter card cut first
// where the show comes first, and the round goes to the side that starts.
void HandRoundToStarter(const TurnMark& mark, bool keptMustWait) {
  Game.RoundStarter = WhoStartsRound(Game.RoundNumber);
  if (RulesInForce().showFirst) {
    CutStarter();
    if (mark.Changed()) return;
    Game.RoundPhase = kPhaseShow;
  } else {
    Game.RoundPhase = kPhaseThrow;
  }
  // Who dealt and who goes first, before the first move of the round.
  Table().ShowStarter(Game.RoundStarter == kOpponentSide ? kOpponentSide : kPlayerSide);
  if (mark.Changed()) return;
  StartPlaying(keptMustWait);
}

// The deal from the table set for it on: the shuffle, the hands and the
// round handed to the side that starts.
void MakeDeal(DealRun& run) {
  if (!SetTableForDeal()) return;
  ReadyStockForShuffle();

  // A session that ends while the peer is awaited, its seed is awaited or
  // the cards fly takes its game off the table: nothing more is dealt on
  // the one that came back.
  const TurnMark beforeDeal;
  run.handshakes = Peer().OnlineGame() && Peer().ProtocolLevel() > 1 && (Game.GameNumber > 1 || Game.RoundNumber > 1);
  if (run.handshakes && !AwaitPeerReadyToDeal(beforeDeal)) return;
  if (!ShuffleAndSettleStarter(beforeDeal, run.keptSeed)) return;
  if (!DealHands(beforeDeal)) return;

  TurnMark mark;
  StartRoundScores();
  const bool playerStarts = WhoStartsRound(Game.RoundNumber) == kPlayerSide;
  AddScenarioTrack(playerStarts ? kOpponentSide : kPlayerSide, 101, 0);
  if (!PegElderThree(playerStarts, mark)) return;
  ShowDealtHands();
  if (run.handshakes && !AwaitPeerDealt()) return;
  HandRoundToStarter(mark, run.keptMustWait);
}

// The deal is made, then what its caller does after it; a deal whose table
// another game took meanwhile (AutoPlay chosen in its waits), or a stopped
// self-playing run, leaves that undone.
void MakeDealThenAfter(DealRun& run, const TurnMark& mark, const std::function<void()>& afterDeal) {
  MakeDeal(run);
  if (AutoPlayStopping() || mark.TableChanged() || !afterDeal) return;
  afterDeal();
}

// The deal waits for the player's press with nothing under way: the busy
// flags are lowered so that the button can be pressed. They are not raised
// again for the deal: the steps and pointer events that raised them have
// ended by the time of the press, and the press is a step of its own.
void HoldDeal(const DealRun& run, std::function<void()> afterDeal) {
  HeldDeal& held = Held();
  held.held = true;
  held.run = run;
  held.mark = TurnMark{};
  held.afterDeal = std::move(afterDeal);
  RestoreBusyFlags({});
}

bool HeldDealStands() { return Held().held && !Held().mark.Changed(); }

void MakeHeldDeal() {
  HeldDeal held = std::move(Held());
  Held() = HeldDeal{};
  Table().SetNewGameStartWait(false);
  MakeDealThenAfter(held.run, held.mark, held.afterDeal);
}

}  // namespace

bool DealHeldAtStartButton() { return Held().held; }

void ForgetHeldDeal() {
  if (Held().held) Held() = HeldDeal{};
  if (Table().NewGameStartWait()) Table().SetNewGameStartWait(false);
}

void NewDeal(std::function<void()> afterDeal) {
  TrapVoid(Loc("Gamectrl:NewDeal"), [&] {
    // A deal held at the start button is replaced by this one.
    ForgetHeldDeal();
    // An online session that ends while the last round is cleared gives the
    // offline game back: this deal is not carried on over it.
    const TurnMark entry;
    DealRun run;
    run.keptMustWait = Game.MustWait;
    if (!ClearPreviousRound(entry)) return;
    if (!ReturnCardsForDeal(entry)) return;
    if (!ClearTableForDeal(entry, run)) return;
    // The last round has left the table. Without an automatic start the
    // player deals: the deal is held, and this returns to the event loop.
    if (Table().HoldDealAtStartButton()) {
      HoldDeal(run, std::move(afterDeal));
      return;
    }
    MakeDealThenAfter(run, entry, afterDeal);
  });
}
