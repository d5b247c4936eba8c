// The player's turn in the play is kept the moment the table becomes his,
// so that a game taken up again from its turn file (after a kill, a crash
// or a restart) comes back to that moment and no earlier one: his first
// lead, once both shares are thrown by mouse and the starter cut, keeps the
// discard and the cut; his turn after the computer's Go keeps the card he
// laid before it. Every turn kept is one of its own: a round played by
// mouse in both rule sets, with either side leading, is taken back from the
// end-of-round box's Undo and then a turn at a time through Return To Turn,
// each turn by its own name to the table drawn as the player met it (his
// hand and the claim buttons among it), and played on it scores as it did;
// the next start, after a kill or after the window's close, draws the turn
// it takes up as he met it too.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/status_codes.h"
#include "rules/scoring/pegboard.h"
#include "shell/app/entry.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/menu_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "shell/window/menus.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/shell/window/started_game.h"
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
  Release(nine);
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
  Release(ace);
  QTest::qWait(1);
  EXPECT_EQ(Game.PlayedCount, 4);
  EXPECT_EQ(DiscardPoints(), 30);
}

// A turn the player met: the name it is kept under and the table as drawn.
struct MetTurn {
  QString name;
  QString state;
  QImage opponent, pile, board, stock;
  // The player's hand, and the claim buttons' box with the buttons it
  // shows (caption, and "(grey)" when it cannot be pressed).
  QImage hand, row;
  QString claims;
  // Where the hand's first card is drawn, for the figures of a fault.
  int firstCardX = -1;
};

// The table as it is drawn: its state as the drawing reads it, and the
// pixels of the computer's hand, the pile, the pegboard, the stock, the
// player's hand and the claim buttons.
MetTurn DrawnTable(MainForm& form) {
  QCoreApplication::processEvents();
  MetTurn t;
  QStringList held, opponent;
  for (int k = 1; k <= Game.PlayerHandCount; ++k)
    if (Game.PlayerHand[k] != kEmptySlot) held << QString::number(Game.PlayerHand[k]);
  for (int k = 1; k <= Game.OpponentHandCount; ++k)
    if (Game.OpponentHand[k] != kEmptySlot) opponent << QString::number(Game.OpponentHand[k]);
  QStringList pile;
  for (int k = 1; k <= Game.PlayedCount; ++k) pile << QString::number(Game.PlayedPile[k]);
  t.state = QString("phase %1 pile %2 count %3 hand %4 computer %5 face %6 starter %7 shown %8/%9 pegs %10/%11 %12/%13")
                .arg(Game.RoundPhase)
                .arg(pile.join(','))
                .arg(DiscardPoints())
                .arg(held.join(','), opponent.join(','))
                .arg(Options.OpponentFaceUp ? "up" : "down")
                .arg(Game.Stock[Game.StockIndex])
                .arg((form.DeckBox->isVisible() ? (Layout.DeckFaceUp ? "face at " : "back at ") : "none at ") +
                     QString("%1,%2").arg(form.DeckBox->x()).arg(form.DeckBox->y()))
                .arg(form.Upcard->isVisible() ? "upcard" : "-")
                .arg(Game.PlayerBackPeg)
                .arg(Game.PlayerFrontPeg)
                .arg(Game.OpponentBackPeg)
                .arg(Game.OpponentFrontPeg);
  // The computer's whole area, where its spread stands, and the whole
  // stock, its rounded corners over the ground it stands on.
  t.opponent = form.OpponentArea->grab().toImage();
  t.pile = form.DiscardArea->grab().toImage();
  t.board = form.Pegboard->grab().toImage();
  if (form.DeckBox->isVisible()) t.stock = form.DeckBox->grab().toImage();
  t.hand = form.PlayerArea->grab().toImage();
  for (int k = 1; k <= Game.PlayerHandCount && t.firstCardX < 0; ++k)
    if (Game.PlayerHand[k] != kEmptySlot) t.firstCardX = Layout.PlayerSpreadLeft + (k - 1) * Layout.PlayerCardStep;
  // The claim buttons' box counts where it is in sight: it waits below the
  // window while it holds no button.
  if (form.picScoreButts->isVisible() && form.picScoreButts->y() < form.Client->height()) {
    t.row = form.picScoreButts->grab().toImage();
    QStringList claims;
    for (int k = 0; k <= 5; ++k) {
      const QPushButton* button = form.cmdScore[k];
      if (button->isVisibleTo(form.picScoreButts) && button->x() >= 0)
        claims << button->text() + (button->isEnabled() ? "" : " (grey)");
    }
    t.claims = claims.join(" | ");
  }
  return t;
}

void ExpectSameTable(const MetTurn& now, const MetTurn& met) {
  const std::string at = met.name.toStdString();
  EXPECT_EQ(now.state.toStdString(), met.state.toStdString()) << "the table of " << at;
  EXPECT_TRUE(now.opponent == met.opponent) << "the computer's hand as drawn at " << at;
  EXPECT_TRUE(now.pile == met.pile) << "the pile as drawn at " << at;
  EXPECT_TRUE(now.board == met.board) << "the pegboard as drawn at " << at;
  EXPECT_TRUE(now.stock == met.stock) << "the stock as drawn at " << at;
  EXPECT_TRUE(now.hand == met.hand) << "the player's hand as drawn at " << at << ": its first card at x "
                                    << now.firstCardX << ", at " << met.firstCardX << " as met";
  EXPECT_EQ(now.claims.toStdString(), met.claims.toStdString()) << "the claim buttons at " << at;
  EXPECT_TRUE(now.row == met.row) << "the claim buttons as drawn at " << at;
}

// The player of a round: the first card that may go at each of his turns,
// and Go when none may, said with the claim buttons' "Go" or by taking the
// hint, whose "Do It" the box's default answers.
struct RoundPlayer {
  MainForm& form;
  bool goByHint = false;

  static bool Busy() { return Game.MustWait || Game.CardActionBusy || Game.PointerEventBusy; }
  static bool Throwing() { return Game.PlayStatus == kStatusPlayerThrows && Game.RoundPhase == kPhaseThrow; }
  static bool Playing() { return Game.PlayStatus == kStatusPlayerActs && Game.RoundPhase == kPhasePlay; }
  // The player is about to act at a turn of his own: the second card of
  // the throw is none, nor is a turn after his own Go, which he is not asked.
  static bool AtATurn() {
    return !Busy() && ((Throwing() && Game.PlayerCribCount == 0) || (Playing() && !Game.PlayerSaidGo));
  }
  void Move() const {
    const bool playing = Playing();
    if (playing && goByHint && !PlayerCardFits())
      ClickStatusElement(form, kBarHintButton);
    else
      table_player::PlayFirstCard(form, playing);
    QTest::qWait(1);
  }
  // Plays on until the turn of that name comes to the player, and notes
  // it as drawn; a turn with no name when the round never reaches it.
  MetTurn PlayTo(const QString& name) const {
    for (int tries = 0; tries < 2000; ++tries) {
      if (Busy() || (!Throwing() && !Playing())) {
        QTest::qWait(1);
        continue;
      }
      if (AtATurn() && DescribeTurnNumber(KeptTurnNow()) == name) {
        MetTurn t = DrawnTable(form);
        t.name = name;
        return t;
      }
      Move();
    }
    ADD_FAILURE() << "the round never came to " << name.toStdString();
    return {};
  }
};

// The cards of a round: the player's and the computer's as dealt.
struct Deal {
  std::vector<CardCode> player, opponent;
};

// The turns that a case puts back by Return To Turn straight from the
// round's last turn, newest first: the discard alone, or the player's turns
// after one card, at the lead after both said Go and after two cards.
const QStringList kOnlyTheDiscard{"Crib Discard"};
const QStringList kPlayersTurns{"Card Play 5", "Lead After Card Play 3", "Card Play 3"};

// A round of each rule set and either leader as the first cards fall; and
// one whose player, having laid one card, cannot go at a count of 25 and
// says Go by taking the hint, whereupon the computer cannot go either and
// he leads the next count: his turns after one card, after two and that
// lead are put back by Return To Turn, with his points declared by
// himself or pegged by the game.
struct RoundCase {
  bool fiveCards;
  bool playerLeads;
  bool declares = false;
  bool goByHint = false;
  QStringList returnedTo = kOnlyTheDiscard;
  std::string Name() const {
    return std::string(fiveCards ? "five cards to 61" : "six cards to 121") +
           (playerLeads ? ", the player leads" : ", the computer leads") +
           (declares ? ", the player declares" : ", the game pegs") + (goByHint ? ", Go by the hint" : "");
  }
};

const Deal kFirstCards{{Card(1, 1), Card(2, 10), Card(1, 11), Card(2, 12), Card(1, 13), Card(3, 9)},
                       {Card(1, 3), Card(2, 7), Card(1, 8), Card(2, 9), Card(3, 10), Card(4, 12)}};
// The player keeps four tens; the computer leads its six, then a nine to 25.
const Deal kGoAtTwentyFive{{Card(1, 1), Card(1, 2), Card(3, 10), Card(1, 11), Card(3, 12), Card(1, 13)},
                           {Card(2, 1), Card(2, 9), Card(4, 9), Card(1, 9), Card(3, 6), Card(4, 13)}};

class EveryTurnKept : public TurnKept {
 protected:
  void SetUp() override {
    TurnKept::SetUp();
    Options.ShowOpponentFaceUp = Options.OpponentFaceUp = 0;
    Options.PlayMuggins = 0;
    Options.OpportunityTrap = 0;
  }
  void Rules(const RoundCase& c) {
    Options.Deal5 = c.fiveCards ? -1 : 0;
    Options.Deal6 = c.fiveCards ? 0 : -1;
    Options.Game61 = c.fiveCards ? -1 : 0;
    Options.Game121 = c.fiveCards ? 0 : -1;
    Options.AutoPegPlay = c.declares ? 0 : -1;
    Game.PointsGoal = static_cast<std::int16_t>(c.fiveCards ? 61 : 121);
    Game.GameStarter = c.playerLeads ? kPlayerSide : kOpponentSide;
  }
  MetTurn Drawn() const { return DrawnTable(*form); }

  // Plays the round on, noting each turn the player meets; the end-of-round
  // box is answered by a click on its button where it is drawn. Returns the
  // round's points as the box showed them.
  QString PlayToTheBox(std::vector<MetTurn>& met, const char* button, bool goByHint) {
    const RoundPlayer player{*form, goByHint};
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
      if (RoundPlayer::Busy() || (!RoundPlayer::Throwing() && !RoundPlayer::Playing())) {
        QTest::qWait(1);
        continue;
      }
      if (RoundPlayer::AtATurn()) {
        MetTurn t = Drawn();
        t.name = DescribeTurnNumber(KeptTurnNow());
        EXPECT_EQ(MarkedTurn(Game.TurnSaved), KeptTurnNow()) << t.name.toStdString() << " is kept";
        // After both sides' Go the player leads the next count with as many
        // cards laid as at his Go: a turn of its own, never the one before.
        for (const MetTurn& before : met) EXPECT_NE(before.name, t.name) << "a turn met twice";
        met.push_back(t);
      }
      player.Move();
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
  static size_t IndexOf(const std::vector<MetTurn>& met, const QString& name) {
    for (size_t k = 0; k < met.size(); ++k)
      if (met[k].name == name) return k;
    ADD_FAILURE() << "no turn " << name.toStdString() << " met";
    return 0;
  }
};

TEST_F(EveryTurnKept, EachTurnOfARoundComesBackByItsOwnNameToTheTableAsItWasDrawn) {
  struct Played {
    RoundCase round;
    Deal deal;
  };
  for (const Played& p :
       {Played{{false, true}, kFirstCards}, Played{{false, false}, kFirstCards}, Played{{true, true}, kFirstCards},
        Played{{true, false}, kFirstCards}, Played{{false, false, true, true, kPlayersTurns}, kGoAtTwentyFive},
        Played{{false, false, false, true, kPlayersTurns}, kGoAtTwentyFive}}) {
    const RoundCase& c = p.round;
    SCOPED_TRACE(c.Name());
    ASSERT_NO_FATAL_FAILURE(Rules(c));
    StackDeal(p.deal.player, p.deal.opponent);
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
    const QString points = PlayToTheBox(met, "Command3", c.goByHint);
    ASSERT_GE(met.size(), 3u);
    EXPECT_EQ(met[0].name, "Crib Discard");
    if (c.playerLeads) {
      EXPECT_EQ(met[1].name, "First Lead");
    }
    for (const MetTurn& t : met) EXPECT_EQ(t.state.count("face down"), 1) << t.state.toStdString();
    ExpectSameTable(Drawn(), met.back());

    // A turn at a time back to the discard (Undo Previous Turn): each list
    // names every turn before, once, newest first; the newest goes back to
    // its table.
    for (size_t k = met.size() - 1; k >= 1; --k) {
      SCOPED_TRACE("back from " + met[k].name.toStdString());
      EXPECT_EQ(ReturnTo(0), NamesBefore(met, k));
      ExpectSameTable(Drawn(), met[k - 1]);
    }

    // Played on from the discard, the round meets the same turns and scores
    // the same; from its last turn Return To Turn goes straight back to
    // each turn the case names, the round played on again after each.
    std::vector<MetTurn> again;
    EXPECT_EQ(PlayToTheBox(again, "Command3", c.goByHint), points) << "the round's points";
    ASSERT_EQ(again.size(), met.size());
    for (size_t k = 0; k < met.size(); ++k) {
      EXPECT_EQ(again[k].name, met[k].name);
      ExpectSameTable(again[k], met[k]);
    }
    for (const QString& name : c.returnedTo) {
      SCOPED_TRACE("straight back to " + name.toStdString());
      const size_t k = IndexOf(met, name);
      EXPECT_EQ(ReturnTo(int(met.size() - 2 - k)), NamesBefore(met, met.size() - 1));
      ExpectSameTable(Drawn(), met[k]);
      if (name == c.returnedTo.back()) break;
      std::vector<MetTurn> on(met.begin(), met.begin() + long(k));
      EXPECT_EQ(PlayToTheBox(on, "Command3", c.goByHint), points);
    }
  }
}

// The next start takes the game up where the player last found it: from the
// newest turn file after a run that ended without a save (killed, or the
// machine off), from the game saved at the end after the player closed the
// window. The player's hand and the claim buttons are drawn as he found
// them, with his points declared by himself or pegged by the game.
class TakenUpByTheNextStart : public StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    QuickPlay();
    // The game taken up at the start, nothing dealt by itself; the rules
    // of the six-card game, the show pegged by the game; quiet and quick.
    const std::pair<const char*, int> settings[] = {
        {"AutoRestore", -1},     {"AutoStart", 0},       {"NewGameDealCut", 0}, {"ShowTipOfTheDay", 0},
        {"NoStartReminder", -1}, {"NoAnimation", -1},    {"QuickDeal", -1},     {"QuickDisplay", -1},
        {"SpeechModeType", 0},   {"SoundEnabled", 0},    {"MusicEnabled", 0},   {"OpponentSkill", 5},
        {"PlayMuggins", 0},      {"OpportunityTrap", 0}, {"Deal6", -1},         {"Game121", -1},
        {"AutoPegShow", -1}};
    for (const auto& [name, value] : settings) Player(name, value);
    RegistryWrite("Duravozo", "LastPlayer", "Player");
  }
  static void Player(const char* name, const QVariant& value) { RegistryWrite("Duravozo\\Player", name, value); }

  // A start of its own after a run that ended without a word: every state
  // of the program as a new process finds it, over the same folders, and
  // the running state that run left behind.
  void StartAgain() {
    SetTheMainForm(nullptr);
    form.reset();
    const QString install = App.InstallFolder, program = App.ProgramFolder, appData = App.AppDataFolder,
                  userFiles = App.UserFilesFolder;
    ResetAllState();
    App.InstallFolder = install;
    App.ProgramFolder = program;
    App.AppDataFolder = appData;
    App.UserFilesFolder = userFiles;
    RegistryWrite("", "RunState", 1);
    RegistryWrite("Duravozo", "LastExitOK", -1);
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
    Start();
  }
};

TEST_F(TakenUpByTheNextStart, TheHandAndTheClaimButtonsAreDrawnAsTheTurnWasMet) {
  struct Resumed {
    QString turn;
    bool declares;
    bool closed;  // the window closed by the player, else the run killed
  };
  for (const Resumed& r : {Resumed{"Card Play 3", true, false}, Resumed{"Lead After Card Play 3", true, false},
                           Resumed{"Card Play 5", true, false}, Resumed{"Card Play 3", false, false},
                           Resumed{"Lead After Card Play 3", false, false}, Resumed{"Card Play 5", false, false},
                           Resumed{"Card Play 3", true, true}, Resumed{"Lead After Card Play 3", false, true},
                           Resumed{"Card Play 5", true, true}}) {
    SCOPED_TRACE(r.turn.toStdString() + (r.declares ? ", the player declares" : ", the game pegs") +
                 (r.closed ? ", the window closed" : ", the run killed"));
    Player("AutoPegPlay", r.declares ? 0 : -1);
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Layout.AwaitingStart) << "no game in progress";
    Game.GameStarter = kOpponentSide;
    StackTheDeal(kGoAtTwentyFive.player, kGoAtTwentyFive.opponent);
    ASSERT_TRUE(DealAtTheStartLabel(*form));
    const MetTurn met = RoundPlayer{*form, true}.PlayTo(r.turn);
    ASSERT_FALSE(met.name.isEmpty());

    if (r.closed) {
      bool refused = false;
      form->Form_QueryUnload(refused, kCloseByUser);
      ASSERT_FALSE(refused);
    }
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    EXPECT_TRUE(Game.ResumedAtStart);
    if (r.closed) {
      EXPECT_EQ(Game.ResumeNote, "") << "the saved game taken up, not a turn file";
    } else {
      EXPECT_EQ(Game.ResumeNote.section(" of round", 0, 0), "Resumed at " + r.turn);
    }
    MetTurn now = DrawnTable(*form);
    now.name = r.turn;
    ExpectSameTable(now, met);
    // The next case starts from no game at all.
    QFile::remove(App.UserFilesFolder + "/player.cbk");
    for (const QString& f : QDir(App.AppDataFolder + "/Turn Data").entryList(QDir::Files))
      QFile::remove(App.AppDataFolder + "/Turn Data/" + f);
  }
}

// After a run killed at a turn whose claim buttons the player may press,
// the next start takes the game up there; played on, a turn put back by
// Return To Turn is drawn as the player met it before the kill, its claim
// buttons among it: none of them marked as having the keyboard, which the
// player never gave one.
TEST_F(TakenUpByTheNextStart, ATurnPutBackAfterTheStartIsDrawnAsItWasMetBeforeTheKill) {
  Player("AutoPegPlay", 0);
  for (const QString& turn : {QString("Card Play 3"), QString("Lead After Card Play 3")}) {
    SCOPED_TRACE(turn.toStdString());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Layout.AwaitingStart) << "no game in progress";
    Game.GameStarter = kOpponentSide;
    StackTheDeal(kGoAtTwentyFive.player, kGoAtTwentyFive.opponent);
    ASSERT_TRUE(DealAtTheStartLabel(*form));
    const MetTurn met = RoundPlayer{*form, true}.PlayTo(turn);
    ASSERT_FALSE(met.name.isEmpty());
    ASSERT_NE(met.claims, "") << "the claim buttons are up";

    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_EQ(Game.ResumeNote.section(" of round", 0, 0), "Resumed at " + turn);
    const RoundPlayer player{*form, true};
    ASSERT_FALSE(player.PlayTo("Card Play 5").name.isEmpty());
    // Return To Turn from the Player menu, the turn chosen with the keyboard
    // and OK clicked where it is drawn.
    QStringList listed;
    SetRecordWindowDriver([&](QDialog& window) {
      auto& restart = static_cast<RestartForm&>(window);
      for (int i = 0; i < restart.Combo1->count(); ++i) listed << restart.Combo1->itemText(i);
      restart.Combo1->setFocus();
      while (restart.Combo1->currentText() != turn && restart.Combo1->currentIndex() + 1 < restart.Combo1->count())
        QTest::keyClick(restart.Combo1, Qt::Key_Down);
      QTest::mouseClick(restart.Command1, Qt::LeftButton, {}, restart.Command1->rect().center());
    });
    ClickMenuItem("menuPlayer", "menuReturnTurn");
    SetRecordWindowDriver({});
    ASSERT_TRUE(listed.contains(turn)) << listed.join(" / ").toStdString();
    // The list gone, the game's window is the player's again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    MetTurn now = DrawnTable(*form);
    now.name = turn;
    ExpectSameTable(now, met);
    if (now.row.size() == met.row.size()) {
      int differ = 0;
      for (int y = 0; y < met.row.height(); ++y)
        for (int x = 0; x < met.row.width(); ++x) differ += now.row.pixel(x, y) != met.row.pixel(x, y);
      const QWidget* keyboard = QApplication::focusWidget();
      EXPECT_EQ(differ, 0) << "pixels of the claim buttons' box that differ from the turn as met; the keyboard on "
                           << (keyboard ? keyboard->objectName() : QString("nothing")).toStdString();
    }
    QFile::remove(App.UserFilesFolder + "/player.cbk");
    for (const QString& f : QDir(App.AppDataFolder + "/Turn Data").entryList(QDir::Files))
      QFile::remove(App.AppDataFolder + "/Turn Data/" + f);
  }
}

}  // namespace
