/*
 * Checks the painted hands, played pile and crib places pixel by pixel, and the deal that waits at
 * the start button. HandsTest lays out a table of fixed size; its tests set the global Game,
 * Layout and Options, call a drawing function and read pixels back from the form's surfaces.
 * HeldDealTest builds on it and follows one path: NewDeal holds the deal, ClickButtonToStart
 * releases it, and the deal is made at the main event loop or dropped if the table has changed
 * meanwhile.
 */
#include "table/display/hands.h"

#include <QCoreApplication>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "online/main_loop_steps.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/cards_state.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/table_cards.h"
#include "tests/table/display/table_scene.h"

namespace {

// The tag fills the last digit of the code, so Card(2, 5, 2) is 10 * 18 + 2 = 182. In the played
// pile, tags 1 and 2 tell the two sides' cards apart.
CardCode Card(int suit, int rank, int tag = 0) { return CardCode(10 * (13 * (suit - 1) + rank) + tag); }

// Surfaces are filled with this before a call, so a pixel that is still red was not painted.
const QRgb kRed = qRgb(255, 0, 0);

class HandsTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    UseCards(72);
    Lay(800, 572);
    CheckMainEffect(kEffectBackgroundOnly, -1, -1);  // the window's picture under the hands
    Game.NewGamePending = false;
  }
  // Fills the slots from 1 and keeps the spacing that AdjustPlayerDisplay works out, so tests here
  // go by SlotX and Layout.PlayerCardStep rather than fixed numbers.
  void Hand(std::initializer_list<CardCode> cards) {
    Game.PlayerHandCount = 0;
    Game.PlayerLiveCards = 0;
    for (CardCode c : cards) {
      Game.PlayerHand[++Game.PlayerHandCount] = c;
      if (c != kEmptySlot) ++Game.PlayerLiveCards;
    }
    AdjustPlayerDisplay();
  }
  // The left edge of slot n; slot 1 starts at PlayerSpreadLeft itself.
  int SlotX(int n) const { return Layout.PlayerSpreadLeft + (n - 1) * Layout.PlayerCardStep; }
  // The strip's pixel of a card's face at (dx, dy) of the card.
  static QRgb Face(CardCode card, int dx, int dy) {
    // SetImageCoords leaves the card's place in the strip in Layout.ImageX and ImageY, so each
    // call to Face overwrites those two.
    SetImageCoords(card);
    return Cards.CardImages.pixel(Layout.ImageX + dx, Layout.ImageY + dy);
  }
  QRgb Player(int x, int y) const { return form->PlayerArea->Surface().pixel(x, y); }
};

TEST_F(HandsTest, TheLastCardIsDrawnWholeWhateverWidthIsPassed) {
  Options.TrueCorners = 0;
  const CardCode a = Card(1, 1), b = Card(4, 13);
  Hand({a, kEmptySlot, b});
  form->PlayerArea->Surface().fill(kRed);
  // Only 5 pixels are asked for, yet pixel 60 must be painted, since no later card covers this
  // one.
  PutImagePlayer(3, 5, kSrcCopy);
  EXPECT_EQ(Player(SlotX(3) + 60, 50), Face(b, 60, 50));
  // Pixel 10 must fall inside one card step and pixel 30 outside it, so these checks need a step
  // from 11 to 30 pixels.
  PutImagePlayer(1, Layout.PlayerCardStep, kSrcCopy);
  EXPECT_EQ(Player(SlotX(1) + 10, 50), Face(a, 10, 50));
  EXPECT_EQ(Player(SlotX(1) + 30, 50), kRed) << "only the strip passed belongs to a covered card";
}

TEST_F(HandsTest, EmptySlotsAfterTheLastCardAreRepainted) {
  Hand({Card(1, 1), Card(2, 2), kEmptySlot, kEmptySlot});
  form->PlayerArea->Surface().fill(kRed);
  PutImagePlayer(2, Layout.PlayerCardStep, kSrcCopy);
  // Five pixels beyond the right edge of the last card, where only the wiping of the empty slots
  // can remove the red.
  EXPECT_NE(Player(SlotX(2) + Layout.CardWidth + 5, 50), kRed);
}

TEST_F(HandsTest, AnEmptyStripRepaintsThePlayersSlotAndLeavesTheOpponentsAlone) {
  Hand({Card(1, 1), kEmptySlot, Card(2, 2)});
  form->PlayerArea->Surface().fill(kRed);
  PutImagePlayer(2, Layout.PlayerCardStep, kEmptyStrip);
  EXPECT_NE(Player(SlotX(2) + 3, 50), kRed);
  Game.OpponentHandCount = 3;
  Game.OpponentHand[1] = Card(1, 1);
  Game.OpponentHand[2] = kEmptySlot;
  Game.OpponentHand[3] = Card(1, 2);
  AdjustOpponentDisplay(0);
  form->OpponentArea->Surface().fill(kRed);
  // The whole surface is compared, so a single pixel painted by the call would fail the test.
  const QImage before = form->OpponentArea->Surface().copy();
  PutImageOpponent(2, Layout.OpponentCardStep, kEmptyStrip);
  EXPECT_EQ(form->OpponentArea->Surface(), before);
}

TEST_F(HandsTest, SelectedFrozenAndDraggedCards) {
  Options.TrueCorners = 0;
  Options.CardHiliteColor = 0;  // selected cards inverted
  const CardCode a = Card(1, 1), b = Card(2, 2), c = Card(3, 3);
  Hand({a, b, c});
  const QPoint white(10, 50);  // a white spot of the face, left of the pips
  ASSERT_EQ(Face(a, white.x(), white.y()), qRgb(255, 255, 255));
  Game.PlayerSelected[1] = true;
  Game.PlayerFreezeActive = true;
  // Slot 1 is both selected and frozen and slot 2 only frozen, which shows which mark wins as well
  // as how freezing looks.
  Game.PlayerFreeze[1] = Game.PlayerFreeze[2] = true;
  ShowPlayer(true);
  EXPECT_EQ(Player(SlotX(1) + white.x(), white.y()), qRgb(0, 0, 0)) << "the selection wins over freezing";
  EXPECT_EQ(Player(SlotX(2) + white.x(), white.y()), qRgb(0x95, 0xFF, 0x95)) << "frozen: light green";
  EXPECT_EQ(Options.CardHiliteColor, 0) << "the preference is put back";
  Scoring.AutoPlayActive = true;
  ShowPlayer(true);
  EXPECT_EQ(Player(SlotX(2) + white.x(), white.y()), qRgb(255, 255, 255)) << "not frozen during AutoPlay";

  // The card the pointer drags is not drawn, and the one before it ends the hand.
  Scoring.AutoPlayActive = false;
  Game.PlayerSelected[1] = false;
  Game.PlayerFreezeActive = false;
  // The moving card counts as gone only while picFloatCard is visible, so both are set. Slot 2
  // then ends the hand and is painted at full width, past its own step.
  Game.PlayerMovingCard = 3;
  form->picFloatCard->show();
  form->PlayerArea->Surface().fill(kRed);
  ShowPlayer(true);
  EXPECT_EQ(Player(SlotX(2) + 60, 50), Face(b, 60, 50)) << "drawn whole";
  EXPECT_NE(Player(SlotX(3) + Layout.CardWidth - 3, 50), Face(c, Layout.CardWidth - 3, 50));
}

TEST_F(HandsTest, TheOnePileIsCentredOnTheTableWhereverTheTableLies) {
  Game.PileByOwner = false;
  const int x1 = GetDiscardX(1);
  // The pile's span is (GetDealSize() - 1) * 2 steps of a quarter pitch. GetDiscardX counts from
  // the left edge of DiscardArea, so pileLeft is added before the middle of the span is compared
  // with the middle of the Table, to within a pixel of rounding.
  const double span = (GetDealSize() - 1) * 2 * Layout.CardPitch / 4.0;
  const int pileLeft = form->DiscardArea->x();
  EXPECT_NEAR(pileLeft + x1 + span / 2, form->Table->width() / 2.0, 1.0);
  form->Table->move(form->Table->x() + 200, form->Table->y());
  EXPECT_EQ(GetDiscardX(1), x1) << "the Table's place in the window plays no part";
  EXPECT_EQ(GetDiscardX(3), x1 + 36) << "a quarter pitch apart";

  Options.ShowFirst = -1;
  EXPECT_EQ(GetDiscardX(1), x1 - 89) << "moved left by 5/4 of a card";

  // Centring the pile from so narrow an area would start it too far left, so the lower limit of 2
  // applies. ShowFirst is switched off again to keep its own shift out of the result.
  form->DiscardArea->resize(150, form->DiscardArea->height());
  Options.ShowFirst = 0;
  EXPECT_EQ(GetDiscardX(1), 2) << "never left of x = 2";
}

TEST_F(HandsTest, TwoRowsOnePerSide) {
  Game.PlayedCount = 4;
  Game.PlayedPile[1] = Card(1, 10, 1);
  Game.PlayedPile[2] = Card(2, 5, 2);
  Game.PlayedPile[3] = Card(3, 6, 1);
  Game.PlayedPile[4] = Card(4, 4, 2);
  const int oneRow = GetDiscardX(1);
  // With a row for each side, a card's x depends on its place in its own row: cards 1 and 2 both
  // come first in theirs, and cards 3 and 4 lie one step of 18 further right.
  Game.PileByOwner = true;
  EXPECT_EQ(GetDiscardX(1), oneRow - 18) << "each row starts a quarter pitch further left";
  EXPECT_EQ(GetDiscardX(2), oneRow - 18);
  EXPECT_EQ(GetDiscardX(3), oneRow);
  EXPECT_EQ(GetDiscardX(4), oneRow);
  const double H = form->DiscardArea->height();
  // The rows keep one pixel clear on either side of the middle line: with cards 96 high, the upper
  // row ends at H / 2 - 1 and the lower one starts at H / 2 + 1.
  EXPECT_EQ(GetDiscardY(1), H / 2 - 96 - 1);
  EXPECT_EQ(GetDiscardY(2), H / 2 + 1);
  Game.PileByOwner = false;
  // In a single row the two sides' cards are staggered by half a card, 72 - 24 = 48 pixels, evenly
  // about the centred position H / 2 - 48.
  EXPECT_EQ(GetDiscardY(1), H / 2 - 72);
  EXPECT_EQ(GetDiscardY(2), H / 2 - 24);
}

TEST_F(HandsTest, EarlierCountsAreGreyOrFaceDown) {
  Options.TrueCorners = 0;
  Game.PlayedCount = 2;
  Game.PlayedPile[1] = Card(1, 10, 1);
  Game.PlayedPile[2] = Card(2, 5, 2);
  // Counting starts at the second card, so the first belongs to an earlier count and is the one
  // greyed or turned over.
  Game.CountStart = 2;
  ShowDiscard();
  const int x = GetDiscardX(1), y = int(GetDiscardY(1));
  EXPECT_EQ(form->DiscardArea->Surface().pixel(x + 10, y + 50), qRgb(0xC0, 0xC0, 0xC0)) << "white turned light grey";
  Options.HideDeadCards = -1;
  ShowDiscard();
  EXPECT_EQ(form->DiscardArea->Surface().pixel(x + 10, y + 50),
            Cards.CardImages.pixel(BackCellX() + 10, BackCellY() + 50));
}

TEST_F(HandsTest, EachCribPlaceIsWipedOnItsOwn) {
  Options.MatEffect = 0;
  form->Table->Surface().fill(kRed);
  const QRgb mat = form->Table->BackColor().rgb();
  auto at = [&](int x, int y) { return form->Table->Surface().pixel(x, y); };
  const int ox = Layout.OpponentCribX + 5, oy = Layout.OpponentCribY + 5;
  const int px = Layout.PlayerCribX + 5, py = Layout.PlayerCribY + 5;
  Options.MatColor = 0;
  // The argument picks the places to wipe: 1 the opponent's, 2 the player's, 3 both.
  ClearCrib(1);
  EXPECT_NE(at(ox, oy), kRed);
  EXPECT_EQ(at(px, py), kRed);
  ClearCrib(2);
  EXPECT_NE(at(px, py), kRed);
  form->Table->Surface().fill(kRed);
  Layout.OpponentCribWidth = 0;
  ClearCrib(3);
  EXPECT_EQ(at(ox, oy), kRed) << "a place of width 0 is left alone";
  EXPECT_NE(at(px, py), kRed);
  (void)mat;
}

TEST_F(HandsTest, ASplitHandWithAnEmptyGroupIsPackedAgain) {
  // The split at slot 3 leaves the second group with nothing but empty slots. Packing drops the
  // gap, sets the split to -999 for none, and leaves a spread of one step plus one full card.
  Hand({Card(1, 1), Card(1, 2), kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot});
  Game.PlayerHandSplit = 3;
  CheckPlayerSplit();
  EXPECT_EQ(Game.PlayerHandSplit, -999);
  EXPECT_EQ(Game.PlayerHandCount, 2);
  EXPECT_EQ(Layout.PlayerSpreadWidth, Layout.PlayerCardStep + Layout.CardWidth);

  Hand({Card(1, 1), kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, Card(1, 5)});
  Game.PlayerHandSplit = 2;
  CheckPlayerSplit();
  EXPECT_EQ(Game.PlayerHandSplit, 2) << "both groups hold a card";
}

TEST_F(HandsTest, TheOpponentsLastLiveCard) {
  Game.OpponentHandCount = 3;
  Game.OpponentHand[1] = Card(1, 1);
  Game.OpponentHand[2] = Card(1, 2);
  Game.OpponentHand[3] = kEmptySlot;
  EXPECT_EQ(LastOpponentLive(), 2);
  Game.OpponentHand[1] = Game.OpponentHand[2] = kEmptySlot;
  // Slots start at 1, so 0 can stand for no live card.
  EXPECT_EQ(LastOpponentLive(), 0);
}

TEST_F(HandsTest, ClearingTheSelectionLeavesTheBarAloneInTheTutorial) {
  Game.PlayerSelected[2] = true;
  Game.PlayerSelectedCount = 1;
  Scoring.TutorialMode = true;
  // The bar is copied before the call because the test is that its picture stays the same while
  // the marks and their count are cleared.
  const QImage bar = form->picStatusBar->Surface().copy();
  ClearPlayerHilites();
  EXPECT_FALSE(Game.PlayerSelected[2]);
  EXPECT_EQ(Game.PlayerSelectedCount, 0);
  EXPECT_EQ(form->picStatusBar->Surface(), bar);
}

// Without an automatic start the deal is held at the start button: the
// program is back at its event loop with nothing of the deal under way, and
// the press makes the deal; a deal held for a table that another game has
// taken, or that has moved on, is never made.
class HeldDealTest : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    // Options use -1 for on and 0 for off. With AutoStart off, NewDeal has to hold the deal
    // instead of making it.
    Options.NoAnimation = Options.QuickDeal = -1;
    Options.AutoStart = 0;
    Options.NewGameDealCut = 0;
    Game.GameNumber = 1;
    Game.RoundNumber = 2;
  }
};

TEST_F(HeldDealTest, ThePressOfTheStartButtonMakesTheHeldDeal) {
  // Puts NewDeal in the position of a call from a step and pointer event still under way. Both
  // flags must be down while the deal is held, or the start button could not be pressed.
  Game.MustWait = Game.PointerEventBusy = true;
  int after = 0;
  NewDeal([&after] { ++after; });
  ASSERT_TRUE(DealHeldAtStartButton());
  EXPECT_TRUE(Layout.NewGameStartWait);
  EXPECT_TRUE(Layout.AwaitingStart);
  EXPECT_TRUE(platform::AtMainEventLoop()) << "nothing of the deal is under way";
  EXPECT_FALSE(Game.MustWait) << "the start button can be pressed";
  EXPECT_FALSE(Game.PointerEventBusy);
  EXPECT_EQ(Game.PlayerHandCount, 0);
  EXPECT_EQ(after, 0);
  // Control is already at the main event loop, so the press makes the deal before it returns and
  // the results can be checked straight away.
  ClickButtonToStart();
  EXPECT_FALSE(DealHeldAtStartButton());
  EXPECT_FALSE(Layout.NewGameStartWait);
  EXPECT_FALSE(Layout.AwaitingStart);
  EXPECT_EQ(Game.RoundNumber, 2);
  EXPECT_GT(Game.PlayerHandCount, 0) << "the deal is made";
  EXPECT_EQ(after, 1) << "what follows the deal, once";
  // The step and the pointer event that ended the last round are over: the
  // new round takes the player's moves.
  EXPECT_FALSE(Game.MustWait);
  EXPECT_FALSE(Game.PointerEventBusy);
}

TEST_F(HeldDealTest, AHeldDealIsNeverMadeOnceTheTableIsTakenOrTheGameMovesOn) {
  const struct {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing and change only global
    // state.
    void (*change)();
  } cases[] = {
      {"another game took the table", [] { NoteTableChanged(); }},
      {"the table waits for a new game", [] { AwaitNewGame(); }},
      {"the game moved on", [] { ++Game.GameNumber; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, because the last one raises GameNumber.
    Game.GameNumber = 1;
    Game.RoundNumber = 2;
    int after = 0;
    NewDeal([&after] { ++after; });
    ASSERT_TRUE(DealHeldAtStartButton());
    c.change();
    // The press still ends the hold, but the callback must not run: the deal is dropped, not put
    // off.
    ClickButtonToStart();
    EXPECT_FALSE(DealHeldAtStartButton());
    EXPECT_FALSE(Layout.NewGameStartWait);
    EXPECT_EQ(after, 0) << "nothing of the held deal follows";
  }
}

// A press that comes inside a wait of a step still under way deals only once
// control is back at the main event loop, and nothing when another game has
// taken the table by then.
TEST_F(HeldDealTest, APressInsideAWaitDealsOnlyBackAtTheMainLoop) {
  const struct {
    const char* what;
    bool tableTaken;
  } cases[] = {{"the table stays", false}, {"another game takes the table", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game.GameNumber = 1;
    Game.RoundNumber = 2;
    // The case before may have dealt a hand, and the count read inside the wait must start from 0.
    Game.PlayerHandCount = 0;
    NewDeal();
    ASSERT_TRUE(DealHeldAtStartButton());
    bool pressed = false;
    // Starts at -1, so a press that never came cannot pass for one that dealt nothing.
    int dealtInside = -1;
    // A zero timer fires only once events are processed, which puts the press inside the
    // WaitForEvents call below.
    QTimer::singleShot(0, [&] {
      ClickButtonToStart();
      pressed = true;
      dealtInside = Game.PlayerHandCount;
    });
    // The wait of the step under way, which lets the press in.
    while (!pressed) platform::WaitForEvents(20);
    EXPECT_EQ(dealtInside, 0) << "nothing is dealt inside the wait";
    EXPECT_FALSE(Layout.AwaitingStart) << "the press is taken";
    // The change comes after the press was taken but before its deal has run, so the deal has to
    // look at the table again when its turn comes.
    if (c.tableTaken) NoteTableChanged();
    // A step handed over after the press runs after it.
    bool after = false;
    // Marks the point at which the deal has had its turn. Without it, the case where nothing is
    // dealt would have nothing to wait for.
    RunAtMainLoop([&after] { after = true; });
    while (!after) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(Game.PlayerHandCount > 0, !c.tableTaken);
    EXPECT_FALSE(DealHeldAtStartButton());
  }
}

TEST_F(HeldDealTest, AnAutomaticStartDealsWithoutHolding) {
  // With the option on, NewDeal deals before it returns and no press is needed.
  Options.AutoStart = -1;
  NewDeal();
  EXPECT_FALSE(DealHeldAtStartButton());
  EXPECT_FALSE(Layout.AwaitingStart);
  EXPECT_GT(Game.PlayerHandCount, 0);
}

}  // namespace
