// The player's hand under the mouse: selecting for the crib, the drag
// threshold, the pointer shapes of a drag, the drop on the table with the
// play's checks, the drag-step queue and the pop-up's Play item.

#include <QAction>
#include <QMenu>
#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/window/drag_drop.h"
#include "shell/window/hand_actions.h"
#include "shell/window/hand_events.h"
#include "shell/window/pointer_moves.h"
#include "shell/window/pointer_state.h"
#include "table/cards/flying_card.h"
#include "table/cards/super_slide.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

const CardCode kFive = Card(1, 5), kSix = Card(2, 6), kTen = Card(3, 10), kKing = Card(4, 13), kAce = Card(1, 1),
               kTwo = Card(2, 2);

class HandMouse : public PointerTest {
 protected:
  // In the discard, the card of a slot pressed and lifted 10 pixels; the press point.
  QPoint Lift(int slot) {
    Throwing();
    Hand({kFive, kSix, kTen, kKing, kAce, kTwo});
    const QPoint start = SlotPoint(slot);
    Press(start);
    MoveHeld(start + QPoint(0, -10));
    return start;
  }
};

TEST_F(HandMouse, TwoClicksSelectForTheCribAndAThirdIsRefused) {
  struct Case {
    bool dealCrib;
    int cribAlready;
    int allowed;
    const char* prompt;
  } cases[] = {
      {false, 0, 2, "You may discard only two cards."},
      {false, 1, 1, "You may discard only two cards."},
      {true, 1, 1, "You may discard only one card."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "deal crib " << c.dealCrib << ", in the crib " << c.cribAlready);
    messages.clear();
    Options.DealCrib = c.dealCrib ? -1 : 0;
    Throwing();
    Game.PlayerCribCount = static_cast<std::int16_t>(c.cribAlready);
    for (bool& s : Game.PlayerSelected) s = false;
    Game.PlayerSelectedCount = 0;
    Hand({kFive, kSix, kTen, kKing, kAce, kTwo});
    for (int slot = 1; slot <= c.allowed; ++slot) Click(SlotPoint(slot));
    EXPECT_EQ(Game.PlayerSelectedCount, c.allowed);
    EXPECT_TRUE(Prompts().isEmpty());
    Click(SlotPoint(4));
    EXPECT_EQ(Game.PlayerSelectedCount, c.allowed) << "the third card is not selected";
    EXPECT_FALSE(Game.PlayerSelected[4]);
    EXPECT_EQ(Prompts(), QStringList{c.prompt});
    // Deselecting is always allowed.
    Click(SlotPoint(1));
    EXPECT_FALSE(Game.PlayerSelected[1]);
    EXPECT_EQ(Game.PlayerSelectedCount, c.allowed - 1);
  }
}

// A six-card hand on the tables of the two usual window sizes, with the
// quarter-card and the half-card spread: a click anywhere on the strip where
// a card is drawn (its left edge, middle and right edge) takes that card and
// no neighbour, and the hand keeps its full spread, since the mat has room.
TEST_F(HandMouse, EachCardOfASixCardHandTakesTheClicksOnItsOwnStrip) {
  struct Case {
    int w, h;
    bool wide;
    int step;
  } cases[] = {{800, 600, false, 18}, {1024, 768, false, 18}, {800, 600, true, 36}, {1024, 768, true, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.wide ? ", wider spreads" : ""));
    Options.DoubleSpread = c.wide ? -1 : 0;
    LayStandardTable(*form, c.w, c.h);
    SetSlices();
    Throwing();
    Hand({kFive, kSix, kTen, kKing, kAce, kTwo});
    ASSERT_EQ(Layout.PlayerCardStep, c.step) << "the hand is not narrowed while the mat has room";
    const int left = Layout.PlayerSpreadLeft, step = Layout.PlayerCardStep;
    ASSERT_GE(left, 0);
    ASSERT_LE(left + Layout.PlayerSpreadWidth, form->PlayerArea->width());
    for (int slot = 1; slot <= 6; ++slot) {
      const int x0 = left + (slot - 1) * step;
      const int x1 = slot < 6 ? x0 + step - 1 : left + Layout.PlayerSpreadWidth - 1;
      for (const int x : {x0, (x0 + x1) / 2, x1}) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << " at x " << x);
        Click(QPoint(x, Layout.CardHeight / 2));
        EXPECT_TRUE(Game.PlayerSelected[slot]);
        EXPECT_EQ(Game.PlayerSelectedCount, 1);
        Click(QPoint(x, Layout.CardHeight / 2));
        EXPECT_EQ(Game.PlayerSelectedCount, 0);
      }
    }
  }
}

TEST_F(HandMouse, ALeftClickInThePlayLaysNothing) {
  Playing({kTen});
  Hand({kFive, kSix});
  Click(SlotPoint(1));
  EXPECT_EQ(Game.PlayerHand[1], kFive);
  EXPECT_EQ(Game.PlayedCount, 1);
}

TEST_F(HandMouse, AMoveOfFivePixelsLiftsNothingAndSixLiftsTheCard) {
  for (int distance : {5, 6}) {
    SCOPED_TRACE(distance);
    Throwing();
    Hand({kFive, kSix, kTen, kKing, kAce, kTwo});
    const QPoint start = SlotPoint(3);
    Press(start);
    MoveHeld(start + QPoint(distance, 0));
    EXPECT_EQ(FloatCardVisible(), distance > 5);
    if (distance > 5) {
      EXPECT_EQ(Mouse.DragStartX, 0) << "once under way, the press point is forgotten";
      // The floating card follows the pointer by its change.
      const QPoint before = form->picFloatCard->pos();
      MoveHeld(start + QPoint(distance + 10, -4));
      EXPECT_EQ(form->picFloatCard->pos(), before + QPoint(10, -4));
    }
    Release(start + QPoint(distance, 0));
    EXPECT_FALSE(FloatCardVisible());
    EXPECT_EQ(Game.PlayerHand[3], kTen) << "the card is back in its place";
    EXPECT_EQ(Game.PlayerMovingCard, 0);
  }
}

TEST_F(HandMouse, ThePointerTellsWhatAReleaseWouldDo) {
  struct Case {
    const char* where;
    bool throwing;
    int selected;  // cards selected before the drag
    int pointer;
  } cases[] = {
      {"hand, own place", true, 0, kPointerNormal},         {"hand, another card", true, 0, kPointerShift},
      {"table, left two thirds", true, 0, kPointerDiscard}, {"table, left two thirds", false, 0, kPointerDrop},
      {"table, right third", true, 1, kPointerDiscard},     {"table, right third", false, 0, kPointerNoDrop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.where << (c.throwing ? ", discard" : ", play"));
    if (c.throwing)
      Throwing();
    else
      Playing({kAce});
    for (bool& s : Game.PlayerSelected) s = false;
    Game.PlayerSelectedCount = 0;
    Hand({kFive, kSix, kTen, kKing, kAce, kTwo});
    if (c.selected) {
      Game.PlayerSelected[1] = true;
      Game.PlayerSelectedCount = 1;
    }
    const QString where = c.where;
    const QPoint start = SlotPoint(3);
    QPoint to = start + QPoint(0, -8);
    if (where == "hand, another card") to = SlotPoint(5) + QPoint(0, -8);
    if (where.startsWith("table, left")) to = TableLeftPoint();
    if (where.startsWith("table, right")) to = TableRightPoint();
    Press(start);
    // The floating card's top-left is what counts once it flies: carry the
    // pointer so that the card's corner reaches the target.
    MoveHeld(start + QPoint(0, -8));
    const QPoint grip = start - (form->picFloatCard->pos() - form->PlayerArea->pos());
    MoveHeld(to + (where.startsWith("hand") ? QPoint() : grip));
    EXPECT_EQ(App.CurrentPointerCode, c.pointer);
    // Back home, and let go.
    MoveHeld(start);
    Release(start);
  }
}

TEST_F(HandMouse, ADropThatWouldPassThirtyOneIsRefusedAndTheHandKept) {
  // The count is 25: the ten would make 35, the five 30.
  Playing({kTen, kKing, kFive});
  Game.PlayedPile[1] = static_cast<CardCode>(Card(2, 10) + 1);
  Game.PlayedPile[2] = static_cast<CardCode>(Card(2, 5) + 2);
  Game.PlayedPile[3] = static_cast<CardCode>(Card(2, 11) + 1);
  ASSERT_EQ(DiscardPoints(), 25);
  Hand({kTen, kAce, kTwo});
  const QPoint grip = SlotPoint(1) - QPoint(Layout.PlayerSpreadLeft, 0);
  Drag(1, TableLeftPoint() + grip);
  EXPECT_EQ(Prompts(), QStringList{"Play would exceed 31 points."});
  EXPECT_EQ(Game.PlayerHand[1], kTen);
  EXPECT_EQ(Game.PlayedCount, 3);
  EXPECT_FALSE(FloatCardVisible()) << "the card flew back";
}

TEST_F(HandMouse, AReleaseReplayedByTheDragQueueHasThePlaysChecksToo) {
  // The replayed release arrives as the left button; it must not lay a card past 31.
  Playing({kTen, kKing, kFive});
  Game.PlayedPile[3] = static_cast<CardCode>(Card(2, 5) + 2);
  ASSERT_EQ(DiscardPoints(), 25);
  Hand({kTen, kAce, kTwo});
  Press(SlotPoint(1));
  MoveHeld(SlotPoint(1) + QPoint(0, -20));
  ASSERT_TRUE(FloatCardVisible());
  // Carry the card over the table and hand the release to the queue's replay.
  const QPoint grip = SlotPoint(1) - (form->picFloatCard->pos() - form->PlayerArea->pos());
  MoveHeld(TableLeftPoint() + grip);
  Mouse.MouseDownPending = false;
  Game.MustWait = true;
  PlayerMouseUp(1, 0, TableLeftPoint().x(), TableLeftPoint().y());
  Game.MustWait = false;
  EXPECT_EQ(Prompts(), QStringList{"Play would exceed 31 points."});
  EXPECT_EQ(Game.PlayerHand[1], kTen);
  EXPECT_EQ(Game.PlayedCount, 3);
}

TEST_F(HandMouse, TheQueueReplaysOnlyTheNewestMoveAndTheReleaseLast) {
  const QPoint start = Lift(2);
  ASSERT_TRUE(FloatCardVisible());
  const QPoint lifted = form->picFloatCard->pos();

  // A step is running and its work has let two moves in: only the newer is kept.
  Mouse.DragStepRunning = true;
  PlayerAreaMouseMove(1, 0, start.x() + 30, start.y() - 10);
  PlayerAreaMouseMove(1, 0, start.x() + 50, start.y() - 10);
  EXPECT_EQ(Mouse.PendingKind, kPendingMove);
  EXPECT_EQ(Mouse.PendingX, start.x() + 50);
  EXPECT_EQ(form->picFloatCard->pos(), lifted) << "nothing is carried out while the step runs";
  // The step ends; the next step runs its own move, then replays the newest.
  Mouse.DragStepRunning = false;
  PlayerAreaMouseMove(1, 0, start.x() + 10, start.y() - 10);
  EXPECT_EQ(Mouse.PendingKind, kPendingNone);
  EXPECT_EQ(Mouse.DragLastX, start.x() + 50);
  EXPECT_EQ(form->picFloatCard->pos(), lifted + QPoint(50, 0));
  EXPECT_TRUE(FloatCardVisible());

  // A release that arrives during a step waits for the step's moves, and a
  // move after it is dropped.
  Mouse.DragStepRunning = true;
  PlayerAreaMouseUp(1, 0, start.x(), start.y());
  EXPECT_EQ(Mouse.PendingKind, kPendingRelease);
  PlayerAreaMouseMove(1, 0, start.x() + 70, start.y() - 10);
  EXPECT_EQ(Mouse.PendingKind, kPendingRelease);
  EXPECT_TRUE(FloatCardVisible());
  Mouse.DragStepRunning = false;
  PlayerAreaMouseMove(1, 0, start.x() + 60, start.y() - 10);
  EXPECT_EQ(Mouse.DragLastX, start.x() + 60) << "the step's move ran first";
  EXPECT_FALSE(FloatCardVisible()) << "then the release ended the drag";
  // Dropped where the card floated, further right in the hand.
  int six = 0;
  for (int k = 1; k <= 6; ++k)
    if (Game.PlayerHand[k] == kSix) six = k;
  EXPECT_GT(six, 2);
  EXPECT_EQ(Game.PlayerHand[2], kTen);
  EXPECT_EQ(Game.PlayerMovingCard, 0);
  EXPECT_FALSE(Game.MustWait);
  EXPECT_FALSE(Mouse.DragStepRunning);
}

// In the discard a card dragged along the hand and let go moves there: to
// the right as to the left, over another card or past an end of the hand,
// whether the hand slides open under it or not.
TEST_F(HandMouse, ACardDraggedAlongTheHandMovesThereEitherWay) {
  const std::vector<CardCode> hand = {kFive, kSix, kTen, kKing, kAce, kTwo};
  constexpr int kPastTheEnd = 0, kBeforeTheFront = -1;
  struct Case {
    const char* how;
    int from;
    int over;  // the slot the card's left edge is brought over, or past an end
    std::vector<CardCode> after;
  } cases[] = {
      {"right, over a later card", 2, 4, {kFive, kTen, kKing, kSix, kAce, kTwo}},
      {"right, over the last card", 3, 6, {kFive, kSix, kKing, kAce, kTwo, kTen}},
      {"right, past the end", 2, kPastTheEnd, {kFive, kTen, kKing, kAce, kTwo, kSix}},
      {"left, over an earlier card", 5, 2, {kFive, kSix, kAce, kTen, kKing, kTwo}},
      {"left, before the front", 5, kBeforeTheFront, {kAce, kFive, kSix, kTen, kKing, kTwo}},
  };
  for (const bool sliding : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.how << (sliding ? ", the hand sliding" : ", the hand still"));
      Options.NoAnimation = 0;
      Options.NoSuperSlide = sliding ? 0 : -1;
      Throwing();
      Hand(hand);
      const QPoint from = SlotPoint(c.from);
      // The card is held where it was pressed: its left edge lies that far left of the pointer.
      const int grip = from.x() - (Layout.PlayerSpreadLeft + (c.from - 1) * Layout.PlayerCardStep);
      int edge = Layout.PlayerSpreadLeft + (c.over - 1) * Layout.PlayerCardStep;
      if (c.over == kPastTheEnd) edge = Layout.PlayerSpreadLeft + Layout.PlayerSpreadWidth + Layout.PlayerCardStep;
      if (c.over == kBeforeTheFront) edge = Layout.PlayerSpreadLeft - Layout.PlayerCardStep;
      Drag(c.from, QPoint(edge + grip, from.y()));
      EXPECT_FALSE(FloatCardVisible());
      EXPECT_FALSE(SuperSlide.SuperSlideActive);
      EXPECT_EQ(Game.PlayerMovingCard, 0);
      EXPECT_EQ(std::vector<CardCode>(Game.PlayerHand + 1, Game.PlayerHand + 1 + Game.PlayerHandCount), c.after);
      EXPECT_EQ(Game.PlayerSelectedCount, 0) << "a move in the hand selects nothing";
      EXPECT_TRUE(Prompts().isEmpty());
    }
  }
}

TEST_F(HandMouse, AReleaseHeldWhileBusyOutsideADragStepIsStillCarriedOut) {
  const QPoint start = Lift(2);
  ASSERT_TRUE(FloatCardVisible());
  // Something else holds the program busy as the button comes up.
  Game.MustWait = true;
  Release(start + QPoint(0, -10));
  EXPECT_TRUE(FloatCardVisible());
  Game.MustWait = false;
  QTest::qWait(200);
  EXPECT_FALSE(FloatCardVisible()) << "the lifted card does not stay floating";
  EXPECT_EQ(Game.PlayerMovingCard, 0);
  EXPECT_EQ(Mouse.PendingKind, kPendingNone);
}

TEST_F(HandMouse, ARightClickOnACardOffersToPlayIt) {
  Options.ConfirmPlay = -1;
  Playing({kAce});
  Hand({kFive, kSix, kTen});
  Click(SlotPoint(2), Qt::RightButton);
  QMenu* menu = PopupMenu();
  ASSERT_NE(menu, nullptr);
  auto* play = menu->findChild<QAction*>("menuDiscard");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(play->isVisible());
  EXPECT_EQ(play->text(), "Play " + DescribeCard(kSix));
  menu->hide();
  // The item lays the card chosen.
  play->trigger();
  EXPECT_EQ(Game.PlayedCount, 2);
  EXPECT_EQ(Game.PlayedPile[2] / 10, kSix / 10);

  // Beside the spread the pop-up has no Play item.
  Click(QPoint(2, Layout.CardHeight / 2), Qt::RightButton);
  EXPECT_FALSE(play->isVisible());
  menu->hide();
}

TEST_F(HandMouse, AltClickProtectedPlayAdvisesThePopUp) {
  Options.ConfirmPlay = -1;
  Playing({kAce});
  Hand({kFive, kSix, kTen});
  Click(SlotPoint(1), Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(Mouse.ConfirmPlayCandidate, 1);
  EXPECT_TRUE(Prompts().isEmpty());
  Click(SlotPoint(1), Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(Prompts(), QStringList{"Right-click the card and choose Play to discard."});
  EXPECT_EQ(Game.PlayedCount, 1) << "nothing is played";
}

TEST_F(HandMouse, TheHitTestFollowsTheVisibleFaces) {
  Hand({kFive, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kTen});
  const int left = Layout.PlayerSpreadLeft, step = Layout.PlayerCardStep;
  struct Case {
    double x;
    int slot;
  } cases[] = {
      {left - 1.0, 0},
      {double(left), 1},
      {left + step * (Layout.PlayerSlices - 1) + 1.0, 1},  // still on the first card's face
      {left + step * Layout.PlayerSlices + 1.0, 0},        // past it, over the gaps
      {double(left + Layout.PlayerSpreadWidth), 6},
      {left + Layout.PlayerSpreadWidth + 1.0, 0},
  };
  for (const Case& c : cases) {
    GetPlayerSelect(kSelectAtPointer, 1, c.x, 0);
    EXPECT_EQ(Game.PlayerFocusCard, c.slot) << c.x;
  }
}

}  // namespace

namespace {

class HandDoubleClick : public PointerTest {
 protected:
  // Press, release, double click and release, as the desktop reports a double click.
  void DoubleClick(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    Press(p, button);
    Release(p, button);
    QTest::mouseDClick(form->PlayerArea, button, {}, p);
    Release(p, button);
  }
};

TEST_F(HandDoubleClick, ALeftDoubleClickThrowsInTheDiscardAndLaysInThePlay) {
  Throwing();
  Game.RoundNumber = 2;  // the player deals: one card thrown leaves the round in the discard
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  DoubleClick(SlotPoint(4));
  EXPECT_EQ(Game.PlayerCribCount, 1);
  EXPECT_EQ(Game.PlayerCribCards[1], Card(1, 4));
  EXPECT_FALSE(Game.CardActionBusy);
  EXPECT_FALSE(Game.PointerEventBusy);

  for (bool noAutoCard : {true, false}) {
    SCOPED_TRACE(noAutoCard);
    Options.NoAutoCard = noAutoCard ? -1 : 0;
    Playing({Card(2, 1)});
    Hand({Card(1, 7), Card(1, 8)});
    DoubleClick(SlotPoint(2));
    EXPECT_EQ(Game.PlayedCount, noAutoCard ? 1 : 2);
    EXPECT_EQ(Game.PlayerHand[2] == kEmptySlot, !noAutoCard);
  }
}

TEST_F(HandDoubleClick, ARightDoubleClickIsOnlyTrapped) {
  Playing({Card(2, 1)});
  Hand({Card(1, 7), Card(1, 8)});
  Press(SlotPoint(1), Qt::RightButton);
  QTest::mouseDClick(form->PlayerArea, Qt::RightButton, {}, SlotPoint(1));
  EXPECT_TRUE(Mouse.DoubleClickSeen);
  Release(SlotPoint(1), Qt::RightButton);
  EXPECT_FALSE(Mouse.DoubleClickSeen) << "its own release cleared it";
  EXPECT_EQ(App.DoubleClickCount, 1);
  EXPECT_EQ(Game.PlayedCount, 1);
  if (QMenu* menu = PopupMenu()) menu->hide();
}

}  // namespace

namespace {

class HandDrops : public PointerTest {
 protected:
  static bool OnPileAt(CardCode card) {
    for (int k = 1; k <= Game.PlayedCount; ++k)
      if (Game.PlayedPile[k] / 10 == card / 10) return true;
    return false;
  }
};

TEST_F(HandDrops, ACardDroppedInsideTheHandMovesThere) {
  Throwing();
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5)});
  // The first card, carried right so that its left edge lies over the fourth.
  const QPoint from = SlotPoint(1);
  Press(from);
  for (int k = 1; k <= 6; ++k) MoveHeld(from + QPoint(k * Layout.PlayerCardStep * 3 / 6, -6));
  EXPECT_EQ(App.CurrentPointerCode, kPointerShift);
  Release(from + QPoint(Layout.PlayerCardStep * 3, -6));
  const CardCode expected[] = {Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 1), Card(1, 5)};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Game.PlayerHand[k + 1], expected[k]) << k + 1;
  EXPECT_FALSE(FloatCardVisible());
  EXPECT_EQ(Game.PlayerSelectedCount, 0) << "a move is no click";
}

TEST_F(HandDrops, AThirdCardDroppedTowardsTheCribIsRefusedAndNotLeftSelected) {
  Throwing();
  Hand({Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  Click(SlotPoint(1));
  Click(SlotPoint(2));
  ASSERT_EQ(Game.PlayerSelectedCount, 2);
  const QPoint grip = SlotPoint(5) - QPoint(Layout.PlayerSpreadLeft + 4 * Layout.PlayerCardStep, 0);
  // Over the opponent's hand: in the discard every drop outside the hand goes towards the crib.
  const QPoint overOpponent = form->OpponentArea->geometry().center() - form->PlayerArea->pos();
  Drag(5, overOpponent + grip);
  EXPECT_EQ(Prompts(), QStringList{"You may discard only two cards."});
  EXPECT_FALSE(Game.PlayerSelected[5]);
  EXPECT_EQ(Game.PlayerSelectedCount, 2);
  EXPECT_EQ(Game.PlayerCribCount, 0);
  EXPECT_FALSE(FloatCardVisible());
}

TEST_F(HandDrops, AMissedOpportunityIsQuestionedBeforeTheCardIsLaid) {
  Options.OpportunityTrap = -1;
  struct Case {
    int answer;  // 1 "What?", 2 "No", 3 "Yes"
    bool laid;
  } cases[] = {{2, false}, {3, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    messages.clear();
    // The warning gets the answer; any box after it (the hint's) its default.
    SetMessageResponder([this, &c](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return title == kMissedOpportunityTitle ? c.answer : 0;
    });
    // The count is 10: the five would make fifteen, the ace scores nothing.
    Playing({Card(2, 13)});
    Hand({Card(1, 1), Card(1, 5)});
    const QPoint grip = SlotPoint(1) - QPoint(Layout.PlayerSpreadLeft, 0);
    Drag(1, TableLeftPoint() + grip);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().startsWith(QString(kMissedOpportunityTitle) + "|")) << messages.first().toStdString();
    // The ace is laid only on "Yes"; "What?" shows the hint instead (whose
    // own box may then lay the card it advises).
    EXPECT_EQ(Game.PlayerHand[1] == kEmptySlot, c.laid);
    EXPECT_EQ(OnPileAt(Card(1, 1)), c.laid);
    if (c.answer == 1) {
      ASSERT_EQ(messages.size(), 2);
      EXPECT_TRUE(messages[1].contains("Five of Clubs")) << messages[1].toStdString();
    }
    EXPECT_FALSE(FloatCardVisible());
  }
}

}  // namespace
