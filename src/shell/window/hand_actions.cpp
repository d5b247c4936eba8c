/*
 * Turns a finished click or drop on the player's hand into one game action: a selection, a mark
 * for a claim, a new order of the hand or a card laid in the play. MouseOnPlayer is the entry; it
 * settles Game.PlayerFocusCard first, then chooses by button and round phase. PlayerMovingCard is
 * the pressed card and PlayerFocusCard the one under the drop point; slots count from 1 and 0
 * means none. While SuperSlide is active the hand holds a gap open, so the re-ordering helpers
 * have a sliding and a plain path.
 */
#include "shell/window/hand_actions.h"

#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/rules.h"
#include "rules/scoring/claim_selection.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/playlogic.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_state.h"
#include "table/cards/float_lifts.h"
#include "table/cards/flying_card.h"
#include "table/cards/super_slide.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"

const char* const kMissedOpportunityText =
    "You appear to be overlooking a scoring opportunity.\r\n\r\nAre you sure that you wish to continue this play?";

namespace {

// The six kinds of the play that count towards a best play or a claim.
int PlayPoints() {
  // PegScores is shared, so the sum describes the play examined last: MouseOnPlayer reads it right
  // after SelectPlayCard, PlayTheCard right after the claim check.
  const auto& s = Scoring.PegScores;
  return s[kScorePair] + s[kScoreSequence] + s[kScoreFifteen] + s[kScoreTwentyFive] + s[kScoreThirtyOne] +
         s[kScoreFlush];
}

bool Sliding() { return SuperSlide.SuperSlideActive; }

// The gap the sliding hand holds open, and the slot that holds the dragged
// card, which the slide leaves out: the slide's own layer and card slot.
short& SlideGapSlot() { return SuperSlide.SuperSlideLayer; }
short& SlideOriginSlot() { return SuperSlide.SuperSlideCardSlot; }

// The floating card's top-left in the hand's area.
double FloatLeftInHand(MainForm* f) { return f->picFloatCard->x() - f->PlayerArea->x(); }
double FloatTopInHand(MainForm* f) { return f->picFloatCard->y() - f->PlayerArea->y(); }

// The first slot of the hand that holds the card.
std::int16_t SlotOf(CardCode card) {
  // Callers look the card up again after ShiftPlayerCards, because the shift renumbers the slots;
  // 0 means the card is not in the hand.
  for (int k = 1; k <= Game.PlayerHandCount; ++k)
    if (Game.PlayerHand[k] == card) return static_cast<std::int16_t>(k);
  return 0;
}

void RefreshStatusButtons() {
  Layout.ButtonRowRedraw = true;
  DrawButtonUp(kBarUndoButton);
  Layout.ButtonRowRedraw = false;
  if (MainForm* f = TheMainForm()) f->picStatusBar->Refresh();
}

}  // namespace

// Divides the distance from the spread's left edge by the card step, then walks left over empty
// slots as long as a card there could still reach the point. With left 100, step 20, six cards and
// four slices, x 230 gives slot 7, which becomes slot 6 with j 2, the second slice of that card.
// If slots 6 and 5 are empty, slot 4 is tried as its fourth slice, and the walk ends there.
void GetPlayerSelect(int mode, int button, double x, double y) {
  TrapVoid(Loc("Mouseact:GetPlayerSelect", mode, button, x, y), [&] {
    // Cleared first, so every early return below leaves no card in focus.
    FocusPlayerCard(0);
    const int px = static_cast<int>(std::nearbyint(x));
    const int left = Layout.PlayerSpreadLeft;
    // The step is checked here because it is the divisor below; the left bound keeps the quotient
    // from being negative, so truncation rounds down.
    if (px < left || px > left + Layout.PlayerSpreadWidth || Layout.PlayerCardStep <= 0) return;
    int slot = static_cast<int>((px - left) / double(Layout.PlayerCardStep)) + 1;
    int j = 1;
    if (slot > Game.PlayerHandCount) {
      // Past the last slot's own strip the point can only lie on the wider face of the last card,
      // so j counts how many slices into that card it is.
      j = slot - Game.PlayerHandCount + 1;
      slot = Game.PlayerHandCount;
    }
    while (slot >= 1) {
      if (Game.PlayerHand[slot] != kEmptySlot) {
        FocusPlayerCard(slot);
        return;
      }
      // An empty slot: the point may still lie on the face of a card to its left.
      if (j >= Layout.PlayerSlices) return;
      --slot;
      ++j;
    }
  });
}

// Leaves the gap alone when it is already at the focus card, or too far to its right: with four
// slices and focus 2, a gap of 5 returns (6 >= 6) while a gap of 4 goes on. Otherwise the hand is
// slid, the floating card moves aside and the gap is set to the focus slot.
void ExtricatePlayerSlideCard() {
  TrapVoid(Loc("Mouseact:ExtricatePlayerSlideCard"), [] {
    MainForm* f = TheMainForm();
    const int focus = Game.PlayerFocusCard;
    if (!f || focus < 1 || focus == SlideGapSlot() || SlideGapSlot() + 1 >= Layout.PlayerSlices + focus) return;
    SuperSlidePrepare(static_cast<short>(focus), f->picFloatCard->x(), f->picFloatCard->y());
    // The gap is kept within one card's width to the left of the focus: focus 6 with four slices
    // raises a gap of 0 to 2.
    if (SlideGapSlot() < focus - Layout.PlayerSlices) SlideGapSlot() = static_cast<short>(focus - Layout.PlayerSlices);
    SuperSlideApply(kSlideWholeArea, false);
    // The card covers half of the height still left to the hand: with the hand at 400 and the card
    // at 340, d is 60 and the card goes to 370.
    const int d = static_cast<int>(std::nearbyint(double(f->PlayerArea->y() - f->picFloatCard->y())));
    MoveFloatCard(
        1, false,
        f->PlayerArea->x() + Layout.PlayerSpreadLeft + (SlideGapSlot() - Layout.PlayerSlices) * Layout.PlayerCardStep,
        f->picFloatCard->y() + d / 2);
    SlideGapSlot() = static_cast<short>(focus);
  });
}

namespace {

// The card of PlayerMovingCard goes to the front of the hand.
void ToTheFront(MainForm* f) {
  // Read once, so that both halves of the move take the same path.
  const bool sliding = Sliding();
  if (!sliding) MoveFloatCard(1, false, f->PlayerArea->x() + Layout.PlayerSpreadLeft - 1, f->PlayerArea->y());
  // The card is remembered by its code, since its slot number no longer holds after the shift; a
  // target of 0 puts it before slot 1.
  const CardCode card = Game.PlayerHand[Game.PlayerMovingCard];
  ShiftPlayerCards(Game.PlayerMovingCard, 0);
  if (!sliding) {
    ClearPlayer(false);
    NotePlayerMovingCard(0);
  }
  SlideOriginSlot() = SlotOf(card);
  if (sliding) {
    SuperSlidePrepare(static_cast<short>(Game.PlayerFocusCard + 1), f->picFloatCard->x(), f->picFloatCard->y());
    SuperSlideApply(kSlideWholeArea, false);
    ExtricatePlayerSlideCard();
    const int steps = SlideGapSlot() == SlideOriginSlot() ? Game.PlayerFocusCard - 1 : Game.PlayerFocusCard;
    MoveFloatCard(1, false, f->PlayerArea->x() + Layout.PlayerSpreadLeft + steps * Layout.PlayerCardStep,
                  f->PlayerArea->y());
    HideFloatCard();
    return;
  }
  ShowPlayer(true);
  HideFloatCard();
}

// A drop inside the hand: the card moves to the end, or just after the card
// under the point. True when something moved.
void Reorder(MainForm* f, double x) {
  const bool sliding = Sliding();
  const int rightEnd = Layout.PlayerSpreadLeft + Layout.PlayerSpreadWidth;
  if (x > rightEnd && Game.PlayerHandSplit != -999) return;  // beyond a split hand: nothing moves
  int to = 0;
  double destX = 0;
  if (x > rightEnd) {
    to = Game.PlayerHandCount;
    destX = f->PlayerArea->x() + Layout.PlayerSpreadLeft + Game.PlayerHandCount * Layout.PlayerCardStep;
  } else {
    // One step beyond the focus card's left edge, where the next slot begins: left 100, step 20
    // and focus 3 give 160 within the hand.
    destX = f->PlayerArea->x() + Layout.PlayerSpreadLeft + Game.PlayerFocusCard * Layout.PlayerCardStep;
  }
  if (!sliding) MoveFloatCard(1, false, destX, f->PlayerArea->y());
  if (x <= rightEnd) {
    // An empty slot under the point: the card goes after the card to its left.
    int focus = Game.PlayerFocusCard;
    while (focus > 1 && Game.PlayerHand[focus] == kEmptySlot) --focus;
    // The focus follows the walk to the left, because the sliding path below prepares the hand
    // from PlayerFocusCard + 1.
    FocusPlayerCard(focus);
    to = focus;
  }
  const CardCode card = Game.PlayerHand[Game.PlayerMovingCard];
  // A card dropped on its own slot needs no shift; a drop beyond the right end shifts it to the
  // last slot in any case.
  if (x > rightEnd || to != Game.PlayerMovingCard) ShiftPlayerCards(Game.PlayerMovingCard, to);
  if (!sliding) ClearPlayer(false);
  SlideOriginSlot() = SlotOf(card);
  NotePlayerMovingCard(0);
  if (sliding) {
    SuperSlidePrepare(static_cast<short>(Game.PlayerFocusCard + 1), f->picFloatCard->x(), f->picFloatCard->y());
    SuperSlideApply(kSlideWholeArea, false);
    // The card flies into the slot it now holds, which the sliding hand
    // leaves open for it: after the card it was dropped on, or last.
    MoveFloatCard(1, false,
                  f->PlayerArea->x() + Layout.PlayerSpreadLeft + (SlideOriginSlot() - 1) * Layout.PlayerCardStep,
                  f->PlayerArea->y());
  }
  ShowPlayer(true);
  HideFloatCard();
}

// The closing step: a sliding hand lets the card settle into its gap.
void Closing(MainForm* f, int button) {
  // Does nothing once a re-ordering has hidden the floating card, so it serves the clicks and
  // drops that left the card in the air.
  if (!Sliding() || !FloatCardVisible()) return;
  GetPlayerSelect(kSelectAtFloatEdge, button, FloatLeftInHand(f), FloatTopInHand(f));
  // The card was let go over its own slot while the gap is elsewhere, so the gap is brought there
  // before the card flies back.
  if (Game.PlayerMovingCard == Game.PlayerFocusCard && Game.PlayerMovingCard != SlideGapSlot())
    ExtricatePlayerSlideCard();
  ReturnFloatCardToPlayer();
}

// Plays the card of PlayerMovingCard with the checks of the play. False
// when it was refused or the player thought again.
void PlayTheCard() {
  FocusPlayerCard(Game.PlayerMovingCard);
  const int slot = Game.PlayerFocusCard;
  // The slot indexes PlayerHand and PlayerSelected below, so it must be within 1 to kHandSlots and
  // hold a card.
  if (slot < 1 || slot > kHandSlots || Game.PlayerHand[slot] == kEmptySlot) return;
  Mouse.ConfirmPlayCandidate = 0;
  // Exactly 31 is allowed: a count of 24 takes a 7 but refuses an 8.
  if (DiscardPoints() + PointsOf(Game.PlayerHand[slot]) > 31) {
    ErrorMessage(kPromptOver31);
    return;
  }
  const bool warn = TrappingOpportunities() && Mouse.BestPlayPoints > 0 && !Scoring.PlayerPeggedAhead;
  // Marked cards make this a claim only if the card to be laid is not itself selected.
  if (Scoring.DiscardHiliteCount > 0 && !Game.PlayerSelected[slot]) {
    // A claim: the marked cards of the count with the card laid.
    CheckPlayClaim(slot);
    // The marks go before the verdict is looked at, so a refused claim has to be marked afresh.
    ClearPlayerHilites();
    if (!Scoring.ClaimAccepted) {
      ErrorMessage(kPromptClaimRefused);
      return;
    }
    // The answer is the number of the button, so 1 is "No" and ends the play: with a best play of
    // 4 and a claim worth 2 the player is asked, with a claim worth 4 not.
    if (warn && PlayPoints() < Mouse.BestPlayPoints &&
        ShowMessage(kMissedOpportunityText, 1, "No", "Yes", "", "", 1, kMissedOpportunityTitle) == 1)
      return;
    // Counts the kinds of claim that are set; a single scenario cannot carry more than one, so a
    // total and a pair together are refused.
    const int buttons = int(Scoring.PegTotalSet) + int(Scoring.PegPairSet) + int(Scoring.PegSeqSet);
    if (Scoring.PegScenarioCount == 1 && buttons > 1) {
      ErrorMessage(kPromptClaimRefused);
      return;
    }
  } else if (warn) {
    ClearPegScenario();
    App.DialogPlacement = 1;
    // Here 1 asks for the hint and only 3, "Yes", lets the card be laid; any other answer leaves
    // it in the hand.
    const int answer = ShowMessage(kMissedOpportunityText, 1, "What?", "No", "Yes", "", 2, kMissedOpportunityTitle);
    App.DialogPlacement = 0;
    if (answer == 1) {
      DoHint(kHintShown);
      return;
    }
    if (answer != 3) return;
  }
  // Set again just before the lay, since the claim check, the dialog or the hint state may have
  // come in between and PlayerDiscard is given no slot.
  FocusPlayerCard(slot);
  PlayerDiscard();
}

}  // namespace

// Runs in three stages: note the best play for the later warning, find the focus card, then act on
// it. The returns in the middle stage also skip Closing, so each of them has to settle the moving
// card itself where that is needed.
void MouseOnPlayer(int button, double x, double y) {
  TrapVoid(Loc("Mouseact:MouseOnPlayer", button, x, y), [&] {
    MainForm* f = TheMainForm();
    if (!f) return;
    ErrorMessage(kPromptNone);
    ForgetClaimVerdict();
    // Worked out before anything is laid, so that PlayTheCard can compare the player's claim with
    // the best score available.
    if (Game.RoundPhase == kPhasePlay && TrappingOpportunities() && !Scoring.ClaimingMuggins) {
      AtFullSkill([] {
        SelectPlayCard(10);
        Mouse.BestPlayPoints = static_cast<std::int16_t>(PlayPoints());
      });
    }
    const bool noDragDrop = Options.NoDragDrop != 0;
    const int rightEnd = Layout.PlayerSpreadLeft + Layout.PlayerSpreadWidth;
    if (x < rightEnd || button == 3) {
      // A card already chosen comes with x and y of 0, so its slot is taken from PlayerMovingCard
      // and not from the point.
      if (button == 3) {
        FocusPlayerCard(Game.PlayerMovingCard);
      } else if (!FloatCardVisible()) {
        GetPlayerSelect(kSelectAtPointer, button, x, y);
        if (noDragDrop) {
          if (Game.PlayerFocusCard == 0) {
            NotePlayerMovingCard(0);
            return;
          }
          // The point only proves that a card was hit; the card acted on is the one that was
          // pressed.
          FocusPlayerCard(Game.PlayerMovingCard);
        }
      } else if (!Sliding()) {
        GetPlayerSelect(kSelectAtFloatEdge, button, FloatLeftInHand(f), FloatTopInHand(f));
      }
      if (Game.PlayerFocusCard == 0) {
        if (button == 2) {
          NotePlayerMovingCard(0);
          return;
        }
        // Inside the spread but over no card, the drop is given up; left of the spread it means
        // the front of the hand.
        if (x > Layout.PlayerSpreadLeft) {
          ReturnFloatCardToPlayer();
          NotePlayerMovingCard(0);
          return;
        }
        if (Game.PlayerMovingCard != 0) {
          ToTheFront(f);
          return;
        }
      }
    } else if (noDragDrop) {
      GetPlayerSelect(kSelectAtFloatEdge, button, FloatLeftInHand(f), FloatTopInHand(f));
      if (Game.PlayerFocusCard == 0) {
        NotePlayerMovingCard(0);
        return;
      }
    }

    if (button == 1 && Mouse.MovedOffCard) {
      Reorder(f, x);
    } else if (button == 1) {
      const int focus = Game.PlayerFocusCard;
      if (focus != 0 && Layout.CardsOnTable) {
        PlayerHilite(focus);
      } else if (Game.RoundPhase == kPhaseThrow) {
        // With a limit of 2 and two cards selected, a third is refused, but a click on a selected
        // card still gets through to PlayerHilite.
        const int limit = (Game.PlayerCribCount == 1 || RulesInForce().oneToCrib) ? 1 : 2;
        if (!FloatCardVisible() && focus != 0) {
          if (Game.PlayerSelectedCount + 1 <= limit || Game.PlayerSelected[focus]) {
            PlayerHilite(focus);
            if (!Scoring.TutorialMode && !Scoring.AutoPlayActive) RefreshStatusButtons();
          } else {
            ErrorMessage(kPromptTooManyDiscards);
          }
        }
      } else if (Game.RoundPhase == kPhaseShow && Game.ShowHandOwner == kPlayerSide && Game.ShowingCrib == kNobody) {
        if (focus != 0) PlayerHilite(focus);
      }
    } else if (button >= 2) {
      if (Game.RoundPhase == kPhaseThrow) {
        ErrorMessage(kPromptDiscardToCrib);
      } else if (Game.RoundPhase == kPhaseShow) {
        ErrorMessage(kPromptClaimYourPoints);
      } else if (button == 3 || Options.ConfirmPlay == 0 || Scoring.AutoPlayActive) {
        PlayTheCard();
      } else {
        // The protected play: a first click only chooses the card.
        const int focus = Game.PlayerFocusCard;
        // A first click on slot 4 stores 4; a second one there shows the prompt and clears it,
        // while a click on slot 2 stores 2 instead.
        if (focus != 0 && focus == Mouse.ConfirmPlayCandidate) {
          ErrorMessage(kPromptRightClickToDiscard);
          Mouse.ConfirmPlayCandidate = 0;
        } else {
          Mouse.ConfirmPlayCandidate = static_cast<std::int16_t>(focus);
        }
      }
    }
    Closing(f, button);
  });
}
