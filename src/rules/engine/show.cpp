/*
 * Runs the counting of both hands and the crib as a relay of short steps that share their progress
 * through flags in Game. The opening step clears the flags and starts with the side that begins
 * the round; a finished count raises its flag, and the next step reads the flags to choose what is
 * left. The points of a count pass through the scenario list in Scoring, which is emptied, filled
 * and pegged. Slides, sounds and waits let other events in, so a step takes a mark and stops once
 * the mark is stale.
 */
#include "rules/engine/show.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/count_end.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/opponent.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_scenario.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

namespace {

// The show's own guard: the game and round unchanged and still in the show.
struct ShowMark {
  TurnMark round;
  // Another game on the table (an online session ended) may carry the same
  // numbers: its table's change ends the show as well.
  bool Holds() const { return !round.RoundChanged() && TurnNumber() >= 90; }
};

void SetSurfaceEnabled(const char* name, bool on) { Table().EnableSurface(name, on); }
void SetSurfaceVisible(const char* name, bool on) { Table().ShowSurface(name, on); }

void CardPlaceSound() { Sound().PlaySoundEffect(Options.SoundCardPlace, false, false); }

void ComputerSkill() { Scoring.SkillInForce = Scoring.TutorialMode ? 5 : Options.OpponentSkill; }

// His nob for the player stands alone in the list: it is pegged at once, so
// that neither an automatic count nor a declaration loses it.
void PegPlayerNob() {
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  CheckHisNob(kPlayerSide);
  if (Scoring.PegScenarioCount > 0) PegPlayerPoints();
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
}

// The automatic count of the player's hand or crib. False when the round moved on.
bool AutoCountPlayer(const ShowMark& mark, bool crib) {
  Scoring.PlayerScoreConfirmed = false;  // each count is confirmed on its own
  Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
  LoadPlayerShowProfile();
  // The skill is borrowed for this one evaluation: 5 is set, the list is built, and the former
  // value is put back at once.
  const std::int16_t kept = Scoring.SkillInForce;
  Scoring.SkillInForce = 5;
  CreatePegScenario(kPlayerSide, kFilterAll, kStopNever);
  Scoring.SkillInForce = kept;
  if (Peer().OnlineGame()) {
    Peer().SetOnlineAction(crib ? kMoveCribCounted.code : kMoveHandCounted.code);
    Game.OnlineActionPending = true;
  }
  PegPlayerPoints();
  ConfirmScore();
  // The points claimed for him are shown when he asked to see them; the
  // confirmation above leaves them to this.
  if (!mark.round.RoundChanged() && Options.PlayerShowDetail != 0 && TurnNumber() > 90)
    DescribePegScenario(kPlayerSide);
  // Pegging and confirming can end the round. The callers raise their progress flag only on true,
  // so a stale step leaves the flags of a new round untouched.
  return mark.Holds();
}

void OpponentCountsHand(const ShowMark& mark, bool opening) {
  if (!opening) SetSurfaceEnabled("DeckBox", false);
  Game.ShowHandOwner = Game.WhoseTurn = kOpponentSide;
  AddScenarioTrack(kOpponentSide, 110, 0);
  Table().DrawButtonDown(kBarCountField);
  if (opening) SetSurfaceEnabled("DeckBox", false);
  Table().SlidePack(kPackToOpponent);
  if (!opening) CardPlaceSound();
  // The slide and the sound wait: a round that ended meanwhile is not counted on.
  if (mark.round.RoundChanged()) return;
  // This function clears it again only at the end of the offline path: the online return, a
  // muggins claim left open by the opening count and a mark that no longer holds all skip the
  // clearing.
  Game.MustWait = true;
  Table().ShowStatusDisplay(kLineOpponentThinking);
  if (!RulesInForce().showFirst && !Options.OpponentFaceUp) Table().FlipOpponent();
  if (Peer().OnlineGame()) {
    OpponentsTurn();
    return;
  }
  ComputerSkill();
  CheckHisNob(kOpponentSide);
  OpponentPegging();
  if (opening && Scoring.ClaimingMuggins) return;
  if (mark.Holds()) ClearMustWait();
}

// With automatic pegging the count is made here and the next step follows. Otherwise the function
// returns with the player on turn, and PlayerShowDone must be set before DoNextHandPoints is
// called, or a show in which the opponent is done would open this hand again.
void PlayerCountsHand(const ShowMark& mark, bool opening) {
  Table().SlidePack(kPackToPlayer);
  CardPlaceSound();
  if (mark.round.RoundChanged()) return;
  if (opening) Shell().AutoMouseToStartCard();
  SetMousePointer(kPointerNormal);
  // A show pegged by the game itself leaves the player nothing to declare.
  Table().ShowStatusDisplay(AutoPegging() ? kLineNone : kLineDeclareHand);
  SetSurfaceEnabled("DeckBox", true);
  SetPlayStatus(kStatusShowStep);
  Game.ShowHandOwner = Game.WhoseTurn = kPlayerSide;
  if (opening) AddScenarioTrack(kPlayerSide, 110, 0);
  if (Peer().OnlineGame()) Table().RedrawStatusBar(false);
  if (!opening) AddScenarioTrack(kPlayerSide, 110, 0);
  Table().DrawButtonDown(kBarCountField);
  PegPlayerNob();
  if (!mark.Holds()) return;
  if (AutoPegging()) {
    if (!AutoCountPlayer(mark, false)) return;
    Game.PlayerShowDone = true;
    DoNextHandPoints();
    return;
  }
  Keeper().NoteTurnStart();
  ClearMustWait();
}

// The crib belongs to the side that does not start the round, so a round started by the player
// leads to the opponent's crib. ShowingCrib has to be set before the count, because
// OpponentPegging reads it to take the crib cards instead of the hand and to raise CribCounted.
void CountCrib(const ShowMark& mark) {
  Table().SlidePack(kPackToCrib);
  CardPlaceSound();
  if (mark.round.RoundChanged()) return;
  Table().ShowCrib(true);
  CardPlaceSound();
  if (mark.round.RoundChanged()) return;
  if (WhoStartsRound(Game.RoundNumber) == kPlayerSide) {
    Game.ShowingCrib = Game.WhoseTurn = kOpponentSide;
    AddScenarioTrack(kOpponentSide, 111, 0);
    Table().DrawButtonDown(kBarCountField);
    Game.MustWait = true;
    Table().ShowStatusDisplay(kLineOpponentThinking);
    if (Peer().OnlineGame()) {
      Game.PeerCountAwaited = true;
      OpponentsTurn();
      if (RulesInForce().showMuggins && Scoring.ClaimingMuggins) {
        Peer().SetOnlineAction(kMoveNoMuggins.code);
        Peer().TransmitPlayerActions();
      }
      return;
    }
    ComputerSkill();
    CheckHisNob(kOpponentSide);
    OpponentPegging();
    if (mark.Holds()) ClearMustWait();
    return;
  }
  SetMousePointer(kPointerNormal);
  Table().ShowStatusDisplay(AutoPegging() ? kLineNone : kLineDeclareCrib);
  SetSurfaceEnabled("DeckBox", true);
  // Stays set after the count: CloseShow reads it to tell whether the peer still has to answer the
  // player's crib.
  Game.ShowingCrib = kPlayerSide;
  Table().DrawButtonDown(kBarCountField);
  Game.WhoseTurn = kPlayerSide;
  Shell().AutoMouseToStartCard();
  if (Peer().OnlineGame()) Table().RedrawStatusBar(false);
  AddScenarioTrack(kPlayerSide, 111, 0);
  SetPlayStatus(kStatusShowStep);
  PegPlayerNob();
  if (!mark.Holds()) return;
  if (AutoPegging()) {
    if (!AutoCountPlayer(mark, true)) return;
    Game.CribCounted = true;
    DoNextHandPoints();
    return;
  }
  Keeper().NoteTurnStart();
}

// In an online game with showMuggins the last count may still be claimed: after the player's own
// crib this side waits for the peer's answer, otherwise it reports that it claims nothing itself.
void CloseShow(const ShowMark& mark) {
  Game.ShowHandOwner = kNobody;
  if (Peer().OnlineGame() && RulesInForce().showMuggins) {
    if (Game.ShowingCrib == kPlayerSide) {
      Table().ShowStatusDisplay(kLineAwaitingConfirm);
      Game.PeerMugginsWait = true;
      OpponentsTurn();
      Game.PeerMugginsWait = false;
      if (mark.round.RoundChanged()) return;
    } else {
      Peer().SetOnlineAction(kMoveNoMuggins.code);
      Peer().TransmitPlayerActions();
    }
  }
  Game.ShowingCrib = kNobody;
  Game.PlayerShowDone = Game.OpponentShowDone = Game.CribCounted = false;
  Scoring.StarterHilited = false;
  ClearCribHilites();
  Table().ShowCrib(true);
  if (RulesInForce().showFirst) {
    Table().SlidePack(kPackToPlay);
    CardPlaceSound();
    if (mark.round.RoundChanged()) return;
    Game.RoundPhase = kPhasePlay;
    StartPlaying(true);
  } else {
    EndRound(false);
  }
}

}  // namespace

void DoFirstHandPoints() {
  if (RoundStepTaken("DoFirstHandPoints")) return;
  TrapVoid(Loc("Gamectrl:DoFirstHandPoints"), [] {
    // The computer's pegging of the last card may be claimed before the show.
    if (RulesInForce().playMuggins && Game.RoundPhase == kPhasePlay && Game.PlayedCount >= 1) {
      // The last digit of a card code is a mark, so 371 is card 37 with mark 1. Mark 1 on the last
      // card leaves the claim to this side; with another mark the claim is the peer's, and an
      // online game waits for its answer.
      if (Game.PlayedPile[Game.PlayedCount] % 10 == 1) {
        // LastPegOffered stays true when a claim stops the show below. The next call then comes in
        // here, clears it, reports no further muggins and goes on to the show, so the same pegging
        // is not offered twice.
        if (TurnNumber() == Scoring.OpponentPegShownTurn || Game.LastPegOffered) {
          Game.LastPegOffered = false;
          Peer().SetOnlineAction(kMoveNoMuggins.code);
          Peer().TransmitPlayerActions();
        } else {
          // The description of that pegging, with its muggins offer, is the
          // pegging's; a claim opened there stops the show here.
          Game.LastPegOffered = true;
          if (Scoring.ClaimingMuggins) {
            Sound().SpeakOut(0, "You are claiming Muggins.");
            Table().RefreshPegButtons();
            return;
          }
          Game.LastPegOffered = false;
          Peer().SetOnlineAction(kMoveNoMuggins.code);
          Peer().TransmitPlayerActions();
        }
      } else if (Peer().OnlineGame()) {
        const TurnMark waitMark;
        Table().ShowStatusDisplay(kLineAwaitingConfirm);
        Game.PeerMugginsWait = true;
        OpponentsTurn();
        if (waitMark.RoundChanged()) return;
        Game.PeerMugginsWait = false;
      }
    }
    // Under showFirst the hands were counted before the play, so the end of the play ends the
    // round.
    if (Game.RoundPhase == kPhasePlay && RulesInForce().showFirst) {
      EndRound(false);
      return;
    }
    WaitForSilence();
    DescribeScenarioTrack(kTrackPause);
    const ShowMark mark;
    Game.ShowHandOwner = Game.ShowingCrib = kNobody;
    Game.PlayerShowDone = Game.OpponentShowDone = Game.CribCounted = false;
    if (Scoring.CribHiliteCount > 0) {
      ClearCribHilites();
      Table().ShowCrib(true);
    }
    Scoring.StarterHilited = false;
    Game.RoundPhase = kPhaseShow;
    Table().SetScoreButtons(false);
    if (!Options.NoScoreBar) SetSurfaceVisible("picScoreButts", true);
    if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) Table().RefreshPegButtons();
    if (!RulesInForce().showFirst) ReturnHands();
    Table().ShowTrump(999, true);
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    if (WhoStartsRound(Game.RoundNumber) == kOpponentSide)
      OpponentCountsHand(mark, true);
    else
      PlayerCountsHand(mark, true);
  });
}

void DoNextHandPoints() {
  if (RoundStepTaken("DoNextHandPoints")) return;
  TrapVoid(Loc("Gamectrl:DoNextHandPoints"), [] {
    // The next step is taken from the show as this step found it: the wait
    // lets events in, and a show that another step has moved on meanwhile (a
    // round ended and the next one dealt) is left to it.
    const ShowMark mark;
    WaitForSilence();
    if (mark.round.Changed()) return;
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    // Hands and crib still waiting are not counted once the goal is reached, so the order of the
    // counts can decide the game.
    if (Game.GoalReached) {
      EndRound(false);
      return;
    }
    DescribeScenarioTrack(kTrackPause);
    if (mark.round.Changed()) return;
    // In a round begun by the opponent, his count sets OpponentShowDone alone and the player
    // counts; then both flags are set, and with 2 + 2 = 4 crib cards the crib follows; CribCounted
    // then leads to CloseShow. A deal of 3 skips the crib.
    if (Game.PlayerShowDone && !Game.OpponentShowDone)
      OpponentCountsHand(mark, false);
    else if (Game.OpponentShowDone && !Game.PlayerShowDone)
      PlayerCountsHand(mark, false);
    else if (Game.PlayerCribCount + Game.OpponentCribCount == 4 && RulesInForce().dealSize != 3 && !Game.CribCounted)
      CountCrib(mark);
    else
      CloseShow(mark);
  });
}

void OpponentPegging() {
  TrapVoid(Loc("Oppnent:OpponentPegging"), [] {
    const TurnMark mark;
    // A nob that stands alone in the list online is kept in slot 1, so the first declared item
    // goes to slot 2. In every other case the list starts empty.
    const bool keepNob =
        Peer().OnlineGame() && Scoring.PegScenarioCount == 1 && Scoring.PegScenario[1].Kind == kScoreNob;
    if (!keepNob) Scoring.PegScenarioCount = 0;
    Scoring.PegScenarioBase = 0;
    Scoring.PegTestCount = 0;
    if (Peer().OnlineGame()) {
      const int n = Peer().OnlineOppPeggingCount();
      for (int k = 1; k <= n && k <= kPeerPeggingItems && Scoring.PegScenarioCount < kPegScenarioItems; ++k)
        Scoring.PegScenario[++Scoring.PegScenarioCount] = Peer().OnlineOppPegging(k);
      // Cleared once copied, so that the next count does not peg the same items again.
      Peer().ClearOnlineOppPeggings();
    } else {
      auto add = [](CardCode card) {
        if (Scoring.PegTestCount < kPegTestSlots) Scoring.PegTest[++Scoring.PegTestCount] = card;
      };
      // Up to two crib cards come from each side and go in plain; hand cards go in with mark 1,
      // empty slots skipped. The stock card at StockIndex joins either set, which makes 2 + 2 + 1
      // = 5 cards for a full crib.
      if (Game.ShowingCrib == kOpponentSide) {
        for (int k = 1; k <= 2 && k <= Game.OpponentCribCount; ++k) add(PlainCard(Game.OpponentCribCards[k]));
        for (int k = 1; k <= 2 && k <= Game.PlayerCribCount; ++k) add(PlainCard(Game.PlayerCribCards[k]));
      } else {
        for (int k = 1; k <= Game.OpponentHandCount && k <= kHandSlots; ++k)
          if (Game.OpponentHand[k] != kEmptySlot) add(TaggedCard(Game.OpponentHand[k], 1));
      }
      add(PlainCard(Game.Stock[Game.StockIndex]));
      CreatePegScenario(kOpponentSide, kFilterAll, kStopNever);
      HoldPegScenario();
      RetrievePegScenario(kOpponentSide);
    }
    PegOpponentPoints();
    // With a claim open or the turn moved on, the done flags are not raised and the chain stops
    // here.
    if (mark.Changed() || Scoring.ClaimingMuggins) return;
    Game.OpponentShowDone = true;
    if (Game.ShowingCrib == kOpponentSide) Game.CribCounted = true;
    // The call is nested: the rest of the show may run inside it before the caller regains
    // control, which is why the callers test their mark again afterwards.
    if (!Peer().OnlineGame() && !Game.GoalReached) DoNextHandPoints();
  });
}

int GetOpponentSelected(int x) {
  return Trap<int>(Loc("Oppnent:GetOpponentSelected", x), 0, [&] {
    if (x < Table().OpponentSpreadLeft() || x > Table().OpponentSpreadLeft() + Table().OpponentSpreadWidth()) return 0;
    // Also keeps a zero step out of the division below.
    if (Table().OpponentCardStep() <= 0 || Game.OpponentHandCount < 1) return 0;
    int i = (x - Table().OpponentSpreadLeft()) / Table().OpponentCardStep() + 1;
    int j = 1;
    // The last card extends beyond its own step. With 6 cards and a step of 20, an x 130 past the
    // left edge gives i = 7, which becomes slot 6 with j = 2, the second slice of that card.
    if (i > Game.OpponentHandCount) {
      j = i - Game.OpponentHandCount + 1;
      i = Game.OpponentHandCount;
    }
    // Cards overlap, so behind an empty slot the card to its left can show. Each move left puts x
    // one slice further into the next card: if slot 6 above is empty, slot 5 is tried with j = 3.
    // Once j reaches OpponentSlices, no card further left extends to x.
    while (i >= 1 && Game.OpponentHand[i] == kEmptySlot) {
      if (j >= Table().OpponentSlices()) return 0;
      --i;
      ++j;
    }
    return i >= 1 ? i : 0;
  });
}

void HiliteOpponent(int x) {
  TrapVoid(Loc("Oppnent:HiliteOpponent", x), [&] {
    const int slot = GetOpponentSelected(x);
    if (slot <= 0) return;
    Game.OpponentSelected[slot] = !Game.OpponentSelected[slot];
    Game.OpponentSelectedCount += Game.OpponentSelected[slot] ? 1 : -1;
    Table().ShowOpponent(true);
  });
}
