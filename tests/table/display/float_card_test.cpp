#include <QCoreApplication>
#include <cmath>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "table/cards/cards_state.h"
#include "table/cards/float_corners.h"
#include "table/cards/float_turn.h"
#include "table/cards/peg_board.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/icons_form.h"
#include "table/display/redraw.h"
#include "table/display/table_cards.h"
#include "tests/table/display/table_scene.h"

namespace {

CardCode Card(int suit, int rank) { return CardCode(10 * (13 * (suit - 1) + rank)); }

class FloatCardTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    ShowMidPlay();
    Options.TrueCorners = -1;
    Options.NoAnimation = 0;
  }
  platform::PictureBox* Float() { return form->picFloatCard; }
  // Stands the flying card at (x, y) of the window with a face painted in
  // it, and gives it the corners of that place.
  void Land(QPoint at, CardCode card = Card(4, 1)) {
    GetFloatCorners(float(at.x()), float(at.y()), Layout.CardWidth, Layout.CardHeight);
    Float()->setGeometry(at.x(), at.y(), Layout.CardWidth, Layout.CardHeight);
    SetImageCoords(card);
    CrdBlt(Float(), 0, 0, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kSrcCopy);
    SetFloatCorners(false);
  }
  // The window's picture at a point, without the flying card.
  QImage Beneath() {
    Float()->hide();
    QImage shot = Shot();
    Float()->show();
    return shot;
  }
  // The twelve corner pixels of the flying card against the same points of
  // the window beneath it.
  void ExpectCornersShow(const QImage& beneath, QPoint at) {
    const int w = Layout.CardWidth, h = Layout.CardHeight;
    const QPoint pixels[] = {{0, 0},     {1, 0},     {0, 1},     {w - 2, 0},     {w - 1, 0},     {w - 1, 1},
                             {0, h - 2}, {0, h - 1}, {1, h - 1}, {w - 1, h - 2}, {w - 2, h - 1}, {w - 1, h - 1}};
    for (QPoint p : pixels) EXPECT_EQ(Float()->Surface().pixel(p), beneath.pixel(at + p)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2)})
      EXPECT_EQ(Float()->Surface().pixel(p), qRgb(0, 0, 0));
  }
};

TEST_F(FloatCardTest, CornersOverTheHandThePileAndTheMatShowWhatLiesBeneath) {
  const QImage beneath = Beneath();
  struct Case {
    const char* name;
    QPoint at;
  } cases[] = {
      // Half over the player's first card and half over the gap after it.
      {"hand", form->PlayerArea->pos() + QPoint(Layout.PlayerSpreadLeft + 10, 0)},
      // Offset over the pile's cards, inside the table.
      {"pile", form->Table->pos() + form->DiscardArea->pos() + QPoint(GetDiscardX(2) + 7, 5)},
      {"mat", form->Table->pos() + QPoint(form->Table->width() - Layout.CardWidth - 30, 40)},
      {"board", form->Pegboard->pos() + QPoint(form->Pegboard->width() - Layout.CardWidth, 60)},
  };
  ASSERT_FALSE(form->Pegboard->isHidden());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Land(c.at);
    ExpectCornersShow(beneath, c.at);
  }
}

TEST_F(FloatCardTest, NoCornersWithoutRoundedCardsOrWhileDealing) {
  const QPoint at = form->Table->pos() + QPoint(100, 40);
  for (int k = 0; k < 2; ++k) {
    Options.TrueCorners = k == 0 ? 0 : -1;
    Game.DealInProgress = k == 1;
    Land(at, Card(1, 13));
    SetImageCoords(Card(1, 13));
    EXPECT_EQ(Float()->Surface().pixel(0, 0), Cards.CardImages.pixel(Layout.ImageX, Layout.ImageY)) << k;
  }
}

TEST_F(FloatCardTest, WithoutAnimationOnlyTheStockKeepsItsCorners) {
  Options.NoAnimation = -1;
  Cards.SavedCorners = {};
  GetFloatCorners(float(form->Table->x() + 100), float(form->Table->y() + 40), Layout.CardWidth, Layout.CardHeight);
  EXPECT_EQ(Cards.SavedCorners[1][1], 0);
  const QPoint stock = form->DeckBox->pos();
  const QImage beneath = Beneath();
  GetFloatCorners(float(stock.x()), float(stock.y()), Layout.CardWidth, Layout.CardHeight);
  Float()->setGeometry(QRect(stock, QSize(Layout.CardWidth, Layout.CardHeight)));
  Float()->Surface().fill(Qt::red);
  SetFloatCorners(true);
  ExpectCornersShow(beneath, stock);
}

TEST_F(FloatCardTest, WhileTheHandSlidesAShortCardGetsOnlyItsTopCorners) {
  Layout.SuperSlideActive = true;
  const QPoint at = form->Table->pos() + QPoint(100, 40);
  GetFloatCorners(float(at.x()), float(at.y()), Layout.CardWidth, Layout.CardHeight);
  const int h = Layout.CardHeight - 20;
  Float()->setGeometry(at.x(), at.y(), Layout.CardWidth, h);
  Float()->Surface().fill(Qt::red);
  SetFloatCorners(false);
  EXPECT_EQ(Float()->Surface().pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(Float()->Surface().pixel(0, h - 1), qRgb(255, 0, 0));
  EXPECT_EQ(Float()->Surface().pixel(1, h - 2), qRgb(255, 0, 0));
}

TEST_F(FloatCardTest, TheFarSideOfATurningCard) {
  QImage& far = form->Icons->picfloattemp->Surface();
  // A pixel of the part of each card that the next one leaves uncovered.
  auto backAt = [&](int x) {
    return far.pixel(x + 5, 30) == Cards.CardImages.pixel(BackCellX() + 5, BackCellY() + 30);
  };
  auto faceAt = [&](int x, CardCode c) {
    SetImageCoords(c);
    return far.pixel(x + 20, 30) == Cards.CardImages.pixel(Layout.ImageX + 20, Layout.ImageY + 30);
  };

  SetImageCoords(Card(1, 1));
  ASSERT_NE(Cards.CardImages.pixel(BackCellX() + 5, BackCellY() + 30),
            Cards.CardImages.pixel(Layout.ImageX + 5, Layout.ImageY + 30));

  // One card turning face down shows the custom back when it is chosen.
  Options.CardPicture = 7;
  Float()->setGeometry(0, 0, Layout.CardWidth, Layout.CardHeight);
  SetFlipInfo(1, 1, kEmptySlot);
  FlipFloat();
  EXPECT_EQ(BackCellX(), 11 * Layout.CardPitch);
  EXPECT_TRUE(backAt(0));
  EXPECT_TRUE(form->Icons->picfloattemp->isHidden());
  Options.CardPicture = 1;

  // The dealt hand turning face up, spread as it will lie.
  const CardCode hand[] = {Card(1, 1), Card(2, 2), Card(3, 3), Card(4, 4), Card(1, 5), Card(2, 6)};
  Game.PlayerHandCount = 6;
  for (int k = 0; k < 6; ++k) Game.PlayerHand[k + 1] = hand[k];
  Game.PlayStatus = kStatusDealing;
  Layout.PlayerCardStep = 30;
  Float()->setGeometry(0, 0, 5 * 30 + Layout.CardWidth, Layout.CardHeight);
  SetFlipInfo(6, 1, hand[0]);
  FlipFloat();
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(faceAt(k * 30, hand[k])) << k;

  // The opponent's hand turned up for the show, whatever the first card says.
  Game.PlayStatus = kStatusPlayerActs;
  Layout.OpponentHandTurning = true;
  Layout.OpponentCardStep = 25;
  Game.OpponentHandCount = 4;
  for (int k = 0; k < 4; ++k) Game.OpponentHand[k + 1] = hand[k + 2];
  SetFlipInfo(4, 1, hand[2]);
  FlipFloat();
  for (int k = 1; k < 4; ++k) EXPECT_TRUE(faceAt(k * 25, hand[k + 2])) << k;

  // Any other hand turning down is a tight stack of backs.
  Layout.OpponentHandTurning = false;
  SetFlipInfo(4, 1, kEmptySlot);
  FlipFloat();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(backAt(k * Layout.CardQuarterWidth)) << k;
}

TEST_F(FloatCardTest, TheDiscardsFaceUpOverTheCribPile) {
  const int q = static_cast<int>(std::nearbyint(Layout.CardPitch / 4.0));
  const QPoint pile = form->Table->pos() + QPoint(Layout.PlayerCribX, Layout.PlayerCribY);
  ShowExCards(false);
  EXPECT_EQ(Layout.ExCardsShown, kPlayerSide);
  EXPECT_EQ(Float()->geometry(), QRect(pile, QSize(Layout.CardWidth + q, Layout.CardHeight)));
  SetImageCoords(Game.PlayerCribCards[2]);
  EXPECT_EQ(Float()->Surface().pixel(q + 30, 40), Cards.CardImages.pixel(Layout.ImageX + 30, Layout.ImageY + 40));

  // With one card dealt to the crib only the thrown card shows, over its own place.
  Options.DealCrib = -1;
  Float()->hide();
  ShowOppExCards();
  EXPECT_EQ(Layout.ExCardsShown, kOpponentSide);
  const QPoint opp = form->Table->pos() + QPoint(Layout.OpponentCribX + q, Layout.OpponentCribY);
  EXPECT_EQ(Float()->geometry(), QRect(opp, QSize(Layout.CardWidth, Layout.CardHeight)));
  SetImageCoords(Game.OpponentCribCards[2]);
  EXPECT_EQ(Float()->Surface().pixel(30, 40), Cards.CardImages.pixel(Layout.ImageX + 30, Layout.ImageY + 40));
}

TEST_F(FloatCardTest, TheReviewBoxOpensEvenWhileTheCribIsCounted) {
  Game.ShowingCrib = kPlayerSide;
  Float()->show();
  // The end-of-round box in its review form, answered as a headless run does.
  QStringList reviews;
  SetEndRoundResponder([&](const QString& caption, const QString& text) {
    reviews << caption + "|" + text;
    return int(kEndRoundOk);
  });
  ShowExCards(true);
  SetEndRoundResponder({});
  EXPECT_EQ(reviews, QStringList{"Exchanged Cards Review|Press \"OK\" to continue."});
  EXPECT_TRUE(messages.isEmpty()) << "not a message box";
  EXPECT_EQ(Layout.ExCardsShown, 0);
  EXPECT_TRUE(Float()->isHidden());
}

TEST_F(FloatCardTest, TheStockFaceDownOnceDealtOut) {
  Game.RoundPhase = kPhaseShow;
  Game.StockIndex = Game.StockSize;
  form->DeckBox->Surface().fill(Qt::red);
  Layout.DeckFaceUp = true;
  ShowDeckBack(kSrcCopy);
  EXPECT_EQ(form->DeckBox->Surface().pixel(30, 40), qRgb(255, 0, 0));
  EXPECT_FALSE(Layout.DeckFaceUp);
  // 999 never brings back a hidden table; 1 does.
  form->Table->hide();
  ShowDeckBack(999);
  EXPECT_TRUE(form->Table->isHidden());
  ShowDeckBack(1);
  EXPECT_FALSE(form->Table->isHidden());
  ShowDeckNone();
  EXPECT_TRUE(form->DeckBox->isHidden());
  EXPECT_TRUE(form->Upcard->isHidden());
}

}  // namespace
