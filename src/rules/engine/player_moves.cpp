#include "rules/engine/player_moves.h"

#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/count_end.h"
#include "rules/engine/deal.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/hand_order.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/opponent.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_scenario.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/show.h"
#include "rules/engine/shuffle.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/scoring_state.h"

namespace {

bool PlayerHolds() { return Game.PlayerLiveCards > 0; }
bool OpponentHolds() { return Game.OpponentLiveCards > 0; }
bool CountHoldsCards() { return Game.PlayedCount >= Game.CountStart; }

// A hand shown in two groups of which one now holds no card.
bool SplitGroupEmptied() {
  const int split = Game.PlayerHandSplit;
  if (split == -999 || split < 1 || split > kHandSlots) return false;
  int before = 0, after = 0;
  for (int k = 1; k <= split; ++k) before += Game.PlayerHand[k] != kEmptySlot;
  for (int k = split; k <= Game.PlayerHandCount && k <= kHandSlots; ++k) after += Game.PlayerHand[k] != kEmptySlot;
  return before == 0 || after == 0;
}

void OpponentPlays() {
  SetPlayStatus(kStatusOpponentActs);
  Game.OpponentTask = kTaskPlay;
  OpponentsTurn();
}

}  // namespace

void PlayerHilite(int position) {
  TrapVoid(Loc("Playr:PlayerHilite", position), [&] {
    if (position < 1 || position > kHandSlots) return;
    // With the pack open on the table one card at a time is chosen for an
    // exchange, and a card let go is no longer chosen.
    const bool choosing = Table().CardsOnTable();
    if (Game.PlayerSelected[position]) {
      Game.PlayerSelected[position] = false;
      --Game.PlayerSelectedCount;
      if (choosing) Game.PlayerFocusCard = 0;
    } else {
      if (choosing) {
        Table().ClearPlayerHilites();
        Table().ShowPlayer(true);
      }
      Game.PlayerSelected[position] = true;
      ++Game.PlayerSelectedCount;
    }
    Game.PlayerLastTouched = static_cast<std::int16_t>(position);
    Game.PlayerMovingCard = 0;
    if (!Scoring.AutoPlayActive) Table().ShowPlayer(true);
    SetPlayStatus(Game.PlayStatus);
    // The clear button now has a selection to clear.
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) Table().DrawButtonUp(kBarUndoButton);
    Table().RefreshArea(TableArea::kStatusBar);
  });
}

bool IsHilited(int card) {
  const int slot = PlayerSeq(card);
  return slot != 0 && Game.PlayerSelected[slot];
}

int PlayerSeq(int card) {
  for (int i = 1; i <= Game.PlayerHandCount && i <= kHandSlots; ++i)
    if (Game.PlayerHand[i] != kEmptySlot && Game.PlayerHand[i] / 10 == card / 10) return i;
  return 0;
}

int GetPlayerSeq(int card) { return PlayerSeq(card); }

int GetPlayerX(int card) {
  const int slot = PlayerSeq(card);
  return slot == 0 ? 0 : Table().PlayerSpreadLeft() + (slot - 1) * Table().PlayerCardStep();
}

int FirstPlayerLiveCard() {
  for (int i = 1; i <= Game.PlayerHandCount; ++i)
    if (Game.PlayerHand[i] != kEmptySlot) return i;
  return Game.PlayerHandCount + 1;
}

void RemovePlayer(int position) {
  if (position < 1 || position > kHandSlots || Game.PlayerHand[position] == kEmptySlot) return;
  Game.PlayerHand[position] = kEmptySlot;
  ++Game.PlayerCardsUsed;
  Game.PlayerLiveCards = static_cast<std::int16_t>(Game.PlayerHandCount - Game.PlayerCardsUsed);
}

void ClearPlayerFreeze(bool all) {
  if (all || Game.PlayerFreeze[0])
    for (bool& f : Game.PlayerFreeze) f = false;
  Game.PlayerFreezeActive = false;
}

void PutPlayerExchanges() {
  TrapVoid(Loc("Playr:PutPlayerExchanges"), [] {
    int chosen[2] = {0, 0};
    int n = 0;
    for (int i = 1; i <= Game.PlayerHandCount && n < 2; ++i)
      if (Game.PlayerSelected[i] && Game.PlayerHand[i] != kEmptySlot) chosen[n++] = i;
    // The hand takes no clicks while its cards are on the way; drawing it gives them back.
    Table().EnableArea(TableArea::kPlayerArea, false);
    if (Table().FloatCardVisible() && n == 2 && chosen[1] == Game.PlayerMovingCard) std::swap(chosen[0], chosen[1]);
    for (int k = 0; k < n; ++k) {
      const int pos = chosen[k];
      if (Game.PlayerCribCount >= kCribSlots) break;
      const CardCode card = Game.PlayerHand[pos];
      Game.PlayerCribCards[++Game.PlayerCribCount] = card;
      Game.PlayerFocusCard = static_cast<std::int16_t>(pos);
      const bool lifted = !Table().FloatCardVisible();
      if (lifted) Table().FloatCardToPlayer(card, GetPlayerX(card), true);
      if (Table().SuperSlideActive()) {
        // The dragged card's gap is composed into the sliding hand.
        WaitForSilence();
        Table().SuperSlidePrepare(Game.PlayerMovingCard, Table().FloatCardX(), Table().FloatCardY());
        Table().SuperSlideApply(kSlideStretch, false);
        RemovePlayer(pos);
      } else {
        RemovePlayer(pos);
        WaitForSilence();
        Table().UpdatePlayer(pos, true);
      }
      Game.PlayerSelected[pos] = false;
      const bool complete = Game.PlayerCribCount == kCribSlots || RulesInForce().oneToCrib;
      if (Peer().OnlineGame()) {
        Peer().SetOnlineActionCard(std::min(k + 1, 12), card);
        if (complete) {
          Peer().SetOnlineActionCount(RulesInForce().oneToCrib ? 1 : 2);
          // A two-card share thrown one card at a time still names both.
          if (!RulesInForce().oneToCrib && n == 1) Peer().SetOnlineActionCard(1, Game.PlayerCribCards[1]);
          if (!RulesInForce().oneToCrib) Peer().SetOnlineActionCard(2, Game.PlayerCribCards[2]);
          Peer().SetOnlineAction(kMoveCribCards.code);
          Peer().TransmitPlayerActions();
        }
      }
      if (!Options.NoAnimation) {
        const QPointF crib = Table().CribPlace(kPlayerSide, Game.PlayerCribCount);
        if (lifted && Table().HasTable()) {
          // First the card rises just clear of the hand, on its line towards the crib.
          const double top = Table().AreaPlace(TableArea::kPlayerArea).y();
          const double left = Table().FloatCardX();
          if (top != crib.y()) {
            const double r = (Table().CardHeight() - 2) / (top - crib.y());
            Table().MoveFloatCard(1, false, left - r * (left - crib.x()), top - Table().CardHeight() - 2);
          }
        }
        Table().SetFlipInfo(1, 1, 999);
        Table().MoveFloatCard(1, true, crib.x(), crib.y());
      }
      Table().ShowCrib(false);
      Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
      Table().HideFloatCard();
      GoDoEvents();
      Game.PlayerHandSplit = -999;
      Table().DrawButtonDown(kBarPlayerScore);
      if (complete) {
        SortPlayer(kSortByRank);
        Table().AdjustPlayerDisplay();
      }
      Table().ShowPlayer(true);
    }
    CheckPlayerHiliteCount();
  });
}

void ExchangePlayerCards() {
  TrapVoid(Loc("Playr:ExchangePlayerCards"), [] {
    const TurnMark mark;
    EnableDoctorHand(false);
    PutPlayerExchanges();
    for (bool& s : Game.PlayerSelected) s = false;
    Game.PlayerSelectedCount = 0;
    Table().ShowPlayer(true);
    if (Scoring.TutorialMode && !Scoring.AutoPlayLoop) return;
    AddScenarioTrack(kPlayerSide, 102, Game.PlayerCribCount);
    DescribeScenarioTrack(Game.OpponentCribCount != 0 ? kTrackPause : kTrackKeep);
    Table().RefreshArea(TableArea::kStatusBar);
    const bool complete = Game.PlayerCribCount >= kCribSlots;
    if (!complete) return;
    if (Game.RoundStarter == kPlayerSide) {
      Game.MustWait = true;
      Game.PlayerLastTouched = 0;
      Shell().AutoMouseToPlayer();
      if (Game.OpponentCribCount < kCribSlots) {
        if (Peer().OnlineGame()) {
          Game.OpponentTask = kTaskThrow;
          OpponentsTurn();
        } else {
          ExchangeOpponentCards();
        }
        if (mark.Changed()) return;
        // The computer's throw marks the turn as its own; the player leads the play.
        Game.WhoseTurn = kPlayerSide;
        NextRoundPhase(false);
        if (mark.Changed()) return;
        EnsurePlayPhase();
        SetPlayStatus(kStatusPlayerActs);
      } else {
        EnsurePlayPhase();
      }
      ClearMustWait();
      SetMousePointer(kPointerNormal);
      // Both shares are thrown and the starter cut: the player leads.
      NotePlayersTurnInPlay();
    } else {
      Game.OpponentTask = Game.OpponentCribCount == 0 ? kTaskThrow : kTaskPlay;
      if (!RulesInForce().showFirst) {
        WaitAMoment(Table().NormalFightTime() / 3);
        CutStarter();
        if (mark.Changed()) return;
      }
      Game.RoundPhase = kPhasePlay;
      OpponentsTurn();
    }
  });
}

void AutoCard(CardChooser chooser) {
  TrapVoid(Loc("Playr:AutoCard"), [&] {
    const int focus = Game.PlayerFocusCard;
    if (focus < 1 || focus > kHandSlots || Game.PlayerHand[focus] == kEmptySlot) return;
    if (Game.RoundPhase == kPhasePlay && DiscardPoints() + PointsOf(Game.PlayerHand[focus]) > 31) {
      ErrorMessage(kPromptOver31);
      return;
    }
    Game.MustWait = Game.CardActionBusy = Game.AutoCardBusy = true;
    if (Game.RoundPhase != kPhasePlay && !Game.PlayerSelected[focus]) PlayerHilite(focus);
    if (Game.RoundPhase == kPhaseThrow) {
      if (Game.PlayerCribCount + Game.PlayerSelectedCount <= kCribSlots) ExchangePlayerCards();
    } else if (Game.RoundPhase == kPhasePlay) {
      Game.PlayerMovingCard = static_cast<std::int16_t>(focus);
      // A card the player chose by a double click or a spoken command
      // carries his set claims, as a dragged one does. A planned move is
      // laid at once: its points were prepared with the plan, and the
      // computer playing for the player asks him nothing.
      const bool planned = chooser == CardChooser::kPlannedMove || Scoring.AutoPlayActive;
      if (planned || !Shell().LayChosenCard()) PlayerDiscard();
    }
    GoDoEvents();
    Game.AutoCardBusy = false;
    ClearMustWait();
    Game.CardActionBusy = false;
  });
}

void EnableDoctorHand(bool enabled) { Shell().EnableMenuItem("menudoctorhand", enabled); }

void PlayerDiscard() {
  TrapVoid(Loc("Playr:PlayerDiscard"), [] {
    // The hand can no longer be doctored once a card of it is played.
    EnableDoctorHand(false);
    // A card laid is a new action: its points are confirmed afresh.
    Scoring.PlayerScoreConfirmed = false;
    Table().HideGo();
    if (DiscardPoints() == 0) Game.PlayerSaidGo = Game.OpponentSaidGo = false;
    const int focus = Game.PlayerFocusCard;
    if (focus < 1 || focus > kHandSlots || Game.PlayerHand[focus] == kEmptySlot) return;
    const CardCode card = Game.PlayerHand[focus];
    // The laying of a card that passes 31 is refused wherever it comes from.
    if (DiscardPoints() + PointsOf(card) > 31 || Game.PlayedCount >= kPileSlots) {
      ErrorMessage(kPromptOver31);
      return;
    }
    Table().ClearPlayerHilites();
    Table().ClearDiscardHilites();
    Game.PlayerGoAt = 0;
    TurnMark roundMark;
    while (Game.RoundPhase < kPhasePlay) {
      NextRoundPhase(true);
      if (roundMark.RoundChanged()) return;
    }
    if (Options.AutoPegPlay) {
      Scoring.AnalyseFocusCard = true;
      DoHint(kHintSilent);
      Scoring.AnalyseFocusCard = false;
    }
    // The hand takes no clicks while its card is on the way; drawing the
    // hand again gives them back.
    Table().EnableArea(TableArea::kPlayerArea, false);
    if (!Scoring.PlayerPeggedAhead) AddScenarioTrack(kPlayerSide, 103, card);
    Game.PlayedPile[++Game.PlayedCount] = TaggedCard(card, kPlayerTag);
    const TurnMark mark;
    if (!Table().FloatCardVisible()) Table().FloatCardToPlayer(card, GetPlayerX(card), true);
    // The hand is drawn with a gap where the card was, so that it is not
    // seen twice; while the hand slides open under a dragged card the gap is
    // composed into the slide and the slot is emptied once the card has landed.
    const bool sliding = Table().SuperSlideActive();
    auto emptySlot = [focus] {
      RemovePlayer(focus);
      WaitForSilence();
      Table().UpdatePlayer(focus, true);
    };
    if (sliding) {
      WaitForSilence();
      Table().SuperSlidePrepare(Game.PlayerMovingCard, Table().FloatCardX(), Table().FloatCardY());
      Table().SuperSlideApply(kSlideStretch, false);
    } else {
      emptySlot();
    }
    Table().MoveFloatCard(1, false, Table().PileCardX(Game.PlayedCount), Table().PileCardY(2));
    if (sliding) emptySlot();
    if (mark.RoundChanged()) return;
    Sound().PlaySoundEffect(Options.SoundCardPlace, false, false);
    if (SplitGroupEmptied()) {
      // The card emptied one group of a split hand: the hand is whole again, sorted.
      UnsplitPlayerHand();
      SortPlayer(kSortByRank);
      Table().AdjustPlayerDisplay();
      Table().ShowPlayer(true);
    } else {
      Table().RefreshPlayer();
    }
    // The card lies on the pile and its count is drawn before its points are
    // pegged, as the computer's card is: points that win the game end the
    // round there, and the player sees the card that won it.
    Table().AddToDiscardDisplay(2);
    Table().HideFloatCard();
    Table().DrawButtonDown(kBarCountField);
    const int count = DiscardPoints();
    // The count is not spoken over the combination it makes, whether that
    // is being pegged now or was pegged ahead.
    auto pegging = [&](int kind) { return Scoring.PegScores[kind] > 0 || AlreadyScored(kind, Game.PlayedCount); };
    const bool scored = (count == 15 && pegging(kScoreFifteen)) || (count == 25 && pegging(kScoreTwentyFive)) ||
                        (count == 31 && pegging(kScoreThirtyOne));
    if (!scored) Sound().SpeakOut(0, QString::number(count) + ".");
    if (Peer().OnlineGame()) {
      Peer().SetOnlineAction(kMovePlayCard.code);
      Peer().SetOnlineActionCard(1, Game.PlayedPile[Game.PlayedCount]);
      Game.OnlineActionPending = true;
    }
    // The card is laid at the skill in force before its points are pegged:
    // points that end the game record the round at once.
    if (Keeper().RoundSkill() < Options.OpponentSkill || TurnNumber() < 3)
      Keeper().SetRoundSkill(Options.OpponentSkill);
    PegPlayerPoints();
    if (Peer().OnlineGame() && Game.OnlineActionPending) Peer().TransmitPlayerActions();
    if (mark.Changed()) return;
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) Table().RefreshPegButtons();
    if (!Scoring.PlayerPeggedAhead) Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    EnsurePlayPhase();
    Table().DrawButtonDown(kBarGameCounters);
    DescribeScenarioTrackOnPanel(kTrackKeep);
    CompletePlayerPlay(Game.GameNumber, Game.RoundNumber, TurnNumber());
  });
}

void CompletePlayerPlay(int game, int round, int turn) {
  TrapVoid(Loc("Playr:CompletePlayerPlay", game, round, turn), [&] {
    if (Game.RoundStarter == kOpponentSide) {
      SetMousePointer(kPointerWait);
      if (Game.RoundPhase == kPhaseShow) {
        ConfirmScore();
        return;
      }
      SetMousePointer(kPointerNormal);
    }
    Table().DrawButtonDown(kBarCountField);
    if (game != Game.GameNumber || round != Game.RoundNumber || turn != TurnNumber()) return;
    const int count = DiscardPoints();
    if (RulesInForce().playTo31 && count == 31) {
      ConfirmScore();
      EndRound(false);
      return;
    }
    if (Scoring.PlayerPeggedAhead && GetPointsGoal() > 0 && Game.PlayerFrontPeg >= GetPointsGoal()) {
      Game.GoalReached = true;
      Scoring.PlayerPeggedAhead = false;
      ConfirmScore();
      EndRound(false);
      return;
    }
    if (!RulesInForce().playTo31 && CountHoldsCards() && count == 31) {
      const TurnMark mark;
      RestartDiscard();
      if (mark.Changed()) {
        ConfirmScore();
        return;
      }
    }
    if (!OpponentHolds() && PlayerHolds()) {
      ConfirmScore();
      // The computer holds no card: the player lays his next one.
      NotePlayersTurnInPlay();
      return;
    }
    ConfirmScore();
    if (!OpponentHolds() && !PlayerHolds()) {
      EndRound(false);
      return;
    }
    if (!Game.OpponentSaidGo) {
      const TurnMark mark;
      const RoundPhaseCode phase = Game.RoundPhase;
      SetMousePointer(kPointerWait);
      Game.OpponentGoAt = 0;
      OpponentPlays();
      for (int guard = 0; guard < kHandSlots * 2; ++guard) {
        if (mark.RoundChanged() || Game.RoundPhase != phase) return;
        if (!(Game.PlayerSaidGo && OpponentHolds() && !Game.OpponentSaidGo && Game.RoundPhase != kPhaseShow)) break;
        OfferInterimMuggins();
        if (Scoring.ClaimingMuggins) {
          Game.CardActionBusy = Game.MustWait = false;
          return;
        }
        OpponentPlays();
        if (Scoring.ClaimingMuggins && !Scoring.PlayMugginsOpen) {
          Scoring.PlayMugginsOpen = true;
          Game.CardActionBusy = Game.MustWait = false;
          return;
        }
      }
      return;
    }
    if (PlayerHolds()) {
      // The computer has said Go: the player lays his next card.
      NotePlayersTurnInPlay();
      return;
    }
    if (!OpponentHolds()) return;
    if (RulesInForce().playTo31) {
      EndRound(false);
      return;
    }
    const TurnMark mark;
    if (CountHoldsCards()) {
      RestartDiscard();
      if (mark.RoundChanged()) return;
    }
    for (int guard = 0; guard < kHandSlots * 2; ++guard) {
      OpponentPlays();
      if (mark.RoundChanged()) return;
      if (!(OpponentHolds() && !Game.OpponentSaidGo && Game.RoundPhase != kPhaseShow)) break;
    }
  });
}

void PlayerPassing() {
  TrapVoid(Loc("Playr:PlayerPassing"), [] {
    if (Game.OpponentGoAt != Game.PlayedCount) {
      Table().HideGo();
      AddScenarioTrack(kPlayerSide, 103, -1);
      DescribeScenarioTrackOnPanel(kTrackPause);
    }
    Table().ClearPlayerHilites();
    Table().ClearDiscardHilites();
    Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = false;
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) {
      Table().DrawButtonUp(kBarUndoButton);
      Table().RefreshPegButtons();
    }
    if (PlayerCardFits()) {
      ErrorMessage(kPromptPlayableCard);
      return;
    }
    if (Peer().OnlineGame()) {
      Peer().SetOnlineAction(kMoveGo.code);
      Peer().TransmitPlayerActions();
    }
    if (OpponentHolds() && !Game.OpponentSaidGo) {
      // The claim buttons stand where the marker would: they already offer Go.
      if (!Table().SurfaceExists("picScoreButts") || Table().SurfaceHidden("picScoreButts"))
        Table().ShowGo(kPlayerSide);
      Sound().SpeakOut(0, "Go");
    }
    Game.PlayerGoAt = Game.PlayedCount;
    Game.PlayerSaidGo = true;
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    HoldPegScenario();
    const TurnMark mark;
    CompletePlayerPlay(Game.GameNumber, Game.RoundNumber, TurnNumber());
    if (mark.Changed() || Scoring.PlayMugginsOpen) return;
    if (Game.PlayerGoAt == Game.OpponentGoAt && Game.PlayedCount < Game.CountStart) {
      Game.PlayerGoAt = Game.OpponentGoAt = 0;
      return;
    }
    if (Game.RoundPhase != kPhasePlay) return;
    if ((!PlayerHolds() && !OpponentHolds()) || (RulesInForce().playTo31 && Game.PlayerSaidGo && Game.OpponentSaidGo)) {
      EndRound(false);
      return;
    }
    if (OpponentHolds() && Game.OpponentGoAt == 0 && CountHoldsCards()) {
      RestartDiscard();
      for (int guard = 0; guard < kHandSlots * 2; ++guard) {
        if (mark.RoundChanged()) return;
        OpponentPlays();
        if (mark.RoundChanged()) return;
        if (!(Game.RoundPhase != kPhaseShow && OpponentHolds() && !Game.OpponentSaidGo)) break;
      }
    } else if (Game.OpponentGoAt > 0 && CountHoldsCards()) {
      RestartDiscard();
      if (mark.RoundChanged()) return;
      OpponentPlays();
    } else if (RulesInForce().playTo31 && PlayerHolds() && (!OpponentHolds() || Game.OpponentSaidGo)) {
      EndRound(false);
    } else if (PlayerHolds() && !OpponentHolds() && CountHoldsCards()) {
      if (Scoring.ClaimingMuggins) {
        Game.CountRestartPending = true;
      } else {
        RestartDiscard();
        if (mark.RoundChanged()) return;
        // The computer holds no card: the player leads the next count.
        NotePlayersTurnInPlay();
      }
    }
  });
}

bool PlayerCardFits() {
  const int count = DiscardPoints();
  for (int i = 1; i <= Game.PlayerHandCount && i <= kHandSlots; ++i) {
    const CardCode c = Game.PlayerHand[i];
    if (c != kEmptySlot && c != 0 && count + PointsOf(c) <= 31) return true;
  }
  return false;
}

bool TrappingOpportunities() { return Options.OpportunityTrap && !Options.AutoPegPlay; }

void FocusPlayerCard(int slot) { Game.PlayerFocusCard = static_cast<std::int16_t>(slot); }

void NotePlayerMovingCard(int slot) { Game.PlayerMovingCard = static_cast<std::int16_t>(slot); }

void SelectPlayerCard(int slot) {
  if (Game.PlayerSelected[slot]) return;
  Game.PlayerSelected[slot] = true;
  ++Game.PlayerSelectedCount;
}

void NotePlayerLastTouched(int slot) { Game.PlayerLastTouched = static_cast<std::int16_t>(slot); }

void NoteOnlineActionSent() { Game.OnlineActionPending = false; }

