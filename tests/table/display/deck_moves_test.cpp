/*
 * Checks how the hands are gathered into the stock, how the stock slides and turns, and how the
 * opponent's hand is turned up. The fixture replaces the clock: each time an animation reads it,
 * the state of the table is stored as a Frame and the time moves on by one millisecond. Waits
 * therefore end without real time passing, and the trace holds the whole movement in order. A test
 * runs one action, finds the first frames that meet certain conditions, and compares their indexes
 * to prove what came first. Some tests put in a clock of their own and then record no trace.
 */
#include "table/cards/deck_moves.h"

#include <QCoreApplication>
#include <QPoint>
#include <vector>

#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "table/cards/flying_card.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"
#include "tests/table/display/table_scene.h"

namespace {

// What the table looked like at one reading of the clock.
struct Frame {
  // Places are in the coordinates of each widget's parent, so the stock and the flying card can be
  // compared with the starter's box directly.
  QPoint deck;
  bool floatShown = false;
  // Stored for a hidden card too, so it tells something about a flight only together with
  // floatShown.
  QPoint floatAt;
  bool playerShown = false;
  bool opponentShown = false;
  // The distance between neighbouring cards of the hand: it shrinks while the hand closes and is 1
  // when the cards lie in one pile.
  short playerStep = 0;
  short opponentStep = 0;
  // Copied from the options in every frame, so that even a brief change during an animation would
  // show up in the trace.
  short trueCorners = 0;
};

// Each test starts in the middle of a play, with four cards on the pile, four in the player's hand
// and the starter showing in its own box.
class DeckMovesTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    Options.AnimationRate = 2;
    Options.NoAnimation = Options.QuickDeal = Options.NoFlip = 0;
    Options.ConstantSpeed = 0;
    Options.TrueCorners = -1;
    MidPlay();
    RedrawDisplay();
    // The starter shows in its own box beside the stock.
    form->Upcard->move(form->DeckBox->x() + 200, form->DeckBox->y() + 40);
    ShowTrump(999, true);
    form->show();
    QCoreApplication::processEvents();
    // Installed last, after the window is shown and its events are handled, so the trace starts
    // empty. Tests that expect no clock reading at all depend on this.
    platform::SetTickSource([this] {
      Frame f;
      f.deck = form->DeckBox->pos();
      f.floatShown = !form->picFloatCard->isHidden();
      f.floatAt = form->picFloatCard->pos();
      f.playerShown = !form->PlayerArea->isHidden();
      f.opponentShown = !form->OpponentArea->isHidden();
      f.playerStep = Layout.PlayerCardStep;
      f.opponentStep = Layout.OpponentCardStep;
      f.trueCorners = Options.TrueCorners;
      trace.push_back(f);
      // One millisecond per reading: the number of frames recorded is also the time passed, and a
      // loop that waits for a moment is sure to reach it.
      return clock += 1;
    });
  }
  void TearDown() override {
    // The source refers to this fixture and to the form, so it is removed before the base class
    // takes the table down.
    platform::SetTickSource({});
    TableTest::TearDown();
  }

  // The index of the first frame that passes test, or -1.
  template <class Test>
  int First(Test test, size_t from = 0) const {
    // A caller that uses the result as an index into the trace has to rule out -1 first; from lets
    // it pass over earlier frames that would also match.
    for (size_t i = from; i < trace.size(); ++i)
      if (test(trace[i])) return static_cast<int>(i);
    return -1;
  }

  std::uint32_t clock = 5000;
  std::vector<Frame> trace;
};

TEST_F(DeckMovesTest, GatheringSlidesTheStockThenClosesAndFliesEachHandInTurn) {
  const QPoint starter = form->Upcard->pos();
  // Read before the gathering, which changes both steps. The closing of a hand is later recognised
  // as the first frame with a smaller step than this.
  const short playerStep = Layout.PlayerCardStep, opponentStep = Layout.OpponentCardStep;
  ASSERT_GT(playerStep, 1);
  ReturnCardsToStock();

  // The stock box slides onto the starter's place before any hand moves.
  const int deckThere = First([&](const Frame& f) { return f.deck == starter; });
  const int playerClosing = First([&](const Frame& f) { return f.playerStep < playerStep; });
  const int playerGone = First([](const Frame& f) { return !f.playerShown; });
  const int opponentClosing = First([&](const Frame& f) { return f.opponentStep < opponentStep; });
  const int opponentGone = First([](const Frame& f) { return !f.opponentShown; });
  // A condition that was not met gives -1, which would pass as "earlier" in the comparisons below,
  // so these three are ruled out first.
  ASSERT_GE(deckThere, 0);
  ASSERT_GE(playerClosing, 0);
  ASSERT_GE(opponentClosing, 0);
  EXPECT_LT(deckThere, playerClosing);
  EXPECT_LT(playerClosing, playerGone);
  EXPECT_LT(playerGone, opponentClosing) << "the player's hand is gathered first";
  EXPECT_LT(opponentClosing, opponentGone);

  // A hand closes step by step, never opening again, down to one pile.
  for (int i = playerClosing + 1; i < playerGone; ++i)
    EXPECT_LE(trace[i].playerStep, trace[i - 1].playerStep) << "frame " << i;
  EXPECT_EQ(trace[playerGone].playerStep, 1);

  // After the player's hand has gone the flying card travels to the stock.
  const int arrives = First([&](const Frame& f) { return f.floatShown && f.floatAt == starter; }, playerGone);
  EXPECT_GT(arrives, playerGone);
  EXPECT_LT(arrives, opponentClosing);

  // The rounded corners are never switched off in the preferences meanwhile.
  for (const Frame& f : trace) EXPECT_EQ(f.trueCorners, -1);

  // The stock stays where the starter lay; it does not return to its old place.
  EXPECT_EQ(form->DeckBox->pos(), starter);
  EXPECT_TRUE(form->Upcard->isHidden());
  EXPECT_TRUE(form->PlayerArea->isHidden());
  EXPECT_TRUE(form->OpponentArea->isHidden());
  EXPECT_TRUE(form->picFloatCard->isHidden());
  EXPECT_EQ(Game.PlayedCount, 0);
  EXPECT_EQ(Game.PlayerHandCount, 0);
  EXPECT_EQ(Game.CountStart, 1);
}

// A player's hand that still lies face down is not shown flying: its cards
// close and vanish, and the flying card shows nothing until the next hand.
TEST_F(DeckMovesTest, AHandStillFaceDownVanishesWithoutACardFlying) {
  Game.PlayerFaceDown = true;
  Game.PlayerCribCount = Game.OpponentCribCount = 0;
  ReturnCardsToStock();
  const int playerGone = First([](const Frame& f) { return !f.playerShown; });
  // The first frame was taken before any hand closed, so its step serves as the open width of the
  // opponent's hand.
  const int opponentClosing = First([&](const Frame& f) { return f.opponentStep < trace.front().opponentStep; });
  ASSERT_GE(playerGone, 0);
  ASSERT_GT(opponentClosing, playerGone);
  for (int i = playerGone; i < opponentClosing; ++i) EXPECT_FALSE(trace[i].floatShown) << "frame " << i;
  EXPECT_EQ(Game.PlayerHandCount, 0);
  EXPECT_TRUE(form->PlayerArea->isHidden());
}

// At the Deal button the pack slides to its place on the table, as it does
// at a deal; without animation it is put there at once.
TEST_F(DeckMovesTest, TheDealButtonSlidesThePackToItsPlace) {
  for (const Flag16 noAnimation : {Flag16(0), Flag16(-1)}) {
    Options.NoAnimation = noAnimation;
    // Put away from its place in each pass, since the first pass leaves the pack there and the
    // second would have nothing to move.
    form->DeckBox->move(form->Table->x() + 20, form->Table->y() + 60);
    trace.clear();
    Game.RoundNumber = 1;
    ShowStartButton(false);
    const QPoint place = form->DeckBox->pos();
    EXPECT_EQ(place.x(), form->Table->x() + (form->Table->width() - Layout.CardWidth) / 2) << noAnimation;
    std::vector<QPoint> flight;
    // Many clock readings fall between two steps of the flight. Equal neighbours are dropped, so
    // the size counts places visited and not milliseconds.
    for (const Frame& f : trace)
      if (f.floatShown && (flight.empty() || flight.back() != f.floatAt)) flight.push_back(f.floatAt);
    if (noAnimation) {
      EXPECT_TRUE(flight.empty()) << "no flight without animation";
      continue;
    }
    ASSERT_GE(flight.size(), 3u) << "the pack travels through the table";
    EXPECT_LT((flight.back() - place).manhattanLength(), (flight.front() - place).manhattanLength())
        << "it travels towards its place";
    EXPECT_TRUE(form->picFloatCard->isHidden());
    EXPECT_FALSE(form->DeckBox->isHidden());
  }
}

TEST_F(DeckMovesTest, ASaveWhileAHandClosesStoresThePlayersOwnCorners) {
  Records.PlayerName = "Tester";
  Options.AutoSave = -1;
  int saves = 0;
  // Takes the place of the fixture's clock. It saves once, at the first reading that finds the
  // player's hand shown and still spread, which puts the save inside the gathering.
  platform::SetTickSource([&] {
    // An autosave at any moment of the gathering.
    if (Layout.PlayerCardStep > 1 && saves == 0 && !form->PlayerArea->isHidden()) {
      SaveOptions();
      ++saves;
    }
    return clock += 1;
  });
  Options.TrueCorners = -1;
  ReturnCardsToStock();
  ASSERT_EQ(saves, 1);
  // Set to the opposite value before reading back, so that -1 can come only from what was stored
  // during the gathering.
  Options.TrueCorners = 0;
  ReadOptions();
  EXPECT_EQ(Options.TrueCorners, -1);
}

TEST_F(DeckMovesTest, ASkippedGatheringDoesNothingButClearTheMark) {
  // The mark is good for one call: the gathering that finds it clears it and returns.
  Animation.SkipNextGather = true;
  const QPoint deck = form->DeckBox->pos();
  ReturnCardsToStock();
  EXPECT_FALSE(Animation.SkipNextGather);
  EXPECT_TRUE(trace.empty()) << "not even a wait";
  EXPECT_EQ(form->DeckBox->pos(), deck);
  EXPECT_EQ(Game.PlayedCount, 4);
  EXPECT_FALSE(form->PlayerArea->isHidden());
}

TEST_F(DeckMovesTest, WithoutTheStarterShowingTheStockStaysAndAHiddenHandIsLeftAlone) {
  // The stock slides to the starter's place, so with the starter hidden it has nowhere to go. The
  // opponent's hand is still gathered, which shows that each hand is judged by its own visibility.
  form->Upcard->hide();
  Game.PlayedCount = 0;
  form->PlayerArea->hide();
  const QPoint deck = form->DeckBox->pos();
  ReturnCardsToStock();
  EXPECT_EQ(form->DeckBox->pos(), deck);
  EXPECT_EQ(Game.PlayerHandCount, 4) << "a hidden hand is not gathered";
  EXPECT_TRUE(form->OpponentArea->isHidden());
}

TEST_F(DeckMovesTest, AnAnimationRateOutOfRangeLiftsTheLastCardAtOnce) {
  Options.AnimationRate = 0;
  ReturnCardsToStock();
  EXPECT_TRUE(form->PlayerArea->isHidden());
  EXPECT_TRUE(form->OpponentArea->isHidden());
  EXPECT_GT(Layout.PlayerCardStep, 1) << "no steps: the hand never closed";
}

TEST_F(DeckMovesTest, TheStarterTurnsUpOnTheStockAndBackDown) {
  Game.StockSize = 52;
  // 13 of 52 leaves cards in the stock, so there is one to turn up. The case with none left is
  // StockIndex equal to StockSize, in the next test.
  Game.StockIndex = 13;
  form->Upcard->hide();
  std::uint32_t before = clock;
  FlipDeckTop(true, false);
  const std::uint32_t half = clock - before;
  EXPECT_TRUE(Layout.DeckFaceUp);
  EXPECT_FALSE(Game.CardActionBusy);
  EXPECT_TRUE(form->picFloatCard->isHidden());
  before = clock;
  FlipDeckTop(false, true);
  const std::uint32_t full = clock - before;
  EXPECT_FALSE(Layout.DeckFaceUp);
  // Both speeds give a turn of the whole flight time (the last step is not waited for).
  EXPECT_GE(half, std::uint32_t(NormalFightTime() * 9 / 10));
  EXPECT_NEAR(double(full), double(half), 5.0);
}

TEST_F(DeckMovesTest, WithoutAnimationTheStockIsDrawnFaceDownOrEmpty) {
  Options.NoAnimation = -1;
  Game.StockSize = 52;
  Game.StockIndex = 13;
  Layout.DeckFaceUp = false;
  FlipDeckTop(true, false);
  EXPECT_FALSE(Layout.DeckFaceUp) << "no turn: the stock stays face down";
  Game.StockIndex = 52;
  FlipDeckTop(true, false);
  EXPECT_TRUE(Layout.DeckFaceUp) << "its last card on top: the stock shows empty";
}

TEST_F(DeckMovesTest, TheStockSlidesToItsNewPlaceAtDealingSpeedOrNotAtAll) {
  const QPoint from = form->DeckBox->pos();
  trace.clear();
  SlideDeckBox(from.x(), from.y());
  EXPECT_TRUE(trace.empty()) << "already there: nothing is drawn or flown";
  SlideDeckBox(from.x() + 120, from.y() + 60);
  EXPECT_EQ(form->DeckBox->pos(), from + QPoint(120, 60));
  EXPECT_FALSE(form->DeckBox->isHidden());
  EXPECT_TRUE(form->picFloatCard->isHidden());
  // Any shown position away from the start is enough: it proves that the move was animated and the
  // box not merely set down at its new place.
  const int moving = First([&](const Frame& f) { return f.floatShown && f.floatAt != from; });
  EXPECT_GE(moving, 0) << "the stock's picture travels in the flying card";
  Options.NoAnimation = -1;
  trace.clear();
  SlideDeckBox(from.x(), from.y());
  EXPECT_EQ(form->DeckBox->pos(), from);
}

TEST_F(DeckMovesTest, TheOpponentsHandTurnsFaceUpSortedWithOrWithoutTheTurn) {
  for (const short noFlip : {0, -1}) {
    Options.NoFlip = noFlip;
    // Reset in each pass, because FlipOpponent leaves it on and the second pass would otherwise
    // prove nothing.
    Options.OpponentFaceUp = 0;
    FlipOpponent();
    EXPECT_TRUE(Options.OpponentFaceUp);
    EXPECT_FALSE(Layout.OpponentHandTurning);
    EXPECT_FALSE(form->OpponentArea->isHidden());
    EXPECT_TRUE(form->picFloatCard->isHidden());
  }
}

}  // namespace

namespace {

// The gathering as the screen shows it: a frame each time something on the
// table moved, laid out on a contact sheet in the build tree as
// gathering.png (docs/flight/gathering.png is a copy).
TEST_F(DeckMovesTest, GatheringFrames) {
  std::vector<QImage> frames;
  QString last;
  platform::SetTickSource([&] {
    // The places and both hand steps make up a key for the picture. The form is grabbed only when
    // the key changes, since most readings of the clock find nothing moved; -1 stands for a hidden
    // flying card.
    const QString now = QString("%1 %2 %3 %4 %5 %6")
                            .arg(form->DeckBox->x())
                            .arg(form->DeckBox->y())
                            .arg(form->picFloatCard->isHidden() ? -1 : form->picFloatCard->x())
                            .arg(form->picFloatCard->y())
                            .arg(Layout.PlayerCardStep)
                            .arg(Layout.OpponentCardStep);
    if (now != last) {
      frames.push_back(form->grab().toImage().convertToFormat(QImage::Format_RGB32));
      last = now;
    }
    return clock += 1;
  });
  ReturnCardsToStock();
  // Taken after the call returns, because the last changes may come after the last reading of the
  // clock.
  frames.push_back(form->grab().toImage().convertToFormat(QImage::Format_RGB32));
  ASSERT_GE(frames.size(), 20u);
  EXPECT_NE(frames.front(), frames.back());

  // Twenty frames spread evenly over the whole gathering, the last one its end.
  const int shown = 20;
  std::vector<QImage> picked;
  // Spreads the picks from the first frame to the last: with 58 frames, k = 1 takes frame 57 * 1 /
  // 19 = 3 and k = 19 takes frame 57. The minimum of 20 frames asserted above keeps a frame from
  // being picked twice.
  for (int k = 0; k < shown; ++k) picked.push_back(frames[(frames.size() - 1) * static_cast<size_t>(k) / (shown - 1)]);
  SaveContactSheet(picked, QRect(QPoint(0, 0), form->size()), 5, 0.3, QString(DURAVOZO_BIN_DIR) + "/../gathering.png");
}

}  // namespace
