// The end-of-round box clicked where its buttons are drawn: OK and Details
// stop a remark when the player chose that speech stops when he acts,
// Details puts the pointer back on OK, Replay and Undo move the pointer as
// after any closed box; and, answered by voice, the box keeps listening
// after its Details box has come and gone; and a resize while the box is up
// draws the table as it stood when the round ended.

#include "shell/app/end_round_box.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/wave_out.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_end.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/shell_control.h"
#include "rules/scoring/pegboard.h"
#include "shell/app/dialog_form.h"
#include "shell/app/entry.h"
#include "shell/app/message_dialog.h"
#include "shell/commands/player_commands.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/display/display_state.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/keyboard_walk.h"

namespace {

class EndRoundBoxTest : public PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    // A speaker that holds each remark for its length.
    auto sink = std::make_unique<platform::RecordingWaveSink>(1.0, 1);
    sink_ = sink.get();
    platform::InstallWaveSink(std::move(sink));
    App.WaveDevicePresent = true;
    App.InstallFolder = DURAVOZO_DATA_DIR;
    Records.PlayerName = "Andy";
    CheckEngines();
    ReadSpeechRegistry();
    Game.RoundNumber = 3;
  }

  // Shows the box as the end of a round does, runs the step while it is up,
  // and returns the choice that closed it.
  int WithTheBox(const std::function<void(QDialog&)>& step) {
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "EndRnd" && w->isVisible()) {
          auto* box = static_cast<QDialog*>(w);
          step(*box);
          // A step that leaves the box open closes it with OK.
          if (box->isVisible()) QTest::mouseClick(Button(*box, "Command1"), Qt::LeftButton);
          return;
        }
      ADD_FAILURE() << "the box was not shown";
    });
    return Shell().ShowEndRoundBox("End Of Round  3", "You lead (10 vs. 8)", true, "Replay", [this](int role) {
      chosen << role;
      if (role == kEndRoundDetails) {
        Keeper().ShowRoundDetails();
        return false;
      }
      return role != kEndRoundReplay || ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 1, "Restart Round 3") == 1;
    });
  }
  static QPushButton* Button(QDialog& box, const char* name) { return box.findChild<QPushButton*>(name); }
  static QPoint Centre(QPushButton* b) { return b->mapToGlobal(b->rect().center()); }

  platform::RecordingWaveSink* sink_ = nullptr;
  QList<int> chosen;
};

TEST_F(EndRoundBoxTest, OkAndDetailsStopARemarkWhenThePlayerAskedIt) {
  for (const char* button : {"Command1", "Command4"}) {
    for (const Flag16 interrupt : {Flag16(0), Flag16(-1)}) {
      SCOPED_TRACE(std::string(button) + (interrupt ? " with" : " without") + " Stop when interrupted");
      Options.SpeechInterrupt = interrupt;
      bool speakingBefore = false, speakingAfter = false;
      WithTheBox([&](QDialog& box) {
        SpeakOut(0, "You won the round by seven points and the game goes on to the next deal.");
        speakingBefore = platform::WaveIsPlaying();
        QTest::mouseClick(Button(box, button), Qt::LeftButton);
        speakingAfter = platform::WaveIsPlaying();
      });
      EXPECT_TRUE(speakingBefore);
      EXPECT_EQ(speakingAfter, !interrupt);
      WaitForQuiet();
    }
  }
}

// Between rounds the end-of-round box waits for the player, and nothing else
// wakes the game meanwhile.
TEST_F(EndRoundBoxTest, WhileTheBoxWaitsForThePlayerNoTimerRuns) {
  int ticks = -1;
  QStringList woken;
  WithTheBox([&](QDialog& box) {
    ASSERT_TRUE(box.isVisible());
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ticks = TimerTicksWhileWaiting(1000, woken);
  });
  EXPECT_EQ(ticks, 0) << woken.join(", ").toStdString();
}

TEST_F(EndRoundBoxTest, DetailsPutsThePointerBackOnOkWithAutoDialog) {
  for (const Flag16 autoDialog : {Flag16(-1), Flag16(0)}) {
    Options.AutoDialog = autoDialog;
    QPoint ok, after;
    WithTheBox([&](QDialog& box) {
      ok = Centre(Button(box, "Command1"));
      QCursor::setPos(Centre(Button(box, "Command4")));
      QTest::mouseClick(Button(box, "Command4"), Qt::LeftButton);
      after = QCursor::pos();
    });
    EXPECT_TRUE(messages.last().startsWith("Points Scored In Round 3|")) << "the round's points were shown";
    if (autoDialog)
      EXPECT_EQ(after, ok);
    else
      EXPECT_NE(after, ok) << "the pointer stays where the player left it";
  }
}

TEST_F(EndRoundBoxTest, ReplayAndUndoMoveThePointerAsAfterAnyClosedBox) {
  MainForm* form = TheMainForm();
  ASSERT_TRUE(form);
  Layout.AwaitingStart = true;  // the pointer's place after a closed box is then the start button
  messageAnswer = 1;            // "Yes" to the replay's question
  for (const char* button : {"Command2", "Command3"}) {
    SCOPED_TRACE(button);
    const QPoint away = form->mapToGlobal(QPoint(2, 2));
    QPoint after;
    const int choice = WithTheBox([&](QDialog& box) {
      QCursor::setPos(away);
      QTest::mouseClick(Button(box, button), Qt::LeftButton);
      after = QCursor::pos();
    });
    EXPECT_EQ(choice, std::string(button) == "Command2" ? kEndRoundReplay : kEndRoundUndo);
    EXPECT_NE(after, away) << "the pointer was put in its place";
  }
}

// The keys on the box, as the player presses them: OK has the focus at
// first; Tab and Shift+Tab move it in the order the buttons are drawn, and
// Return and Space press the button it is on. Escape leaves the box as it
// is, for every button decides what becomes of the round; the desktop's
// close (the title bar's button) goes on as OK does.
TEST_F(EndRoundBoxTest, TheKeysPressTheFocusedButtonAndEscapeLeavesTheRoundAlone) {
  constexpr int kClose = -1;
  struct Row {
    const char* what;
    QList<int> keys;
    int replayAnswer;  // the answer to Replay's "Are You Sure?"
    bool staysOpen;    // after the keys (it is then closed with OK)
    int choice;
    QList<int> chosen;
  };
  const Row rows[] = {
      {"Return at once goes on", {Qt::Key_Return}, 1, false, kEndRoundOk, {kEndRoundOk}},
      {"Tab to Details, Return shows them and the box stays",
       {Qt::Key_Tab, Qt::Key_Return},
       1,
       true,
       kEndRoundOk,
       {kEndRoundDetails, kEndRoundOk}},
      {"Shift+Tab to Replay, Return asks first",
       {Qt::Key_Backtab, Qt::Key_Return},
       2,
       true,
       kEndRoundOk,
       {kEndRoundReplay, kEndRoundOk}},
      {"Shift+Tab twice to Undo, Return takes the round back",
       {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Return},
       1,
       false,
       kEndRoundUndo,
       {kEndRoundUndo}},
      {"Tab three times to Replay, Space",
       {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space},
       1,
       false,
       kEndRoundReplay,
       {kEndRoundReplay}},
      {"Escape leaves the box open", {Qt::Key_Escape}, 1, true, kEndRoundOk, {kEndRoundOk}},
      {"Escape on Undo leaves it open too",
       {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Escape},
       1,
       true,
       kEndRoundOk,
       {kEndRoundOk}},
      {"The desktop's close goes on as OK", {Qt::Key_Backtab, kClose}, 1, false, kEndRoundOk, {kEndRoundOk}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    chosen.clear();
    messageAnswer = row.replayAnswer;
    bool open = false;
    const int choice = WithTheBox([&](QDialog& box) {
      for (int key : row.keys) {
        if (key == kClose)
          box.close();
        else
          PressKey(&box, Qt::Key(key));
      }
      open = box.isVisible();
    });
    EXPECT_EQ(open, row.staysOpen);
    EXPECT_EQ(choice, row.choice);
    EXPECT_EQ(chosen, row.chosen);
  }
}

TEST_F(EndRoundBoxTest, TheFocusIsDrawnWhereTabTakesIt) {
  TabStep step;
  QWidget *ok = nullptr, *details = nullptr;
  WithTheBox([&](QDialog& box) {
    // The keyboard is the active window's: a desktop makes the new box
    // active; a box of the tool kind shares its owner's activation here, so
    // it is asked for.
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }));
    ok = Button(box, "Command1");
    details = Button(box, "Command4");
    step = PressTabAndLook(&box);
  });
  constexpr int kSeen = 12;  // a dotted frame round a caption, not a tint
  EXPECT_EQ(Lines(TabStepFaults(step, ok, details, kSeen)), "") << "from OK to Details, drawn first";
}

// The review of the player's discards (View > Review Discards): the
// end-of-round box cut off at OK's left edge, OK alone in its middle, the
// discards face up over the crib meanwhile; Return, Escape and the
// desktop's close all go on as OK does, and OK is the one word it hears.
TEST_F(EndRoundBoxTest, TheReviewOfTheDiscardsIsTheBoxCutAtOkWithOkAlone) {
  Game.PlayerCribCount = 2;
  Game.PlayerCribCards[1] = Card(1, 5);
  Game.PlayerCribCards[2] = Card(2, 6);
  Game.RoundPhase = kPhasePlay;
  SetEndRoundResponder({});
  constexpr int kClose = -1;
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape), kClose, int(Qt::Key_Space)}) {
    SCOPED_TRACE(key);
    bool seen = false, cardsShown = false;
    QString title, text;
    QStringList shown;
    QRect ok;
    int width = 0;
    std::array<QString, 4> words;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "EndRnd" && w->isVisible()) {
          auto& box = *static_cast<QDialog*>(w);
          seen = true;
          title = box.windowTitle();
          text = box.findChild<QLabel*>("Label1")->text();
          for (const char* name : {"Command1", "Command2", "Command3", "Command4"})
            if (Button(box, name)->isVisible()) shown << Button(box, name)->text();
          ok = Button(box, "Command1")->geometry();
          width = box.width();
          words = Audio.DialogSpeechWords;
          cardsShown = form->picFloatCard->isVisible() && Layout.ExCardsShown == kPlayerSide;
          if (key == kClose)
            box.close();
          else
            PressKey(&box, Qt::Key(key));
          if (box.isVisible()) {
            ADD_FAILURE() << "the key left the box open";
            QTest::mouseClick(Button(box, "Command1"), Qt::LeftButton);
          }
          return;
        }
      ADD_FAILURE() << "the box was not shown";
    });
    ClickmenuReviewDiscards();
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, "Exchanged Cards Review");
    EXPECT_EQ(text, "Press \"OK\" to continue.");
    EXPECT_EQ(shown, QStringList{"OK"});
    EXPECT_LE(std::abs(ok.left() - (width - 1 - ok.right())), 2) << "OK in the middle, but for rounding";
    EXPECT_EQ(words, (std::array<QString, 4>{"OK", "", "", ""}));
    EXPECT_TRUE(cardsShown) << "the discards lie face up while the box is up";
    EXPECT_EQ(Layout.ExCardsShown, 0);
    EXPECT_TRUE(form->picFloatCard->isHidden()) << "and are put away after it";
  }
}

// The review form's measures: the end-of-round box as laid out for the same
// text, ending where its OK began.
TEST(EndRoundLayoutTest, TheReviewFormEndsWhereOkBeganAndCentresIt) {
  const QFontMetrics metrics(MessageBoxFont());
  const EndRoundLayout whole = LayOutEndRound(metrics, DiscardsReviewText(), "Replay", false);
  const EndRoundLayout review = LayOutEndRound(metrics, DiscardsReviewText(), "Replay", true);
  EXPECT_EQ(review.size.width(), whole.ok.left());
  EXPECT_EQ(review.size.height(), whole.size.height());
  EXPECT_EQ(review.ok.left(), (review.size.width() - review.ok.width()) / 2);
  EXPECT_EQ(review.label, whole.label);
  EXPECT_LE(review.label.right(), review.size.width()) << "the text fits in the cut box";
  // The end of a round as designed where the text fits: OK under Details at the right.
  EXPECT_EQ(whole.ok.left(), whole.details.left());
  EXPECT_LT(whole.replay.right(), whole.ok.left());
  EXPECT_LT(whole.undo.right(), whole.replay.left());
}

// Says the words one after the other and waits until each was taken.
void Say(const QStringList& words) {
  HearWords(words);
  for (int guard = 0; guard < 3000 && SpokenWordsPending(); ++guard) QTest::qWait(1);
}

TEST_F(EndRoundBoxTest, AnsweredByVoiceTheBoxKeepsListeningAfterItsDetails) {
  ResetListenerState();
  Options.SpeechRecBeta = -1;
  Options.SRConfDialogNow = -1;  // each answer waits for a spoken "OK"
  bool closedByVoice = false;
  int detailsShown = 0;
  const int choice = WithTheBox([&](QDialog& box) {
    // The Details box is answered by voice too, and is made active twice on
    // its way, as a desktop may do when windows change places.
    SetMessageResponder([&](const QString&, const QString& title) {
      if (!title.startsWith("Points Scored In Round")) return 0;
      ++detailsShown;
      CurrentDialog()->Form_Activate();
      Say({"OK"});
      return 0;
    });
    Say({"Details", "OK"});
    EXPECT_EQ(detailsShown, 1);
    EXPECT_TRUE(box.isVisible()) << "Details leaves the box open";
    EXPECT_TRUE(Audio.RoundWordsActive) << "and its words are listened for again";
    Say({"OK", "OK"});
    closedByVoice = !box.isVisible();
  });
  EXPECT_TRUE(closedByVoice);
  EXPECT_EQ(choice, kEndRoundOk);
  EXPECT_EQ(chosen, (QList<int>{kEndRoundDetails, kEndRoundOk}));
  ResetListenerState();
}

// What the player sees of the ended round: the counted crib, the pile of the
// play, the pack with the starter, and the count field of the status bar.
struct EndedTable {
  QImage crib, pile, pack, countField, pegboard;
  QPoint packPlace;
  int pileCards = 0;  // the pile's pixels that are not the bare cloth
};

EndedTable LookAtTheTable(MainForm& form) {
  EndedTable t;
  const int cribTop = Layout.OpponentCribY, cribBottom = Layout.PlayerCribY + Layout.CardHeight;
  t.crib = form.Table->Surface().copy(QRect(Layout.PlayerCribX, cribTop, Layout.PlayerCribWidth, cribBottom - cribTop));
  t.pile = form.DiscardArea->isVisible() ? form.DiscardArea->Surface() : QImage();
  for (int y = 0; y < t.pile.height(); ++y)
    for (int x = 0; x < t.pile.width(); ++x) t.pileCards += t.pile.pixelColor(x, y) != form.Table->BackColor();
  t.pack = form.DeckBox->isVisible() ? form.DeckBox->Surface().copy() : QImage();
  t.packPlace = form.DeckBox->pos() - form.Table->pos();
  t.countField = form.picStatusBar->Surface().copy(
      QRect(Layout.ButtonRowRight, 0, Layout.CountFieldWidth, form.picStatusBar->height()));
  t.pegboard = form.Pegboard->grab().toImage();
  return t;
}

TEST_F(EndRoundBoxTest, AResizeWhileTheBoxIsUpKeepsTheEndedRoundOnTheTable) {
  ResetListenerState();
  Options.SpeechRecBeta = -1;
  Options.SRConfActNow = 0;  // a complete play is carried out without "OK"
  Options.AutoPegPlay = Options.AutoPegShow = -1;
  Options.NewGameDealCut = 0;
  Options.MatEffect = 0;  // a plain cloth, so that the pile's cards stand out
  Game.GameStarter = kPlayerSide;
  Game.RoundNumber = 1;
  StackDeal({Card(1, 10), Card(2, 10), Card(1, 11), Card(2, 12), Card(1, 2), Card(2, 3)},
            {Card(3, 10), Card(4, 10), Card(3, 11), Card(4, 12), Card(3, 13), Card(4, 13)});
  ASSERT_TRUE(DealAtTheStartLabel());
  QTest::qWait(1);
  ASSERT_EQ(Game.PlayStatus, kStatusPlayerThrows);
  Say({"Discard", "2", "Clubs", "3", "Diamonds", "OK"});
  for (int guard = 0; guard < 200 && Game.RoundPhase != kPhasePlay; ++guard) QTest::qWait(5);
  ASSERT_EQ(Game.RoundPhase, kPhasePlay);

  // With the box up the window is made wider (the cards keep their size),
  // then the box is closed with OK.
  bool seen = false;
  EndedTable before, after;
  std::array<int, 4> pegsBefore{}, pegsAfter{};
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "EndRnd" && w->isVisible() && !seen) {
        seen = true;
        QTest::qWait(50);
        before = LookAtTheTable(*form);
        pegsBefore = {Game.PlayerBackPeg, Game.PlayerFrontPeg, Game.OpponentBackPeg, Game.OpponentFrontPeg};
        form->resize(form->width() + 120, form->height());
        QTest::qWait(50);
        after = LookAtTheTable(*form);
        pegsAfter = {Game.PlayerBackPeg, Game.PlayerFrontPeg, Game.OpponentBackPeg, Game.OpponentFrontPeg};
        // The next deal's wait for the start button ends here.
        App.ShuttingDown = true;
        QTest::mouseClick(Button(*static_cast<QDialog*>(w), "Command1"), Qt::LeftButton);
      }
  });
  watch.start(20);
  for (int guard = 0; guard < 60 && Game.RoundPhase == kPhasePlay && !seen; ++guard) {
    if (Game.PlayStatus != kStatusPlayerActs || Game.MustWait) {
      QTest::qWait(5);
      continue;
    }
    int slot = 0;
    for (int k = 1; k <= Game.PlayerHandCount && !slot; ++k)
      if (Game.PlayerHand[k] != kEmptySlot && DiscardPoints() + PointsOf(Game.PlayerHand[k]) <= 31) slot = k;
    if (slot == 0) {
      Say({"Go", "OK"});
      continue;
    }
    static const char* ranks[] = {"", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
    static const char* suits[] = {"", "Clubs", "Diamonds", "Spades", "Hearts"};
    const CardCode card = Game.PlayerHand[slot];
    Say({"Play", ranks[Valueof(card)], suits[Suitof(card)]});
  }
  for (int guard = 0; guard < 2000 && !seen; ++guard) QTest::qWait(5);
  watch.stop();
  ResetListenerState();
  ASSERT_TRUE(seen) << "the round ended with the box";
  // The round's points are in the scores while the box is up: the pegs that
  // follow the scores are not moved on by them a second time.
  EXPECT_EQ(pegsAfter, pegsBefore);

  ASSERT_FALSE(before.crib.isNull());
  EXPECT_EQ(after.crib, before.crib) << "the counted crib lies face up as before";
  // Played without the flights, the cards of the play went back to the hands
  // all the same: no picture of them stays on the pile to be lost.
  EXPECT_EQ(before.pileCards, 0) << "the cards of the play are back in the hands";
  EXPECT_EQ(after.pileCards, before.pileCards);
  EXPECT_EQ(after.packPlace, before.packPlace) << "the starter stays beside the crib";
  EXPECT_EQ(after.pack, before.pack);
  EXPECT_EQ(after.countField, before.countField) << "the count field still names the crib";
  EXPECT_EQ(after.pegboard, before.pegboard) << "the pegs stay in their holes";
}

}  // namespace
