// The game commands' main paths: the questions and what a No leaves, the
// seeds of a new, replayed and replicated game, the replayed round and its
// pegs, the refusals, the swap of the hands, and the hint's quiet refusals.

#include "shell/commands/game_commands.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <array>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/explain_options.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/dialog_form.h"
#include "shell/commands/commands_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "table/audio/audio_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_pointer.h"
#include "tests/shell/commands/commands_support.h"

namespace {

using Stock = std::array<CardCode, 53>;

// Adds a laid-out table to the main window of CommandsTest, since the commands tested here really
// deal cards, and starts from a game numbered 1 that is no longer pending. ReturnToRound further
// down builds on the same state.
class GameCommands : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    LayTable();
    Game.NewGamePending = false;
    Game.GameNumber = 1;
  }
  static Stock TheStock() {
    Stock s{};
    // A copy by value, taken because the next deal writes over Game.Stock; std::array also brings
    // the == that the before and after checks use.
    std::copy(std::begin(Game.Stock), std::begin(Game.Stock) + 53, s.begin());
    return s;
  }
  // A game in its third round with points on the board.
  static void MidGame() {
    // Scores and pegs all get different numbers, so a check can tell where a value came from.
    // After a replayed round the back pegs read 22 and 19, the two AtDeal values, and the front
    // pegs 30 and 25, the two scores. The pack is left as it is.
    Game.RoundNumber = 3;
    Game.PlayerScore = 30;
    Game.OpponentScore = 25;
    Game.PlayerFrontPeg = 41;
    Game.PlayerBackPeg = 36;
    Game.OpponentFrontPeg = 33;
    Game.OpponentBackPeg = 28;
    Game.PlayerBackPegAtDeal = 22;
    Game.OpponentBackPegAtDeal = 19;
    Game.SavedSeed = 777;
  }
};

TEST_F(GameCommands, ANoLeavesTheGameAsItWas) {
  struct Case {
    const char* item;
    const char* title;
  } cases[] = {{"menuDeal", "Redeal Fresh Game"},
               {"menuRestartgame", "Restart Game"},
               {"menuReplicate", "Replicate Previous Game"},
               {"menuRestartRound", "Restart Round"}};
  Game.SavedSeed = 777;
  Game.StockSize = 52;
  // The record takes in the current seed, so SavedSeed is set before this call and GameNumber
  // moves on to 2 only after it. The other way round, game 2 would have no recorded game 1 to
  // replicate.
  WriteGameRec(121, 90);  // a previous game to replicate
  Game.GameNumber = 2;
  messageAnswer = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    MidGame();
    Game.RoundNumber = 1;  // Replay This Round asks only in round 1
    const Stock before = TheStock();
    Choose(c.item);
    EXPECT_EQ(TakeMessages(), QStringList{QString(c.title) + "|Are You Sure?"});
    EXPECT_EQ(Game.SavedSeed, 777);
    EXPECT_EQ(Game.PlayerFrontPeg, 41);
    EXPECT_EQ(Game.PlayerScore, 30);
    EXPECT_EQ(TheStock(), before);
  }
}

TEST_F(GameCommands, StartNewGameDealsAFreshGameAndReplayDealsItAgain) {
  Options.NoRUSure = -1;
  Options.NoStartReminder = -1;  // no notice of who dealt either
  MidGame();
  ClickmenuDeal();
  EXPECT_TRUE(messages.isEmpty()) << "NoRUSure asks nothing";
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.PlayerScore, 0);
  EXPECT_EQ(Game.OpponentScore, 0);
  EXPECT_FALSE(Game.RestartInProgress);
  EXPECT_NE(Game.SavedSeed, 777) << "a fresh seed";
  EXPECT_NE(Game.SavedSeed, -1);
  const double seed = Game.SavedSeed;
  const Stock first = TheStock();

  ClickmenuRestartGame();
  EXPECT_EQ(Game.SavedSeed, seed);
  EXPECT_EQ(TheStock(), first) << "the same deal again";
  ClickmenuRestartGame();
  EXPECT_EQ(TheStock(), first);

  QThread::msleep(3);  // the fresh seed is drawn from the time of day
  ClickmenuDeal();
  EXPECT_NE(Game.SavedSeed, seed);
  EXPECT_NE(TheStock(), first);
}

TEST_F(GameCommands, ReplicateDealsThePreviousGamesSeedAgain) {
  Options.NoRUSure = -1;
  Game.SavedSeed = 4242;
  Game.StockSize = 52;
  // Dealing from seed 4242 first gives a pack to compare with. It has to be copied and recorded
  // while game 1 is current, because the ClickmenuDeal for game 2 draws a fresh seed and deals
  // over it.
  ClickmenuRestartGame();
  const Stock previous = TheStock();
  WriteGameRec(121, 90);

  Game.GameNumber = 2;
  ClickmenuDeal();
  ASSERT_NE(TheStock(), previous);
  ClickmenuReplicate();
  EXPECT_EQ(Game.SavedSeed, 4242);
  EXPECT_EQ(TheStock(), previous);
  EXPECT_FALSE(Game.RestartInProgress);
}

TEST_F(GameCommands, AGameOfAnEarlierVersionCannotBeReplicated) {
  Options.NoRUSure = -1;
  Game.GameNumber = 2;
  Game.SavedSeed = 777;
  const int bells = Audio.BellsRung;
  ClickmenuReplicate();
  EXPECT_EQ(Audio.BellsRung, bells + 1);
  EXPECT_EQ(TakeMessages(), QStringList{"Replicate Previous Game|The previous game is not replicable because it "
                                        "was\nplayed with an earlier version of Duravozo."});
  EXPECT_EQ(Game.SavedSeed, 777);
}

TEST_F(GameCommands, ReplayThisRoundPutsThePegsBackAndDealsTheSameStock) {
  Options.NoRUSure = -1;
  ClickmenuDeal();
  // MidGame changes the round number and sets the seed to 777 but leaves the pack, which still
  // comes from the deal just before. The equal pack at the end therefore shows that a replay uses
  // the cards in Game.Stock and does not shuffle again from the values set here.
  MidGame();
  const Stock before = TheStock();
  ClickmenuRestartRound(false);
  EXPECT_EQ(Game.PlayerBackPeg, 22);
  EXPECT_EQ(Game.OpponentBackPeg, 19);
  EXPECT_EQ(Game.PlayerFrontPeg, 30);
  EXPECT_EQ(Game.OpponentFrontPeg, 25);
  EXPECT_EQ(Game.RoundNumber, 3);
  EXPECT_EQ(TheStock(), before);
  EXPECT_FALSE(Game.RestartInProgress);
}

TEST_F(GameCommands, TheEndOfRoundsReplayAsksNothing) {
  Options.NoRUSure = -1;
  Options.NoStartReminder = -1;  // no notice of who dealt either
  ClickmenuDeal();
  // Questions are silenced only for the deal that sets the scene. They are on again for the
  // replay, so the empty message list shows that the true argument is what keeps it quiet.
  Options.NoRUSure = 0;
  MidGame();
  const Stock before = TheStock();
  ClickmenuRestartRound(true);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(";").toStdString();
  EXPECT_EQ(TheStock(), before);
  EXPECT_EQ(Game.RoundNumber, 3);
}

TEST_F(GameCommands, ReplayThisRoundFromRoundTwoOpensReturnToTurnWithoutAsking) {
  // In round 2 there is an earlier round to go back to, so the command opens the list of rounds;
  // in round 1, as in the test of the No answer, it asks instead.
  Game.RoundNumber = 2;
  Choose("menuRestartRound");
  EXPECT_EQ(Records.RestartMode, 2);
  const QStringList shown = TakeMessages();
  EXPECT_TRUE(shown.filter("Are You Sure?").isEmpty());
  EXPECT_EQ(recordWindows, QStringList{"Return Game 1 To..."});
}

TEST_F(GameCommands, UndoPreviousTurnOffersTheTurnsOfThisRound) {
  Records.RestartMode = 2;
  Choose("menuReturnTurn");
  EXPECT_EQ(Records.RestartMode, 1);
}

TEST_F(GameCommands, BusyCommandsRefuseWithTheBellAlone) {
  Options.NoRUSure = -1;
  MidGame();
  Commands.MenuBusy = true;
  const Stock before = TheStock();
  // The count goes up by one before each comparison, so a command that rings twice fails as surely
  // as one that stays silent. NoRUSure is on, which leaves no question that could hold a command
  // back in place of the busy check.
  int bells = Audio.BellsRung;
  for (auto command :
       {ClickmenuDeal, ClickmenuRestartGame, ClickmenuReplicate, ClickmenuSwitch, ClickmenuHint, ClickmenuAssist}) {
    command();
    EXPECT_EQ(Audio.BellsRung, ++bells);
  }
  ClickmenuRestartRound(true);
  EXPECT_EQ(Audio.BellsRung, ++bells);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(TheStock(), before);
  EXPECT_EQ(Game.RoundNumber, 3);
  EXPECT_EQ(Game.SavedSeed, 777);
}

TEST_F(GameCommands, ExitWhileBusyOfflineOnlyRingsAndDropsThePendingSwitch) {
  Commands.MenuBusy = true;
  Commands.SwitchGame = 3;
  const int bells = Audio.BellsRung;
  clickmenuQuit();
  EXPECT_EQ(Audio.BellsRung, bells + 1);
  EXPECT_EQ(Commands.SwitchGame, 0);
  EXPECT_FALSE(App.ShutdownComplete);
}

TEST_F(GameCommands, ExitWithTheSleepPreferenceAsksAndStaysAwakeWhenTheSwitchFails) {
  Options.ExitMode = 1;
  // A pending switch changes the question from Exit and Sleep to Switch and Sleep. Because the
  // switch fails, the window must stay up and the number must go back to 0.
  Commands.SwitchGame = 2;  // no linked program is installed here
  form->show();
  clickmenuQuit();
  EXPECT_EQ(TakeMessages().filter("Switch and Sleep|Are You Sure?").size(), 1);
  EXPECT_FALSE(App.ShutdownComplete);
  EXPECT_TRUE(form->isVisible()) << "awake";
  EXPECT_EQ(Commands.SwitchGame, 0) << "no switch stays pending";
}

TEST_F(GameCommands, ExitWithTheSleepPreferenceSleeps) {
  Options.ExitMode = 2;  // hidden: the test desktop has no tray for the icon
  form->show();
  clickmenuQuit();
  EXPECT_EQ(TakeMessages().filter("Exit and Sleep|Are You Sure?").size(), 1);
  EXPECT_FALSE(App.ShutdownComplete);
  EXPECT_FALSE(form->isVisible()) << "asleep";
}

// The commands' "Are You Sure?" boxes stand centred over the game's window,
// however wide their titles make them.
TEST_F(GameCommands, TheCommandsQuestionsOpenCentredOverTheGamesWindow) {
  struct Case {
    const char* title;
    std::function<void()> choose;
  } cases[] = {
      {"Set Default Preferences for ", [] { Choose("menuregreset"); }},
      {"Recover Preferences for ", [] { Choose("menusaferestore"); }},
      {"Exit and Sleep",
       [] {
         Options.ExitMode = 2;
         Choose("MenuQuit");
       }},
      {"Terminate Duravozo",
       [] {
         // An invisible QAction is disabled as well, and trigger() does nothing on a disabled one,
         // so the item has to be shown before it can be chosen.
         MenuItem("menuTerminate")->setVisible(true);
         Commands.SwitchGame = 0;
         Choose("menuTerminate");
       }},
  };
  form->setGeometry(150, 80, 800, 600);
  form->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    QStringList asked;
    QRect box;
    SetMessageResponder([&](const QString&, const QString& title) {
      asked << title;
      // The box is measured from inside the responder because it is open only until the answer is
      // returned. Other boxes get the same No but are not measured, and a null rectangle
      // afterwards means that the expected question never came.
      if (title.startsWith(c.title) && CurrentDialog()) box = CurrentDialog()->frameGeometry();
      return 2;  // No
    });
    c.choose();
    ASSERT_FALSE(box.isNull()) << asked.join(", ").toStdString();
    const QRect main = form->frameGeometry();
    EXPECT_NEAR(box.center().x(), main.center().x(), 1)
        << "box " << box.x() << "+" << box.width() << ", window " << main.x() << "+" << main.width();
    EXPECT_TRUE(main.contains(box));
    // The exit case sets this to 2, and the terminate case after it must not inherit that.
    Options.ExitMode = 0;
  }
}

TEST_F(GameCommands, TerminateEndsTheProgramEvenWithTheSleepPreference) {
  Options.ExitMode = 2;
  // In the tests the end of the process arrives as a ProcessEnded exception, so the globals can
  // still be read after it. ExitMode 2 would make an ordinary exit hide the window and go on
  // running, as the sleep test above shows.
  EXPECT_THROW(ClickmenuTerminate(), ProcessEnded);
  EXPECT_TRUE(App.ShutdownComplete) << "through the orderly end";
  EXPECT_EQ(Options.ExitMode, 2) << "the preference is put back";
}

TEST_F(GameCommands, TerminateWhileBusyStillEndsThroughTheOrderlyEnd) {
  Commands.MenuBusy = true;
  EXPECT_THROW(ClickmenuTerminate(), ProcessEnded);
  EXPECT_TRUE(App.ShutdownComplete);
}

TEST_F(GameCommands, CancellingTheSaveQuestionKeepsTheProgramRunning) {
  Options.AutoRestore = 0;
  Records.ScoreboardChanged = true;  // the session is not on file
  Commands.SwitchGame = 0;
  messageAnswer = 3;  // Cancel
  clickmenuQuit();
  EXPECT_EQ(TakeMessages().filter("Save updated scoreboard for Player?").size(), 1);
  EXPECT_FALSE(App.ShutdownComplete);

  // Terminate honours the Cancel too: the game goes on, its preference intact.
  Options.ExitMode = 1;
  // No EXPECT_THROW is around this call: if Terminate ended the program in spite of the Cancel,
  // the ProcessEnded would escape and fail the test.
  ClickmenuTerminate();
  EXPECT_EQ(TakeMessages().filter("Save updated scoreboard for Player?").size(), 1);
  EXPECT_FALSE(App.ShutdownComplete);
  EXPECT_EQ(Options.ExitMode, 1);
  EXPECT_EQ(Commands.SwitchGame, 0);
}

TEST_F(GameCommands, ExitWithTheSessionSavedEndsTheProgram) {
  Options.AutoRestore = 0;
  messageAnswer = 1;  // Yes to the save question
  Records.ScoreboardChanged = true;
  EXPECT_THROW(clickmenuQuit(), ProcessEnded);
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/player.cbs"));
}

TEST_F(GameCommands, TheTraysTerminateSavesTheScoreboardWithoutAsking) {
  Options.AutoRestore = 0;
  Records.ScoreboardChanged = true;
  EXPECT_THROW(Choose("mPopExit"), ProcessEnded);
  EXPECT_TRUE(messages.filter("Save updated").isEmpty());
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/player.cbs"));
}

TEST_F(GameCommands, ASwitchItemHandsThePlayerToTheLinkedProgram) {
  SetMenuItemVisible("menuSwitchGame(3)", true);
  Commands.MenuBusy = true;
  Choose("menuSwitchGame(3)");
  EXPECT_EQ(Commands.SwitchGame, 0) << "refused while busy: no switch stays pending";
  EXPECT_FALSE(App.ShutdownComplete);

  Commands.MenuBusy = false;
  Records.PlayerName = "Anna";
  // The program ends although the linked one cannot be started; with the sleep preference of the
  // earlier test, a failed switch keeps it running. The player's name must be in
  // Game.SwitchPlayerName by then.
  EXPECT_THROW(Choose("menuSwitchGame(3)"), ProcessEnded);
  EXPECT_EQ(Game.SwitchPlayerName, "Anna");
  EXPECT_EQ(TakeMessages().filter("The linked program could not be started.").size(), 1)
      << "none of the suite is installed here";
}

TEST_F(GameCommands, SwapCardsExchangesTheHands) {
  Game.PlayerHandCount = Game.OpponentHandCount = 2;
  Game.PlayerHand[1] = 10;
  Game.PlayerHand[2] = 20;
  Game.OpponentHand[1] = 300;
  Game.OpponentHand[2] = 310;
  Choose("menuswitch");
  std::array<CardCode, 2> player{Game.PlayerHand[1], Game.PlayerHand[2]};
  std::array<CardCode, 2> opponent{Game.OpponentHand[1], Game.OpponentHand[2]};
  // Sorted before comparing, so the test fixes which cards each side holds but not the order in
  // which the swap lays them down.
  std::sort(player.begin(), player.end());
  std::sort(opponent.begin(), opponent.end());
  EXPECT_EQ(player, (std::array<CardCode, 2>{300, 310}));
  EXPECT_EQ(opponent, (std::array<CardCode, 2>{10, 20}));
}

TEST_F(GameCommands, TheHintKeepsQuietWhileTheStartButtonWaitsOrTheComputerPlays) {
  const int bells = Audio.BellsRung;
  Game.StockIndex = -1;
  Choose("menuHint");
  // No longer -1, so that the second refusal must be due to AutoPlayActive. Both reasons are
  // silent, without bell or box, where a busy program rings.
  Game.StockIndex = 1;
  Scoring.AutoPlayActive = true;
  Choose("menuHint");
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Audio.BellsRung, bells);
}

// Explain Options from each of its entry points, in a few situations of the round.
TEST_F(GameCommands, ExplainOptionsExplainsTheSituationFromEveryEntryPoint) {
  form->show();
  QCoreApplication::processEvents();
  struct Situation {
    RoundPhaseCode phase;
    int selected, cribCount;
    bool dealCrib, autoPegPlay, opponentSaidGo, muggins, crib, claimBox;
    int played;
    const char* heading;
    const char* starts;
    const char* holds;  // "" for nothing more to check
  };
  // In the discard phase the selected cards and those already in the crib count together: one
  // selected with an empty crib and none selected with one in the crib both lead to the text about
  // the second card. In the play phase the played cards, AutoPegPlay, OpponentSaidGo and a muggins
  // claim choose the text. The last row shows that the deal phase gets the heading for showing
  // one's hand.
  const Situation situations[] = {
      {kPhaseThrow, 0, 0, false, false, false, false, false, true, 0, "Your Turn To Discard To The Crib",
       "Left-click on each of the two cards that you wish to discard\r\nto the crib.", "\n\nThen click on the mat."},
      {kPhaseThrow, 1, 0, false, false, false, false, false, true, 0, "Your Turn To Discard To The Crib",
       "Left-click on the second card that you wish to discard", "Then click on the mat."},
      {kPhaseThrow, 2, 0, false, false, false, false, false, true, 0, "Your Turn To Discard To The Crib",
       "Click on the mat to discard the selected cards to the crib", ""},
      {kPhaseThrow, 0, 1, true, false, false, false, false, true, 0, "Your Turn To Discard To The Crib",
       "Left-click on the second card that you wish to discard", "Then click on the mat."},
      {kPhasePlay, 0, 2, false, false, false, false, false, true, 0, "Your Turn To Play",
       "Play the required card from your hand by\r\nright-clicking on it.", ""},
      {kPhasePlay, 0, 2, false, false, true, false, false, true, 2, "Your Turn To Play",
       "If you wish to peg one or more scores with this play, first select", "click on the \"Pass\" button."},
      {kPhasePlay, 0, 2, false, true, false, false, false, true, 2, "Your Turn To Play",
       "Play the required card from your hand by right-clicking on it.\r\n\r\n(Because you have AutoPegPlay",
       "click on the \"Go\" button."},
      {kPhasePlay, 0, 2, false, false, false, true, false, true, 2, "Claiming Muggins on Opponent's Play",
       "First select the cards that have been played", "(You may cancel your claim"},
      {kPhaseShow, 0, 2, false, false, false, false, false, false, 0, "Your Turn To Show Your Hand",
       "First select the cards in hand, including the Start card", "(Use the \"Pair\" button if you have a Flush.)"},
      {kPhaseShow, 0, 2, false, false, false, false, true, true, 0, "Your Turn To Score The Crib",
       "First select the cards in crib,", "Finally, click on the \"Done\" button"},
      {kPhaseShow, 0, 2, false, false, false, true, true, true, 0, "Claiming Muggins on Opponent's Crib",
       "First select the cards in the opponent's crib, including the Start card,", "\"More\" button"},
      {kPhaseDeal, 0, 0, false, false, false, false, false, true, 0, "Your Turn To Show Your Hand",
       "First select the cards in hand", ""},
  };
  // Each entry point opens the box in its own way; the box is the same.
  const std::function<void()> entries[] = {
      [] { Choose("menuAssist"); },
      [] { Choose("menupopexplain"); },
      [this] {
        // The status bar's "?" button, where the bar shows it.
        ShowButtons(0);
        const int y = form->picStatusBar->height() / 2;
        // Finds the button by asking WhereMouseOnStatus along the middle of the bar, from the
        // left, until it gives 1. The click goes 4 pixels further in than the first hit, off the
        // button's edge, and the return keeps the failure below for a bar where no x gives 1.
        for (int x = 0; x < form->picStatusBar->width(); ++x)
          if (WhereMouseOnStatus(x, y) == 1) {
            QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, QPoint(x + 4, y));
            return;
          }
        ADD_FAILURE() << "no \"?\" button on the status bar";
      },
      [this] {
        // A refused move's prompt, answered with its Assist button.
        SetMessageResponder([this](const QString& text, const QString& title) {
          messages << title + "|" + text;
          return title == kPromptTitle ? 2 : 0;
        });
        ErrorMessage(10);
        // The prompt was recorded too. Taking it out leaves the explanation as the one message,
        // which lets all four entries share the checks below.
        if (!messages.isEmpty() && messages[0].startsWith(kPromptTitle)) messages.removeFirst();
      },
  };
  for (const Situation& s : situations) {
    // While a muggins claim is open a prompt goes to the status bar, without a box.
    for (size_t e = 0; e < std::size(entries) - (s.muggins ? 1 : 0); ++e) {
      SCOPED_TRACE(std::string(s.heading) + " / entry " + std::to_string(e));
      Game.RoundPhase = s.phase;
      Game.PlayerSelectedCount = static_cast<std::int16_t>(s.selected);
      Game.PlayerCribCount = static_cast<std::int16_t>(s.cribCount);
      Options.DealCrib = s.dealCrib ? -1 : 0;
      Options.AutoPegPlay = s.autoPegPlay ? -1 : 0;
      Game.OpponentSaidGo = s.opponentSaidGo;
      Scoring.ClaimingMuggins = s.muggins;
      Game.ShowingCrib = s.crib ? kPlayerSide : kNobody;
      Game.PlayedCount = static_cast<std::int16_t>(s.played);
      form->picScoreButts->setVisible(s.claimBox);
      Game.MustWait = Commands.MenuBusy = false;
      App.LastPromptCode = 0;
      messages.clear();
      entries[e]();
      ASSERT_EQ(messages.size(), 1) << messages.mid(0, 3).join("\n").toStdString();
      EXPECT_EQ(messages[0].section('|', 0, 0), QString("Explaining - ") + s.heading);
      const QString text = messages[0].section('|', 1);
      EXPECT_TRUE(text.startsWith(s.starts)) << text.toStdString();
      EXPECT_TRUE(text.contains(s.holds)) << text.toStdString();
      // The prompt entry has put its own responder in place, so the one that answers with
      // messageAnswer goes back before the next pass.
      SetMessageResponder([this](const QString& text, const QString& title) {
        messages << title + "|" + text;
        return messageAnswer;
      });
    }
  }
  // The flush hint is only for claim buttons in the status bar.
  Game.RoundPhase = kPhaseShow;
  // The row without the claim box in the table expects the sentence about a Flush; with
  // picScoreButts visible the same phase must leave it out.
  form->picScoreButts->setVisible(true);
  Scoring.ClaimingMuggins = false;
  EXPECT_FALSE(ExplainOptions().text.contains("Flush.)"));
}

TEST_F(GameCommands, ExplainOptionsOnlyRingsTheBellWhileACommandIsBusy) {
  const int bells = Audio.BellsRung;
  Commands.MenuBusy = true;
  Choose("menuAssist");
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Audio.BellsRung, bells + 1);
  Commands.MenuBusy = false;
}

}  // namespace

namespace {

// Return To Turn at the start of a round: back to an earlier round of the game.
class ReturnToRound : public GameCommands {
 protected:
  // A game in its third round after two recorded rounds (one won, one lost).
  static void TwoRoundsPlayed() {
    Game.RoundCount = 2;
    // The fourth and fifth numbers are the points of that round, player first, and the last two
    // the totals after it: 10 + 3 = 13 and 5 + 8 = 13, the scores set below. Row one is the round
    // won, 10 to 5, and row two the round lost, 3 to 8.
    const std::int32_t rows[2][7] = {{0, 2, 7000, 10, 5, 10, 5}, {0, 2, 7001, 3, 8, 13, 13}};
    for (int r = 0; r < 2; ++r) std::copy(rows[r], rows[r] + 7, Records.RoundTable[r + 1]);
    Game.RoundNumber = 3;
    Game.PlayerScore = Game.PlayerFrontPeg = Game.PlayerBackPeg = 13;
    Game.OpponentScore = Game.OpponentFrontPeg = Game.OpponentBackPeg = 13;
    Game.RoundsWon = Game.RoundsLost = 1;
  }
  static void ChooseRound(const QString& round) {
    SetRecordWindowDriver([round](QDialog& window) {
      // The cast holds because ShowReturnToTurn, called below, opens a RestartForm. The driver has
      // to be in place before that call and picks the round as a user would, from the list and
      // then with the button.
      auto& form = static_cast<RestartForm&>(window);
      form.Combo1->setCurrentText(round);
      QTest::mouseClick(form.Command1, Qt::LeftButton);
    });
    Records.RestartMode = 2;
    ShowReturnToTurn();
  }
};

TEST_F(ReturnToRound, AnEarlierRoundStartsFromItsScoresWithItsOwnPack) {
  Options.NoRUSure = -1;
  ClickmenuDeal();
  const Stock roundOne = TheStock();
  Game.RoundNumber = 2;
  // Shuffles for round 2 of the same game to learn its pack. The later return to round 2 must
  // bring back this very pack, though the game stands in round 3 by then.
  Shuffle(false);
  const Stock roundTwo = TheStock();
  ASSERT_NE(roundTwo, roundOne);
  TwoRoundsPlayed();
  QStringList offered;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<RestartForm&>(window);
    // This driver only reads the list and presses nothing, so the window goes away without a
    // choice and the game must be unchanged.
    for (int i = 0; i < form.Combo1->count(); ++i) offered << form.Combo1->itemText(i);
  });
  Records.RestartMode = 2;
  ShowReturnToTurn();
  EXPECT_EQ(offered, QStringList({"3", "2", "1"}));
  EXPECT_EQ(Game.RoundNumber, 3) << "Cancel changes nothing";

  // Going back to round 2 keeps row one and drops row two: the count of rounds falls from 2 to 1,
  // the scores and back pegs return to the totals 10 and 5 in row one, and the loss that row two
  // stood for is taken off.
  ChooseRound("2");
  EXPECT_EQ(Game.RoundNumber, 2);
  EXPECT_EQ(Game.RoundCount, 1);
  EXPECT_EQ(Game.PlayerScore, 10);
  EXPECT_EQ(Game.OpponentScore, 5);
  EXPECT_EQ(Game.PlayerBackPeg, 10);
  EXPECT_EQ(Game.OpponentBackPeg, 5);
  EXPECT_EQ(Game.RoundsWon, 1);
  EXPECT_EQ(Game.RoundsLost, 0) << "the dropped round no longer counts";
  EXPECT_EQ(TheStock(), roundTwo) << "round 2 is dealt from its own pack";
  EXPECT_FALSE(Game.RestartInProgress);
}

TEST_F(ReturnToRound, RoundOneStartsFromNothing) {
  Options.NoRUSure = -1;
  ClickmenuDeal();
  const Stock roundOne = TheStock();
  // TwoRoundsPlayed is not called here, so no recorded row can supply the scores; round 1 has to
  // start from zero with the pack already dealt for it.
  Game.PlayerScore = Game.PlayerFrontPeg = Game.PlayerBackPeg = 0;
  Game.OpponentScore = Game.OpponentFrontPeg = Game.OpponentBackPeg = 0;
  ChooseRound("1");
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.RoundCount, 0);
  EXPECT_EQ(Game.PlayerScore, 0);
  EXPECT_EQ(Game.OpponentBackPeg, 0);
  EXPECT_EQ(TheStock(), roundOne);
}

}  // namespace
