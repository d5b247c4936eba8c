// Rounds played as a player plays them who leaves every move to the hint:
// Assist > Suggest Hint from the keyboard, "Do It" and every other box with
// Return, the Deal clicked as soon as it is drawn, and the hint asked again
// while the last one is still being carried out, as the table still shows
// his turn. The sound of the game is heard for its length, so the steps of
// the round wait for it. Every round that ends was played: its end-of-round
// box comes over the show, never over hands still undealt to the crib, the
// round list and the scoreboard hold only those rounds, and the next deal
// keeps its number. AutoPlay chosen at the Deal and stopped while it counts
// its crib leaves the same.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/registry.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/wave_out.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/status_codes.h"
#include "rules/scoring/scoring_state.h"
#include "shell/record_windows/switch_form.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"
#include "tests/shell/window/started_game.h"

namespace {

class HintRounds : public StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    // A speaker that holds each sound for a quarter of its length: the steps
    // of the round wait for it as they wait for the sound itself.
    platform::InstallWaveSink(std::make_unique<platform::RecordingWaveSink>(0.25, 1));
  }
  void TearDown() override {
    SetAutoPlayerChooser({});
    StartedGame::TearDown();
  }

  // The player's rules and the game's own drawing, with its sound on.
  void Prefer(bool fiveCards) {
    const QString player = "Duravozo\\Player";
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
             {"Deal5", fiveCards ? -1 : 0},
             {"Deal6", fiveCards ? 0 : -1},
             {"Game61", fiveCards ? -1 : 0},
             {"Game121", fiveCards ? 0 : -1},
             {"SoundEnabled", -1},
             {"ShowTipOfTheDay", 0},
             {"AutoStart", 0},
             {"NewGameDealCut", 0},
             {"NoAnimation", -1},
             {"QuickDeal", -1}})
      RegistryWrite(player, name, value);
  }

  // The player's turn as the table shows it.
  static bool TurnShown() {
    const bool throwing = Game.PlayStatus == kStatusPlayerThrows && Game.RoundPhase == kPhaseThrow;
    const bool playing = Game.PlayStatus == kStatusPlayerActs && Game.RoundPhase == kPhasePlay;
    const bool declaring =
        Game.RoundPhase == kPhaseShow && (Game.ShowHandOwner == kPlayerSide || Game.ShowingCrib == kPlayerSide);
    return throwing || playing || declaring;
  }

  // Alt+A drops the Assist menu down, S chooses Suggest Hint.
  void AskForTheHint() {
    if (!form->isActiveWindow()) {
      form->activateWindow();
      if (!QTest::qWaitForWindowActive(form.get(), 2000)) return;
    }
    QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) QTest::keyClick(menu, Qt::Key_S);
  }

  // A click on a label of the status bar where it is drawn.
  bool ClickBar(int element) {
    const int y = form->picStatusBar->height() / 2;
    for (int x = 0; x < form->picStatusBar->width(); ++x)
      if (WhereMouseOnStatus(x, y) == element) {
        QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, QPoint(x + 4, y));
        return true;
      }
    return false;
  }

  // Plays until `rounds` end-of-round boxes of the player's own games have
  // come; with autoPlay, AutoPlay is chosen at the Deal of round 2 and
  // stopped while its count field reads "Crib".
  void Play(int rounds, bool autoPlay) {
    int ended = 0;
    bool asking = false, askedAgain = false, chosen = false, stopped = false;
    QPointer<QWidget> lastBox, answered;
    QString lastTitle;
    // The player looks at the table every 20 ms, also while his last act
    // is still being carried out (a timer of its own each time: one timer
    // does not fire again inside its own handler).
    QObject looking;  // its timers go with it
    std::function<void()> tick;
    tick = [&] {
      QTimer::singleShot(20, &looking, tick);
      QWidget* box = QApplication::activeModalWidget();
      if (!box) answered = nullptr;
      // A box he has answered himself closes by itself, once the boxes
      // his answer opened over it are answered.
      if (box && box == answered) return;
      if (box) {
        const QString title = box->windowTitle();
        if (box != lastBox || title != lastTitle) {
          lastBox = box;
          lastTitle = title;
          if ((title.startsWith("End Of Round") || title.startsWith("END OF GAME")) && !Scoring.AutoPlayActive) {
            ++ended;
            // The round as it ended: its number and its phase.
            endings << QString("%1:%2:%3").arg(Game.GameNumber).arg(Game.RoundNumber).arg(Game.RoundPhase);
            // His answer may open boxes over it and wait for them.
            answered = box;
            if (ended < rounds && answerRoundEnd && answerRoundEnd(*box)) return;
            answered = nullptr;
          }
        }
        // A menu still dropped down would take the key: it closes first, as
        // the player's look at the box closes it.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QTest::keyClick(box, Qt::Key_Return);
        return;
      }
      // His rounds are over: he only answers boxes, and the game is told to
      // close, so that a wait of it under way ends and control comes back.
      if (ended >= rounds) {
        App.ShuttingDown = true;
        return;
      }
      if (autoPlay && Scoring.AutoPlayActive) {
        if (!stopped && Scoring.AutoPlayMode && Game.RoundPhase == kPhaseShow && Game.ShowingCrib != kNobody)
          stopped = ClickBar(999);
        return;
      }
      if (Layout.AwaitingStart) {
        if (atTheDeal) atTheDeal();
        if (autoPlay && !chosen && Game.RoundNumber == 2) {
          chosen = true;
          SetAutoPlayerChooser([] { return AutoPlayerChoice{3, true, false}; });
          ClickMenuItem("menuAssistant", "menuAutoPlay");
          return;
        }
        ClickBar(kBarStartLabel);
        return;
      }
      if (!TurnShown()) return;
      if (atTheTurn) atTheTurn();
      // The "?" and the hint's bulb as the throw shows them: in the player's
      // first throw, and in his first after AutoPlay has been stopped.
      if (Game.RoundPhase == kPhaseThrow && !asking) {
        QImage& row = stopped ? throwRowAfterStop : throwRowBefore;
        if (row.isNull()) row = HelpAndHintButtons();
      }
      if (!asking) {
        // The hint's move runs inside the key press, with its boxes and waits.
        asking = true;
        askedAgain = false;
        AskForTheHint();
        asking = false;
      } else if (!askedAgain) {
        // The move goes on, and the table still shows his turn: he asks again.
        askedAgain = true;
        AskForTheHint();
      }
    };
    QTimer::singleShot(20, &looking, tick);
    QElapsedTimer clock;
    clock.start();
    // Bounded only for a game that stops playing.
    while (ended < rounds && clock.elapsed() < 600000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    App.ShuttingDown = false;
    ASSERT_EQ(ended, rounds) << endings.join(" ").toStdString();
    if (autoPlay) {
      EXPECT_TRUE(chosen && stopped) << "AutoPlay was chosen and stopped in its crib count";
    }
  }

  // Every round that ended was played to its show, the rounds of a game
  // follow one another, and the round list holds each once.
  void ExpectOnlyPlayedRounds() {
    int game = 0, round = 0;
    for (const QString& e : endings) {
      const QStringList f = e.split(':');
      EXPECT_EQ(f[2].toInt(), kPhaseShow) << "round " << f[1].toStdString() << " ended unplayed: "
                                         << endings.join(" ").toStdString();
      if (f[0].toInt() == game) {
        EXPECT_EQ(f[1].toInt(), round + 1) << endings.join(" ").toStdString();
      }
      game = f[0].toInt();
      round = f[1].toInt();
    }
    // The game in progress: its round list is the rounds that ended in it.
    EXPECT_EQ(Game.RoundCount, Game.RoundNumber - 1) << endings.join(" ").toStdString();
    for (int r = 1; r <= Game.RoundCount; ++r)
      EXPECT_FALSE(Records.RoundTable[r][3] == 0 && Records.RoundTable[r][4] == 0 &&
                   endings.filter(QString("%1:%2:%3").arg(Game.GameNumber).arg(r).arg(kPhaseShow)).isEmpty())
          << "round " << r << " listed without being played";
  }

  // The status bar's first two buttons, the "?" and the hint's bulb, as the
  // player sees them.
  QImage HelpAndHintButtons() const {
    const int step = Layout.ButtonSize + 2;
    return form->picStatusBar->grab().toImage().copy(Layout.ButtonRowLeft, 0, 2 * step + 2, Layout.ButtonSize + 4);
  }

  // The player's own answer to an end-of-round box other than the last
  // (true when he answered it), and what he looks at when the Deal is drawn
  // and when the table shows his turn.
  std::function<bool(QWidget&)> answerRoundEnd;
  std::function<void()> atTheDeal, atTheTurn;
  QStringList endings;  // "game:round:phase" of each end-of-round box
  QImage throwRowBefore, throwRowAfterStop;
};

// The five-card game and the standard one.
class HintRoundsByRules : public HintRounds, public ::testing::WithParamInterface<bool> {};

TEST_P(HintRoundsByRules, EveryRoundThatEndsWasPlayedByTheHint) {
  const bool fiveCards = GetParam();
  Prefer(fiveCards);
  Start();
  SetMessageResponder({});  // the game's real boxes, answered with Return
  ASSERT_NO_FATAL_FAILURE(Play(fiveCards ? 3 : 2, false));
  ExpectOnlyPlayedRounds();
}

INSTANTIATE_TEST_SUITE_P(Rules, HintRoundsByRules, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "FiveCardsTo61" : "SixCardsTo121";
                         });

TEST_F(HintRounds, AutoPlayStoppedInItsCribCountLeavesOnlyPlayedRounds) {
  Prefer(true);
  Start();
  SetMessageResponder({});
  ASSERT_NO_FATAL_FAILURE(Play(3, true));
  ExpectOnlyPlayedRounds();
  // The next deal after the stop draws the "?" and the bulb as the first did.
  ASSERT_FALSE(throwRowBefore.isNull());
  ASSERT_FALSE(throwRowAfterStop.isNull()) << "no throw of the player's after the stop";
  int differing = 0;
  for (int y = 0; y < throwRowBefore.height(); ++y)
    for (int x = 0; x < throwRowBefore.width(); ++x)
      if (throwRowBefore.pixel(x, y) != throwRowAfterStop.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << "pixels of the \"?\" and the bulb unlike the first throw's";
}

// Replay in the end-of-round box, clicked where it is drawn and confirmed,
// deals the round again at once with its own cards: the table does not stop
// at the Deal button, and the round is listed once when it ends again.
TEST_F(HintRounds, ReplayInTheEndOfRoundBoxDealsTheRoundAgainAtOnce) {
  Prefer(true);
  Start();
  SetMessageResponder({});
  // The cards of round 1 as the player meets them in his first throw.
  const auto dealt = [] {
    QList<int> cards;
    for (int slot = 1; slot <= kHandSlots; ++slot) {
      cards << Game.PlayerHand[slot] << Game.OpponentHand[slot];
    }
    std::sort(cards.begin(), cards.end());
    return cards;
  };
  QList<int> first, again;
  bool replayed = false;
  int atTheDealAfterReplay = 0;
  atTheTurn = [&] {
    if (Game.RoundPhase != kPhaseThrow || Game.RoundNumber != 1) return;
    QList<int>& kept = replayed ? again : first;
    if (kept.isEmpty()) kept = dealt();
  };
  atTheDeal = [&] {
    if (replayed && again.isEmpty()) ++atTheDealAfterReplay;
  };
  answerRoundEnd = [&](QWidget& box) {
    auto* replay = box.findChild<QPushButton*>("Command2");
    if (replayed || !replay || !replay->isVisible()) return false;
    replayed = true;
    // "Are You Sure?" comes up over the box and is answered with Return.
    QTest::mouseClick(replay, Qt::LeftButton, {}, replay->rect().center());
    return true;
  };
  ASSERT_NO_FATAL_FAILURE(Play(2, false));
  ASSERT_TRUE(replayed) << "Replay was not offered";
  EXPECT_EQ(atTheDealAfterReplay, 0) << "the replayed round waited at the Deal button";
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(again, first) << "the replayed round was dealt other cards";
  EXPECT_EQ(endings, (QStringList{QString("1:1:%1").arg(kPhaseShow), QString("1:1:%1").arg(kPhaseShow)}));
  EXPECT_EQ(Game.RoundCount, 1) << "the round ended twice is listed once";
}

}  // namespace
