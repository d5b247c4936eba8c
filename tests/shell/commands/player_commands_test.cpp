// The player and view commands: the scoreboard's save told truthfully, its
// reset asked even with NoRUSure, the score windows holding and always ending
// the busy state, the save question before the league table and the hall of
// fame, the cancel of a selection, and the change of player during a game.

#include "shell/commands/player_commands.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <ostream>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_title.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/toolbar.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "shell/record_windows/switch_form.h"
#include "shell/record_windows/switch_players.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/cards/peg_board.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/redraw.h"
#include "table/display/status_bar.h"
#include "table/display/status_pointer.h"
#include "table/display/table_layout.h"
#include "tests/shell/commands/commands_support.h"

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
  messageAnswer = 2;
  Choose("menuClearScoreboard");
  EXPECT_EQ(TakeMessages(), QStringList{"Reset Scoreboard|Are You Sure?"});
  EXPECT_EQ(Game.GameNumber, 5);
  EXPECT_EQ(Records.GamesWon, 3);
  messageAnswer = 1;
  Choose("menuClearScoreboard");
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
    SetRecordWindowDriver([&](QDialog&) { heldWhileOpen = Game.MustWait; });
    Choose(c.item);
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_EQ(Records.ScoreboardMode, c.mode);
    EXPECT_FALSE(Game.MustWait);
    EXPECT_FALSE(Commands.MenuBusy);
  }
}

TEST_F(PlayerCommands, AFailureInsideAScoreWindowStillEndsTheBusyState) {
  SetRecordWindowDriver([](QDialog&) { throw 42; });
  EXPECT_ANY_THROW(ClickmenuScoreRounds());
  EXPECT_FALSE(Game.MustWait);
}

TEST_F(PlayerCommands, GameScoresWaitsOutTheComputersPlayWithoutABell) {
  Scoring.AutoPlayActive = true;
  const int bells = Audio.BellsRung;
  Choose("MenuScoreBoard");
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Audio.BellsRung, bells);
  Choose("menuScorerounds");
  EXPECT_EQ(recordWindows, QStringList{"Duravozo Scoreboard"}) << "Round Scores opens";
}

TEST_F(PlayerCommands, TheLeagueTableAndHallOfFameOfferToSaveAnUnsavedGameFirst) {
  struct Case {
    const char* item;
    const char* title;
    const char* view;
  } cases[] = {{"menuLeague", "Duravozo League Table", ""},
               {"menuHallOfFame", "Duravozo Hall Of Fame", "Hall Of Fame|No games have been completed yet."}};
  Records.PlayerName = "Anna";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Game.GameNumber = 1;
    Records.GamesOnFile = 0;
    Choose(c.item);
    EXPECT_EQ(TakeMessages().filter("Save updated").size(), 0) << "everything is on file";

    Game.GameNumber = 3;
    messageAnswer = 2;
    recordWindows.clear();
    Choose(c.item);
    QStringList shown = TakeMessages();
    EXPECT_EQ(shown[0], QString(c.title) + "|Save updated scoreboard for Anna first?");
    if (*c.view) {
      ASSERT_EQ(shown.size(), 2);
      EXPECT_EQ(shown[1], c.view) << "No opens the view all the same";
    } else {
      EXPECT_EQ(shown.size(), 1);
      EXPECT_EQ(recordWindows, QStringList{"League Table"}) << "No opens the view all the same";
    }
    EXPECT_FALSE(QFile::exists(ScoreboardPath("Anna")));

    messageAnswer = 1;
    Choose(c.item);
    TakeMessages();
    EXPECT_TRUE(QFile::exists(ScoreboardPath("Anna")));
    QFile::remove(ScoreboardPath("Anna"));
  }
}

TEST_F(PlayerCommands, HideToolbarGivesTheTableTheBarsRoomAndShowToolbarTakesItBack) {
  LayTable();
  Options.EnableToolbar = -1;
  LoadToolBar();
  form->show();
  ShowToolbar();
  AdjustTableLayout();
  QToolBar* bar = TheToolbar();
  const int depth = bar->height();
  const QRect withBar = form->Table->geometry();
  ASSERT_GT(depth, 0);

  // The bar's own button, clicked where it is drawn.
  QTest::mouseClick(bar->widgetForAction(ToolbarButton("EnableToolbar")), Qt::LeftButton);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(form->Table->y(), withBar.y() - depth) << "the table moves up into the bar's room";
  EXPECT_GT(form->Table->height(), withBar.height());
  EXPECT_EQ(Options.EnableToolbar, -1) << "the next start shows the bar again";

  DropDown("menuView");
  EXPECT_EQ(ItemCaption("menuenabletoolbar"), "Show &Toolbar");
  Choose("menuenabletoolbar");
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(form->Table->geometry(), withBar);
  DropDown("menuView");
  EXPECT_EQ(ItemCaption("menuenabletoolbar"), "Hide &Toolbar");
}

TEST_F(PlayerCommands, CancellingASelectionWhileTheStartButtonWaitsDoesNothing) {
  Game.StockIndex = -1;
  Game.PlayerHandCount = 2;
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
  Scoring.ClaimingMuggins = true;
  ClickmenuPlayerUndo();
  EXPECT_EQ(Scoring.CribHiliteCount, 0);
}

TEST_F(PlayerCommands, PlayerItemsOpenThePlayerWindowForTheirOffer) {
  struct Case {
    const char* item;
    const char* caption;
  } cases[] = {{"menuPlayerChange", "Switch Players"},
               {"menuchangename", "Duravozo - Change Player Name"},
               {"menuPopChangeSkill", "Opponent Skill Level"}};
  for (const Case& c : cases) {
    recordWindows.clear();
    Choose(c.item);
    EXPECT_EQ(recordWindows, QStringList{c.caption}) << c.item;
  }
}

// A narrow window is as wide as its title needs in the desktop's title font,
// with room for the frame's buttons, so that the window manager cuts nothing
// ("Duravozo... er Name", "Retur... 2 To..."); its contents move to the middle.
TEST_F(PlayerCommands, NarrowWindowsAreWideEnoughForTheirTitles) {
  QStringList cut;
  int centred = 0;
  SetRecordWindowDriver([&](QDialog& window) {
    const int title =
        QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(window.windowTitle());
    if (window.width() < title + platform::kTitleFrameAllowance) cut << window.windowTitle();
    // The leftmost control keeps its distance from the left edge to the right.
    int left = window.width(), right = 0;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible()) continue;
      left = std::min(left, child->x());
      right = std::max(right, child->x() + child->width());
    }
    centred += std::abs(left - (window.width() - right)) <= left;
    recordWindows << window.windowTitle();
  });
  Choose("menuchangename");
  Game.RoundNumber = 2;
  Records.RestartMode = 1;
  ShowReturnToTurn();
  EXPECT_EQ(recordWindows, QStringList({"Duravozo - Change Player Name", "Return Round 2 To..."}));
  EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
  EXPECT_EQ(centred, 2);
}

}  // namespace

namespace {

class SwitchingPlayers : public PlayerCommands {
 protected:
  using Hand = std::vector<int>;
  static Hand HandNow() {
    Hand h;
    for (int i = 1; i <= Game.PlayerHandCount; ++i) h.push_back(Game.PlayerHand[i]);
    for (int i = 1; i <= 52; ++i) h.push_back(Game.Stock[i]);
    return h;
  }
  static void SwitchTo(const QString& name) {
    Game.NextPlayerName = name;
    ChangePlayers(100);
  }
};

TEST_F(SwitchingPlayers, EachPlayerComesBackToHisOwnGameAndPreferences) {
  LayTable();
  Options.NoRUSure = -1;
  Options.AutoRestore = -1;
  Options.AutoStart = 0;
  IniWrite("Anna", "OpponentSkill", 1, 99);
  IniWrite("Fred", "OpponentSkill", 4, 99);
  touch(ScoreboardPath("Fred"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  Records.PlayerName = "Anna";
  LoadPlayerScoreboard();
  ReadOptions();
  ClickmenuDeal();
  ASSERT_FALSE(Game.NewGamePending);
  const Hand annas = HandNow();

  SwitchTo("Fred");
  EXPECT_EQ(Records.PlayerName, "Fred");
  EXPECT_EQ(Options.OpponentSkill, 4);
  EXPECT_TRUE(Game.NewGamePending) << "Fred has no game yet";
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/anna.cbk")) << "Anna's game is kept";
  Layout.AwaitingStart = false;
  ClickmenuDeal();
  ASSERT_FALSE(Game.NewGamePending);
  const Hand freds = HandNow();
  ASSERT_NE(freds, annas);

  SwitchTo("Anna");
  EXPECT_EQ(Records.PlayerName, "Anna");
  EXPECT_EQ(Options.OpponentSkill, 1);
  EXPECT_FALSE(Game.NewGamePending);
  EXPECT_EQ(HandNow(), annas);

  SwitchTo("Fred");
  EXPECT_EQ(Options.OpponentSkill, 4);
  EXPECT_EQ(HandNow(), freds);
  EXPECT_TRUE(messages.filter("Cannot resume").isEmpty()) << messages.join(";").toStdString();
}

TEST_F(SwitchingPlayers, ThePlayerWhoTakesTheTableHearsThatTheGameListens) {
  QStringList spoken;
  SetSpeechObserver([&](int voice, const QString& text) { spoken << QString::number(voice) + ":" + text; });
  QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/assets/cribgram.xml", App.InstallFolder + "/cribgram.xml");
  Audio.SpeechRecAvailable = true;
  Options.AutoRestore = -1;
  IniWrite("Fred", "SpeechRecBeta", -1, 99);
  touch(ScoreboardPath("Fred"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  touch(ScoreboardPath("Anna"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  Records.PlayerName = "Anna";
  LoadPlayerScoreboard();
  SwitchTo("Fred");
  EXPECT_TRUE(Listener.SpeechRecActive) << "Fred speaks his commands";
  EXPECT_TRUE(spoken.contains("0:I am listening.")) << spoken.join("; ").toStdString();
  spoken.clear();
  ResetSpeechRec();
  SwitchTo("Anna");
  EXPECT_FALSE(spoken.contains("0:I am listening.")) << "Anna does not";
  SetSpeechObserver({});
}

// A player who takes a table without a game is asked to start, however
// often the outgoing one was asked, and the pointer goes to the start button.
TEST_F(SwitchingPlayers, ThePlayerWhoTakesAnIdleTableIsAskedToStart) {
  const QStringList prompts = {"0:Press deal", "0:Press button to start", "0:Press deal button", "0:Ready to start"};
  QStringList spoken;
  SetSpeechObserver([&](int voice, const QString& text) { spoken << QString::number(voice) + ":" + text; });
  LayTable();
  form->show();
  Options.AutoStart = 0;
  Options.AutoMouse = -1;
  touch(ScoreboardPath("Fred"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  touch(ScoreboardPath("Anna"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  Records.PlayerName = "Anna";
  LoadPlayerScoreboard();
  for (const char* name : {"Fred", "Anna"}) {
    SCOPED_TRACE(name);
    spoken.clear();
    QCursor::setPos(0, 0);
    SwitchTo(name);
    int asked = 0;
    for (const QString& line : spoken) asked += prompts.contains(line.trimmed());
    EXPECT_EQ(asked, 1) << spoken.join("; ").toStdString();
    EXPECT_NE(QCursor::pos(), QPoint(0, 0)) << "the pointer went to the start button";
  }
  SetSpeechObserver({});
}

// An incoming player who starts his rounds at once is dealt at once, even
// where the outgoing one left the table waiting for the start button.
TEST_F(SwitchingPlayers, AnAutoStartingPlayerIsDealtAtOnce) {
  struct Case {
    const char* what;
    bool waiting;
  } cases[] = {{"the table waits for the start button", true}, {"the table is idle", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayTable();
    Options.AutoRestore = 0;
    Options.AutoStart = 0;
    Options.NoRUSure = -1;
    IniWrite("Fred", "AutoStart", -1, 99);
    touch(ScoreboardPath("Fred"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
    touch(ScoreboardPath("Anna"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
    Records.PlayerName = "Anna";
    LoadPlayerScoreboard();
    ReadOptions();
    Layout.AwaitingStart = c.waiting;
    messageAnswer = 2;
    SwitchTo("Fred");
    ASSERT_EQ(Records.PlayerName, "Fred");
    ASSERT_TRUE(Options.AutoStart);
    EXPECT_FALSE(Layout.AwaitingStart) << "no start button";
    EXPECT_FALSE(Game.NewGamePending) << "a round begins";
    EXPECT_GT(Game.PlayerHandCount, 0) << "cards dealt";
    Game.NextPlayerName.clear();
  }
}

// A player who takes the table without a game of his own finds the pegboard
// as his scoreboard leaves it, all four pegs in the start holes, not the
// outgoing player's pegs until his first deal: by the selector of Switch
// Players and by the Player menu's name item alike.
TEST_F(SwitchingPlayers, TheIncomingPlayerWithoutAGameFindsThePegsAtTheStart) {
  constexpr std::int32_t kGreen = 0x00FF00, kBlue = 0xFF0000;  // colours as the preferences keep them
  // The highest row of the board that shows a peg of the colour, as a share of its height.
  const auto topPeg = [this](std::int32_t colour) {
    const QImage board = form->Pegboard->Surface();
    const QRgb peg = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    for (int y = 0; y < board.height(); ++y)
      for (int x = 0; x < board.width(); ++x)
        if (board.pixel(x, y) == peg) return double(y) / board.height();
    return 1.0;
  };
  for (const bool bySelector : {true, false}) {
    SCOPED_TRACE(bySelector ? "Switch Players" : "the name item");
    LayTable();
    form->show();
    for (const char* name : {"Anna", "Fred"}) {
      touch(ScoreboardPath(name), "-1,-1,-1,-1,-1,-1,0,0\r\n");
      IniWrite(name, "AutoRestore", 0, 99);
      IniWrite(name, "AutoStart", 0, 99);
      IniWrite(name, "NoRUSure", -1, 99);
      IniWrite(name, "PlayerPegColor", kGreen, 99);
      IniWrite(name, "OpponentPegColor", kBlue, 99);
    }
    Records.PlayerName = "Anna";
    LoadPlayerScoreboard();
    ReadOptions();
    // Anna's round under way, both sides far along the board.
    Game.NewGamePending = false;
    Game.PlayerScore = 40;
    Game.OpponentScore = 52;
    Game.PlayerBackPeg = Game.PlayerBackPegAtDeal = 40;
    Game.OpponentBackPeg = Game.OpponentBackPegAtDeal = 52;
    Game.PlayerFrontPeg = 47;
    Game.OpponentFrontPeg = 58;
    RedrawDisplay();
    const PegBoardLayout g = PegBoardLayoutFor(form->Icons->picpegwork->width(), form->Icons->picpegwork->height());
    const double startHoles = double(g.Divider) / form->Icons->picpegwork->height();
    ASSERT_LT(topPeg(kGreen), startHoles) << "Anna's pegs stand in the lanes";
    ASSERT_LT(topPeg(kBlue), startHoles);

    if (bySelector) {
      SetRecordWindowDriver([](QDialog& window) {
        auto& selector = static_cast<SwitchForm&>(window);
        for (QRadioButton* option : selector.Option1)
          if (option && option->isVisible() && option->text() == "Fred") QTest::mouseClick(option, Qt::LeftButton);
        QTest::mouseClick(selector.cmdOK, Qt::LeftButton);
      });
      Choose("menuPlayerChange");
      SetRecordWindowDriver({});
    } else {
      SwitchTo("Fred");
    }
    ASSERT_EQ(Records.PlayerName, "Fred");
    ASSERT_TRUE(Game.NewGamePending);
    QCoreApplication::processEvents();
    EXPECT_GT(topPeg(kGreen), startHoles) << "the player's pegs in the start holes";
    EXPECT_GT(topPeg(kBlue), startHoles) << "the opponent's pegs in the start holes";
    EXPECT_EQ(Game.PlayerFrontPeg, 0);
    EXPECT_EQ(Game.OpponentFrontPeg, 0);
    Game.NextPlayerName.clear();
  }
}

// What a deal gives the player to see: his hand, the computer's cards (its
// throw included) and the starter waiting on the stock.
struct Dealt {
  std::vector<int> hand, computers;
  int starter = 0;
  bool operator==(const Dealt&) const = default;
};

Dealt DealtNow() {
  Dealt d;
  for (int i = 1; i <= Game.PlayerHandCount; ++i)
    if (Game.PlayerHand[i] != kEmptySlot) d.hand.push_back(Game.PlayerHand[i] / 10);
  for (int i = 1; i <= Game.OpponentHandCount; ++i)
    if (Game.OpponentHand[i] != kEmptySlot) d.computers.push_back(Game.OpponentHand[i] / 10);
  for (int i = 1; i <= Game.OpponentCribCount; ++i) d.computers.push_back(Game.OpponentCribCards[i] / 10);
  std::sort(d.hand.begin(), d.hand.end());
  std::sort(d.computers.begin(), d.computers.end());
  d.starter = Game.Stock[Game.StockIndex] / 10;
  return d;
}

// Cards by number, 1 the ace of clubs to 52 the king of hearts.
void PrintTo(const Dealt& d, std::ostream* os) {
  *os << "hand";
  for (const int c : d.hand) *os << ' ' << c;
  *os << ", computer's";
  for (const int c : d.computers) *os << ' ' << c;
  *os << ", starter " << d.starter;
}

// A player who has no deals of his own is dealt from a seed of his own when
// he presses the start label, not the cards the player before him had: a
// player added in the player window and one whose scoreboard holds the
// separator alone, each after a switch from a player who has dealt. A
// scoreboard that names its game's seed still deals that game again.
TEST_F(SwitchingPlayers, APlayerWithoutDealsOfHisOwnIsNotDealtThePlayerBeforesCards) {
  LayTable();
  form->show();
  const auto pressDeal = [this]() -> Dealt {
    EXPECT_TRUE(Layout.AwaitingStart) << "the start label waits";
    const int y = form->picStatusBar->height() / 2;
    int x = 0;
    while (x < form->picStatusBar->width() && WhereMouseOnStatus(x, y) != 998) ++x;
    EXPECT_LT(x, form->picStatusBar->width()) << "the start label is drawn";
    QTest::mouseClick(form->picStatusBar, Qt::LeftButton, {}, QPoint(x + 4, y));
    EXPECT_FALSE(Game.NewGamePending) << "the cards are dealt";
    EXPECT_GT(Game.PlayerHandCount, 0);
    return DealtNow();
  };
  touch(ScoreboardPath("Anna"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  touch(ScoreboardPath("Bert"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  Records.PlayerName = "Anna";
  LoadPlayerScoreboard();
  ReadOptions();
  ASSERT_TRUE(Options.AutoRestore) << "the games are kept, as a new player's preferences have it";
  Layout.AwaitingStart = true;
  ShowStartButton(false);
  const Dealt annas = pressDeal();

  // Cleo is added in the player window of Switch Players and chosen there.
  SetRecordWindowDriver([](QDialog& window) {
    auto& selector = static_cast<SwitchForm&>(window);
    QTest::mouseClick(selector.cmdAdd, Qt::LeftButton);
    QTest::keyClicks(selector.Text1, "Cleo");
    QTest::mouseClick(selector.cmdAddOK, Qt::LeftButton);
    QTest::mouseClick(selector.cmdOK, Qt::LeftButton);
  });
  Choose("menuPlayerChange");
  SetRecordWindowDriver({});
  ASSERT_EQ(Records.PlayerName, "Cleo");
  const Dealt cleos = pressDeal();
  EXPECT_NE(cleos, annas) << "Cleo is dealt Anna's cards";

  // Bert's scoreboard holds the separator alone.
  SwitchTo("Bert");
  ASSERT_EQ(Records.PlayerName, "Bert");
  const Dealt berts = pressDeal();
  EXPECT_NE(berts, annas) << "Bert is dealt Anna's cards";
  EXPECT_NE(berts, cleos) << "Bert is dealt Cleo's cards";

  // Dora's scoreboard is a copy of Anna's as Anna left the table: it names
  // the seed of Anna's game, whose first round Dora is dealt again.
  ASSERT_TRUE(QFile::copy(ScoreboardPath("Anna"), ScoreboardPath("Dora")));
  SwitchTo("Dora");
  ASSERT_EQ(Records.PlayerName, "Dora");
  EXPECT_EQ(pressDeal(), annas);
  Game.NextPlayerName.clear();
}

TEST_F(SwitchingPlayers, WithoutAutoRestoreTheOutgoingBackupGoesWhateverTheAnswer) {
  Options.AutoRestore = 0;
  touch(ScoreboardPath("Fred"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  Records.PlayerName = "Anna";
  LoadPlayerScoreboard();
  touch(App.UserFilesFolder + "/anna.cbk", "game\r\n");
  messageAnswer = 2;
  SwitchTo("Fred");
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/anna.cbk"));
  EXPECT_EQ(TakeMessages().filter("Change Players|Save updated scoreboard for Anna?").size(), 1);
  EXPECT_EQ(Records.PlayerName, "Fred");
}

TEST_F(SwitchingPlayers, AGameSavedUnderOtherRulesIsToldAndKeptAside) {
  LayTable();
  Options.NoRUSure = -1;
  Options.AutoRestore = -1;
  touch(ScoreboardPath("Anna"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  Records.PlayerName = "Fred";
  LoadPlayerScoreboard();
  ClickmenuDeal();
  SwitchTo("Anna");
  ASSERT_TRUE(QFile::exists(App.UserFilesFolder + "/fred.cbk"));
  IniWrite("Fred", "Game121", 0, 99);  // Fred has since chosen the 61-point game
  IniWrite("Fred", "Game61", -1, 99);
  TakeMessages();
  SwitchTo("Fred");
  EXPECT_EQ(TakeMessages().filter("Duravozo Backup And Preferences Mismatch|Cannot resume game in progress").size(),
            1);
  // Kept aside, where the next game cannot write over it, and the player told where.
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/fred.cbk"));
  EXPECT_EQ(QDir(App.UserFilesFolder).entryList({"fred.cbk.not-resumed-*"}, QDir::Files).size(), 1);
  EXPECT_TRUE(Game.NewGamePending);
}

}  // namespace
