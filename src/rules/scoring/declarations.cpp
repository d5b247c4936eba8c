#include "rules/scoring/declarations.h"

#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/player_scenario.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/show.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/status_codes.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/claim_selection.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"

namespace {

bool& PlayFlag(ScoreFilter filter) {
  return filter == kFilterCounts            ? Scoring.PegTotalSet
         : filter == kFilterPairsAndFlushes ? Scoring.PegPairSet
                                            : Scoring.PegSeqSet;
}

int ButtonOf(ScoreFilter filter) {
  return filter == kFilterCounts ? kBarTotalButton : filter == kFilterPairsAndFlushes ? kBarPairButton : kBarRunButton;
}

void RefreshStatusBar() { Table().RedrawStatusBar(false); }

// One press of a claim button: the count, pair or flush, or sequence.
void ProcessClaimButton(ScoreFilter filter, const char* name) {
  TrapVoid(Loc(name), [&] {
    const TurnMark mark;
    // A press is a new action: its points are confirmed afresh.
    Scoring.PlayerScoreConfirmed = false;
    if (filter == kFilterSequences) Scoring.SequenceOverlap = false;
    if (Game.RoundPhase == kPhasePlay) {
      if (Scoring.ClaimingMuggins) {
        PlayFlag(filter) = false;
        Table().DrawButtonUp(kBarGoButton);
        if (filter == kFilterPairsAndFlushes) Game.WhoseTurn = kPlayerSide;
        ScoreMuggins(filter);  // judged at Master
        if (mark.Changed()) return;
      } else if (!Options.AutoPegPlay) {
        bool& flag = PlayFlag(filter);
        if (filter == kFilterCounts && !flag && DiscardPoints() >= 31) {
          ErrorMessage(kPromptCountClosed);
        } else {
          flag = !flag;
        }
        Table().DrawButtonUp(kBarGoButton);
        CheckDiscardHilites();
      }
    } else if (Game.RoundPhase == kPhaseShow && Scoring.ClaimingMuggins) {
      ScoreMuggins(filter);  // judged at Master
      if (mark.Changed()) return;
    } else if (Game.RoundPhase == kPhaseShow && !AutoPegging()) {
      LoadPlayerPegSelection(0);
      const std::int16_t kept = Scoring.SkillInForce;
      Scoring.SkillInForce = 5;
      CreatePegScenario(kPlayerSide, filter, kStopNever);
      Scoring.SkillInForce = kept;
      if (Scoring.ClaimAccepted) {
        PegPlayerPoints();
        ConfirmScore();
        if (mark.Changed()) return;
      } else {
        ErrorMessage(CurrentlyHilited() == 0 ? kPromptNoCardsSelected : kPromptClaimRefused);
        Scoring.PlayerLastPegTotal = 0;
      }
    }
    Table().DrawButtonUp(ButtonOf(filter));
    RefreshStatusBar();
  });
}

}  // namespace

void Process15Button() { ProcessClaimButton(kFilterCounts, "Mouseact:Process15Button"); }
void ProcessPairButton() {
  // The pair button of a panel press carries its own kind; the status bar's claims both.
  ProcessClaimButton(kFilterPairsAndFlushes, "Mouseact:ProcessPairButton");
}
void ProcessSeqButton() { ProcessClaimButton(kFilterSequences, "Mouseact:ProcessSeqButton"); }

void CheckDiscardHilites() {
  TrapVoid(Loc("Mouseact:CheckDiscardHilites"), [] {
    int first = 0;
    if (Scoring.PegPairSet) first = Scoring.PairButtonType == 10 ? Game.PlayedCount - 1 : Game.PlayedCount;
    if (Scoring.PegSeqSet) first = Game.PlayedCount - 1;
    // The count claim takes every card of the count, from its first.
    if (Scoring.PegTotalSet) first = std::max<int>(Game.CountStart, 1);
    for (int k = 1; k <= Game.PlayedCount && k <= 11; ++k) Scoring.DiscardHilites[k] = false;
    Scoring.DiscardHiliteCount = 0;
    if (first >= 1) {
      for (int k = first; k <= Game.PlayedCount && k <= 11; ++k) Scoring.DiscardHilites[k] = true;
      Scoring.DiscardHiliteCount = static_cast<std::int16_t>(Game.PlayedCount - first + 1);
    }
    Table().ShowDiscard();
    Table().DrawButtonUp(kBarUndoButton);
    RefreshStatusBar();
    // A claim set greys "Go": the line no longer asks for it.
    ShowPlayerPromptAgain();
  });
}

void ProcessGoButton() {
  TrapVoid(Loc("Mouseact:ProcessGoButton"), [] {
    const TurnMark mark;
    Scoring.PlayerScoreConfirmed = false;
    if (!Scoring.ClaimingMuggins) {
      RefreshStatusBar();
      if (Scoring.PegTotalSet || Scoring.PegPairSet || Scoring.PegSeqSet) return;
      if (Game.RoundPhase == kPhasePlay) {
        PlayerPassing();
      } else if (Game.RoundPhase == kPhaseShow && (!Game.PlayerShowDone || Game.ShowingCrib == kPlayerSide)) {
        Game.PlayerShowDone = true;
        const bool crib = Game.ShowingCrib == kPlayerSide;
        if (crib) Game.CribCounted = true;
        if (Peer().OnlineGame()) {
          Peer().SetOnlineAction(crib ? kMoveCribCounted.code : kMoveHandCounted.code);
          Game.OnlineActionPending = true;
        }
        Scoring.PegScenarioCount = Scoring.PegScenarioBase;
        PegPlayerPoints();
        if (mark.Changed()) return;
        if (RulesInForce().showMuggins) {
          CheckPlayerMuggins();
          if (mark.Changed()) return;
        }
        DoNextHandPoints();
        return;
      }
    }
    if (!Scoring.PlayMugginsOpen) {
      Table().SetForceButtonRedraw(true);
      Table().DrawButtonUp(kBarGoButton);
      Table().SetForceButtonRedraw(false);
      RefreshStatusBar();
    }
    Table().RefreshPegButtons();
  });
}

namespace {

// The press ends with the pointer where the player goes on: during a claim
// on the starter (in the show) or the pile, else on the hand.
void MovePointerAfterMugsButton() {
  if (!Scoring.ClaimingMuggins)
    Shell().AutoMouseToPlayer();
  else if (Game.RoundPhase == kPhaseShow)
    Shell().AutoMouseToStartCard();
  else
    Shell().AutoMouseToDiscards();
}

}  // namespace

void ProcessMugsButton(int mouseButton) {
  TrapVoid(Loc("Mouseact:ProcessMugsButton", mouseButton), [&] {
    const int game = Game.GameNumber, round = Game.RoundNumber, phase = Game.RoundPhase;
    if (Options.NoScoreBar) Table().ButtonHilite(-99, kBarUndoButton);
    RefreshStatusBar();
    if (Scoring.AutoPlayActive) {
      MovePointerAfterMugsButton();
      return;
    }
    const bool selection =
        Scoring.DiscardHiliteCount || Scoring.CribHiliteCount || Game.PlayerSelectedCount || Scoring.StarterHilited;
    // The claim box's Muggins button ends an open claim, marks and all; the
    // status bar's button lets the marks go first, as its Undo does.
    const bool endsClaimWithMarks = Scoring.ClaimingMuggins && !Options.NoScoreBar && mouseButton == 1;
    if (selection && !endsClaimWithMarks) {
      // A selection in progress is let go, as the Player menu's Undo does.
      Shell().PlayerUndo();
      MovePointerAfterMugsButton();
      return;
    }
    const bool claimOpen = Scoring.ClaimingMuggins;
    const bool countJustEnded = Game.PlayedCount == Game.CountStart - 1 && Game.CountStart > 1;
    // A claim open in the show is the show's rule's: it can be ended there.
    const bool ruleOn =
        RulesInForce().playMuggins || (Game.RoundPhase == kPhaseShow && RulesInForce().showMuggins && claimOpen);
    const bool qualifies =
        ruleOn && Game.RoundPhase > kPhaseThrow &&
        (claimOpen || (Game.RoundPhase == kPhasePlay && (Game.PlayedCount - Game.CountStart >= 1 || countJustEnded)));
    if (qualifies && mouseButton == 2) {
      // The right button switches the button between Muggins and Undo.
      if (Scoring.MugsButtonUndo)
        Scoring.MugsButtonUndo = false;
      else if (!claimOpen)
        Scoring.MugsButtonUndo = true;
      Table().ButtonHilite(-99, kBarUndoButton);
    } else if (qualifies && !Scoring.MugsButtonUndo && claimOpen) {
      // The claim is withdrawn, with all that it held up and the cards marked for it.
      if (Game.PlayerSelectedCount > 0) Table().ClearPlayerHilites();
      Scoring.ClaimingMuggins = false;
      if (Game.CountRestartPending && !EndCountPutOff()) return;
      if (Scoring.PlayMugginsOpen) ConcludeInterimMuggins(game, round, phase);
      const bool moved = Game.GameNumber != game || Game.RoundNumber != round || Game.RoundPhase != phase;
      if (!Scoring.ClaimingMuggins && !moved) CancelMuggins();
      Table().RefreshPegButtons();
      if (!Scoring.ClaimingMuggins && Game.GameNumber == game && Game.RoundNumber == round) {
        // The claim's prompt and its button's cross go with the claim.
        Table().DrawButtonUp(kBarUndoButton);
        ShowPlayerPromptAgain();
      }
    } else if (qualifies && !Scoring.MugsButtonUndo) {
      Scoring.ClaimingMuggins = true;
      Scoring.MugsButtonUndo = false;
      Sound().SpeakOut(0, "You are claiming Muggins.");
      if (Game.CountStart == Game.PlayedCount + 1 && Game.CountStart > 0 && Game.PreviousCountStart > 0) {
        // The claim looks at the count just ended; the new count starts when it closes.
        Game.CountStart = Game.PreviousCountStart;
        Game.CountRestartPending = true;
        Table().ShowDiscard();
      }
      Table().RefreshPegButtons();
      Table().DrawButtonDown(kBarCountField);
      Table().ShowStatusDisplay(kLinePlayACard);
    } else if (Game.PreviousTurnSaved > kNoTurnSaved) {
      // The button's other role: Undo, back to a turn of this round.
      Keeper().ShowReturnToTurn(1);
    }
    MovePointerAfterMugsButton();
  });
}

void ClearDeclares() {
  TrapVoid(Loc("Playlogic:ClearDeclares"), [] {
    if (Game.RoundPhase == kPhasePlay && !Scoring.ClaimingMuggins) {
      if (Scoring.PegTotalSet) Process15Button();
      if (Scoring.PegPairSet) ProcessPairButton();
      if (Scoring.PegSeqSet) ProcessSeqButton();
    } else {
      Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = false;
      // The panel's buttons are painted again only when forced; its pair
      // button has two faces, Pair and Flush, and both are let go.
      const bool panel = !Options.NoScoreBar;
      if (panel) Table().SetForceButtonRedraw(true);
      Table().DrawButtonUp(kBarTotalButton);
      if (panel) {
        const std::int16_t kept = Scoring.PairButtonType;
        for (std::int16_t face : {10, 7}) {
          Scoring.PairButtonType = face;
          Table().DrawButtonUp(kBarPairButton);
        }
        Scoring.PairButtonType = kept;
      } else {
        Table().DrawButtonUp(kBarPairButton);
      }
      Table().DrawButtonUp(kBarRunButton);
      if (panel) Table().SetForceButtonRedraw(false);
    }
    if (Scoring.ClaimingMuggins || Game.RoundPhase == kPhaseShow) {
      Table().ClearPlayerHilites();
      Table().ClearDiscardHilites();
      Table().RefreshPlayer();
      Scoring.StarterHilited = false;
      Table().ShowDeckFace();
      ClearCribHilites();
    }
  });
}

// Each of the bar's claim buttons shows itself highlighted, without its
// tip, for the length of its press.
void ClickStatusButton4() {
  Table().ButtonHilite(-99, kBarTotalButton);
  if (Game.RoundPhase < kPhasePlay) return;
  Process15Button();
  Table().DrawButtonUp(kBarTotalButton);
  Table().ClearButtonHilite();
}
void ClickStatusButton5() {
  Table().ButtonHilite(-99, kBarPairButton);
  if (Game.RoundPhase < kPhasePlay) return;
  ProcessPairButton();
  Table().DrawButtonUp(kBarPairButton);
  Table().ClearButtonHilite();
}
void ClickStatusButton6() {
  if (Game.RoundPhase == kPhasePlay && Options.NoScoreBar && Game.PlayedCount - Game.CountStart < 1) return;
  Table().ButtonHilite(-99, kBarRunButton);
  if (Game.RoundPhase < kPhasePlay) return;
  ProcessSeqButton();
  Table().DrawButtonUp(kBarRunButton);
  Table().ClearButtonHilite();
}
void ClickStatusButton7() {
  Table().ButtonHilite(-99, kBarGoButton);
  if (Game.RoundPhase < kPhasePlay) return;
  Table().DrawButtonUp(kBarGoButton);
  Table().ClearButtonHilite();
  ProcessGoButton();
}

void ClickcmdScore(int index) {
  TrapVoid(Loc("Mouseact:ClickcmdScore", index), [&] {
    if (Game.PointerEventBusy || Game.MustWait || Game.CardActionBusy || Scoring.AutoPlayActive) return;
    Game.PointerEventBusy = true;
    // The focus leaves the clicked button, so that a key press does not click it again.
    Table().FocusSurface("cmdScore6");
    ErrorMessage(kPromptNone);
    Table().SetForceButtonRedraw(true);
    switch (index) {
      case 0:
        ProcessMugsButton(1);
        if (!Scoring.ClaimingMuggins && Scoring.PlayMugginsOpen) {
          ConcludeInterimMuggins(Game.GameNumber, Game.RoundNumber, Game.RoundPhase);
          Game.PointerEventBusy = false;
          Table().SetForceButtonRedraw(false);
          return;
        }
        break;
      case 1:
        Process15Button();
        break;
      case 2:
        Scoring.PairButtonType = 7;
        ProcessPairButton();
        Scoring.PairButtonType = -998;
        break;
      case 3:
        ProcessSeqButton();
        break;
      case 4:
        ProcessGoButton();
        break;
      case 5:
        Scoring.PairButtonType = 10;
        ProcessPairButton();
        Scoring.PairButtonType = -998;
        break;
      default:
        break;
    }
    Table().SetForceButtonRedraw(false);
    Table().DrawButtonUp(kBarUndoButton);
    RefreshStatusBar();
    Game.PointerEventBusy = Game.CardActionBusy = Game.MustWait = false;
  });
}

namespace {
bool* ClaimButtonFlag(int element) {
  switch (element) {
    case kBarTotalButton:
      return &Scoring.PegTotalSet;
    case kBarPairButton:
      return &Scoring.PegPairSet;
    case kBarRunButton:
      return &Scoring.PegSeqSet;
    default:
      return nullptr;
  }
}
}  // namespace

void MarkClaimButton(int element, bool set) {
  if (bool* flag = ClaimButtonFlag(element)) *flag = set;
}

bool ClaimButtonMarked(int element) {
  const bool* flag = ClaimButtonFlag(element);
  return flag && *flag;
}

void ReleaseClaimButtons() { Scoring.PegTotalSet = Scoring.PegPairSet = Scoring.PegSeqSet = false; }

void WithPairButtonType(int kind, const std::function<void()>& step) {
  Scoring.PairButtonType = static_cast<std::int16_t>(kind);
  step();
  Scoring.PairButtonType = -998;
}
