#include "shell/window/drag_drop.h"

#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/player_moves.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/window/hand_actions.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_state.h"
#include "shell/window/table_clicks.h"
#include "table/audio/audio_state.h"
#include "table/cards/float_corners.h"
#include "table/cards/float_lifts.h"
#include "table/cards/flying_card.h"
#include "table/cards/super_slide.h"
#include "table/display/cards_on_table.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/table_cards.h"

namespace {

std::int16_t Round16(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

// Where a drag or a drop is judged: the floating card's top-left while it
// is shown (with a margin above the hand as deep as the card that slides
// into it), else the pointer.
struct DragPoint {
  int dx = 0, dy = 0, m = 0;
};

DragPoint DragPointFor(MainForm* f, double x, double y) {
  DragPoint p;
  if (FloatCardVisible()) {
    p.dx = Round16(f->picFloatCard->x() - f->PlayerArea->x());
    p.dy = Round16(f->picFloatCard->y() - f->PlayerArea->y());
    p.m = Options.NoSuperSlide != 0 ? Round16(Layout.CardHeight / 2.0) : Layout.CardHeight;
  } else {
    p.dx = Round16(x);
    p.dy = Round16(y);
  }
  return p;
}

bool OverHand(MainForm* f, const DragPoint& p) {
  return p.dx >= 0 && p.dx <= f->PlayerArea->width() && p.dy >= -p.m && p.dy <= f->PlayerArea->height();
}

// The Table's rectangle seen from the hand's area, and its split into the
// left two thirds and the right third.
struct TableBox {
  double tx, ty, w, h;
  bool Inside(double x, double y) const { return x >= tx && x <= tx + w && y >= ty && y <= ty + h; }
  bool RightThird(double x, double y) const { return Inside(x, y) && x >= tx + 0.67 * w; }
  bool LeftTwoThirds(double x, double y) const { return Inside(x, y) && x <= tx + 0.67 * w; }
};

TableBox TableFromHand(MainForm* f) {
  return {double(f->Table->x() - f->PlayerArea->x()), double(f->Table->y() - f->PlayerArea->y()),
          double(f->Table->width()), double(f->Table->height())};
}

// The pointer shape and the move flag for the point a drag has reached.
void DragFeedback(MainForm* f, int button, double x, double y) {
  const DragPoint p = DragPointFor(f, x, y);
  GetPlayerSelect(kSelectAtFloatEdge, button, p.dx, p.dy);
  if (OverHand(f, p)) {
    const int s = CardMousedSeq();
    const int focus = Game.PlayerFocusCard;
    if (CrossingBox(focus, s)) {
      SetMousePointer(kPointerNoDrop);
      Mouse.MovedOffCard = true;
    } else if (focus != 0 && focus != s) {
      SetMousePointer(kPointerShift);
      Mouse.MovedOffCard = true;
    } else if (focus != 0) {
      SetMousePointer(kPointerNormal);
      Mouse.MovedOffCard = SuperSlide.SuperSlideActive && FloatCardVisible();
    } else {
      SetMousePointer(kPointerNoDrop);
      Mouse.MovedOffCard = true;
    }
    return;
  }
  const TableBox t = TableFromHand(f);
  if (p.dy >= -p.m && p.dy <= f->PlayerArea->height()) {
    SetMousePointer(kPointerShift);
    Mouse.MovedOffCard = true;
  } else if (t.RightThird(p.dx, p.dy) && Game.PlayerSelectedCount > 0 && Game.PlayStatus == kStatusPlayerThrows) {
    SetMousePointer(kPointerDiscard);
  } else if (t.LeftTwoThirds(p.dx, p.dy) && Game.PlayerSelectedCount == 0) {
    SetMousePointer(Game.RoundPhase == kPhaseThrow ? kPointerDiscard : kPointerDrop);
  } else if (t.Inside(p.dx, p.dy) && Game.RoundPhase == kPhaseThrow) {
    // Left as it was.
  } else {
    SetMousePointer(kPointerNoDrop);
  }
}

}  // namespace

bool CrossingBox(int slotA, int slotB) {
  return Trap<bool>(Loc("Mouseact:CrossingBox", slotA, slotB), false, [&] {
    if (slotA < 0 || slotA > kHandSlots || slotB < 0 || slotB > kHandSlots)
      throw ProgramError(9, "Subscript out of range");
    if (Game.PlayerHandSplit == -999) return false;
    const bool firstA = slotA < Game.PlayerHandSplit + 3, firstB = slotB < Game.PlayerHandSplit + 3;
    return firstA != firstB;
  });
}

short CardMousedSeq() {
  return Trap<short>(Loc("Mouseact:CardMousedSeq"), 0, [] {
    const int slot = Game.PlayerMovingCard;
    if (slot < 0 || slot > kHandSlots) throw ProgramError(9, "Subscript out of range");
    // Without a press (a card chosen by the keyboard, speech or the hint) the slot is all there is.
    if (slot != 0 && Mouse.PlayerMovingCode != 0 && Game.PlayerHand[slot] / 10 != Mouse.PlayerMovingCode / 10)
      return static_cast<short>(PlayerSeq(Mouse.PlayerMovingCode));
    return static_cast<short>(slot);
  });
}

void AfterDragRefresh() {
  TrapVoid(Loc("Mouseact:AfterDragRefresh"), [] {
    MainForm* f = TheMainForm();
    if (!f) return;
    for (QWidget* w : {static_cast<QWidget*>(f->picFloatCard), static_cast<QWidget*>(f->Table),
                       static_cast<QWidget*>(f), static_cast<QWidget*>(f->PlayerArea),
                       static_cast<QWidget*>(f->DeckBox), static_cast<QWidget*>(f->DiscardArea),
                       static_cast<QWidget*>(f->OpponentArea), static_cast<QWidget*>(f->picScoresheet),
                       static_cast<QWidget*>(f->picRules), static_cast<QWidget*>(f->Upcard)})
      if (w && w->isVisible()) w->repaint();
  });
}

void PlayerMouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Mouseact:PlayerMouseDown", button, shift, x, y), [&] {
    MainForm* f = TheMainForm();
    if (!f) return;
    ErrorMessage(kPromptNone);
    NoteStepUnderWay(true);
    Mouse.MovedOffCard = false;
    if (x >= 0 && x <= f->PlayerArea->width() && y >= 0 && y <= f->PlayerArea->height()) {
      GetPlayerSelect(kSelectAtPointer, button, x, y);
      NotePlayerMovingCard(Game.PlayerFocusCard);
      Mouse.PlayerMovingCode = Game.PlayerHand[Game.PlayerMovingCard];
      if (Options.NoCardDrag == 0) {
        Mouse.DragStartX = Round16(x);
        Mouse.DragStartY = Round16(y);
      }
    }
    if (!Scoring.AutoPlayActive) ClearMustWait();
  });
}

void PlayerMouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Mouseact:PlayerMouseMove", button, shift, x, y), [&] {
    MainForm* f = TheMainForm();
    if (!f || button != 1 || Game.CardActionBusy || Mouse.CardDragMoving) return;
    if (Layout.AwaitingStart) {
      if (Game.WhoseTurn == kOpponentSide && !Scoring.AutoPlayActive) ErrorMessage(kPromptWaitYourTurn);
      return;
    }
    if (Game.PlayerMovingCard == 0) return;
    Mouse.CardDragMoving = true;
    Animation.FloatCardDragging = true;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (std::fabs(fx - Mouse.DragStartX) > 5.0f || std::fabs(fy - Mouse.DragStartY) > 5.0f) {
      if (!FloatCardVisible()) {
        // The first step lifts the card out of the hand.
        const int s = CardMousedSeq();
        FloatCardToPlayer(Game.PlayerHand[s], GetPlayerX(Game.PlayerHand[Game.PlayerMovingCard]), false);
        Mouse.DragLastX = Mouse.DragStartX;
        Mouse.DragLastY = Mouse.DragStartY;
        BlankPlayer(Layout.PlayerSpreadLeft + Layout.PlayerCardStep * (s - 1), Layout.CardWidth);
        if (SuperSlide.SuperSlideActive)
          SuperSlide.SuperSlideLayer = Game.PlayerMovingCard;
        else
          ShowPlayer(true);
      }
      const bool moved = Round16(x) != Mouse.DragLastX || Round16(y) != Mouse.DragLastY;
      if ((moved && Options.NoCardDrag == 0) || SuperSlide.SuperSlideActive) {
        // Moved by the pointer's change since the last step.
        const double newLeft = f->picFloatCard->x() + x - Mouse.DragLastX;
        const double newTop = f->picFloatCard->y() + y - Mouse.DragLastY;
        GetFloatCorners(static_cast<float>(newLeft), static_cast<float>(newTop), f->picFloatCard->width(),
                        f->picFloatCard->height());
        if (SuperSlide.SuperSlideActive) {
          SuperSlidePrepare(Game.PlayerMovingCard, newLeft, newTop);
          SuperSlideApply(kSlideStretch, true);
        } else {
          PositionFloatCard(newLeft, newTop);
          SetFloatCorners(false);
        }
        Mouse.DragLastX = Round16(x);
        Mouse.DragLastY = Round16(y);
        AfterDragRefresh();
      }
      // From here on the threshold is measured from the area's corner.
      if ((Mouse.DragStartX != Round16(x) || Mouse.DragStartY != Round16(y)) &&
          (Mouse.DragStartX != 0 || Mouse.DragStartY != 0))
        Mouse.DragStartX = Mouse.DragStartY = 0;
    }
    Mouse.CardDragMoving = false;
    Animation.FloatCardDragging = false;
    DragFeedback(f, button, x, y);
  });
}

namespace {

// The slot of the pressed card, made the focus; 0 when it is gone.
int FocusOnPressedCard() {
  FocusPlayerCard(CardMousedSeq());
  return Game.PlayerFocusCard;
}

// A refused drop: the prompt, and the card flies back to its place.
void Refuse(int prompt) {
  if (prompt != 0) ErrorMessage(prompt);
  ReturnFloatCardToPlayer();
}

// The crib drop: the card goes to the crib when the limit allows.
void CribDrop() {
  const int slot = FocusOnPressedCard();
  if (slot < 1) return Refuse(0);
  const int n = Game.PlayerSelectedCount + (Game.PlayerSelected[slot] ? 0 : 1);
  if (Game.PlayerCribCount + n > kCribSlots) return Refuse(10);
  SelectPlayerCard(slot);
  Mouse.CribDropActive = true;
  MouseOnTable();
  Mouse.CribDropActive = false;
}

// The play check: every card laid from the hand by a release goes through
// the checks of a chosen card (the count, a claim, a missed opportunity).
void PlayCheck() {
  const int slot = FocusOnPressedCard();
  if (slot < 1) return Refuse(0);
  if (PointsOf(Game.PlayerHand[slot]) + DiscardPoints() > 31) return Refuse(15);
  NotePlayerMovingCard(slot);
  MouseOnPlayer(3, 0, 0);
  // A card the checks kept in the hand goes back to its place.
  if (Game.PlayerHand[slot] != kEmptySlot) ReturnFloatCardToPlayer();
}

}  // namespace

void PlayerMouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Mouseact:PlayerMouseUp", button, shift, x, y), [&] {
    MainForm* f = TheMainForm();
    if (!f) return;
    const std::int16_t game = Game.GameNumber, round = Game.RoundNumber;
    const TurnNumberCode turn = TurnNumber();
    if (Game.CardActionBusy) return;
    if (button != 2 && Game.PlayerMovingCard == 0 && Game.PlayerSelectedCount == 0) return;
    Mouse.DragStartX = Mouse.DragStartY = 0;
    if (!FloatCardVisible() && Options.NoAnimation == 0)
      SuperSlideInit(Layout.PlayerSpreadLeft + Layout.PlayerCardStep * (Game.PlayerMovingCard - 1),
                     Game.PlayerMovingCard, Game.PlayerMovingCard, true);
    DragPoint p;
    if (FloatCardVisible()) {
      p = DragPointFor(f, x, y);
      // Over the sliding hand the card drops into the gap it holds open.
      const int gap = SuperSlide.SuperSlideLayer;
      if (SuperSlide.SuperSlideActive && p.dy + p.m > 0 && gap > 0 && gap < Game.PlayerHandCount) {
        p.dx = gap * Layout.PlayerCardStep + Layout.PlayerSpreadLeft - Layout.PlayerCardStep / 2;
        GetPlayerSelect(kSelectAtFloatEdge, 1, p.dx, p.dy);
      }
    } else {
      p.dx = Round16(x);
      p.dy = Round16(y);
    }
    if (App.CurrentPointerCode != kPointerNormal) SetMousePointer(kPointerNormal);

    const TableBox t = TableFromHand(f);
    if (OverHand(f, p)) {
      if (CrossingBox(Game.PlayerFocusCard, CardMousedSeq())) {
        Refuse(10);
      } else if (button == 1 && shift == 4) {
        MouseOnPlayer(2, p.dx, p.dy);
      } else {
        MouseOnPlayer(button, p.dx, p.dy);
      }
    } else if (button == 1 && Game.PlayStatus == kStatusPlayerActs && Options.NoDragDrop != 0) {
      NotePlayerMovingCard(0);
      return;
    } else if (Layout.CardsOnTable) {
      // The pack lies open on the table for doctoring the hand: a card let go
      // over it is exchanged for the card there, in the throw as in the
      // play, and nothing is thrown or laid while the view is open.
      if (!t.Inside(p.dx, p.dy)) {
        ReturnFloatCardToPlayer();
      } else if (CardMousedSeq() > 0) {
        FocusPlayerCard(CardMousedSeq());
        SelectedCardOnTable(p.dx - t.tx, p.dy - t.ty);
      } else {
        ShowCardsOnTable(false, 1);
      }
    } else if (button == 1 && Game.PlayStatus == kStatusPlayerActs && t.Inside(p.dx, p.dy)) {
      PlayCheck();
    } else if (button == 1 && Game.PlayStatus == kStatusPlayerActs) {
      ReturnFloatCardToPlayer();
    } else if (Game.RoundPhase == kPhaseThrow) {
      CribDrop();
    } else if (button == 1 && t.RightThird(p.dx, p.dy)) {
      MouseOnTable();
    } else if (button == 2 && t.LeftTwoThirds(p.dx, p.dy) && Game.PlayerSelectedCount == 0) {
      PlayCheck();
    } else {
      ReturnFloatCardToPlayer();
    }

    Mouse.MovedOffCard = false;
    if (Game.GameNumber != game || Game.RoundNumber != round || TurnNumber() != turn) return;
    NotePlayerMovingCard(0);
    Mouse.PlayerMovingCode = 0;
    if (FloatCardVisible()) {
      ShowPlayer(true);
      HideFloatCard();
    }
    if (!Records.SpokenCountText.isEmpty()) {
      SpeakOut(0, GetRandomText(50));
      Records.SpokenCountText.clear();
    }
  });
}
