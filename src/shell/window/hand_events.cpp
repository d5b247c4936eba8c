/*
 * Receives the mouse events of the hand's area and passes them to the drag and drop routines one
 * at a time. The PlayerArea_ handlers trap errors and shut out events while a release is being
 * handled; the PlayerAreaMouse routines behind them check the game's busy flags and do the work. A
 * press resets the drag state, moves run as drag steps, and a release is turned into a drop point
 * and a button meaning. Events that arrive during a running step go into the single pending slot
 * of Mouse, where a release outranks a move.
 */
#include "shell/window/hand_events.h"

#include <QMenu>
#include <QTimer>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/player_moves.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/window/drag_drop.h"
#include "shell/window/hand_actions.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "shell/window/pointer_state.h"
#include "table/audio/audio_state.h"
#include "table/cards/float_lifts.h"
#include "table/cards/flying_card.h"
#include "table/cards/super_slide.h"
#include "table/display/cards_on_table.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"

namespace {

// Rounds to the nearest whole pixel, halves to even in the default rounding mode, so 12.5 gives 12
// and 13.5 gives 14.
std::int16_t Round16(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

// How often, 50 ms apart, a release held outside a drag step waits for the
// program to be free before the lifted card is simply put back.
constexpr int kHeldReleaseTries = 200;

// Each call arms one 50 ms timer and a busy program arms the next with one try less, so 200 tries
// wait about ten seconds before the card is put back.
void ReplayHeldRelease(int triesLeft) {
  QTimer::singleShot(50, [triesLeft] {
    TrapVoid(Loc("Duravozo:ReplayHeldRelease", triesLeft), [&] {
      // A later press, or a drag step that replayed it, has settled it.
      if (Mouse.PendingKind != kPendingRelease || App.ShuttingDown) return;
      // No new timer is needed here: the running step replays the release itself when its moves
      // are done.
      if (Mouse.DragStepRunning) return;
      if (Game.MustWait || Game.PointerEventBusy || App.InDoEvents) {
        if (triesLeft > 1) {
          ReplayHeldRelease(triesLeft - 1);
        } else {
          // The release is given up: the card goes back, a floating card still showing is hidden,
          // and the hand is drawn without a moving card.
          Mouse.PendingKind = kPendingNone;
          ReturnFloatCardToPlayer();
          if (FloatCardVisible()) HideFloatCard();
          NotePlayerMovingCard(0);
          ShowPlayer(true);
        }
        return;
      }
      // Emptied before the replay, so that an event let in meanwhile cannot carry out the same
      // release twice.
      Mouse.PendingKind = kPendingNone;
      NoteStepUnderWay(true);
      PlayerMouseUp(Mouse.PendingButton, Mouse.PendingShift, Mouse.PendingX, Mouse.PendingY);
      ClearMustWait();
    });
  });
}

}  // namespace

// Replaces a pending move, if there is one. The kind is written last, so the slot is not announced
// as filled before its values are in place.
void StorePendingRelease(int shift, double x, double y) {
  Mouse.PendingButton = 1;
  Mouse.PendingX = Round16(x);
  Mouse.PendingY = Round16(y);
  Mouse.PendingShift = static_cast<std::int16_t>(shift);
  Mouse.PendingKind = kPendingRelease;
}

void PlayerArea_MouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:PlayerArea_MouseDown", button, shift, x, y), [&] {
    if (Mouse.PlayerAreaUpBusy) return;
    // Pairs the press with its release: PlayerArea_MouseUp ignores a release for which no press
    // was accepted.
    Mouse.MouseDownPending = true;
    PlayerAreaMouseDown(button, shift, x, y);
  });
}

void PlayerArea_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:PlayerArea_MouseMove", button, shift, x, y), [&] {
    if (Mouse.PlayerAreaUpBusy) return;
    PlayerAreaMouseMove(button, shift, x, y);
  });
}

void PlayerArea_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:PlayerArea_MouseUp", button, shift, x, y), [&] {
    if (!Mouse.MouseDownPending) return;
    // Cleared before the work starts, so one press allows one release even if events are let in
    // during it.
    Mouse.MouseDownPending = false;
    if (Mouse.PlayerAreaUpBusy) return;
    Mouse.PlayerAreaUpBusy = true;
    PlayerAreaMouseUp(button, shift, x, y);
    Mouse.PlayerAreaUpBusy = false;
  });
  // An error in the release leaves the hand open to events again.
  Mouse.PlayerAreaUpBusy = false;
}

void PlayerArea_DblClick() {
  TrapVoid(Loc("Duravozo:PlayerArea_DblClick"), [] {
    if (Mouse.PlayerAreaUpBusy) return;
    PlayerAreaDblClick();
  });
}

// A press that cannot be served now marks the card action busy, which makes the moves and the
// release that follow it do nothing. An accepted press clears that mark and all traces of the last
// drag before PlayerMouseDown runs.
void PlayerAreaMouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:PlayerAreaMouseDown", button, shift, x, y), [&] {
    ResetSpeechActions();
    if ((button == 2 && FloatCardVisible()) || Scoring.ClaimingMuggins) return;
    // Kept for PlayerAreaDblClick, which is not told the button.
    Mouse.PlayerAreaButton = static_cast<std::int16_t>(button);
    if (App.InDoEvents) {
      NoteCardActionBusy(true);
      return;
    }
    if (Game.MustWait) {
      NoteCardActionBusy(true);
      if (Game.PlayStatus == kStatusOpponentActs)
        ErrorMessage(kPromptWaitYourTurn);
      else
        SoundBell();
      return;
    }
    Mouse.DragStepRunning = false;
    NoteCardActionBusy(false);
    Mouse.DragMoveNumber = 0;
    Mouse.PendingMoveNumber = 0;
    Mouse.PendingKind = kPendingNone;
    NoteStepUnderWay(true);
    PlayerMouseDown(button, shift, x, y);
    ClearMustWait();
  });
}

// The first move runs the step; moves that come in while it runs only store themselves, and the
// outer call works them off. If moves 5, 6 and 7 arrive during step 4, just 7 is replayed.
void PlayerAreaMouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:PlayerAreaMouseMove", button, shift, x, y), [&] {
    ClearButtonHilite();
    if (Scoring.ClaimingMuggins || Options.NoDragDrop != 0 || Game.RoundPhase == kPhaseShow) return;
    if (Scoring.AutoPlayActive) {
      SetMousePointer(kPointerWait);
      return;
    }
    if (Mouse.DoubleClickSeen || Mouse.StoringPendingMove || Game.MustWait || Game.CardActionBusy) return;
    std::int32_t n = Mouse.DragMoveNumber;
    // Only moves with a button down are numbered; the numbers tell a newer move from an older one
    // below.
    if (button != 0) n = ++Mouse.DragMoveNumber;
    if (button != 1 && button != 3) return;
    if (!Mouse.DragStepRunning) {
      NoteStepUnderWay(true);
      Mouse.DragStepRunning = true;
      PlayerMouseMove(1, shift, x, y);
      // A replayed step can let in further moves, so this goes on until none is waiting.
      while (Mouse.PendingKind == kPendingMove) {
        Mouse.PendingKind = kPendingNone;
        PlayerMouseMove(Mouse.PendingButton, Mouse.PendingShift, Mouse.PendingX, Mouse.PendingY);
      }
      // Comes after the loop so that the card has reached its last position before it is dropped.
      if (Mouse.PendingKind == kPendingRelease) {
        Mouse.PendingKind = kPendingNone;
        PlayerMouseUp(Mouse.PendingButton, Mouse.PendingShift, Mouse.PendingX, Mouse.PendingY);
      }
      Mouse.DragStepRunning = false;
      NoteStepUnderWay(false);
      Commands.MenuBusy = false;
      return;
    }
    // A step is running and has let this move in: keep only the newest.
    if (Mouse.PendingKind == kPendingRelease) return;
    if (n > Mouse.PendingMoveNumber) {
      // Moves that arrive while the slot is being filled are turned away at the top, so its values
      // stay from one event.
      Mouse.StoringPendingMove = true;
      Mouse.PendingMoveNumber = n;
      Mouse.PendingButton = 1;
      Mouse.PendingX = Round16(x);
      Mouse.PendingY = Round16(y);
      Mouse.PendingShift = static_cast<std::int16_t>(shift);
      Mouse.PendingKind = kPendingMove;
      Mouse.StoringPendingMove = false;
    }
  });
}

// Works out where the card would land, holds the release if the program is busy, and otherwise
// chooses between the popup menu, a play and a drop in the hand. Every return after
// BeginPointerEvent goes through done, or the pointer event would stay open and block later
// releases.
void PlayerAreaMouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:PlayerAreaMouseUp", button, shift, x, y), [&] {
    ResetSpeechActions();
    if ((button == 2 && FloatCardVisible()) || Scoring.ClaimingMuggins || Game.PointerEventBusy) return;
    BeginPointerEvent();
    auto done = [] { EndPointerAction(); };
    // PlayerAreaDblClick sets this for a button other than the left; it swallows one release and
    // is then reset.
    if (Mouse.DoubleClickSeen) {
      Mouse.DoubleClickSeen = false;
      done();
      return;
    }
    if (Game.CardActionBusy) {
      done();
      return;
    }
    MainForm* f = TheMainForm();
    if (!f) {
      done();
      return;
    }
    const int b = button == 3 ? 1 : button;
    double dropX = x, dropY = y;
    int d = 0;
    if (FloatCardVisible()) {
      // The drop height is measured at the middle of the floating card, or at its bottom edge with
      // the super slide: height 96 and a card 50 above the hand give -2 or 46.
      d = Options.NoSuperSlide != 0 ? static_cast<int>(std::nearbyint(Layout.CardHeight / 2.0)) : Layout.CardHeight;
      dropY = f->picFloatCard->y() - f->PlayerArea->y() + d;
      const int gap = SuperSlide.SuperSlideLayer;
      if (SuperSlide.SuperSlideActive && dropY > 0 && gap > 0 && gap < Game.PlayerHandCount) {
        // The middle of the strip belonging to the gap's slot: gap 3, left 100 and step 20 give
        // 150, which GetPlayerSelect turns back into slot 3. MouseOnPlayer relies on this focus
        // while the hand slides.
        dropX = gap * Layout.PlayerCardStep + Layout.PlayerSpreadLeft - Layout.PlayerCardStep / 2;
        GetPlayerSelect(kSelectAtPointer, 1, dropX, dropY);
      } else {
        dropX = f->picFloatCard->x() - f->PlayerArea->x();
      }
    }
    if (Game.MustWait || Mouse.DragStepRunning) {
      // Held for the drag step to replay after its moves; with no step to
      // replay it, it is carried out once the program is free again.
      if (b == 1) {
        // The raw point is stored, and a release of another button is dropped here.
        StorePendingRelease(shift, x, y);
        if (!Mouse.DragStepRunning) ReplayHeldRelease(kHeldReleaseTries);
      }
      done();
      return;
    }
    const int left = Layout.PlayerSpreadLeft, right = Layout.PlayerSpreadLeft + Layout.PlayerSpreadWidth;
    const int areaHeight = f->PlayerArea->height();
    if (Layout.CardsOnTable && b == 1 && !FloatCardVisible() && Game.PlayerMovingCard == 0 && x >= 0 &&
        x <= f->PlayerArea->width() && y >= 0 && y <= areaHeight) {
      // A click on the hand away from its cards puts the open pack away.
      GetPlayerSelect(kSelectAtPointer, 1, x, y);
      if (Game.PlayerFocusCard == 0) {
        ShowCardsOnTable(false, 2);
        done();
        return;
      }
    }
    // The table's corner is put into the hand's coordinates to match the drop point: a table at
    // (50, 100) and a hand at (200, 400) give (-150, -300).
    const double tx = f->Table->x() - f->PlayerArea->x(), ty = f->Table->y() - f->PlayerArea->y();
    const bool overTable =
        dropX >= tx && dropX <= tx + f->Table->width() && dropY >= ty && dropY <= ty + f->Table->height();
    if (button == 2 && Options.ConfirmPlay != 0 && Game.PlayStatus == kStatusPlayerActs && dropX >= left &&
        dropX <= right && dropY >= 0 && dropY <= areaHeight + d) {
      GetPlayerSelect(kSelectAtPointer, 2, dropX, dropY);
      if (Game.PlayerFocusCard != 0) {
        // The slot and the card's code are noted before CardMousedSeq is asked for the slot that
        // holds the pressed card.
        NotePlayerMovingCard(Game.PlayerFocusCard);
        Mouse.PlayerMovingCode = Game.PlayerHand[Game.PlayerFocusCard];
        PreparemenuPopup(Game.PlayerHand[CardMousedSeq()]);
      } else {
        PreparemenuPopup(-1);
      }
      DoPopupMenu();
    } else if (button == 2 && (dropX < left || dropX > right) && dropY > 0 && dropY < areaHeight) {
      PreparemenuPopup(-1);
      DoPopupMenu();
    } else if (button == 2) {
      NoteStepUnderWay(true);
      PlayerMouseUp(2, shift, dropX, dropY);
      ClearMustWait();
    } else if (button == 1 && Game.PlayerSelectedCount == 0 && overTable) {
      // A left release over the table with nothing selected is passed on as button 2, the meaning
      // of a card laid; in the show it does nothing.
      if (Game.RoundPhase != kPhaseShow) {
        NoteStepUnderWay(true);
        PlayerMouseUp(2, shift, dropX, dropY);
      }
      ClearMustWait();
    } else {
      NoteStepUnderWay(true);
      PlayerMouseUp(b, shift, dropX, dropY);
      ClearMustWait();
    }
    done();
  });
}

// Plays or throws through AutoCard for a left double click, and only if no card is in the air and
// no other action is under way.
void PlayerAreaDblClick() {
  TrapVoid(Loc("Duravozo:PlayerAreaDblClick"), [] {
    if (FloatCardVisible() || Game.CardActionBusy || Game.MustWait || Game.AutoCardBusy || Scoring.ClaimingMuggins ||
        Game.PointerEventBusy)
      return;
    BeginPointerEvent();
    if (Mouse.PlayerAreaButton != 1) {
      // The release that follows a double click of another button must not count as a click of its
      // own.
      Mouse.DoubleClickSeen = true;
      TrapDoubleClick();
    } else if (Layout.CardsOnTable) {
      // While the pack lies open a card is chosen for an exchange, never
      // thrown or laid: the double click counts as its two clicks.
    } else if (Game.RoundPhase == kPhaseThrow || (Game.RoundPhase == kPhasePlay && Options.NoAutoCard == 0)) {
      GoDoEvents();
      // GoDoEvents may have let another action start, so the flags are tested again before
      // AutoCard.
      if (!Game.CardActionBusy && !Game.MustWait) {
        NoteCardActionBusy(true);
        AutoCard();
        ClearMustWait();
        NoteCardActionBusy(false);
        MouseInhibit(false);
      }
    }
    EndPointerAction();
  });
}
