// "Exit/Sleep" at the end of a game, as the player answers the boxes: the
// next game is dealt, and then the game sleeps without asking again, as
// Game > Exit does where closing makes the game sleep; the program never
// ends there, and an Exit after the wake asks as before.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "shell/app/sleep.h"
#include "tests/shell/window/started_game.h"
#include "tests/support/clickable_buttons.h"

namespace {

class ExitAfterDeal : public StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    QuickPlay();  // the clock runs fast; the player's own drawing is set below
    const QString player = "Duravozo\\Player";
    RegistryWrite(player, "ExitMode", 1);  // closing the window makes the game sleep in the tray
    RegistryWrite(player, "NoRUSure", 0);
    RegistryWrite(player, "AutoRestore", -1);
    RegistryWrite(player, "AutoStart", -1);
    RegistryWrite(player, "NewGameDealCut", 0);
    RegistryWrite(player, "ShowTipOfTheDay", 0);
    RegistryWrite(player, "NoStartReminder", -1);
    RegistryWrite(player, "NoAnimation", 0);
    RegistryWrite(player, "QuickDeal", 0);
    RegistryWrite(player, "QuickDisplay", 0);
  }

  bool Asleep() const { return !form->isVisible() || form->isMinimized(); }

  // The boxes shown, "title|button clicked".
  QStringList answered;
};

TEST_F(ExitAfterDeal, ExitSleepAtAGamesEndSleepsAfterTheNextDealWithoutAskingAgain) {
  Start();
  ASSERT_FALSE(Game.NewGamePending) << "the first round is dealt";
  ASSERT_FALSE(Asleep());
  ASSERT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
  SetMessageResponder({});  // the real boxes from here on, answered where their buttons are drawn
  {
    // The player answers No to another game and chooses Exit/Sleep; to any
    // further question he says Yes, as the player who met the fault did.
    MessageBoxAnswerer answerer([this](QWidget* box) {
      const QString title = box->windowTitle();
      QString button = "OK";
      if (title.startsWith("END OF GAME"))
        button = "No";
      else if (title == "Terminate Duravozo?")
        button = "Exit/Sleep";
      else
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
          if (b->isVisible() && b->text() == "Yes") button = "Yes";
      answered << title + "|" + button;
      ClickCaptionWhereDrawn(box, button);
    });

    // The player's hand reaches the goal: the round and the game end.
    Game.RoundPhase = kPhaseShow;
    Game.PlayerScore = Game.PlayerFrontPeg = 116;
    Game.OpponentScore = Game.OpponentFrontPeg = 80;
    Game.PlayerRoundPoints = 5;
    Game.GoalReached = true;
    EXPECT_NO_THROW(EndRound(false)) << "the program does not end";
    QCoreApplication::processEvents();
  }

  QStringList expected = {"END OF GAME  1|No", "Terminate Duravozo?|Exit/Sleep"};
  // Where the desktop has no tray the game says where it sleeps.
  if (!answered.isEmpty() && answered.last().startsWith("Exit and Sleep|OK")) expected << "Exit and Sleep|OK";
  EXPECT_EQ(answered.join("; ").toStdString(), expected.join("; ").toStdString()) << "no second question";
  EXPECT_FALSE(App.ShutdownComplete);
  EXPECT_TRUE(Asleep());
  EXPECT_EQ(Game.GameNumber, 2) << "the next game was dealt";
  EXPECT_GT(Game.PlayerHandCount, 0);
  EXPECT_FALSE(Game.ExitAfterDeal);
  // The quick last deal left the player's own drawing in force.
  EXPECT_FALSE(Settings.AutoPlayDrawing.held);
  EXPECT_EQ(Options.NoAnimation, 0);
  EXPECT_EQ(Options.QuickDeal, 0);
  EXPECT_EQ(Options.QuickDisplay, 0);

  // Woken, Game > Exit asks again; No keeps the game awake.
  RestoreFromTray();
  QCoreApplication::processEvents();
  ASSERT_FALSE(Asleep());
  answered.clear();
  MessageBoxAnswerer no([this](QWidget* box) {
    answered << box->windowTitle() + "|No";
    ClickCaptionWhereDrawn(box, "No");
  });
  ClickMenuItem("menuGame", "MenuQuit");
  QElapsedTimer t;
  t.start();
  while (answered.isEmpty() && t.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(answered.join("; ").toStdString(), "Exit and Sleep|No");
  EXPECT_FALSE(Asleep());
  EXPECT_FALSE(App.ShutdownComplete);
}

}  // namespace
