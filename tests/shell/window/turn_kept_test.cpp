// The player's turn in the play is kept the moment the table becomes his,
// so that a game taken up again from its turn file (after a kill, a crash
// or a restart) comes back to that moment and no earlier one: his first
// lead, once both shares are thrown by mouse and the starter cut, keeps the
// discard and the cut; his turn after the computer's Go keeps the card he
// laid before it. Every turn kept is one of its own: a round played by
// mouse in both rule sets, with either side leading, is taken back from the
// end-of-round box's Undo and then a turn at a time through Return To Turn,
// each turn by its own name to the table drawn as the player met it, and
// played on it scores as it did.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/pegboard.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/menu_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "shell/window/menus.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/table_player.h"

namespace {

class TurnKept : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    Options.AutoPegPlay = Options.AutoPegShow = -1;
    Options.NewGameDealCut = 0;
    Options.OpponentSkill = 5;
    Records.PlayerName = "Player";
    Game.PointsGoal = 121;
  }
  int LastLive() const {
    for (int k = Game.PlayerHandCount; k >= 1; --k)
      if (Game.PlayerHand[k] != kEmptySlot) return k;
    return 0;
  }
  int SlotOf(CardCode card) const {
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] == card) return k;
    return 0;
  }
  // The player's live cards, in the hand's order.
  std::vector<CardCode> Held() const {
    std::vector<CardCode> held;
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] != kEmptySlot) held.push_back(Game.PlayerHand[k]);
    return held;
  }
  // A card dragged from its slot onto the table's left part.
  void DragToTable(int slot) {
    const QPoint grip = SlotPoint(slot) - QPoint(Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep, 0);
    Drag(slot, TableLeftPoint() + grip);
    QTest::qWait(1);
  }
  // The game is taken up again from the turn file the table names as its
  // newest, as the next start does after a kill.
  void TakeUpTheNewestTurn() {
    ASSERT_NE(Game.TurnSaved, kNoTurnSaved) << "no turn kept";
    const TurnNumberCode turn = static_cast<TurnNumberCode>(MarkedTurn(Game.TurnSaved));
    // The table moves on meanwhile, as it would before the kill.
    Game.PlayedCount = 0;
    Game.RoundPhase = kPhaseThrow;
    ASSERT_EQ(ReadTurnFileOfThisGame(turn), kBackupRestored);
  }
};

TEST_F(TurnKept, ThePlayersFirstLeadKeepsTheDiscardAndTheCut) {
  // The computer deals the first round: the player leads.
  Game.GameStarter = kPlayerSide;
  StackDeal({Card(1, 1), Card(2, 1), Card(1, 2), Card(2, 2), Card(1, 13), Card(2, 13)},
            {Card(1, 3), Card(2, 3), Card(1, 4), Card(2, 4), Card(1, 5), Card(2, 5)});
  ASSERT_TRUE(DealAtTheStartLabel());
  QTest::qWait(1);
  ASSERT_EQ(Game.RoundPhase, kPhaseThrow);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerThrows);
  ASSERT_EQ(Game.RoundStarter, kPlayerSide) << "the player leads this round";
  DragToTable(LastLive());
  DragToTable(LastLive());
  ASSERT_EQ(Game.RoundPhase, kPhasePlay);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerActs);
  ASSERT_EQ(Game.PlayedCount, 0) << "the player is about to lead";
  const std::vector<CardCode> hand = Held();
  const CardCode starter = Game.Stock[Game.StockIndex];
  ASSERT_EQ(hand.size(), 4u);

  EXPECT_EQ(Game.TurnSaved, kTurnFirstLead) << "the lead is kept as a turn of its own";
  EXPECT_EQ(Game.PreviousTurnSaved, kTurnThrow) << "the discard's turn is kept beside it";
  ASSERT_NO_FATAL_FAILURE(TakeUpTheNewestTurn());
  EXPECT_EQ(Game.RoundPhase, kPhasePlay) << "not the discard again";
  EXPECT_EQ(Held(), hand) << "the four cards kept, none thrown back";
  EXPECT_EQ(Game.Stock[Game.StockIndex], starter) << "the same starter";
  EXPECT_EQ(Game.PlayedCount, 0);
  EXPECT_EQ(DescribeTurnOfGame(kTurnFirstLead), "First Lead");
}

TEST_F(TurnKept, ThePlayersTurnAfterTheComputersGoKeepsHisLastCard) {
  // The computer led the ten of hearts, the player answered with the ten of
  // clubs; he lays his nine for 29, the computer's king, queen and three
  // cannot go, and the player still holds his ace.
  StackDeal({Card(3, 9), Card(2, 1), Card(1, 10), Card(1, 2)}, {Card(4, 10), Card(2, 13), Card(2, 12), Card(1, 3)});
  Playing({});
  Game.PlayedCount = 2;
  Game.PlayedPile[1] = static_cast<CardCode>(Card(4, 10) + 1);
  Game.PlayedPile[2] = static_cast<CardCode>(Card(1, 10) + 2);
  Hand({Card(3, 9), Card(2, 1), kEmptySlot, Card(1, 2)});
  Game.OpponentHandCount = 4;
  Game.OpponentHand[1] = kEmptySlot;
  Game.OpponentHand[2] = Card(2, 13);
  Game.OpponentHand[3] = Card(2, 12);
  Game.OpponentHand[4] = Card(1, 3);
  Game.OpponentLiveCards = 3;
  Game.OpponentCardsUsed = 1;
  Game.PlayerCribCards[1] = Card(1, 12);
  Game.PlayerCribCards[2] = Card(1, 13);
  Game.OpponentCribCards[1] = Card(3, 12);
  Game.OpponentCribCards[2] = Card(3, 13);
  Game.RoundStarter = kOpponentSide;
  Game.StockIndex = 9;
  Game.StockSize = 52;

  const QPoint nine = SlotPoint(SlotOf(Card(3, 9)));
  Press(nine);
  Release(nine);
  QTest::mouseDClick(form->PlayerArea, Qt::LeftButton, {}, nine);
  QTest::qWait(1);
  ASSERT_EQ(Game.PlayedCount, 3) << "the nine laid, the computer's Go";
  ASSERT_EQ(DiscardPoints(), 29);
  ASSERT_TRUE(Game.OpponentSaidGo);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerActs);

  EXPECT_EQ(Game.TurnSaved, 4) << "the player's turn at count 29 is kept";
  ASSERT_NO_FATAL_FAILURE(TakeUpTheNewestTurn());
  EXPECT_EQ(Game.PlayedCount, 3) << "the nine stays on the pile";
  EXPECT_EQ(DiscardPoints(), 29);
  EXPECT_EQ(Held(), (std::vector<CardCode>{Card(2, 1), Card(1, 2)}));
  EXPECT_TRUE(Game.OpponentSaidGo);

  // He plays on from there: the ace for 30, and the two cannot go.
  const QPoint ace = SlotPoint(SlotOf(Card(2, 1)));
  Press(ace);
  Release(ace);
  QTest::mouseDClick(form->PlayerArea, Qt::LeftButton, {}, ace);
  QTest::qWait(1);
  EXPECT_EQ(Game.PlayedCount, 4);
  EXPECT_EQ(DiscardPoints(), 30);
}

// A turn the player met: the name it is kept under and the table as drawn.
struct MetTurn {
  QString name;
  QString state;
  QImage opponent, pile, board, stock;
};

// The two sides' choices in a round: the rule set and who leads.
struct RoundCase {
  bool fiveCards;
  bool playerLeads;
  std::string Name() const {
    return std::string(fiveCards ? "five cards to 61" : "six cards to 121") +
           (playerLeads ? ", the player leads" : ", the computer leads");
  }
};

class EveryTurnKept : public TurnKept {
 protected:
  void SetUp() override {
    TurnKept::SetUp();
    Options.ShowOpponentFaceUp = Options.OpponentFaceUp = 0;
    Options.PlayMuggins = 0;
  }
  void Rules(const RoundCase& c) {
    Options.Deal5 = c.fiveCards ? -1 : 0;
    Options.Deal6 = c.fiveCards ? 0 : -1;
    Options.Game61 = c.fiveCards ? -1 : 0;
    Options.Game121 = c.fiveCards ? 0 : -1;
    Game.PointsGoal = static_cast<std::int16_t>(c.fiveCards ? 61 : 121);
    Game.GameStarter = c.playerLeads ? kPlayerSide : kOpponentSide;
  }
  // The table as it is drawn: its state as the drawing reads it, and the
  // pixels of the computer's hand, the pile, the pegboard and the stock.
  MetTurn Drawn() const {
    QCoreApplication::processEvents();
    MetTurn t;
    QStringList held, opponent;
    for (int k = 1; k <= Game.PlayerHandCount; ++k)
      if (Game.PlayerHand[k] != kEmptySlot) held << QString::number(Game.PlayerHand[k]);
    for (int k = 1; k <= Game.OpponentHandCount; ++k)
      if (Game.OpponentHand[k] != kEmptySlot) opponent << QString::number(Game.OpponentHand[k]);
    QStringList pile;
    for (int k = 1; k <= Game.PlayedCount; ++k) pile << QString::number(Game.PlayedPile[k]);
    t.state =
        QString("phase %1 pile %2 count %3 hand %4 computer %5 face %6 starter %7 shown %8/%9 pegs %10/%11 %12/%13")
            .arg(Game.RoundPhase)
            .arg(pile.join(','))
            .arg(DiscardPoints())
            .arg(held.join(','), opponent.join(','))
            .arg(Options.OpponentFaceUp ? "up" : "down")
            .arg(Game.Stock[Game.StockIndex])
            .arg((form->DeckBox->isVisible() ? (Layout.DeckFaceUp ? "face at " : "back at ") : "none at ") +
                 QString("%1,%2").arg(form->DeckBox->x()).arg(form->DeckBox->y()))
            .arg(form->Upcard->isVisible() ? "upcard" : "-")
            .arg(Game.PlayerBackPeg)
            .arg(Game.PlayerFrontPeg)
            .arg(Game.OpponentBackPeg)
            .arg(Game.OpponentFrontPeg);
    // The computer's whole area, where its spread stands, and the whole
    // stock, its rounded corners over the ground it stands on.
    t.opponent = form->OpponentArea->grab().toImage();
    t.pile = form->DiscardArea->grab().toImage();
    t.board = form->Pegboard->grab().toImage();
    if (form->DeckBox->isVisible()) t.stock = form->DeckBox->grab().toImage();
    return t;
  }
  static void ExpectSameTable(const MetTurn& now, const MetTurn& met) {
    EXPECT_EQ(now.state.toStdString(), met.state.toStdString()) << "the table of " << met.name.toStdString();
    EXPECT_TRUE(now.opponent == met.opponent) << "the computer's hand as drawn at " << met.name.toStdString();
    EXPECT_TRUE(now.pile == met.pile) << "the pile as drawn at " << met.name.toStdString();
    EXPECT_TRUE(now.board == met.board) << "the pegboard as drawn at " << met.name.toStdString();
    EXPECT_TRUE(now.stock == met.stock) << "the stock as drawn at " << met.name.toStdString();
  }

  // Plays the round on, the player laying the first card that may go, and
  // notes each turn he meets; the end-of-round box is answered by a click
  // on its button where it is drawn. Returns the round's points as the box
  // showed them.
  QString PlayToTheBox(std::vector<MetTurn>& met, const char* button) {
    QString points;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || box->objectName() != "EndRnd" || !points.isEmpty()) return;
      points = QString("%1/%2").arg(Game.PlayerRoundPoints).arg(Game.OpponentRoundPoints);
      QPushButton* b = box->findChild<QPushButton*>(button);
      if (!b || !b->isVisible()) {
        ADD_FAILURE() << "no button " << button << " in the box";
        b = box->findChild<QPushButton*>("Command1");
      }
      QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    });
    watch.start(5);
    for (int tries = 0; tries < 2000 && points.isEmpty(); ++tries) {
      const bool throwing = Game.PlayStatus == kStatusPlayerThrows && Game.RoundPhase == kPhaseThrow;
      const bool playing = Game.PlayStatus == kStatusPlayerActs && Game.RoundPhase == kPhasePlay;
      if (Game.MustWait || Game.CardActionBusy || Game.PointerEventBusy || (!throwing && !playing)) {
        QTest::qWait(1);
        continue;
      }
      // The second card of the throw is no turn of its own; a turn after the
      // player's own Go is none he is asked.
      if (!(throwing && Game.PlayerCribCount > 0) && !(playing && Game.PlayerSaidGo)) {
        MetTurn t = Drawn();
        t.name = DescribeTurnNumber(KeptTurnNow());
        EXPECT_EQ(MarkedTurn(Game.TurnSaved), KeptTurnNow()) << t.name.toStdString() << " is kept";
        // After both sides' Go the player leads the next count with as many
        // cards laid as at his Go: a turn of its own, never the one before.
        for (const MetTurn& before : met) EXPECT_NE(before.name, t.name) << "a turn met twice";
        met.push_back(t);
      }
      table_player::PlayFirstCard(*form, playing);
      QTest::qWait(1);
    }
    EXPECT_FALSE(points.isEmpty()) << "the round came to no end";
    return points;
  }

  // Opens Return To Turn from the Player menu and chooses the entry at
  // index with the keyboard, then OK where it is drawn. Returns the entries.
  QStringList ReturnTo(int index) {
    ClickmenuPlayer();
    EXPECT_TRUE(ItemEnabled("menuReturnTurn")) << "Undo Previous Turn is offered";
    QStringList listed;
    SetRecordWindowDriver([&](QDialog& window) {
      auto& restart = static_cast<RestartForm&>(window);
      EXPECT_EQ(restart.windowTitle(), QString("Return Round %1 To...").arg(Game.RoundNumber));
      for (int i = 0; i < restart.Combo1->count(); ++i) listed << restart.Combo1->itemText(i);
      restart.Combo1->setFocus();
      for (int i = 0; i < index; ++i) QTest::keyClick(restart.Combo1, Qt::Key_Down);
      EXPECT_EQ(restart.Combo1->currentIndex(), index);
      QTest::mouseClick(restart.Command1, Qt::LeftButton, {}, restart.Command1->rect().center());
    });
    ClickmenuReturnTurn();
    SetRecordWindowDriver({});
    return listed;
  }
  static QStringList NamesBefore(const std::vector<MetTurn>& met, size_t end) {
    QStringList names;
    for (size_t k = end; k-- > 0;) names << met[k].name;
    return names;
  }
};

TEST_F(EveryTurnKept, EachTurnOfARoundComesBackByItsOwnNameToTheTableAsItWasDrawn) {
  for (const RoundCase c :
       {RoundCase{false, true}, RoundCase{false, false}, RoundCase{true, true}, RoundCase{true, false}}) {
    SCOPED_TRACE(c.Name());
    ASSERT_NO_FATAL_FAILURE(Rules(c));
    StackDeal({Card(1, 1), Card(2, 10), Card(1, 11), Card(2, 12), Card(1, 13), Card(3, 9)},
              {Card(1, 3), Card(2, 7), Card(1, 8), Card(2, 9), Card(3, 10), Card(4, 12)});
    Game.GameNumber = 1;
    Game.RoundNumber = 1;
    Game.PlayerScore = Game.OpponentScore = 0;
    Game.PlayerFrontPeg = Game.PlayerBackPeg = Game.OpponentFrontPeg = Game.OpponentBackPeg = 0;
    ASSERT_TRUE(DealAtTheStartLabel());
    QTest::qWait(1);
    ASSERT_EQ(Game.RoundStarter, c.playerLeads ? kPlayerSide : kOpponentSide);

    // The round played out; the end-of-round box's Undo brings back the
    // player's last turn with the computer's cards face down.
    std::vector<MetTurn> met;
    const QString points = PlayToTheBox(met, "Command3");
    ASSERT_GE(met.size(), 3u);
    EXPECT_EQ(met[0].name, "Crib Discard");
    if (c.playerLeads) {
      EXPECT_EQ(met[1].name, "First Lead");
    }
    for (const MetTurn& t : met) EXPECT_EQ(t.state.count("face down"), 1) << t.state.toStdString();
    ExpectSameTable(Drawn(), met.back());

    // A turn at a time back to the discard: each list names every turn
    // before, once, newest first; the newest goes back to its table.
    for (size_t k = met.size() - 1; k >= 1; --k) {
      SCOPED_TRACE("back from " + met[k].name.toStdString());
      EXPECT_EQ(ReturnTo(0), NamesBefore(met, k));
      ExpectSameTable(Drawn(), met[k - 1]);
    }

    // Played on from the discard, the round meets the same turns and scores
    // the same; from its last turn the list's last entry goes straight back
    // to the discard.
    std::vector<MetTurn> again;
    EXPECT_EQ(PlayToTheBox(again, "Command3"), points) << "the round's points";
    ASSERT_EQ(again.size(), met.size());
    for (size_t k = 0; k < met.size(); ++k) {
      EXPECT_EQ(again[k].name, met[k].name);
      ExpectSameTable(again[k], met[k]);
    }
    EXPECT_EQ(ReturnTo(int(met.size()) - 2), NamesBefore(met, met.size() - 1));
    ExpectSameTable(Drawn(), met[0]);
  }
}

}  // namespace
