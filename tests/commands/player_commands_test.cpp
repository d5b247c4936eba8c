// The player and view commands: the scoreboard's save told truthfully, its
// reset asked even with NoRUSure, the score windows holding and always ending
// the busy state, the save question before the league table and the hall of
// fame, and the cancel of a selection.

#include "commands/player_commands.h"

#include <QFile>

#include "app/app_state.h"
#include "app/message_box.h"
#include "audio/audio_state.h"
#include "commands/commands_state.h"
#include "engine/game_state.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "tests/commands/commands_support.h"

namespace {

using PlayerCommands = CommandsTest;

TEST_F(PlayerCommands, SaveScoreboardWritesTheFileAndSaysSo) {
  Records.PlayerName = "Anna";
  Choose("menuSaveScoreboard");
  EXPECT_TRUE(QFile::exists(ScoreboardPath("Anna")));
  EXPECT_EQ(TakeMessages(), QStringList{"Duravozo|Scoreboard saved for Anna"});
  EXPECT_EQ(App.MessageSpeakText, "");  // spoken by the box, then cleared
}

TEST_F(PlayerCommands, SaveScoreboardDoesNotClaimASaveThatWroteNothing) {
  // The folder of the players' files is a plain file: nothing can be written.
  const QString blocked = touch(root() + "/blocked");
  App.UserFilesFolder = blocked;
  Records.PlayerName = "Anna";
  // Starts as false so that a failed save which set the mark would show.
  Records.ScoreboardChanged = false;
  Choose("menuSaveScoreboard");
  const QStringList shown = TakeMessages();
  EXPECT_TRUE(shown.filter("Scoreboard saved").isEmpty());
  EXPECT_EQ(shown.filter("The scoreboard could not be saved for Anna.").size(), 1);
  EXPECT_FALSE(Records.ScoreboardChanged) << "the records' own mark is left as it was";
}

TEST_F(PlayerCommands, ResetScoreboardAsksEvenWithoutQuestionsAndNoKeepsEverything) {
  Options.NoRUSure = -1;
  Game.GameNumber = 5;
  Records.GamesWon = 3;
  // 2 answers No and 1 answers Yes. The same command is given twice, so the answer alone decides
  // whether the scores survive.
  messageAnswer = 2;
  Choose("menuClearScoreboard");
  EXPECT_EQ(TakeMessages(), QStringList{"Reset Scoreboard|Are You Sure?"});
  EXPECT_EQ(Game.GameNumber, 5);
  EXPECT_EQ(Records.GamesWon, 3);
  messageAnswer = 1;
  Choose("menuClearScoreboard");
  // A reset goes back to game 1, not 0, while the games won go back to 0.
  EXPECT_EQ(Game.GameNumber, 1);
  EXPECT_EQ(Records.GamesWon, 0);
  EXPECT_TRUE(Records.ScoreboardChanged);
}

TEST_F(PlayerCommands, TheScoreWindowsHoldTheBusyStateAndEndIt) {
  struct Case {
    const char* item;
    int mode;
  } cases[] = {
      {"menuScorerounds", 2}, {"MenuScoreBoard", 1}, {"menuPopRoundScoreboard", 2}, {"menuPopGameScoreboard", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    bool heldWhileOpen = false;
    // The responder runs while the window is up, the one moment at which the busy state can be
    // seen held. It is set anew for each case because it captures that turn's flag by reference.
    SetMessageResponder([&](const QString&, const QString&) {
      heldWhileOpen = Game.MustWait;
      return 1;
    });
    Choose(c.item);
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_EQ(Records.ScoreboardMode, c.mode);
    EXPECT_FALSE(Game.MustWait);
    EXPECT_FALSE(Commands.MenuBusy);
  }
}

TEST_F(PlayerCommands, AFailureInsideAScoreWindowStillEndsTheBusyState) {
  // The int is no std::exception, so a handler for those would not catch it. The busy state has to
  // be released while the exception passes through the command.
  SetMessageResponder([](const QString&, const QString&) -> int { throw 42; });
  EXPECT_ANY_THROW(ClickmenuScoreRounds());
  EXPECT_FALSE(Game.MustWait);
}

TEST_F(PlayerCommands, GameScoresWaitsOutTheComputersPlayWithoutABell) {
  Scoring.AutoPlayActive = true;
  // Bells are compared with the count before the command, so earlier ones do not matter.
  const int bells = Audio.BellsRung;
  Choose("MenuScoreBoard");
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Audio.BellsRung, bells);
  Choose("menuScorerounds");
  EXPECT_EQ(TakeMessages().filter("The scoreboard window").size(), 1) << "Round Scores opens";
}

TEST_F(PlayerCommands, TheLeagueTableAndHallOfFameOfferToSaveAnUnsavedGameFirst) {
  struct Case {
    const char* item;
    const char* title;
    const char* view;
  } cases[] = {{"menuLeague", "Duravozo League Table", "The league table"},
               {"menuHallOfFame", "Duravozo Hall Of Fame", "The hall of fame"}};
  Records.PlayerName = "Anna";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Game 1 with none on file leaves nothing to save, so no question comes. Game 3 with none on
    // file, further down, does bring it.
    Game.GameNumber = 1;
    Records.GamesOnFile = 0;
    Choose(c.item);
    EXPECT_EQ(TakeMessages().filter("Save updated").size(), 0) << "everything is on file";

    Game.GameNumber = 3;
    messageAnswer = 2;
    Choose(c.item);
    QStringList shown = TakeMessages();
    // The question comes first and the view second. Answering No skips the save but not the view,
    // so there are two messages and no file.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QString(c.title) + "|Save updated scoreboard for Anna first?");
    EXPECT_TRUE(shown[1].contains(c.view)) << "No opens the view all the same";
    EXPECT_FALSE(QFile::exists(ScoreboardPath("Anna")));

    messageAnswer = 1;
    Choose(c.item);
    // Drained so that the next item counts only its own messages.
    TakeMessages();
    EXPECT_TRUE(QFile::exists(ScoreboardPath("Anna")));
    // Removed because the next item again expects no file after No.
    QFile::remove(ScoreboardPath("Anna"));
  }
}

TEST_F(PlayerCommands, CancellingASelectionWhileTheStartButtonWaitsDoesNothing) {
  // With StockIndex at -1 the command must leave both the selection and the pair mark alone. The
  // same call at 13 clears both, so the index is all that differs between the two halves.
  Game.StockIndex = -1;
  Game.PlayerHandCount = 2;
  // The hand is filled from index 1, and the selection marks use the same index as the cards.
  Game.PlayerHand[1] = 10;
  Game.PlayerHand[2] = 20;
  Game.PlayerSelected[1] = true;
  Game.PlayerSelectedCount = 1;
  Scoring.PegPairSet = true;
  ClickmenuPlayerUndo();
  EXPECT_TRUE(Game.PlayerSelected[1]);
  EXPECT_TRUE(Scoring.PegPairSet);
  Game.StockIndex = 13;
  ClickmenuPlayerUndo();
  EXPECT_FALSE(Game.PlayerSelected[1]);
  EXPECT_FALSE(Scoring.PegPairSet);
}

TEST_F(PlayerCommands, CancellingKeepsTheOpponentsCribMarksUnlessMugginsIsClaimed) {
  Game.StockIndex = 13;
  Game.ShowingCrib = kOpponentSide;
  Scoring.CribHilites[1] = true;
  Scoring.CribHiliteCount = 1;
  ClickmenuPlayerUndo();
  EXPECT_EQ(Scoring.CribHiliteCount, 1);
  // Only this flag changes between the two calls, so it alone decides whether the marks on the
  // opponent's crib are cleared.
  Scoring.ClaimingMuggins = true;
  ClickmenuPlayerUndo();
  EXPECT_EQ(Scoring.CribHiliteCount, 0);
}

TEST_F(PlayerCommands, WindowsNotBuiltYetSaySo) {
  struct Case {
    const char* item;
    const char* notice;
  } cases[] = {{"menuPlayerChange", "The player window"},
               {"menuchangename", "Renaming a player"},
               {"menuPopChangeSkill", "The skill window"}};
  for (const Case& c : cases) {
    Choose(c.item);
    const QStringList shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1) << c.item;
    // The whole text is compared, so an item that gets a real window has to leave this table.
    EXPECT_EQ(shown[0], QString("Duravozo|") + c.notice + " is not available in this version of Duravozo yet.");
  }
}

}  // namespace
