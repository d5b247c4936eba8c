#include "table/cards/super_slide.h"

#include <QCoreApplication>

#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/cards/cards_state.h"
#include "table/cards/flying_card.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/redraw.h"
#include "tests/table/display/table_scene.h"

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

class SuperSlideTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    Options.NoAnimation = Options.NoSuperSlide = Options.TrueSlide = 0;
    Options.TrueCorners = 0;
    Game.NewGamePending = false;
    Game.RoundPhase = kPhasePlay;
    Game.PlayStatus = kStatusPlayerActs;
    Game.PlayerHandCount = Game.PlayerLiveCards = 8;
    for (int k = 1; k <= 8; ++k) Game.PlayerHand[k] = CardCode(10 * k);
    Layout.PlayerCardStep = Layout.OpponentCardStep = 18;
    Layout.PlayerSlices = 4;
    Layout.PlayerSpreadWidth = short(7 * 18 + Layout.CardWidth);
    Layout.PlayerSpreadLeft = 40;
    RedrawDisplay();
    // The moving card is a plain magenta card, easy to tell from every face.
    form->picFloatCard->setGeometry(0, 0, Layout.CardWidth, Layout.CardHeight);
    form->picFloatCard->Surface().fill(kMagenta);
    form->picFloatCard->show();
  }

  // The main-window x at which a card's left edge lies over slot s, a few pixels in.
  int OverSlot(int s) const {
    return form->PlayerArea->x() + Layout.PlayerSpreadLeft + (s - 1) * Layout.PlayerCardStep + 3;
  }
  // The card is carried to (x, y), as a drag step does it.
  void DragTo(int x, int y) {
    form->picFloatCard->move(x, y);
    SuperSlidePrepare(Game.PlayerMovingCard, x, y);
    SuperSlideApply(kSlideStretch, true);
  }
  void Start(int slot, int layer) {
    Game.PlayerMovingCard = short(slot);
    SuperSlideInit(Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep, short(slot), short(layer), true);
    ASSERT_TRUE(SuperSlide.SuperSlideActive);
  }
  int HandTop() const { return form->PlayerArea->y(); }
};

TEST_F(SuperSlideTest, ASlideIsRefusedWhileItCannotRun) {
  struct Case {
    short noSuperSlide, noAnimation;
    PlayStatusCode status;
  } cases[] = {
      {-1, 0, kStatusPlayerActs}, {0, -1, kStatusPlayerActs}, {0, 0, kStatusOpponentActs}, {0, 0, kStatusDealing}};
  for (const Case& c : cases) {
    Options.NoSuperSlide = c.noSuperSlide;
    Options.NoAnimation = c.noAnimation;
    Game.PlayStatus = c.status;
    SuperSlide.SuperSlideLayer = 7;
    SuperSlideInit(40, 2, 2, true);
    EXPECT_FALSE(SuperSlide.SuperSlideActive);
    EXPECT_EQ(SuperSlide.SuperSlideLayer, 7) << "nothing else changes";
  }
}

TEST_F(SuperSlideTest, WithoutTrueSlideTheLayerFollowsTheLeftEdgeInTheDirectionOfTravel) {
  Start(1, 2);
  struct Step {
    int overSlot;
    int layer;
  } steps[] = {
      {3, 3},          // moving right over slot 3: the card rises above it
      {3, 3},          // standing still: no change
      {4, 4}, {2, 2},  // moving back left: it sinks below the cards it leaves
      {1, 1},
  };
  int x = OverSlot(2);
  for (const Step& s : steps) {
    x = OverSlot(s.overSlot);
    DragTo(x, HandTop());
    EXPECT_EQ(SuperSlide.SuperSlideLayer, s.layer) << "over slot " << s.overSlot;
  }
  // Back left from slot 4 with the edge still over slot 4 keeps layer 4.
  DragTo(OverSlot(4) + 6, HandTop());
  DragTo(OverSlot(4), HandTop());
  EXPECT_EQ(SuperSlide.SuperSlideLayer, 4);
}

TEST_F(SuperSlideTest, WithTrueSlideTheLayerLagsBehindByTheSlices) {
  Options.TrueSlide = -1;
  Start(1, 2);
  for (int slot = 2; slot <= 6; ++slot) {
    DragTo(OverSlot(slot), HandTop());
    EXPECT_EQ(SuperSlide.SuperSlideLayer, 2) << "left edge over slot " << slot;
  }
  DragTo(OverSlot(7), HandTop());
  EXPECT_EQ(SuperSlide.SuperSlideLayer, 3);
}

TEST_F(SuperSlideTest, ALayerOnEmptySlotsStepsDownToACardAndIsKeptInRange) {
  Game.PlayerHand[3] = Game.PlayerHand[4] = kEmptySlot;
  Start(1, 2);
  DragTo(OverSlot(4), HandTop());
  EXPECT_EQ(SuperSlide.SuperSlideLayer, 2) << "slots 4 and 3 are empty";
  Animation.CardInFlight = true;  // a card in flight keeps its layer, which is only clamped
  SuperSlide.SuperSlideLayer = -5;
  DragTo(OverSlot(4), HandTop());
  EXPECT_EQ(SuperSlide.SuperSlideLayer, -1);
  SuperSlide.SuperSlideLayer = 30;
  DragTo(OverSlot(4), HandTop());
  EXPECT_EQ(SuperSlide.SuperSlideLayer, 8);
  Animation.CardInFlight = false;
}

TEST_F(SuperSlideTest, TheMovingCardLiesOverTheCardsUpToItsLayerAndUnderTheRest) {
  Start(1, 3);
  Animation.CardInFlight = true;  // holds the layer where the test puts it
  const int x = OverSlot(3) + 6;
  const int next = Layout.PlayerSpreadLeft + 3 * Layout.PlayerCardStep;  // slot 4's left edge in the strip
  for (const int layer : {3, 4, 0}) {
    SuperSlide.SuperSlideLayer = short(layer);
    DragTo(x, HandTop());
    const QImage& hand = form->PlayerArea->Surface();
    EXPECT_EQ(hand.pixel(next - 3, 40) == kMagenta, layer >= 3) << "layer " << layer << ": over slot 3";
    EXPECT_EQ(hand.pixel(next + 3, 40) == kMagenta, layer >= 4) << "layer " << layer << ": over slot 4";
  }
  Animation.CardInFlight = false;
}

// A hand shown as backs stays backs in the sliding strip, except a card the
// player has marked, which shows its face highlighted.
TEST_F(SuperSlideTest, AHandShownAsBacksSlidesAsBacks) {
  Game.PlayerFaceDown = true;
  Game.PlayerSelected[3] = true;
  Start(1, 1);
  Animation.CardInFlight = true;
  DragTo(OverSlot(1), HandTop() - Layout.CardHeight - 30);  // above the hand: the strip shows the hand alone
  const QImage* strip = SuperSlideStrip();
  ASSERT_NE(strip, nullptr);
  auto showsBack = [&](int slot) {
    const int x = Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep;
    for (int j = 1; j < Layout.CardHeight - 1; ++j)
      for (int i = 1; i < Layout.PlayerCardStep; ++i)
        if (strip->pixel(x + i, j) != Cards.CardImages.pixel(BackCellX() + i, BackCellY() + j)) return false;
    return true;
  };
  EXPECT_TRUE(showsBack(2));
  EXPECT_FALSE(showsBack(3)) << "a marked card shows its face";
  EXPECT_TRUE(showsBack(4));
  Animation.CardInFlight = false;
}

TEST_F(SuperSlideTest, TheFlyingCardKeepsOnlyTheRowsAboveTheHand) {
  Start(2, 2);
  DragTo(OverSlot(2), HandTop() - 10);
  EXPECT_EQ(SuperSlide.SuperSlideFloatHeight, 10);
  EXPECT_EQ(form->picFloatCard->height(), 10);
  EXPECT_EQ(Animation.FloatCardSentBack, 0) << "in front of the hand";
  DragTo(OverSlot(2), HandTop() + 4);
  EXPECT_EQ(form->picFloatCard->height(), 0);
  EXPECT_EQ(SuperSlide.SuperSlideFloatInside, 1);
  EXPECT_EQ(Animation.FloatCardSentBack, 1) << "behind the hand";
  // Wholly above the hand it is not drawn into the strip and keeps its whole height.
  const QImage before = form->PlayerArea->Surface().copy();
  DragTo(OverSlot(2), HandTop() - Layout.CardHeight - 20);
  EXPECT_EQ(form->picFloatCard->height(), Layout.CardHeight);
  EXPECT_EQ(form->picFloatCard->Surface().pixel(5, Layout.CardHeight - 5), kMagenta) << "its picture is whole again";
  EXPECT_NE(form->PlayerArea->Surface().pixel(OverSlot(2) - form->PlayerArea->x() + 30, 40), kMagenta);
  EXPECT_EQ(Animation.FloatCardSentBack, 0);
}

TEST_F(SuperSlideTest, LeavingTheHandAndComingBackTakesTheLayerAfresh) {
  Start(2, 2);
  DragTo(OverSlot(2), HandTop() - Layout.CardHeight - 30);
  DragTo(OverSlot(2), HandTop() - Layout.CardHeight - 30);  // clear of the hand now
  EXPECT_TRUE(SuperSlide.SuperSlideReentry);
  EXPECT_TRUE(SuperSlide.SuperSlideWasClear);
  form->picFloatCard->move(OverSlot(6), HandTop());
  DragTo(OverSlot(6), HandTop());
  EXPECT_EQ(SuperSlide.SuperSlideLayer, 6);
  EXPECT_FALSE(SuperSlide.SuperSlideReentry);
}

TEST_F(SuperSlideTest, AStripIsCopiedOnceAndTheEndRedrawsTheHand) {
  Start(2, 2);
  DragTo(OverSlot(3), HandTop());
  QImage& hand = form->PlayerArea->Surface();
  const int x = OverSlot(3) - form->PlayerArea->x() + 10;
  hand.setPixel(x, 40, qRgb(255, 0, 0));
  SuperSlideApply(kSlideStretch, false);
  EXPECT_EQ(hand.pixel(x, 40), qRgb(255, 0, 0)) << "nothing new was composed";
  SuperSlideEnd();
  EXPECT_FALSE(SuperSlide.SuperSlideActive);
  EXPECT_NE(form->PlayerArea->Surface().pixel(x, 40), qRgb(255, 0, 0)) << "the hand is drawn afresh";
  SuperSlideEnd();  // a second end does nothing
  EXPECT_FALSE(SuperSlide.SuperSlideActive);
}

TEST_F(SuperSlideTest, TheCardBeforeAGapCoversIt) {
  Options.TableEffect = 0;  // a plain table colour behind the hand
  Start(8, 8);              // the last card is lifted
  Animation.CardInFlight = true;
  DragTo(OverSlot(8), HandTop() - Layout.CardHeight - 30);  // above the hand: the strip shows the hand alone
  const QImage* strip = SuperSlideStrip();
  ASSERT_NE(strip, nullptr);
  // Card 7 is drawn a whole card wide (its four slices and its own), not one step.
  const int seventh = Layout.PlayerSpreadLeft + 6 * Layout.PlayerCardStep;
  const QRgb back = strip->pixel(strip->width() - 2, 40);
  EXPECT_NE(strip->pixel(seventh + Layout.CardWidth - 4, 40), back);
  EXPECT_EQ(strip->pixel(seventh + Layout.CardWidth + 4, 40), back);
  Animation.CardInFlight = false;
}

}  // namespace

namespace {

TEST_F(SuperSlideTest, ACardFlyingOutOfTheSlidingHandKeepsItsWholePicture) {
  Options.AnimationRate = 2;
  form->show();  // a shown card's picture follows its size
  QCoreApplication::processEvents();
  std::uint32_t clock = 100;
  platform::SetTickSource([&] { return clock += 1; });
  Start(2, 2);
  form->picFloatCard->move(OverSlot(2) - 3, HandTop());
  SuperSlidePrepare(2, OverSlot(2) - 3, HandTop());  // the card starts inside the hand: nothing of it above
  SuperSlideApply(kSlideStretch, true);
  ASSERT_EQ(form->picFloatCard->height(), 0);
  form->picFloatCard->resize(Layout.CardWidth, Layout.CardHeight);
  MoveFloatCard(1, false, 300, 100);
  platform::SetTickSource({});
  EXPECT_EQ(form->picFloatCard->pos(), QPoint(300, 100));
  EXPECT_EQ(form->picFloatCard->height(), Layout.CardHeight);
  EXPECT_EQ(form->picFloatCard->Surface().pixel(5, Layout.CardHeight - 5), kMagenta);
}

}  // namespace
