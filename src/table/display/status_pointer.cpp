/*
 * Turns pointer input on the status bar into actions. The handlers share one hit test that gives
 * an element number. A press draws that element down and stores its number in
 * Layout.PressedElement, a move updates the highlight and the stored number, and the release
 * carries out the work. Start and wait labels and the score fields are served first in the
 * release; buttons come after a check against the stored number. What a button number does depends
 * on the row in use: AutoStep controls, score buttons or the short row of five.
 */
#include "table/display/status_pointer.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/count_end.h"
#include "rules/engine/cut_for_deal.h"
#include "rules/engine/game_state.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/display/status_tips.h"
#include "table/display/table_cards.h"

StatusPointerState StatusPointer;

// Assigning a fresh value puts every flag back to the default given in its declaration, so a flag
// added there is reset without a change here.
void ResetStatusPointerState() { StatusPointer = StatusPointerState{}; }

namespace {

void RefreshBar() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (f && f->picStatusBar) f->picStatusBar->Refresh();
}

// The bar takes no pointer input in the tutorial, while automatic play is
// stopping or while the cards-on-table view is open.
bool BarClosed() { return Scoring.TutorialMode || App.AutoPlayStopping || Layout.CardsOnTable; }

// The tips code has a like test of its own for button 3's text; a new kind of selection has to be
// added to both or the tip and the button disagree.
bool AnySelection() {
  return Scoring.DiscardHiliteCount != 0 || Scoring.CribHiliteCount != 0 || Game.PlayerSelectedCount != 0 ||
         Scoring.StarterHilited;
}

// The left end belongs to the range and the right end does not, so two fields that touch never
// both claim the pixel between them.
bool InRange(double v, int from, int to) { return v >= from && v < to; }

// A press that the claim rules refuse: it draws nothing and makes no sound.
bool PressRefused(int e) {
  // With five buttons the row has no score buttons, so the rules below, which go by button number,
  // do not apply.
  if (Layout.ButtonCount == 5) return false;
  const bool claim = e >= 4 && e <= 6;
  // Pegged for the player, the claims take no press, but a muggins claim does.
  if (claim && AutoPegging() && !Scoring.ClaimingMuggins) return true;
  // Button 7 (Go, Pass or End Show) waits until a claim that is set has been taken back or the
  // Muggins is over.
  if (e == 7 && (Scoring.ClaimingMuggins || Scoring.PegTotalSet || Scoring.PegPairSet || Scoring.PegSeqSet))
    return true;
  // These comparisons rely on the order of the phase constants: everything up to and including the
  // throw comes before scoring.
  if (e >= 4 && e <= 7 && Game.RoundPhase <= kPhaseThrow) return true;
  if (e == 3 && Game.RoundPhase < kPhaseThrow) return true;
  if (e == 3 && Game.RoundPhase == kPhaseThrow && !AnySelection()) return true;
  // The cards of a count run from CountStart to PlayedCount, both included. With CountStart 5 and
  // PlayedCount 5 there is one card and the press is refused; with PlayedCount 6 there are two and
  // it is taken.
  if (e == 6 && Game.RoundPhase == kPhasePlay && Options.NoScoreBar && Game.PlayedCount - Game.CountStart < 1)
    return true;
  return false;
}

}  // namespace

// Rules out button 3's jobs one by one: going back to a saved turn, the Muggins work it does under
// NoScoreBar, and clearing a selection.
bool UndoButtonIdle() { return Layout.ButtonCount != 5 && !SavingTurns() && !Options.NoScoreBar && !AnySelection(); }

// The first match wins, so the order of the tests is part of the result: labels over the whole
// row, then single buttons, then fields.
int WhereMouseOnStatus(double x, double y) {
  return Trap<int>(Loc("Layout:WhereMouseOnStatus", x, y), 0, [&] {
    const int BS = Layout.ButtonSize;
    // Buttons start 3 pixels down. With a size of 20, y from 3 up to but not including 23 counts;
    // above and below is no element.
    if (!(y >= 3 && y < BS + 3)) return 0;
    const int left = Layout.ButtonRowLeft;
    // A label covers the row with its gaps: 8 buttons of 20 make 8 * 22 = 176 pixels. Awaiting the
    // start goes before the wait label of automatic play, and an online game has neither.
    if (InRange(x, left, left + Layout.ButtonCount * (BS + 2)) && !Online.OnlineGame) {
      if (Layout.AwaitingStart) return 998;
      if (Scoring.AutoPlayActive && Scoring.AutoPlayMode) return 999;
    }
    // With the row at 100 and a size of 20, button 3 covers 144 up to 164. The two pixels after it
    // belong to no button and fall through to the field tests.
    for (int n = 1; n <= 8 && n <= Layout.ButtonCount; ++n) {
      const int from = left + (n - 1) * (BS + 2);
      if (InRange(x, from, from + BS)) return n;
    }
    if (InRange(x, Layout.StatusFieldLeft, Layout.StatusFieldLeft + Layout.StatusFieldWidth))
      return Layout.StatusOverride.isEmpty() ? 10 : 11;
    if (InRange(x, Layout.ButtonRowRight, Layout.ButtonRowRight + Layout.SideFieldWidth)) return 12;
    if (InRange(x, 0, Layout.ScoreFieldWidth)) return 13;
    // Also starts at 0, so 14 is reached only where the side field is wider than the score field
    // tested before it.
    if (InRange(x, 0, Layout.SideFieldWidth)) return 14;
    if (InRange(x, Layout.PlayerScoreFieldLeft, Layout.PlayerScoreFieldLeft + Layout.ScoreFieldWidth)) return 18;
    if (InRange(x, Layout.OpponentScoreFieldLeft, Layout.OpponentScoreFieldLeft + Layout.ScoreFieldWidth)) return 19;
    return 0;
  });
}

void StatusBarMouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Layout:StatusBarMouseDown", button, shift, x, y), [&] {
    if (BarClosed()) return;
    // Before the start only the label can be pressed. On the opponent's turn any press gets the
    // prompt instead, unless the automatic loop runs.
    if (Layout.AwaitingStart) {
      const int e = WhereMouseOnStatus(x, y);
      if (Game.WhoseTurn == kOpponentSide && !Scoring.AutoPlayLoop) {
        ErrorMessage(kPromptWaitYourTurn);
        return;
      }
      if (e == 998) {
        StatusPointer.StatusPressActive = true;
        Layout.PressedElement = Game.CutForDealState != 0 ? 995 : 998;
        DrawButtonDown(Layout.PressedElement);
        RefreshBar();
        ClearMustWait();
      } else {
        SoundBell();
      }
      return;
    }
    if (!Scoring.AutoPlayActive) NoteStepUnderWay(true);
    const int e = WhereMouseOnStatus(x, y);
    if (e != 0) {
      HidePicTip();
      // In an online game the online button skips PressRefused, whose rules go by number and could
      // otherwise hit it.
      const bool online = Online.OnlineGame && e == Layout.OnlineButton;
      if ((online || !PressRefused(e)) && e != 12) {
        StatusPointer.StatusPressActive = true;
        // The opponent's score field is 19 to the hit test but 17 to the drawing code. The stored
        // number stays 19, so each drawing call has to convert it.
        DrawButtonDown(e == 19 ? 17 : e);
        RefreshBar();
        Layout.PressedElement = e;
      }
    }
    if (!Scoring.AutoPlayActive) ClearMustWait();
  });
}

void StatusBarMouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Layout:StatusBarMouseMove", button, shift, x, y), [&] {
    if (BarClosed()) return;
    if (Scoring.AutoPlayActive) {
      App.ForcePointer = true;
      // In AutoPlay only the wait label can be clicked, so the pointer is normal there and shows
      // waiting elsewhere; AutoStep keeps the normal pointer throughout.
      const bool normal = WhereMouseOnStatus(x, y) == 999 || !Scoring.AutoPlayMode;
      SetMousePointer(normal ? kPointerNormal : kPointerWait);
      App.ForcePointer = false;
    }
    const int e = WhereMouseOnStatus(x, y);
    if (!(Scoring.AutoPlayActive && Scoring.AutoPlayMode)) {
      if (((e >= 1 && e <= 8) || e == 12)) {
        if (e != Layout.HiliteButton) {
          ClearButtonHilite();
          // Entering a button that is not highlighted forgets the stored press; the release lets a
          // stored 0 pass.
          Layout.PressedElement = 0;
          const bool idle3 = e == 3 && UndoButtonIdle();
          // The paused AutoStep's step button gets no highlight while the step it started is still
          // busy.
          const bool stepping = e == 2 && Layout.ButtonState[0] == 2 && Scoring.AutoPlayPaused && Scoring.AutoStepBusy;
          // Any positive delay does the same: ButtonHilite starts its timer with 400 ms, not with
          // this 500.
          if (!idle3 && !stepping) ButtonHilite(500, e);
        }
      } else {
        ClearButtonHilite();
      }
    }
    if (e == 0 || !StatusPointer.StatusPressActive) return;
    const int now = WhereMouseOnStatus(x, y);
    if (now == Layout.PressedElement) return;
    // The sign tells whether the pressed element is drawn down. Press 18 and move to 10: it is
    // drawn up and -18 is stored. Back on 18, it is drawn down and 18 is stored again.
    if (Layout.PressedElement > 0) {
      DrawButtonUp(Layout.PressedElement == 19 ? 17 : Layout.PressedElement);
      Layout.PressedElement = -Layout.PressedElement;
      RefreshBar();
    } else if (now == -Layout.PressedElement) {
      DrawButtonDown(now == 19 ? 17 : now);
      Layout.PressedElement = now;
      RefreshBar();
    }
  });
}

void StatusBarMouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Layout:StatusBarMouseUp", button, shift, x, y), [&] {
    // Cleared before the closed check, so that a bar closed during a press does not keep the press
    // held.
    StatusPointer.StatusPressActive = false;
    if (BarClosed()) return;
    const TurnMark mark;
    ErrorMessage(kPromptNone);
    int e = WhereMouseOnStatus(x, y);

    if (e == 998 && Layout.AwaitingStart) {
      if (Game.CutForDealState == 1 || Game.CutForDealState == 3) {
        DrawButtonUp(kBarCutLabel);
        AskToCut();
        return;
      }
      DrawButtonUp(kBarStartLabel);
      RefreshBar();
      // Cleared before the start call, because ShowPlayer, ShowOpponent, ShowDiscard and ShowTrump
      // draw no cards while it is set.
      Layout.AwaitingStart = false;
      ClickButtonToStart();
      return;
    }
    if (e == 999 && Scoring.AutoPlayActive) {
      Layout.ButtonsFrozen = false;
      HidePicTip();
      DrawButtonUp(kBarWaitLabel);
      RefreshBar();
      EnactAutoPlay(false);
      return;
    }
    if (e == 0 || Layout.AwaitingStart) return;

    // From here on every way out goes through done(); a new early return has to call it too, or
    // the hold stays on.
    StatusPointer.AutoSaveHold = true;
    const auto done = [] { StatusPointer.AutoSaveHold = false; };
    if (e == 3 && UndoButtonIdle()) e = 0;

    if (e == 18) {
      if (button == 2) {
        Options.PlayerScoreDetail = Options.PlayerScoreDetail ? 0 : -1;
        DrawButtonDown(kBarPlayerScore);
        RefreshBar();
      } else {
        StatusPointer.DescribeRequested = true;
        DescribePegScenario(10);
        StatusPointer.DescribeRequested = false;
      }
    } else if (e == 19) {
      if (button == 2) {
        Options.OpponentScoreDetail = Options.OpponentScoreDetail ? 0 : -1;
        DrawButtonDown(kBarOpponentScore);
        RefreshBar();
      } else if (!Scoring.ClaimingMuggins) {
        StatusPointer.DescribeRequested = true;
        DescribePegScenario(5);
        StatusPointer.DescribeRequested = false;
        // The description can change the turn or open a claim, so the mark and ClaimingMuggins are
        // both looked at again after it.
        if (mark.Changed()) return done();
        // PlayedCount one below CountStart means the new count has no card yet: CountStart 7 and
        // PlayedCount 6 give 6 - 7 + 1 = 0 cards.
        if (Scoring.ClaimingMuggins && Game.CountStart > 0 && Game.PreviousCountStart > 0 &&
            Game.PlayedCount == Game.CountStart - 1) {
          // The claim is on the count that has just ended: make it current
          // again so that its cards can be picked.
          SpeakOut(0, "You are claiming Muggins.");
          ReopenEndedCount();
          ShowDiscard();
          Layout.PlainButtonRedraw = true;
          DrawButtonUp(kBarUndoButton);
          DrawButtonUp(kBarTotalButton);
          Layout.PlainButtonRedraw = false;
          DrawButtonDown(kBarCountField);
          RefreshBar();
        }
      } else {
        const QString text =
            GetHeldPegScenText() + "You were claiming Muggins.\r\n\r\nDo you wish to cancel this claim?";
        if (ShowMessage(text, 2, "Yes", "No", "", "", 2, "Processing Muggins") == 1) {
          if (Scoring.PlayMugginsOpen) {
            SpeakOut(0, "You are no longer claiming Muggins.");
            ConcludeInterimMuggins(Game.GameNumber, Game.RoundNumber, Game.RoundPhase);
            return done();
          }
          // When EndCountPutOff answers false the claim stays as it is.
          if (!EndCountPutOff()) return done();
          CancelMuggins();
          Layout.PlainButtonRedraw = true;
          DrawButtonUp(kBarUndoButton);
          Layout.PlainButtonRedraw = false;
        }
      }
    }

    // A release on an element other than the stored one ends here, as do fields numbered above the
    // row's buttons. A stored 0 does not stop it.
    if ((Layout.PressedElement != 0 && Layout.PressedElement != e) || e > Layout.ButtonCount) return done();

    if (Layout.ButtonState[0] != 0) {
      // The speed controls read the keys held: Ctrl takes the speed to its limit.
      ProcessAPButton(e, shift);
    } else if (e == 1) {
      ButtonHilite(-99, 1);
      RefreshBar();
      TheShellView().ClickmenuAssist();
    } else if (e == 2) {
      ButtonHilite(-99, 2);
      RefreshBar();
      TheShellView().ClickmenuHint();
    } else if (e == 3) {
      ButtonHilite(-99, 3);
      // Empty on purpose of the chain: before the throw none of the branches below, such as the
      // return to a saved turn, may run.
      if (Game.RoundPhase < kPhaseThrow) {
      } else if ((Game.RoundPhase == kPhasePlay || Game.RoundPhase == kPhaseShow) && AnySelection()) {
        ClearPlayerHilites();
        ClearCribHilites();
        ClearDiscardHilites();
        ClearDeclares();
      } else if (Options.NoScoreBar) {
        ProcessMugsButton(button);
      } else if (Game.PreviousTurnSaved > kNoTurnSaved && !Scoring.ClaimingMuggins) {
        Records.RestartMode = 1;
        TheShellView().ShowReturnToTurn();
      } else if (Game.RoundPhase == kPhaseThrow && Game.PlayerSelectedCount > 0) {
        ClearPlayerHilites();
        ShowPlayer(true);
      }
    } else if (e >= 4 && e <= 7 && Layout.ButtonCount > 5) {
      if (e == 4) ClickStatusButton4();
      if (e == 5) ClickStatusButton5();
      if (e == 6) ClickStatusButton6();
      if (e == 7) ClickStatusButton7();
    } else if (e == Layout.OnlineButton && e != 0) {
      ButtonHilite(-99, Layout.OnlineButton);
      if (Online.OnlineGame) {
        ClickOnlineChat();
      } else if (Online.HostWaiting) {
        if (ShowMessage("Are you sure you want to disconnect?", 2, "Yes", "No", "", "", 1, "Stop Waiting As Host") == 1)
          ClickOnlineDisconnect();
      }
    }
    done();
  });
}
