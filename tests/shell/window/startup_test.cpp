// The main window's start-up run in this process: the speech-recognition
// guard, the AutoResume default, the resumed game and the second load.

#include "shell/app/startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "records/saved_game.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "tests/shell/window/started_game.h"
#include "tests/support/test_support.h"

namespace {

class WindowStart : public StartedGame {
 protected:
  static QString Stored(const QString& subkey, const QString& name) {
    return RegistryRead(subkey, name, "(none)").toString();
  }
  void InstallSavedGame(const QByteArray& backup) {
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    touch(App.UserFilesFolder + "/player.cbs", readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbs"));
    touch(App.UserFilesFolder + "/player.cbk", backup);
  }

  static QString Layout2() { return App.InstallFolder + "/Cards/Layouts/Standard2.txt"; }
  // The start stops at the installation error, which names what is wrong with the layout.
  void ExpectInstallationError(const QString& reason) {
    EXPECT_THROW(form->Form_Load(), ProcessEnded);
    ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
    EXPECT_EQ(messages[0],
              "Duravozo Installation Error|INSTALLATION ERROR\n\nThe card design file is not valid and "
              "cannot be used:\n" +
                  Layout2() + "\n" + reason + "\n\nReinstall Duravozo");
  }
  static QByteArray Midgame() { return readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbk"); }
  static QStringList KeptAside() { return QDir(App.UserFilesFolder).entryList({"player.cbk.*"}, QDir::AllEntries); }
};

TEST_F(WindowStart, AStalledRecognizerCheckIsSkippedAndReportedOnce) {
  RegistryWrite("", "CheckSprec", 2);
  Start();
  ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(
      messages[0].startsWith("Speech System Recognition Error|Your previous attempt to run this program "
                             "unexpectedly stalled\r\nwhile detecting speech recognition capabilities."));
  EXPECT_TRUE(messages[0].endsWith("detection check via the Admin menu."));
  EXPECT_EQ(Stored("", "CheckSprec"), "3");
  EXPECT_FALSE(Audio.SpeechRecAvailable);
  EXPECT_TRUE(MenuItemVisible("menuspreccheck"));
  EXPECT_TRUE(MenuItemVisible("dumspeechin"));
}

TEST_F(WindowStart, AReportedStallStaysSilent) {
  RegistryWrite("", "CheckSprec", 3);
  Start();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(Stored("", "CheckSprec"), "3");
  EXPECT_TRUE(MenuItemVisible("menuspreccheck"));
}

TEST_F(WindowStart, AutoResumeNeverStoredFollowsTheLastPlayer) {
  Start();
  EXPECT_EQ(Stored("Duravozo", "AutoResume"), "0") << "no last player";
  EXPECT_EQ(Stored("", "RunState"), "2");
  EXPECT_FALSE(MenuItemVisible("menuspreccheck"));

  // A second load in the same run does nothing.
  QFile::remove(StartupLogPath());
  form->Form_Load();
  EXPECT_FALSE(QFile::exists(StartupLogPath()));
}

// A start writes the settings file where a value must be on disk (the
// running state at the start and at its end, the recognizer check's mark
// before and after the check) and otherwise in few writes, though a first
// start stores many values: the start information, the reading of the
// preferences and the finishing step's values each in one.
TEST_F(WindowStart, TheStartWritesTheSettingsFileOnlyAFewTimes) {
  platform::RegistryStore& store = platform::RegistryStore::instance();
  const int before = store.fileWrites();
  Start();
  EXPECT_EQ(Stored("", "RunState"), "2");
  EXPECT_EQ(Stored("", "CheckSprec"), "1");
  EXPECT_LE(store.fileWrites() - before, 11);
}

// The scoreboard and the saved game of an empty player name (".cbs" and
// ".cbk", hidden files here) and of the shut-down name are deleted at the
// start; the player's own scoreboard stays as it was.
TEST_F(WindowStart, TheStartDeletesTheStrayFilesOfNoPlayer) {
  const QByteArray board = readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbs");
  RegistryWrite("Duravozo", "LastPlayer", "Player");
  touch(App.UserFilesFolder + "/player.cbs", board);
  const QStringList strays = {".cbs", ".cbk", "!!!finishing!!!.cbs", "!!!finishing!!!.cbk"};
  for (const QString& stray : strays) touch(App.UserFilesFolder + "/" + stray, board);
  Start();
  for (const QString& stray : strays)
    EXPECT_FALSE(QFileInfo::exists(App.UserFilesFolder + "/" + stray)) << stray.toStdString();
  EXPECT_EQ(readAll(App.UserFilesFolder + "/player.cbs"), board) << "the player's scoreboard is untouched";
}

TEST_F(WindowStart, AutoResumeWithALastPlayer) {
  RegistryWrite("Duravozo", "LastPlayer", "Andy");
  Start();
  EXPECT_EQ(Stored("Duravozo", "AutoResume"), "-1");
}

TEST_F(WindowStart, TheSavedGameIsResumed) {
  InstallSavedGame(readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbk"));
  Start();
  EXPECT_TRUE(Game.ResumedAtStart);
  EXPECT_EQ(Game.BackupRestoreResult, 0);
  EXPECT_FALSE(Game.NewGamePending);
  EXPECT_EQ(Game.RoundNumber, 5);
  EXPECT_EQ(Game.RoundPhase, kPhasePlay);
  EXPECT_EQ(Game.PlayedCount, 4);
  EXPECT_TRUE(form->isVisible());
}

// Between rounds, with no saved game, the pegboard stands as at the next
// deal: each front peg at its side's score, each back peg where the last
// round found it (the scoreboard's last round: 41 to 41, from 33 and 36).
// The back pegs had gone back to the start holes.
TEST_F(WindowStart, BetweenRoundsThePegsStandAsTheLastRoundLeftThem) {
  RegistryWrite("Duravozo", "LastPlayer", "Player");
  touch(App.UserFilesFolder + "/player.cbs", readAll(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbs"));
  Start();
  ASSERT_TRUE(Game.NewGamePending) << "no game resumed: the start waits for the deal";
  EXPECT_EQ(Game.RoundNumber, 5);
  EXPECT_EQ(Game.PlayerFrontPeg, 41);
  EXPECT_EQ(Game.OpponentFrontPeg, 41);
  EXPECT_EQ(Game.PlayerBackPeg, 33);
  EXPECT_EQ(Game.OpponentBackPeg, 36);
}

TEST_F(WindowStart, AnUnreadableSavedGameIsKeptAsideAndPlayWaitsForTheStart) {
  InstallSavedGame("not a backup\r\n");
  Start();
  EXPECT_FALSE(Game.ResumedAtStart);
  EXPECT_EQ(Game.BackupRestoreResult, 2);
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/player.cbk"));
  const QStringList kept = KeptAside();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(readAll(App.UserFilesFolder + "/" + kept.first()), QByteArray("not a backup\r\n"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            "Duravozo Backup File Is Corrupt|Cannot resume game in progress\r\n\r\nThe saved game is damaged: "
            "line 1 does not hold what a saved game holds there.\r\n\r\nThe saved game has been kept, unchanged, "
            "as\r\n" +
                App.UserFilesFolder + "/" + kept.first());
  EXPECT_TRUE(Game.NewGamePending);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowStart, ASavedGameTheDiskWillNotGiveIsNamedWithTheReason) {
  InstallSavedGame({});
  // A file whose every read fails with an input/output error, as a damaged
  // disk gives: the process's own memory at address 0.
  const QString saved = App.UserFilesFolder + "/player.cbk";
  QFile::remove(saved);
  ASSERT_TRUE(QFile::link("/proc/self/mem", saved));
  Start();
  EXPECT_FALSE(Game.ResumedAtStart);
  const QStringList kept = KeptAside();
  ASSERT_EQ(kept.size(), 1);
  ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(
      messages[0].startsWith("Duravozo Backup File Cannot Be Read|Cannot resume game in progress\r\n\r\n"
                             "The saved game cannot be read (Input/output error).\r\n\r\n"))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].endsWith("kept, unchanged, as\r\n" + App.UserFilesFolder + "/" + kept.first()));
  EXPECT_TRUE(Game.NewGamePending);
}

// A saved game at the size limit, just past it and just below it: the box
// says why each is kept aside, and the size and the limit never read alike.
struct SizeCase {
  qint64 size;
  const char* why;  // "": the saved game followed by filler, read and found damaged
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class SavedGameOfASize : public WindowStart, public testing::WithParamInterface<SizeCase> {};

TEST_P(SavedGameOfASize, IsKeptAsideAndTheBoxSaysWhy) {
  const SizeCase c = GetParam();
  const QByteArray whole = Midgame();
  // The saved game with lines of filler after it, up to the size.
  QByteArray bytes = whole;
  while (bytes.size() < c.size) bytes += QByteArray(std::min<qint64>(78, c.size - bytes.size()), 'x') + "\n";
  bytes.truncate(c.size);
  InstallSavedGame(bytes);
  Start();
  EXPECT_FALSE(Game.ResumedAtStart);
  const QStringList kept = KeptAside();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(QFileInfo(App.UserFilesFolder + "/" + kept.first()).size(), c.size) << "kept, unchanged";
  const QString why = *c.why ? QString(c.why)
                             : "The saved game is damaged: more follows its last value, from line " +
                                   QLocale(QLocale::English).toString(int(whole.count('\n')) + 1) + " on.";
  ASSERT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
  EXPECT_EQ(messages[0].toStdString(),
            ("Duravozo Backup File Is Corrupt|Cannot resume game in progress\r\n\r\n" + why +
             "\r\n\r\nThe saved game has been kept, unchanged, as\r\n" + App.UserFilesFolder + "/" + kept.first())
                .toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    AroundTheLimit, SavedGameOfASize,
    testing::Values(SizeCase{1024 * 1024, ""}, SizeCase{1010000, ""},
                    SizeCase{1024 * 1024 + 1,
                             "The saved game is 1,048,577 bytes, over the limit of 1,048,576 bytes (1 MiB): far too "
                             "large to be a saved game."}),
    [](const testing::TestParamInfo<SizeCase>& info) { return "Bytes" + std::to_string(info.param.size); });

TEST_F(WindowStart, AGameThatWentOnAfterItWasSavedResumesFromItsTurnFileAndSaysSo) {
  InstallSavedGame(Midgame());
  // The turn file of the same turn, written after the saved game.
  QThread::msleep(20);
  touch(App.AppDataFolder + "/Turn Data/player~g1r5t4.cbt", Midgame());
  Start();
  EXPECT_TRUE(Game.ResumedAtStart);
  EXPECT_EQ(Game.RoundNumber, 5);
  EXPECT_EQ(Game.PlayedCount, 4);
  EXPECT_EQ(Layout.StatusText, "Resumed at Card Play 4 of round 5.");
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_TRUE(QFile::exists(App.UserFilesFolder + "/player.cbk")) << "of the same round: it stays";
}

// The line that says where the game came back from a turn file stands whole
// in the status bar (the bar cuts a text too wide for its field), at the
// player's 1024 x 768 and at the smaller windows, whatever the turn.
TEST_F(WindowStart, TheLineOfAGameResumedFromItsTurnFileStandsWholeInTheStatusBar) {
  Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
  Layout.UsableScreenOverride = QRect(0, 0, 1280, 1024);
  RegistryWrite("Duravozo\\Player", "Resolution", 768);
  InstallSavedGame(Midgame());
  // The turn file was written after the saved game.
  QFile saved(App.UserFilesFolder + "/player.cbk");
  ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
  ASSERT_TRUE(saved.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  saved.close();
  touch(App.AppDataFolder + "/Turn Data/player~g1r5t4.cbt", Midgame());
  Start();
  ASSERT_TRUE(Game.ResumedAtStart);
  ASSERT_TRUE(Layout.ResIs1024) << "the player's 1024 x 768";
  const QString shown = Layout.StatusText;
  EXPECT_TRUE(shown.contains("Card Play 4") && shown.contains("round 5")) << shown.toStdString();
  double cut = 0;
  EXPECT_EQ(FitPanelText(shown, Layout.StatusFieldWidth, 0, cut).toStdString(), shown.toStdString())
      << "the turn and its round show";
  // The longest turn names, in every window size.
  for (const short size : {3, 2, 1}) {
    SwitchRes(size);
    SCOPED_TRACE(testing::Message() << "window " << form->width() << " x " << form->height());
    for (const TurnNumberCode turn : {kTurnThrow, TurnNumberCode(8), kTurnPlayerHand, kTurnCrib}) {
      const QString line = ResumedFromTurnLine(turn);
      EXPECT_EQ(FitPanelText(line, Layout.StatusFieldWidth, 0, cut).toStdString(), line.toStdString());
    }
  }
}

TEST_F(WindowStart, SafeModeKeepsTheSavedGameAsideAndSaysHowItComesBack) {
  InstallSavedGame(Midgame());
  RegistryWrite("Duravozo", "LastExitOK", 0);  // the last run did not end in order
  messageAnswer = 2;                           // "Safe"
  Start();
  EXPECT_TRUE(Settings.SafeMode);
  EXPECT_FALSE(Game.ResumedAtStart);
  EXPECT_EQ(KeptAside(), QStringList({"player.cbk.safe-mode"}));
  EXPECT_EQ(readAll(App.UserFilesFolder + "/player.cbk.safe-mode"), Midgame());
  const QStringList told = messages.filter("Duravozo Game Kept Aside|");
  ASSERT_EQ(told.size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(told[0].contains("Restore Pre-\"Safe Mode\" Preferences")) << told[0].toStdString();
}

// After a crash the newest turn file cannot be read (nobody may read it).
// Whether the player goes on normally or in Safe Mode, the box names it with
// the system's reason, and it is kept aside whole under a name of its own,
// where nothing of the game meets it again (the diagnostic dump of an end
// would otherwise fail on it); the newest state that can be read is taken.
class StartAfterACrash : public WindowStart {
 protected:
  // Starts with the saved game of a day ago and a newer turn file nobody
  // may read, the player answering the box of the abnormal end; the box
  // that tells of the turn file must begin with firstPart.
  void StartWithATurnFileNobodyMayRead(int answer, const QString& firstPart) {
    InstallSavedGame(Midgame());
    QFile saved(App.UserFilesFolder + "/player.cbk");
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(saved.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    saved.close();
    const QString turnData = App.AppDataFolder + "/Turn Data";
    const QString turn = turnData + "/player~g1r5t4.cbt";
    QString why;
    if (!MakeUnreadableFile(turn, &why)) GTEST_SKIP() << why.toStdString();
    RegistryWrite("Duravozo", "LastExitOK", 0);  // the last run did not end in order
    messageAnswer = answer;
    Start();
    EXPECT_EQ(Settings.SafeMode, answer == 2);
    const QStringList kept = QDir(turnData).entryList({"player~g1r5t4.cbt.not-resumed-*"}, QDir::System | QDir::Files);
    ASSERT_EQ(kept.size(), 1) << "kept aside, under a name of its own";
    // Its name is free: a game resumed at that turn saves the turn there anew.
    EXPECT_TRUE(!QFileInfo(turn).exists() || QFile(turn).open(QIODevice::ReadOnly));
    const QStringList told = messages.filter("Duravozo Game Kept Aside|");
    ASSERT_EQ(told.size(), 1) << messages.join("\n").toStdString();
    EXPECT_EQ(told[0].toStdString(),
              ("Duravozo Game Kept Aside|" + firstPart +
               "\r\n\r\nA newer turn file cannot be read (Permission denied). It has been kept, unchanged, as\r\n" +
               turnData + "/" + kept.first())
                  .toStdString());
  }
};

TEST_F(StartAfterACrash, GoingOnNormallyResumesTheSavedGameAndNamesTheTurnFileThatCannotBeRead) {
  StartWithATurnFileNobodyMayRead(
      3, "The game in progress was resumed from its saved game, the newest of its turns that could be read.");
  EXPECT_TRUE(Game.ResumedAtStart);
}

TEST_F(StartAfterACrash, SafeModeKeepsTheSavedGameAndNamesTheTurnFileThatCannotBeRead) {
  StartWithATurnFileNobodyMayRead(2,
                                  "Safe Mode does not resume the game in progress: it has been kept aside.\r\n\r\n"
                                  "Restore Pre-\"Safe Mode\" Preferences in the Preferences menu offers it\r\n"
                                  "back, and so does your next normal start.");
  EXPECT_EQ(readAll(App.UserFilesFolder + "/player.cbk.safe-mode"), Midgame()) << "the newest state that can be read";
}

TEST_F(WindowStart, AnEmptyScoreboardIsOfferedForResetAndTheSavedGameIsKept) {
  InstallSavedGame(Midgame());
  touch(App.UserFilesFolder + "/player.cbs", "");
  messageAnswer = 1;  // "Yes", reset
  Start();
  ASSERT_GE(messages.size(), 2) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages[0].startsWith("Corrupt Scoreboard File for Player|Do you want to reset this scoreboard?"));
  EXPECT_TRUE(messages[1].startsWith("Duravozo Backup And Scoreboard Mismatch|Cannot resume game in progress"));
  const QStringList kept = KeptAside();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(readAll(App.UserFilesFolder + "/" + kept.first()), Midgame()) << "the saved game is not lost";
  EXPECT_EQ(QDir(App.UserFilesFolder).entryList({"player.cbs.damaged-*"}, QDir::Files).size(), 1);
}

TEST_F(WindowStart, ACardBackThatCannotBeReadGivesTheStandardBackWithAMessage) {
  touch(App.UserFilesFolder + "/myback.png", "not a picture at all");
  RegistryWrite("Duravozo", "LastPlayer", "Player");
  RegistryWrite("Duravozo\\Player", "CardPicture", 7);
  RegistryWrite("Duravozo\\Player", "CustomCardFile", App.UserFilesFolder + "/myback.png");
  Start();
  EXPECT_EQ(Options.CardPicture, 1);
  ASSERT_FALSE(messages.filter(" Card Back Not Shown|").isEmpty()) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages.filter(" Card Back Not Shown|")
                  .first()
                  .contains(App.UserFilesFolder +
                            "/myback.png\r\ncannot be used: it is not a picture that can be shown, or it is damaged."));
}

TEST_F(WindowStart, AnEmptyCardLayoutIsNamedInTheInstallationError) {
  touch(Layout2(), "");
  ExpectInstallationError("The file is empty");
}

TEST_F(WindowStart, AFolderInACardLayoutsPlaceIsNamedInTheInstallationError) {
  QFile::remove(Layout2());
  ASSERT_TRUE(QDir().mkpath(Layout2() + "/inside"));
  ExpectInstallationError("A folder stands in the file's place");
}

TEST_F(WindowStart, AMugginsClaimLeftOpenIsOfferedForCancelling) {
  Scoring.ClaimingMuggins = true;  // as a game saved during the claim restores it
  messageAnswer = 2;
  Start();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Processing Muggins|You were claiming Muggins.\r\n\r\nDo you wish to cancel this claim?");
  EXPECT_TRUE(Scoring.ClaimingMuggins) << "No keeps the claim";
}

// Waiting at the Deal button, with the game's own pointers in force, the
// window runs no timer: nothing on the table moves, so nothing wakes it.
TEST_F(WindowStart, TheTableWaitingAtTheDealButtonRunsNoTimer) {
  Start();
  ASSERT_FALSE(Options.StandardPointers) << "the game's pointers, which the pointer's place once was polled for";
  // The desktop's frame is looked for during the first moments after the show.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 2200) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  QStringList woken;
  EXPECT_EQ(TimerTicksWhileWaiting(1000, woken), 0) << woken.join(", ").toStdString();
}

}  // namespace
