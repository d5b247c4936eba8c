// How the table looks to the player, judged by the pixels of the window as
// it is shown: the cut cards beside the stock.

#include <QImage>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/status_codes.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

bool Dark(QRgb c) { return qGray(c) < 80; }

// A pixel of a card counted from its corners: a negative value counts back
// from the width or the height.
struct CornerPixel {
  int x, y;
};
// The three pixels of each corner that lie outside a card's rounded outline,
// and the outline's pixel just inside each corner.
constexpr CornerPixel kOutside[] = {{0, 0},  {1, 0},  {0, 1},  {-2, 0},  {-1, 0},  {-1, 1},
                                    {0, -2}, {0, -1}, {1, -1}, {-1, -2}, {-2, -1}, {-1, -1}};
constexpr CornerPixel kInsideCorner[] = {{1, 1}, {-2, 1}, {1, -2}, {-2, -2}};

QPoint At(QRect card, CornerPixel p) {
  return card.topLeft() + QPoint(p.x < 0 ? card.width() + p.x : p.x, p.y < 0 ? card.height() + p.y : p.y);
}

class TableLook : public PointerTest {
 protected:
  // The window as the screen shows it.
  QImage Shown() const { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // A surface's rectangle in the window's pixels.
  QRect InWindow(const QWidget* surface) const {
    return QRect(surface->mapTo(form.get(), QPoint(0, 0)), surface->size());
  }

  // Both cut cards as the window shows them: a black outline all round and
  // rounded corners that show the pile beneath.
  void LookAtTheCutCards() {
    const QImage shot = Shown();
    const QRect pile = InWindow(form->DiscardArea);
    const QImage& beneath = form->DiscardArea->Surface();
    for (const QWidget* area : {form->PlayerArea, form->OpponentArea}) {
      SCOPED_TRACE(area == form->PlayerArea ? "the player's card" : "the opponent's card");
      const QRect card(InWindow(area).topLeft(), QSize(Layout.CardWidth, Layout.CardHeight));
      ASSERT_TRUE(pile.contains(card)) << "the cut cards lie over the pile";
      for (const CornerPixel p : kOutside) {
        const QPoint at = At(card, p);
        EXPECT_EQ(shot.pixel(at), beneath.pixel(at - pile.topLeft()))
            << "corner pixel " << at.x() - card.x() << "," << at.y() - card.y();
      }
      for (const CornerPixel p : kInsideCorner) EXPECT_TRUE(Dark(shot.pixel(At(card, p))));
      int paleEdge = 0;
      for (int x = 2; x < card.width() - 2; ++x)
        paleEdge += !Dark(shot.pixel(card.left() + x, card.top())) + !Dark(shot.pixel(card.left() + x, card.bottom()));
      for (int y = 2; y < card.height() - 2; ++y)
        paleEdge += !Dark(shot.pixel(card.left(), card.top() + y)) + !Dark(shot.pixel(card.right(), card.top() + y));
      EXPECT_EQ(paleEdge, 0) << "pixels of the outline that are not black";
    }
  }
};

// Whichever side cuts first, and also when the hand areas were shown along
// the table before (the cut of a later game), the cut cards stand beside
// the stock whole.
TEST_F(TableLook, TheCutCardsLandWithTheirOutlineAndThePileInTheirCorners) {
  struct Case {
    int game;
    bool handsShownBefore;
  } cases[] = {{1, false}, {2, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    Options.NewGameDealCut = -1;
    Options.AutoStart = -1;
    Options.NoAnimation = 0;
    Options.NoFlip = 0;
    Options.TrueCorners = -1;
    Options.AnimationRate = 2;
    Game.GameNumber = static_cast<std::int16_t>(c.game);
    Game.RoundNumber = 1;
    Game.NewGamePending = true;
    if (c.handsShownBefore) {
      form->PlayerArea->show();
      form->OpponentArea->show();
    }
    // The player cuts when asked.
    int ticks = 0;
    QTimer cutter;
    QObject::connect(&cutter, &QTimer::timeout, [&] {
      if (++ticks > 3000) App.ShuttingDown = true;
      const bool asked = Game.CutForDealState == 1 || Game.CutForDealState == 3;
      // The cut label takes the start label's place on the bar.
      if (asked && Layout.AwaitingStart && form->picStatusBar->isEnabled() && !ClickStatus(kBarCutLabel))
        ClickStatus(kBarStartLabel);
    });
    // Every step of a flight is drawn: the clock moves on a millisecond a
    // reading. The cards are looked at in the wait after each cut, where
    // the clock is read over and over.
    int looked = 0;
    bool seenThisCut = false;
    std::uint32_t clock = 1000;
    platform::SetTickSource([&] {
      if (Game.CutForDealState != 2) seenThisCut = false;
      const bool bothShown = Game.CutForDealState == 2 && !form->PlayerArea->isHidden() &&
                             !form->OpponentArea->isHidden() && form->picFloatCard->isHidden();
      if (bothShown && !seenThisCut) {
        seenThisCut = true;
        ++looked;
        LookAtTheCutCards();
      }
      return clock += 1;
    });
    cutter.start(10);
    NewDeal();
    cutter.stop();
    platform::SetTickSource({});
    EXPECT_FALSE(App.ShuttingDown) << "the cut ended";
    EXPECT_GE(looked, 1) << "the cut cards were seen beside the stock";
    EXPECT_EQ(Game.CutForDealState, 0);
    App.ShuttingDown = false;
  }
}

}  // namespace
