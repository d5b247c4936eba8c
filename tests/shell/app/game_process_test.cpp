// The real program started as a process of its own over a throw-away HOME:
// the start-up log, the running state, the command line and the ends that
// come from outside the window.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <tuple>

#include "foundation/app/app_state.h"
#include "foundation/settings/registry.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/sound_server_query.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/status_codes.h"
#include "rules/scoring/pegboard.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"
#include "tests/support/sound_server.h"
#include "tests/support/table_player.h"
#include "tests/support/test_support.h"

namespace {

using namespace table_player;

constexpr int kStartLimitMs = 20000;

// A stopped sound server goes on again once the test is over, so that it can be ended.
struct GoesOnAgain {
  SoundServer& server;
  ~GoesOnAgain() { server.Stop(false); }
};

// One computer's worth of user files, settings and a running copy of the game.
class GameRun {
 public:
  GameRun() {
    env_ = GameHomeEnvironment(home_.path(), "offscreen");
    platform::RegistryStore::instance().setFile(home_.path() + "/.config/Larkmoor Games/registry.txt");
    // The game has run on this computer before: no first-run welcome waits for an answer.
    RegistryWrite("Duravozo", "FirstRun", 0);
    // Nor does the tip of the day, for any player the tests start with.
    for (const char* player : {"Player", "John", "Bob"})
      RegistryWrite(QString("Duravozo\\") + player, "ShowTipOfTheDay", 0);
  }
  ~GameRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }
  QString Home() const { return home_.path(); }
  QString UserFiles() const { return home_.path() + "/Documents/Larkmoor Games/Duravozo"; }
  QString StartupLog() const { return UserFiles() + "/cbstart.log"; }
  void UseDataFolder(const QString& folder) { env_.insert("DURAVOZO_DATA_DIR", folder); }
  // The desktop's sound server, as the player's session names it.
  void UseSoundServer(const QByteArray& address) { env_.insert("PULSE_SERVER", QString::fromUtf8(address)); }
  QString SoundServerAddress() const { return env_.value("PULSE_SERVER"); }

  bool Start(const QStringList& args = {}) {
    process_.setProcessEnvironment(env_);
    process_.start(QString(DURAVOZO_BIN_DIR) + "/duravozo", args);
    return process_.waitForStarted(5000);
  }
  // Starts the program as a user who is not root, so that a file's
  // permissions hold for it (they do not for root): the HOME becomes that
  // user's. False when that cannot be done here.
  bool StartAsPlainUser() {
    if (::geteuid() != 0) return Start();
    const QString setpriv = "/usr/bin/setpriv";
    if (!QFileInfo(setpriv).isExecutable()) return false;
    if (QProcess::execute("/bin/chown", {"-R", "65534:65534", home_.path()}) != 0) return false;
    process_.setProcessEnvironment(env_);
    process_.start(setpriv,
                   {"--reuid=65534", "--regid=65534", "--clear-groups", "--", QString(DURAVOZO_BIN_DIR) + "/duravozo"});
    return process_.waitForStarted(5000);
  }
  QProcess& Process() { return process_; }
  // Waits (bounded) until the condition holds; false when it never did.
  bool WaitFor(const std::function<bool()>& condition, int limitMs = kStartLimitMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < limitMs) {
      if (condition()) return true;
      QThread::msleep(50);
    }
    return condition();
  }
  static QString Stored(const QString& subkey, const QString& name) {
    return RegistryRead(subkey, name, "(none)").toString();
  }
  bool Running() {
    return WaitFor([this] { return Stored("", "RunState") == "2" || process_.state() == QProcess::NotRunning; }) &&
           process_.state() == QProcess::Running;
  }
  // Sends a signal and waits for the program to end.
  bool EndWith(int signal) {
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    return process_.waitForFinished(kStartLimitMs) && process_.exitStatus() == QProcess::NormalExit;
  }
  // Ends within the given time, by itself, as a normal end of the process.
  bool EndsWithin(int limitMs) {
    return process_.waitForFinished(limitMs) && process_.exitStatus() == QProcess::NormalExit;
  }
  // Places the saved game of the tools' mid-game fixture: round 5 of the
  // default player's scoreboard, resumed at start.
  void PlaceMidGame() {
    QDir().mkpath(UserFiles());
    for (const char* file : {"player.cbs", "player.cbk"})
      QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/" + file, UserFiles() + "/" + file);
    RegistryWrite("Duravozo", "LastPlayer", "Player");
    RegistryWrite("Duravozo", "AutoResume", -1);
  }
  QString StoreFile() const { return home_.path() + "/.config/Larkmoor Games/registry.txt"; }
  QStringList LogLines() const {
    QFile f(StartupLog());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  }

 private:
  QTemporaryDir home_;
  QProcessEnvironment env_;
  QProcess process_;
};

TEST(GameProcess, AFailedStartLeavesItsLogAndTheStartingState) {
  GameRun run;
  // An installation without its card images and buttons.
  const QString data = run.Home() + "/broken-install";
  QDir().mkpath(data);
  run.UseDataFolder(data);
  ASSERT_TRUE(run.Start());
  // The installation error waits for its box, or the program has ended.
  ASSERT_TRUE(run.WaitFor(
      [&] { return run.LogLines().contains("Main Loaded") || run.Process().state() == QProcess::NotRunning; }));
  QThread::msleep(500);
  const QStringList lines = run.LogLines();
  EXPECT_EQ(lines, (QStringList{"Build 71208", "System " + QSysInfo::prettyProductName(), "Getting System Details",
                                "Checking Fonts", "Main Loaded"}))
      << "nothing after the installation check";
  EXPECT_EQ(GameRun::Stored("", "RunState"), "1");
}

TEST(GameProcess, ASuccessfulStartLeavesNoLogAndSigtermEndsItWithTheDump) {
  GameRun run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running());
  EXPECT_FALSE(QFile::exists(run.StartupLog())) << "the log remains only after a failed start";
  EXPECT_EQ(GameRun::Stored("", "RunState"), "2");
  EXPECT_EQ(GameRun::Stored("Duravozo", "LastExitOK"), "0") << "under way";
  EXPECT_EQ(GameRun::Stored("Duravozo", "VersionNumber"), "2008");

  // Another program ends the game: a forced end, with the diagnostic dump.
  ASSERT_TRUE(run.EndWith(SIGTERM));
  EXPECT_EQ(run.Process().exitCode(), 0);
  EXPECT_TRUE(QFile::exists(run.UserFiles() + "/lkrdump.txt"));
  EXPECT_EQ(GameRun::Stored("Duravozo", "LastExitOK"), "1");
}

TEST(GameProcess, TheEndOfTheDesktopSessionIsANormalEnd) {
  GameRun run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running());
  QFile old(run.UserFiles() + "/lkrdump.txt");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  ASSERT_TRUE(run.EndWith(SIGHUP));
  EXPECT_FALSE(QFile::exists(run.UserFiles() + "/lkrdump.txt")) << "an old dump goes";
  EXPECT_EQ(GameRun::Stored("Duravozo", "LastExitOK"), "-1");
}

// The desktop's sound server has stopped answering (a hung server, or one
// held in a debugger: its socket still takes connections): the start goes
// on without sound, says so, and the window comes up as at any start.
TEST(GameProcess, AStartWhileTheSoundServerNoLongerAnswersGoesOnWithoutSound) {
  // A server of this test's own: the one the program's other tests share
  // stays as they know it.
  SoundServer server;
  if (!server.Start(false)) GTEST_SKIP() << "no sound server could be started: " << server.Why().toStdString();
  GameRun run;
  run.UseSoundServer(server.Address().toUtf8());
  ASSERT_TRUE(server.Stop(true));
  const GoesOnAgain goOn{server};

  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.Running()) << "the start comes to the window";
  ASSERT_TRUE(run.EndWith(SIGTERM));
  const QString said = QString::fromLocal8Bit(run.Process().readAllStandardError());
  EXPECT_TRUE(said.contains("No sound device is available")) << said.toStdString();
}

TEST(GameProcess, TheGameInProgressIsResumedAfterTheEndOfTheSession) {
  GameRun run;
  // A saved game in round 5 of the player's scoreboard.
  QDir().mkpath(run.UserFiles());
  for (const char* file : {"player.cbs", "player.cbk"})
    ASSERT_TRUE(QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/" + file, run.UserFiles() + "/" + file));
  RegistryWrite("Duravozo", "LastPlayer", "Player");
  RegistryWrite("Duravozo", "AutoResume", -1);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running());
  ASSERT_TRUE(run.EndWith(SIGHUP));

  // The next start resumes it: a backup that could not be restored is deleted.
  RegistryWrite("", "RunState", 1);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running());
  EXPECT_TRUE(QFile::exists(run.UserFiles() + "/player.cbk"));
  ASSERT_TRUE(run.EndWith(SIGHUP));
  EXPECT_TRUE(QFile::exists(run.UserFiles() + "/player.cbk"));
}

TEST(GameProcess, TheCommandLineChoosesSleepOrThePlayerOfASwitchStart) {
  struct Case {
    QStringList args;
    const char* player;      // the player the start loads
    const char* scoreboard;  // the scoreboard made in the User Files folder ("" none but the player's)
  } cases[] = {
      {{"/S"}, "Player", ""},
      {{"/s"}, "Player", ""},
      {{"john.cbs!SWITCH!"}, "John", "john.cbs"},
      {{"JOHN.CBS!SWITCH!"}, "John", "john.cbs"},
      {{"../elsewhere/bob.cbs!SWITCH!"}, "Bob", "bob.cbs"},
      {{"john!SWITCH!"}, "Player", ""},
      {{"abcdefghi.cbs!SWITCH!"}, "Player", ""},
      {{"!SWITCH!"}, "Player", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    GameRun run;
    ASSERT_TRUE(run.Start(c.args));
    // The player is chosen during the load; a new scoreboard is announced in a box.
    ASSERT_TRUE(run.WaitFor([&] { return GameRun::Stored("Duravozo", "LastPlayer") != "(none)"; }));
    EXPECT_EQ(GameRun::Stored("Duravozo", "LastPlayer"), c.player);
    if (*c.scoreboard) {
      EXPECT_TRUE(QFile::exists(run.UserFiles() + "/" + c.scoreboard));
    }
    EXPECT_FALSE(QDir(run.Home() + "/Documents/Larkmoor Games/elsewhere").exists());
    EXPECT_FALSE(QDir(run.UserFiles() + "/../elsewhere").exists());
    if (QString(c.player) == "Player") {
      // No scoreboard but the default player's.
      EXPECT_EQ(QDir(run.UserFiles()).entryList({"*.cbs"}, QDir::Files), QStringList{"player.cbs"});
    }
    if (c.args.first().toUpper() == "/S") {
      ASSERT_TRUE(run.Running()) << "asleep, not ended";
    }
  }
}

}  // namespace

namespace {

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The end must come within a few seconds whatever is open.
constexpr int kSignalledEndMs = 6000;

// The turn files of the mid-game's round, as the last session left them,
// each stamped with its own time so that the newest is known.
class TurnFilesRun : public GameRun {
 public:
  QString TurnData() const { return Home() + "/.local/share/Larkmoor Games/Turn Data"; }
  QString TurnFile(int turn) const { return TurnData() + QString("/player~g1r5t%1.cbt").arg(turn); }
  QString SavedGame() const { return UserFiles() + "/player.cbk"; }
  // The mid-game's saved game with its spare text (the line after the pile)
  // set to a mark, so that the state the game came back from is known.
  static QByteArray Marked(const char* mark) {
    QFile f(QString(DURAVOZO_SOURCE_DIR) + "/tools/midgame/player.cbk");
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    lines[89] = QByteArray("\"") + mark + "\"\r";
    return lines.join('\n');
  }
  // Writes a file and dates it the given seconds before now.
  static void Place(const QString& path, const QByteArray& bytes, int secondsAgo) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    Date(path, secondsAgo);
  }
  static void Date(const QString& path, int secondsAgo) {
    const std::time_t when = std::time(nullptr) - secondsAgo;
    const struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
  }
  // The mark of the saved game the end left.
  QByteArray SavedMark() const {
    QFile f(SavedGame());
    if (!f.open(QIODevice::ReadOnly)) return "(no saved game)";
    return f.readAll().split('\n').value(89).trimmed();
  }
  QStringList KeptAside() const { return QDir(TurnData()).entryList({"player~g1r5t4.cbt.not-resumed-*"}, QDir::Files); }
};

// The last session was killed while it wrote the newest turn file, or left
// one that cannot be read: the start keeps it aside, whole, resumes the
// newest state that can be read (an older turn file or the saved game) and
// says so.
TEST(GameProcess, ANewerTurnFileThatCannotBeReadIsKeptAsideAndTheNewestReadableStateResumes) {
  QByteArray random(4096, '\0');
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
  const QByteArray whole = TurnFilesRun::Marked("turn 2");
  struct Case {
    const char* what;
    QByteArray bytes;   // the newest turn file's
    qint64 size;        // grown to this size (a hole) when not 0
    bool unreadable;    // its permissions let nobody read it
    bool savedBetween;  // the saved game is newer than the older turn file
  } cases[] = {
      {"empty", QByteArray("", 0), 0, false, false}, {"cut short", whole.left(whole.size() / 2), 0, false, true},
      {"random bytes", random, 0, false, false},     {"100 MB", whole, 100 * 1024 * 1024, false, true},
      {"unreadable", whole, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TurnFilesRun run;
    run.PlaceMidGame();
    TurnFilesRun::Place(run.SavedGame(), TurnFilesRun::Marked("saved"), c.savedBetween ? 200 : 300);
    TurnFilesRun::Place(run.TurnFile(2), whole, c.savedBetween ? 300 : 200);
    TurnFilesRun::Place(run.TurnFile(4), c.bytes, 100);
    if (c.size > 0) {
      ASSERT_TRUE(QFile::resize(run.TurnFile(4), c.size));
      TurnFilesRun::Date(run.TurnFile(4), 100);
    }
    if (c.unreadable) {
      ASSERT_TRUE(QFile::setPermissions(run.TurnFile(4), QFileDevice::Permissions()));
    }
    if (!(c.unreadable ? run.StartAsPlainUser() : run.Start()))
      GTEST_SKIP() << "no way to start the game as a user for whom permissions hold";
    ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains("Turn File Set Aside"); }))
        << run.LogLines().join(" | ").toStdString();
    QThread::msleep(500);
    ASSERT_EQ(run.Process().state(), QProcess::Running) << "the box says so and waits";
    ASSERT_TRUE(run.EndWith(SIGTERM));

    // Kept whole under a new name, where the clean-up of turn files never looks.
    const QStringList kept = run.KeptAside();
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = run.TurnData() + "/" + kept.first();
    QFile::setPermissions(keptPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (c.size > 0) {
      EXPECT_EQ(QFileInfo(keptPath).size(), c.size);
    } else {
      EXPECT_EQ(Bytes(keptPath), c.bytes);
    }
    // The end saved the game that came back: from the older turn file, or
    // from the saved game when that is the newer of the two.
    EXPECT_EQ(run.SavedMark(), c.savedBetween ? "\"saved\"" : "\"turn 2\"");
  }
}

TEST(GameProcess, AnEndSignalDuringAStartUpBoxEndsTheGameAndLeavesTheSavedGame) {
  enum class Box { CorruptScoreboard, EmptyScoreboard, InstallationError, DamagedSettings };
  for (Box box : {Box::CorruptScoreboard, Box::EmptyScoreboard, Box::InstallationError, Box::DamagedSettings}) {
    SCOPED_TRACE(int(box));
    GameRun run;
    run.PlaceMidGame();
    QString waitFor = "Initializing Player";
    if (box == Box::CorruptScoreboard || box == Box::EmptyScoreboard) {
      // An empty scoreboard is as damaged as a cut one: the player is asked.
      QFile cbs(run.UserFiles() + "/player.cbs");
      ASSERT_TRUE(cbs.resize(box == Box::EmptyScoreboard ? 0 : 10));
      waitFor = "Corrupt Scoreboard";
    } else if (box == Box::InstallationError) {
      const QString data = run.Home() + "/broken-install";
      QDir().mkpath(data);
      run.UseDataFolder(data);
      waitFor = "Main Loaded";
    } else {
      WriteBytes(run.StoreFile(), QByteArray(3000, '\x07'));
      waitFor = "Settings Set Aside";
    }
    const QByteArray backup = Bytes(run.UserFiles() + "/player.cbk");
    const QByteArray scoreboard = Bytes(run.UserFiles() + "/player.cbs");
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains(waitFor); }));
    QThread::msleep(800);  // the box is up
    ASSERT_EQ(run.Process().state(), QProcess::Running) << "the box waits for an answer";
    ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
    EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
    EXPECT_EQ(Bytes(run.UserFiles() + "/player.cbk"), backup) << "a saved game not yet restored is left alone";
    EXPECT_EQ(Bytes(run.UserFiles() + "/player.cbs"), scoreboard);
  }
}

TEST(GameProcess, ASaveThatFailsDuringAnEndBySignalIsReportedInTheDiagnosticFileAndTheGameEnds) {
  GameRun run;
  run.PlaceMidGame();
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running());
  // The saved game cannot be replaced: a folder stands in its place.
  const QString backup = run.UserFiles() + "/player.cbk";
  ASSERT_TRUE(QFile::remove(backup));
  ASSERT_TRUE(QDir().mkpath(backup + "/in-the-way"));
  ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
  ASSERT_TRUE(run.EndsWithin(kSignalledEndMs)) << "no box waits for an answer";
  const QString report = QString::fromUtf8(Bytes(run.UserFiles() + "/lkrdiag.txt"));
  EXPECT_TRUE(report.contains("IMPORTANT: PLEASE INFORM LARKMOOR GAMES OF THE FOLLOWING:")) << report.toStdString();
  EXPECT_TRUE(report.contains("WriteBackup")) << report.toStdString();
  EXPECT_TRUE(QFile::exists(run.UserFiles() + "/lkrdump.txt")) << "the rest of the end went on";
}

TEST(GameProcess, ASettingsFileThatCannotBeReadIsKeptAsideAndTheGameStartsAfresh) {
  struct Case {
    const char* what;
    QByteArray bytes;  // null: a folder in the file's place
  };
  QByteArray random(4096, '\0');
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
  QByteArray huge = "; Larkmoor Games settings store\n[Software\\Larkmoor Games\\Duravozo]\n";
  huge += QByteArray(5 * 1024 * 1024, 'x');
  // Cut short: our own store, ending before its last line.
  QByteArray whole;
  {
    GameRun donor;
    RegistryWrite("Duravozo\\Player", "SoundEnabled", 0);
    RegistryWrite("Duravozo\\Player", "QuickDeal", -1);
    whole = Bytes(donor.StoreFile());
  }
  // Written by hand, without the end line this game writes: cut short in its last line.
  const QByteArray byHand = "[Software\\Larkmoor Games\\Duravozo\\Player]\n\"SoundEnabled\"=\"0\"\n\"QuickDe";
  const Case cases[] = {{"random bytes", random},
                        {"a folder", {}},
                        {"far too large", huge},
                        {"empty", QByteArray("", 0)},
                        {"cut short", whole.left(whole.size() * 2 / 3)},
                        {"written by hand, cut in its last line", byHand}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run;
    QFile::remove(run.StoreFile());
    const bool folder = c.bytes.isNull();
    if (folder)
      ASSERT_TRUE(QDir().mkpath(run.StoreFile() + "/inside"));
    else
      WriteBytes(run.StoreFile(), c.bytes);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains("Settings Set Aside"); })) << "the user is told";
    const QStringList aside =
        QDir(QFileInfo(run.StoreFile()).absolutePath()).entryList({"registry.txt.damaged-*"}, QDir::AllEntries);
    ASSERT_EQ(aside.size(), 1);
    const QString kept = QFileInfo(run.StoreFile()).absolutePath() + "/" + aside.first();
    if (folder)
      EXPECT_TRUE(QFileInfo(kept + "/inside").isDir());
    else
      EXPECT_EQ(Bytes(kept), c.bytes) << "kept whole, under a new name";
    EXPECT_TRUE(QFileInfo(run.StoreFile()).isFile()) << "a fresh store";
    EXPECT_LT(QFileInfo(run.StoreFile()).size(), 100000);
    ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
    EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
  }
}

TEST(GameProcess, ASettingsStoreThatCannotBeWrittenIsReported) {
  GameRun run;
  // A file where the store's folder should be: nothing can be written there.
  const QString folder = QFileInfo(run.StoreFile()).absolutePath();
  QDir(folder).removeRecursively();
  WriteBytes(folder, "not a folder");
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.WaitFor([&] { return run.LogLines().contains("Settings Not Saved"); }));
  ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
  EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
}

TEST(GameProcess, TheDumpMasksEveryPlayersSecretsWhereverTheyAppear) {
  GameRun run;
  // Another player's forum account, and the same password typed where it does not belong.
  RegistryWrite("Duravozo\\Bob", "PrivateServer", "ftp.example.org/forum:bob:Sekr1tWord");
  RegistryWrite("Duravozo\\Bob", "OnlineName", "Sekr1tWord");
  RegistryWrite("Duravozo\\Ann", "FtpPassword", "An0therOne");
  RegistryWrite("Duravozo\\Ann", "Note An0therOne", "1");
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running());
  ASSERT_TRUE(run.EndWith(SIGTERM));
  const QString dump = QString::fromUtf8(Bytes(run.UserFiles() + "/lkrdump.txt"));
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_TRUE(dump.contains("ftp.example.org/forum:bob:***")) << "the rest of the location stays readable";
  EXPECT_FALSE(dump.contains("Sekr1tWord"));
  EXPECT_FALSE(dump.contains("An0therOne"));
}

TEST(GameProcess, ASavedGameWithAScoreOutOfRangeIsRefused) {
  GameRun run;
  run.PlaceMidGame();
  // The opponent's game score (line 14) far beyond any goal.
  QList<QByteArray> lines = Bytes(run.UserFiles() + "/player.cbk").split('\n');
  ASSERT_EQ(lines[13].trimmed(), "41");
  lines[13] = "32767\r";
  WriteBytes(run.UserFiles() + "/player.cbk", lines.join('\n'));
  ASSERT_TRUE(run.Start());
  EXPECT_TRUE(run.WaitFor([&] { return !QFile::exists(run.UserFiles() + "/player.cbk"); }))
      << "not restored, so not kept";
  ASSERT_TRUE(run.EndWith(SIGHUP));
}

TEST(GameProcess, ADamagedButtonSheetGivesTheInstallationErrorNotAProgramError) {
  const QByteArray good = Bytes(QString(DURAVOZO_DATA_DIR) + "/Cards/allbutts.png");
  const QByteArray damaged[] = {QByteArray(), good.left(good.size() / 2), QByteArray(4000, '\x5a')};
  for (const QByteArray& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    GameRun run;
    const QString data = run.Home() + "/install";
    CopyTree(DURAVOZO_DATA_DIR, data);
    WriteBytes(data + "/Cards/allbutts.png", bytes);
    run.UseDataFolder(data);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitFor(
        [&] { return run.LogLines().contains("Main Loaded") || run.Process().state() == QProcess::NotRunning; }));
    QThread::msleep(800);
    EXPECT_EQ(run.LogLines().last(), "Main Loaded") << "stopped at the installation check";
    EXPECT_FALSE(QFile::exists(run.UserFiles() + "/lkrdiag.txt")) << "no program error";
    ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
    EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
  }
}

TEST(GameProcess, ALockLeftByAKilledCopyIsTakenOverAtOnce) {
  GameRun run;
  const QString lock = run.StoreFile() + ".lock";
  // A copy killed while it held the store's lock.
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT, 0600);
    ::flock(fd, LOCK_EX);
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(QFile::exists(lock));
  QElapsedTimer t;
  t.start();
  RegistryWrite("Duravozo", "FirstRun", 0);
  EXPECT_LT(t.elapsed(), 1000);
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running());
  EXPECT_LT(t.elapsed(), 15000);
  ASSERT_TRUE(run.EndWith(SIGHUP));
}

}  // namespace

namespace {

// kill -9 at random moments of start-up and of the close's save. Every
// player file stays whole and the saved game readable. DURAVOZO_KILLS sets
// the number of kills (a few by default, 50 for the full run).
class Kills : public GameTest {
 protected:
  // The files as the next start would find them.
  void ExpectPlayerFilesWhole(GameRun& run, int kill) {
    SCOPED_TRACE(kill);
    auto& store = platform::RegistryStore::instance();
    store.setFile(run.StoreFile());
    store.readValue("Software\\Larkmoor Games", "RunState");
    EXPECT_EQ(store.trouble(), platform::RegistryStore::Trouble::None) << "the settings file reads whole";
    EXPECT_NE(GameRun::Stored("Duravozo", "LastPlayer"), "(none)");

    store.setFile(root() + "/config/registry.txt");
    const QByteArray scoreboard = Bytes(run.UserFiles() + "/player.cbs");
    EXPECT_GE(CheckScoreboardBytes(scoreboard), 0) << "the scoreboard is whole";
    ASSERT_TRUE(QFile::exists(run.UserFiles() + "/player.cbk"));
    ResetAllState();
    App.UserFilesFolder = run.UserFiles();
    App.AppDataFolder = root() + "/appdata";
    Records.PlayerName = "Player";
    ReadScoreboard(1);
    EXPECT_EQ(ReadBackup(1), kBackupRestored) << "the saved game is readable";
    // A kill in the middle of a save can leave that save's unfinished
    // temporary copy ("player.cbk.Ab12Cd"), which nothing reads; no other
    // file of the player may stand beside the two.
    static const QRegularExpression unfinishedSave(R"(^player\.cb[sk]\.[A-Za-z0-9]{6}$)");
    for (const QString& name : QDir(run.UserFiles()).entryList(QDir::Files))
      EXPECT_FALSE(name.startsWith("player.cb") && name != "player.cbs" && name != "player.cbk" &&
                   !unfinishedSave.match(name).hasMatch())
          << name.toStdString();
    store.setFile(run.StoreFile());
  }
};

TEST_F(Kills, KillsAtRandomMomentsLeaveEveryPlayerFileWhole) {
  const int kills =
      qEnvironmentVariableIntValue("DURAVOZO_KILLS") > 0 ? qEnvironmentVariableIntValue("DURAVOZO_KILLS") : 4;
  GameRun run;
  run.PlaceMidGame();
  std::srand(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
  for (int kill = 1; kill <= kills; ++kill) {
    // A killed copy leaves its running state behind, and the next start
    // would offer safe mode: the files, not that offer, are under test here.
    RegistryWrite("", "RunState", 1);
    RegistryWrite("Duravozo", "LastExitOK", -1);
    ASSERT_TRUE(run.Start());
    const pid_t pid = static_cast<pid_t>(run.Process().processId());
    if (kill % 2 == 1) {
      // Somewhere in start-up.
      QThread::usleep(static_cast<unsigned long>(std::rand() % 2500000));
    } else {
      // Somewhere in the close's save.
      ASSERT_TRUE(run.Running());
      ::kill(pid, SIGTERM);
      QThread::usleep(static_cast<unsigned long>(std::rand() % 150000));
    }
    ::kill(pid, SIGKILL);
    run.Process().waitForFinished(5000);
    ExpectPlayerFilesWhole(run, kill);
    if (HasFatalFailure()) return;
  }
  std::printf("%d kills, every player file whole\n", kills);
}

}  // namespace

namespace {

// The kills during play. The player is this test program started again as a
// child: it runs the game's own start (the same Main as the program) over the
// HOME the test prepared and plays as a player would, clicking the cards where
// they are drawn and answering the boxes with Return, and it notes in a log
// each turn it comes to. The test kills it at a random moment, starts the
// real program on the files it left, ends that in order and reads where the
// game stood: at the turn in progress or the one before it.
constexpr const char* kPlayHome = "DURAVOZO_PLAY_HOME";
constexpr const char* kPlayLog = "DURAVOZO_PLAY_LOG";
// "end-of-round": the player stops at the end-of-round box and notes it;
// "end-of-round-until-told": he answers it once the test makes the file of
// the log's name with ".go" added, and plays on; "exit-when-told": he
// chooses Game > Exit once that file is there; "idle-exit-when-told": the
// same, without playing a card before; "stall": once started, the game is
// kept from its events (a step that never comes back to the event loop);
// "rest-at-deal": once a round has ended and its box is answered, he rests
// at the Deal it offers and notes it.
constexpr const char* kPlayStop = "DURAVOZO_PLAY_STOP";
// "<title>|<button>": the box of that title is answered with a click on that
// button where it is drawn, not with Return.
constexpr const char* kPlayAnswer = "DURAVOZO_PLAY_ANSWER";

// Where a game stands, in play order: game, round, and the turn (the deal
// before anything is saved -1, the discard 0, the cards of the play, the show).
struct Standing {
  int game = 0, round = 0, turn = -1;
  bool operator<(const Standing& o) const { return std::tie(game, round, turn) < std::tie(o.game, o.round, o.turn); }
  std::string Text() const { return QString("game %1 round %2 turn %3").arg(game).arg(round).arg(turn).toStdString(); }
};

int TurnOrder(int turn) { return turn >= kTurnOpponentHand ? kTurnOpponentHand : turn; }

void Note(QFile& log, const QString& line) {
  log.write((line + "\n").toUtf8());
  log.flush();
}

// The player: boxes are answered; the deal is started, crib cards thrown,
// cards laid and Go said by clicks. A click may run on for long (the
// opponent's reply, its waits and boxes, the next deal waiting for its
// label); the player goes on acting meanwhile, as a person does, whenever
// the game waits for him.
class Player {
 public:
  Player(QFile& log, const QString& stop, const QString& answer = {})
      : log_(log),
        answer_(answer.split('|')),
        stopAtEndOfRound_(stop.startsWith("end-of-round")),
        exitWhenTold_(stop.endsWith("exit-when-told")),
        idle_(stop.startsWith("idle")),
        restAtDeal_(stop == "rest-at-deal"),
        goOn_(stop.endsWith("-told") ? log.fileName() + ".go" : QString()) {}
  // Every moment a new timer: one that is still running its last act (which
  // waits in a loop of the game) would not fire again.
  void Tick() {
    QTimer::singleShot(20, [this] { Tick(); });
    AnswerBox();
    if (exitWhenTold_ && Told()) {
      ChooseExit();
      return;
    }
    if (!idle_) Click();
  }

 private:
  // A box that is up is answered as by Return.
  void AnswerBox() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    if (box != lastSeen_) {
      Note(log_, "SEEN " + box->windowTitle());
      // What the box says, as its lines stand, on one line of the log.
      QStringList said;
      for (const QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) said << label->text();
      Note(log_, "TEXT " + said.join(' ').replace("\r\n", " ").replace('\n', ' '));
    }
    lastSeen_ = box;
    if (box->windowTitle().startsWith("End Of Round")) roundEnded_ = true;
    if (stopAtEndOfRound_ && box->windowTitle().startsWith("End Of Round") && !(stopped_ && Told())) {
      if (!stopped_) Note(log_, "BOX " + box->windowTitle());
      stopped_ = true;
      return;
    }
    QAbstractButton* chosen = nullptr;
    if (answer_.size() == 2 && box->windowTitle() == answer_[0])
      for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove('&') == answer_[1]) chosen = button;
    const QString title = box->windowTitle();
    if (chosen)
      QTest::mouseClick(chosen, Qt::LeftButton, {}, chosen->rect().center());
    else
      QTest::keyClick(box, Qt::Key_Return);
    // When, on the machine's steady clock (the test's too), for what follows the answer.
    Note(log_, QString("ANSWERED %1 %2")
                   .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count())
                   .arg(title));
    // The next box may reuse this one's window: it is noted as new.
    lastSeen_ = nullptr;
  }
  bool Told() const { return !goOn_.isEmpty() && QFile::exists(goOn_); }
  // Game > Exit with the mouse, once, where the menu and its item are drawn.
  // Tried again at the next moment when the game was busy and let it pass.
  void ChooseExit() {
    if (choosing_ || QApplication::activeModalWidget()) return;
    MainForm* form = TheMainForm();
    auto* game = form ? form->findChild<QMenu*>("menuGame") : nullptr;
    auto* exit = form ? form->findChild<QAction*>("MenuQuit") : nullptr;
    // The menu refuses its commands when dropped down inside a wait.
    if (!game || !exit || !form->isVisible() || App.InDoEvents || Game.MustWait || Game.CardActionBusy ||
        Game.PointerEventBusy)
      return;
    struct Choosing {
      bool& flag;
      ~Choosing() { flag = false; }
    } choosing{choosing_ = true};
    if (game->isVisible()) game->close();  // left open by a try that came to nothing
    QMenuBar* bar = form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(game->menuAction()).center());
    QElapsedTimer shown;
    shown.start();
    while (!game->isVisible() && shown.elapsed() < 5000) QCoreApplication::processEvents();
    Note(log_, QString("EXIT %1 %2").arg(game->isVisible()).arg(exit->isEnabled() && exit->isVisible()));
    QTest::mouseClick(game, Qt::LeftButton, {}, game->actionGeometry(exit).center());
  }
  void Click() {
    if (QApplication::activeModalWidget()) return;
    MainForm* form = TheMainForm();
    if (!form || !form->isVisible() || Game.MustWait || Game.CardActionBusy || Game.PointerEventBusy) return;
    Act(*form);
  }
  void Act(MainForm& form) {
    if (Layout.AwaitingStart && restAtDeal_ && roundEnded_) {
      if (!stopped_) Note(log_, QString("REST %1 %2").arg(Game.GameNumber).arg(Game.RoundNumber));
      stopped_ = true;
      return;
    }
    if (Layout.AwaitingStart) {
      ClickStatus(form, kBarStartLabel);
      return;
    }
    const bool throwing = Game.PlayStatus == kStatusPlayerThrows && Game.RoundPhase == kPhaseThrow;
    const bool playing = Game.PlayStatus == kStatusPlayerActs && Game.RoundPhase == kPhasePlay;
    if (!throwing && !playing) return;
    NoteTurn();
    PlayFirstCard(form, playing);
  }
  void NoteTurn() {
    const QString turn = QString("TURN %1 %2 %3").arg(Game.GameNumber).arg(Game.RoundNumber).arg(TurnNumber());
    if (turn == lastTurn_) return;
    lastTurn_ = turn;
    Note(log_, turn);
  }
  QFile& log_;
  QStringList answer_;
  bool stopAtEndOfRound_;
  bool exitWhenTold_;
  bool idle_;
  bool restAtDeal_;
  QString goOn_;
  bool stopped_ = false;
  bool roundEnded_ = false;
  bool choosing_ = false;
  QString lastTurn_;
  QWidget* lastSeen_ = nullptr;
};

TEST(KillsChild, PlaysUntilKilled) {
  const QString home = qEnvironmentVariable(kPlayHome);
  if (home.isEmpty()) GTEST_SKIP() << "started by the kill tests";
  UseChildHome(home);
  QFile log(qEnvironmentVariable(kPlayLog));
  ASSERT_TRUE(log.open(QIODevice::Append));
  // The player is there from the start: a box of the start-up (a disk
  // that is full) is answered as well.
  Player player(log, qEnvironmentVariable(kPlayStop), qEnvironmentVariable(kPlayAnswer));
  player.Tick();
  ASSERT_TRUE(Main());
  Note(log, "STARTED");
  if (qEnvironmentVariable(kPlayStop) == "stall")
    QTimer::singleShot(0, [&log] {
      Note(log, "STALLED");
      QElapsedTimer stalled;
      stalled.start();
      while (stalled.elapsed() < 60000) QThread::msleep(100);
    });
  // Bounded: the test kills the player long before this.
  QTimer::singleShot(120000, [] { QCoreApplication::exit(3); });
  QCoreApplication::exec();
  ADD_FAILURE() << "the player was not killed";
}

// Plays the game of a HOME in a child until the test ends it.
class PlayerRun {
 public:
  // log: where the player notes what it did (by default in the HOME).
  PlayerRun(GameRun& run, const QString& stop = {}, const QString& log = {})
      : log_(log.isEmpty() ? run.Home() + "/play.log" : log) {
    QProcessEnvironment env = Environment(run, stop);
    env.insert(kPlayLog, log_);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KillsChild.PlaysUntilKilled"});
  }
  // A player who is not root, so that a file's permissions hold for him
  // (they do not for root): the HOME becomes his, and he notes what he did
  // there. answer: "<title>|<button>", the box he answers with that button.
  struct PlainUser {
    QString answer;
  };
  PlayerRun(GameRun& run, const QString& stop, PlainUser plain) : log_(run.Home() + "/play.log") {
    QProcessEnvironment env = Environment(run, stop);
    env.insert(kPlayLog, log_);
    if (!plain.answer.isEmpty()) env.insert(kPlayAnswer, plain.answer);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList child = {QCoreApplication::applicationFilePath(), "--gtest_filter=KillsChild.PlaysUntilKilled"};
    if (::geteuid() != 0) {
      process_.start(child[0], child.mid(1));
      return;
    }
    const QString setpriv = "/usr/bin/setpriv";
    if (!QFileInfo(setpriv).isExecutable() || QProcess::execute("/bin/chown", {"-R", "65534:65534", run.Home()}) != 0)
      return;
    process_.start(setpriv, QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + child);
  }
  // The player's program is running.
  bool Started() { return process_.waitForStarted(5000); }
  ~PlayerRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  QStringList Lines() const {
    QFile f(log_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
  }
  // What the first box of a title said, as the player read it; "" when
  // none was seen.
  QString BoxText(const QString& title) const {
    const QStringList lines = Lines();
    const qsizetype at = lines.indexOf("SEEN " + title);
    if (at < 0 || at + 1 >= lines.size() || !lines[at + 1].startsWith("TEXT ")) return {};
    return lines[at + 1].mid(5);
  }
  // The turns noted, in order.
  QList<Standing> Turns() const {
    QList<Standing> turns;
    for (const QString& line : Lines()) {
      const QStringList parts = line.split(' ');
      if (parts.size() == 4 && parts[0] == "TURN")
        turns << Standing{parts[1].toInt(), parts[2].toInt(), TurnOrder(parts[3].toInt())};
    }
    return turns;
  }
  bool WaitFor(const std::function<bool()>& condition, int limitMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < limitMs && process_.state() != QProcess::NotRunning) {
      if (condition()) return true;
      QThread::msleep(20);
    }
    return condition();
  }
  QProcess& Process() { return process_; }
  static QProcessEnvironment Environment(GameRun& run, const QString& stop) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kPlayHome, run.Home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!run.SoundServerAddress().isEmpty()) env.insert("PULSE_SERVER", run.SoundServerAddress());
    if (!stop.isEmpty()) env.insert(kPlayStop, stop);
    return env;
  }
  // The player's stop ends: see kPlayStop.
  void GoOn() { QFile(log_ + ".go").open(QIODevice::WriteOnly); }
  // Tells a player who exits when told to choose Game > Exit, and waits
  // (bounded) for the game to end: true when it ended by that exit.
  bool ExitsWhenTold() {
    GoOn();
    return process_.waitForFinished(60000) && Lines().contains("EXIT 1 1");
  }

 private:
  QString log_;
  QProcess process_;
};

// The player's preferences for quick play: no animation, sound or speech,
// the points pegged for him, turn files kept.
void QuickPlayer() {
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{{"NoAnimation", -1},
                                                                                      {"QuickDeal", -1},
                                                                                      {"AutoPegPlay", -1},
                                                                                      {"AutoPegShow", -1},
                                                                                      {"SpeechModeType", 0},
                                                                                      {"SoundEnabled", 0},
                                                                                      {"ShowTipOfTheDay", 0},
                                                                                      {"MusicEnabled", 0},
                                                                                      {"OppPlayDetail", 0},
                                                                                      {"OppShowDetail", 0}})
    RegistryWrite("Duravozo\\Player", name, value);
}

// Where the files of a HOME have the game, as the next start finds them: the
// saved game when there is one, otherwise the deal of the scoreboard's round.
Standing StandingOnDisk(GameRun& run, const QString& testRoot) {
  ResetAllState();
  App.UserFilesFolder = run.UserFiles();
  App.AppDataFolder = testRoot + "/appdata";
  Records.PlayerName = "Player";
  ReadScoreboard(1);
  Standing at{Game.GameNumber, Game.RoundNumber, -1};
  if (QFile::exists(run.UserFiles() + "/player.cbk") && ReadBackup(1) == kBackupRestored)
    at.turn = TurnOrder(TurnNumber());
  return at;
}

// A killed copy leaves its running state behind, and the next start would
// offer safe mode: the game, not that offer, is under test here.
void ForgetTheKilledRun() {
  RegistryWrite("", "RunState", 1);
  RegistryWrite("Duravozo", "LastExitOK", -1);
}

// The real program is started again on the files a killed run left, comes
// to its window and is ended in order.
void StartAgainAndEnd(GameRun& run) {
  ForgetTheKilledRun();
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.Running()) << "no box about a mismatch holds the start";
  ASSERT_TRUE(run.EndWith(SIGTERM));
}

// The real program starts on the files, resumes the game and ends in order,
// which saves it: it must stand at the last turn noted or the one before.
void ExpectResumedAtTheTurnOrTheOneBefore(GameRun& run, const QString& testRoot, const QList<Standing>& noted) {
  ASSERT_FALSE(noted.isEmpty());
  ASSERT_NO_FATAL_FAILURE(StartAgainAndEnd(run));
  auto& store = platform::RegistryStore::instance();
  store.setFile(testRoot + "/config/registry.txt");
  const Standing resumed = StandingOnDisk(run, testRoot);
  store.setFile(run.StoreFile());
  const Standing before = noted.size() >= 2 ? noted[noted.size() - 2] : noted.last();
  EXPECT_FALSE(resumed < before) << "resumed at " << resumed.Text() << ", the turns noted ended with " << before.Text()
                                 << " and " << noted.last().Text();
}

}  // namespace

namespace {
TEST_F(Kills, KillsDuringPlayResumeAtTheTurnInProgressOrTheOneBefore) {
  const int kills =
      qEnvironmentVariableIntValue("DURAVOZO_KILLS") > 0 ? qEnvironmentVariableIntValue("DURAVOZO_KILLS") : 2;
  GameRun run;
  run.PlaceMidGame();
  QuickPlayer();
  std::srand(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
  int seen = 0;
  for (int kill = 1; kill <= kills; ++kill) {
    SCOPED_TRACE(kill);
    ForgetTheKilledRun();
    QFile::remove(run.Home() + "/play.log");
    PlayerRun player(run);
    // Some turns into the game, then at any moment.
    const int turns = 1 + std::rand() % 6;
    ASSERT_TRUE(player.WaitFor([&] { return player.Turns().size() >= turns; }, 60000))
        << player.Lines().join(" | ").toStdString();
    QThread::usleep(static_cast<unsigned long>(std::rand() % 1500000));
    ::kill(static_cast<pid_t>(player.Process().processId()), SIGKILL);
    player.Process().waitForFinished(5000);
    const QList<Standing> noted = player.Turns();
    seen += int(noted.size());
    ExpectResumedAtTheTurnOrTheOneBefore(run, root(), noted);
    if (HasFatalFailure() || HasFailure()) return;
  }
  std::printf("%d kills during play (%d turns played), every game resumed where it was\n", kills, seen);
}

}  // namespace

namespace {

// The saved game cannot be written at the end (a folder stands in its
// place): the end leaves the scoreboard as it was, so that the turn files
// still fit it, and the next start resumes the turn in progress.
TEST_F(Kills, AnEndWhoseSavedGameCannotBeWrittenResumesFromTheTurnFiles) {
  GameRun run;
  run.PlaceMidGame();
  QuickPlayer();
  ForgetTheKilledRun();
  PlayerRun player(run);
  ASSERT_TRUE(player.WaitFor([&] { return player.Turns().size() >= 3; }, 60000))
      << player.Lines().join(" | ").toStdString();
  const QString saved = run.UserFiles() + "/player.cbk";
  QFile::remove(saved);
  ASSERT_TRUE(QDir().mkpath(saved + "/in-the-way"));
  const QByteArray scoreboard = Bytes(run.UserFiles() + "/player.cbs");
  ::kill(static_cast<pid_t>(player.Process().processId()), SIGTERM);
  ASSERT_TRUE(player.Process().waitForFinished(kSignalledEndMs));
  const QList<Standing> noted = player.Turns();
  EXPECT_EQ(Bytes(run.UserFiles() + "/player.cbs"), scoreboard) << "the scoreboard still fits the turn files";
  EXPECT_TRUE(Bytes(run.UserFiles() + "/lkrdiag.txt").contains("WriteBackup")) << "the failed save is reported";

  // The folder goes; the next start resumes where the game was.
  ASSERT_TRUE(QDir(saved).removeRecursively());
  ExpectResumedAtTheTurnOrTheOneBefore(run, root(), noted);
  EXPECT_TRUE(QDir(run.UserFiles()).entryList({"player.cbk.*"}, QDir::AllEntries).isEmpty());
}

// The end-of-round box is up when another program ends the game: the round
// is over and recorded, so the next start deals the next round, without a
// word of a mismatch.
TEST_F(Kills, AnEndDuringTheEndOfRoundBoxStartsTheNextRoundWithoutAMismatch) {
  GameRun run;
  run.PlaceMidGame();
  QuickPlayer();
  ForgetTheKilledRun();
  PlayerRun player(run, "end-of-round");
  ASSERT_TRUE(player.WaitFor([&] { return player.Lines().join(" ").contains("BOX End Of Round"); }, 90000))
      << player.Lines().join(" | ").toStdString();
  const int round = player.Turns().last().round;
  ::kill(static_cast<pid_t>(player.Process().processId()), SIGTERM);
  ASSERT_TRUE(player.Process().waitForFinished(kSignalledEndMs));
  EXPECT_FALSE(QFile::exists(run.UserFiles() + "/player.cbk")) << "no game is left half-way to resume";
  EXPECT_EQ(CheckScoreboardBytes(Bytes(run.UserFiles() + "/player.cbs")), round) << "the round is recorded";

  ASSERT_NO_FATAL_FAILURE(StartAgainAndEnd(run));
  EXPECT_TRUE(QDir(run.UserFiles()).entryList({"player.cbk.*"}, QDir::AllEntries).isEmpty());
  EXPECT_EQ(CheckScoreboardBytes(Bytes(run.UserFiles() + "/player.cbs")), round);
}

// A player who rests at the Deal after a round, and whose game is ended
// there, finds that round on his scoreboard and nothing more: the next start
// holds no box about a mismatch, and no round nobody played is recorded.
TEST_F(Kills, AnEndAtTheRestAtTheDealKeepsThePlayedRoundsOnly) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(QString("signal %1").arg(signal).toStdString());
    GameRun run;
    run.PlaceMidGame();
    QuickPlayer();
    ForgetTheKilledRun();
    PlayerRun player(run, "rest-at-deal");
    ASSERT_TRUE(player.WaitFor([&] { return player.Lines().join(" ").contains("REST "); }, 90000))
        << player.Lines().join(" | ").toStdString();
    const int round = player.Turns().last().round;
    ::kill(static_cast<pid_t>(player.Process().processId()), signal);
    ASSERT_TRUE(player.Process().waitForFinished(kSignalledEndMs));
    EXPECT_EQ(CheckScoreboardBytes(Bytes(run.UserFiles() + "/player.cbs")), round) << "the round is recorded";

    ASSERT_NO_FATAL_FAILURE(StartAgainAndEnd(run));
    EXPECT_EQ(CheckScoreboardBytes(Bytes(run.UserFiles() + "/player.cbs")), round)
        << "no round nobody played is recorded";
  }
}

// Game > Exit, answered Yes, while the desktop's sound server no longer
// answers (a hung server, or one held in a debugger: its socket still takes
// connections). The game started with the server answering, so the end says
// its farewell and plays its exit sound through it as at any exit. Every
// wait on the server is bounded by the time a question to it is given, and
// a server that let one go unanswered is not waited on again for a while,
// so the end after the Yes waits on it once at most.
//
// The bound is two such waits. An end that waits on the server twice
// cannot come within it on any machine, however quick; nor can one that
// waits on it for each sound of the farewell (each held the end for its
// length and three seconds more: 13 to 15 s in all). An end that waits once
// has the other wait's time for the rest of its work (saving the game and
// the preferences, closing the windows), which takes a few tenths of a
// second, beside 16 busy loops on 8 cores as well. The moments are the
// player's answer, noted by the player on the machine's steady clock, and
// the end of its process.
TEST_F(Kills, AnExitWhileTheSoundServerNoLongerAnswersWaitsOnItOnceAtMost) {
  SoundServer server;
  if (!server.Start(false)) GTEST_SKIP() << "no sound server could be started: " << server.Why().toStdString();
  GameRun run;
  run.PlaceMidGame();
  run.UseSoundServer(server.Address().toUtf8());
  PlayerRun player(run, "idle-exit-when-told");
  ASSERT_TRUE(player.WaitFor([&] { return player.Lines().contains("STARTED"); }, 60000))
      << player.Lines().join(" | ").toStdString();
  // The start is heard through the server, and the game has gone quiet.
  ASSERT_TRUE(WaitUntil([&] { return !server.HeardStretches().empty(); }, 60000))
      << "the game plays through the server";
  int streams = -1;
  ASSERT_TRUE(WaitUntil([&] { return (streams = server.PlaybackStreams()) == 0; }, 60000))
      << streams << " streams still open: " << player.Lines().join(" | ").toStdString();
  ASSERT_TRUE(server.Stop(true));
  const GoesOnAgain goOn{server};

  player.GoOn();
  ASSERT_TRUE(player.Process().waitForFinished(120000)) << player.Lines().join(" | ").toStdString();
  const auto ended = std::chrono::steady_clock::now();
  const QStringList lines = player.Lines();
  ASSERT_TRUE(lines.contains("EXIT 1 1")) << "Game > Exit was chosen: " << lines.join(" | ").toStdString();
  ASSERT_EQ(player.Process().exitStatus(), QProcess::NormalExit);
  // The last box answered is the exit's question, answered Yes (its default).
  const QStringList answered = lines.filter(QRegularExpression("^ANSWERED "));
  ASSERT_FALSE(answered.isEmpty()) << lines.join(" | ").toStdString();
  const QStringList last = answered.last().split(' ');
  ASSERT_GE(last.size(), 3);
  EXPECT_EQ(answered.last().section(' ', 2), "Exit Duravozo") << lines.join(" | ").toStdString();
  EXPECT_TRUE(lines.contains("TEXT Are You Sure?")) << lines.join(" | ").toStdString();
  const auto yes = std::chrono::steady_clock::time_point(std::chrono::milliseconds(last[1].toLongLong()));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(ended - yes);
  std::printf("the end after Yes took %.2f s with the sound server stopped\n", double(took.count()) / 1000);
  EXPECT_LT(took, 2 * platform::kSoundServerAnswersWithin) << "the end waited on the stopped server more than once";
}

}  // namespace

namespace {

// Each start-up message names the real problem, and the file it is about is
// kept: moved aside when it stands in the way, left alone when it only
// cannot be read.
TEST(GameProcess, AFolderInTheScoreboardsPlaceIsMovedAsideAndTheGameGoesOn) {
  struct Case {
    const char* what;
    QString file;  // below the User Files (u) or App Data (a) folder
    const char* logged;
  };
  for (const Case& c : {Case{"the scoreboard", "u/player.cbs", "Scoreboard Set Aside"},
                        Case{"the game record work file", "a/Duravozo.tmp", "Work File Set Aside"}}) {
    SCOPED_TRACE(c.what);
    GameRun run;
    run.PlaceMidGame();
    const QString path =
        (c.file.startsWith("u/") ? run.UserFiles() : run.Home() + "/.local/share/Larkmoor Games") + "/" + c.file.mid(2);
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains(c.logged); }))
        << run.LogLines().join(" | ").toStdString();
    QThread::msleep(300);
    ASSERT_EQ(run.Process().state(), QProcess::Running) << "the box tells what happened and waits";
    EXPECT_FALSE(QFile::exists(run.UserFiles() + "/lkrdiag.txt")) << "no program error";
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({QFileInfo(path).fileName() + ".*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFileInfo(QFileInfo(path).absolutePath() + "/" + aside.first() + "/inside").isDir()) << "kept whole";
    ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
    EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
  }
}

TEST(GameProcess, AScoreboardOrSettingsThatCannotBeReadAreLeftAsTheyAre) {
  struct Case {
    const char* what;
    bool scoreboard;  // else the settings file
    const char* logged;
  };
  for (const Case& c : {Case{"the scoreboard", true, "Scoreboard Cannot Be Read"},
                        Case{"the settings", false, "Settings Cannot Be Read"}}) {
    SCOPED_TRACE(c.what);
    GameRun run;
    run.PlaceMidGame();
    const QString file = c.scoreboard ? run.UserFiles() + "/player.cbs" : run.StoreFile();
    const QByteArray before = Bytes(file);
    const QByteArray backup = Bytes(run.UserFiles() + "/player.cbk");
    // His own file, which he cannot read.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    if (!run.StartAsPlainUser()) GTEST_SKIP() << "no way to start the game as a user for whom permissions hold";
    ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains(c.logged); }))
        << run.LogLines().join(" | ").toStdString();
    QThread::msleep(300);
    ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
    EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Bytes(file), before) << "not reset, not replaced";
    EXPECT_EQ(Bytes(run.UserFiles() + "/player.cbk"), backup) << "the saved game is left alone";
    EXPECT_FALSE(run.LogLines().contains("Settings Not Saved"));
  }
}

TEST(GameProcess, ACardBackPictureThatCannotBeReadGivesTheStandardBackAndKeepsTheGame) {
  QByteArray random(3000, '\0');
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
  const QByteArray good = Bytes(QString(DURAVOZO_DATA_DIR) + "/Cards/allbutts.png");
  // What stands where the picture was chosen: bytes of a file, or no file.
  struct Case {
    const char* what;
    QByteArray bytes;
    std::function<bool(const QString&)> make;  // in place of a file
  } cases[] = {{"truncated", good.left(good.size() / 3), {}},
               {"empty", QByteArray("", 0), {}},
               {"random", random, {}},
               {"a folder", {}, [](const QString& path) { return QDir().mkpath(path + "/inside"); }},
               {"a link to nothing", {}, [](const QString& path) { return QFile::link(path + "-gone", path); }},
               {"a named pipe", {}, [](const QString& path) {
                  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run;
    run.PlaceMidGame();
    const QString back = run.UserFiles() + "/myback.png";
    if (c.make)
      ASSERT_TRUE(c.make(back));
    else
      WriteBytes(back, c.bytes);
    RegistryWrite("Duravozo\\Player", "CardPicture", 7);
    RegistryWrite("Duravozo\\Player", "CustomCardFile", back);
    const QByteArray saved = Bytes(run.UserFiles() + "/player.cbk");
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains("Card Back Not Shown"); }))
        << run.LogLines().join(" | ").toStdString();
    QThread::msleep(300);
    ASSERT_EQ(run.Process().state(), QProcess::Running) << "the start goes on after the message";
    EXPECT_FALSE(QFile::exists(run.UserFiles() + "/lkrdiag.txt")) << "no program error";
    ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
    EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
    EXPECT_EQ(Bytes(run.UserFiles() + "/player.cbk"), saved);
    if (!c.make) {
      EXPECT_EQ(Bytes(back), c.bytes);
    }
  }
}

}  // namespace

namespace {

// The player's HOME on a small disk of its own (4 MB), filled before the
// start or during play, the game then ended by SIGTERM or SIGKILL: the saved
// game and the scoreboard stay as they were (or are replaced by whole newer
// ones), the player was told that saving failed, and once there is room
// again the next start resumes the game.
TEST_F(Kills, AFullDiskNeverCostsThePlayerHisGameOrHisScoreboard) {
  enum class Fill { BeforeTheStart, DuringPlay };
  struct Case {
    Fill fill;
    int signal;
  };
  for (const Case c : {Case{Fill::DuringPlay, SIGTERM}, Case{Fill::DuringPlay, SIGKILL},
                       Case{Fill::BeforeTheStart, SIGTERM}, Case{Fill::BeforeTheStart, SIGKILL}}) {
    SCOPED_TRACE(QString("%1, signal %2")
                     .arg(c.fill == Fill::DuringPlay ? "filled during play" : "filled before the start")
                     .arg(c.signal)
                     .toStdString());
    GameRun run;
    QString why;
    if (!SmallDisk::Mount(run.Home(), 4096, &why)) GTEST_SKIP() << why.toStdString();
    struct Unmount {
      QString folder;
      ~Unmount() { SmallDisk::Unmount(folder); }
    } unmount{run.Home()};
    // The HOME as GameRun made it, now on the small disk.
    GameHomeEnvironment(run.Home(), "offscreen");
    RegistryWrite("Duravozo", "FirstRun", 0);
    RegistryWrite("Duravozo\\Player", "ShowTipOfTheDay", 0);
    run.PlaceMidGame();
    QuickPlayer();
    ForgetTheKilledRun();
    const QString scoreboardFile = run.UserFiles() + "/player.cbs", savedFile = run.UserFiles() + "/player.cbk";
    const QByteArray scoreboard = Bytes(scoreboardFile), saved = Bytes(savedFile);
    platform::RegistryStore::instance().setFile(root() + "/config/registry.txt");
    const Standing start = StandingOnDisk(run, root());
    platform::RegistryStore::instance().setFile(run.StoreFile());

    if (c.fill == Fill::BeforeTheStart) SmallDisk::Fill(run.Home());
    // The player's notes are kept off the small disk.
    QFile::remove(root() + "/play.log");
    PlayerRun player(run, {}, root() + "/play.log");
    ASSERT_TRUE(player.WaitFor([&] { return player.Turns().size() >= 2; }, 60000))
        << "the game starts and is played: " << player.Lines().join(" | ").toStdString();
    if (c.fill == Fill::DuringPlay) SmallDisk::Fill(run.Home());
    const auto told = [&] {
      const QStringList lines = player.Lines();
      return lines.contains("SEEN Duravozo Cannot Save") || lines.contains("SEEN Duravozo Settings Not Saved");
    };
    const int turnsAtFill = int(player.Turns().size());
    EXPECT_TRUE(player.WaitFor([&] { return told() && player.Turns().size() >= turnsAtFill + 2; }, 60000))
        << "the player is told, and plays on: " << player.Lines().join(" | ").toStdString();
    const QList<Standing> beforeFill = player.Turns().mid(0, c.fill == Fill::DuringPlay ? turnsAtFill : 0);
    ::kill(static_cast<pid_t>(player.Process().processId()), c.signal);
    ASSERT_TRUE(player.Process().waitForFinished(kSignalledEndMs + 5000));
    EXPECT_GE(player.Lines().filter("SEEN Duravozo Cannot Save").size() +
                  player.Lines().filter("SEEN Duravozo Settings Not Saved").size(),
              1)
        << "told: " << player.Lines().join(" | ").toStdString();
    EXPECT_TRUE(player.Lines().filter("INFORM").isEmpty());

    if (c.fill == Fill::BeforeTheStart) {
      EXPECT_EQ(Bytes(scoreboardFile), scoreboard) << "byte for byte";
      EXPECT_EQ(Bytes(savedFile), saved) << "byte for byte";
    } else {
      // Saves made before the disk filled replace the files only whole.
      EXPECT_TRUE(Bytes(scoreboardFile) == scoreboard || CheckScoreboardBytes(Bytes(scoreboardFile)) >= 0);
    }
    SmallDisk::Free(run.Home());
    ExpectPlayerFilesWhole(run, 0);
    if (HasFatalFailure()) return;

    // The next start resumes the game: where it was when the disk filled
    // (or the turn before), or where the files had it at the start.
    if (c.fill == Fill::DuringPlay) {
      ExpectResumedAtTheTurnOrTheOneBefore(run, root(), beforeFill);
    } else {
      ASSERT_NO_FATAL_FAILURE(StartAgainAndEnd(run));
      auto& store = platform::RegistryStore::instance();
      store.setFile(root() + "/config/registry.txt");
      const Standing resumed = StandingOnDisk(run, root());
      store.setFile(run.StoreFile());
      EXPECT_FALSE(resumed < start) << "resumed at " << resumed.Text() << ", saved at " << start.Text();
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace

namespace {

// A HOME of its own on a small disk (4 MB), set up as GameRun has it, with
// the mid-game fixture and quick play; false with why when no such disk can
// be had here.
class HomeOnASmallDisk {
 public:
  explicit HomeOnASmallDisk(GameRun& run) : run_(run) {}
  ~HomeOnASmallDisk() {
    if (settingsMounted_) SmallDisk::Unmount(Settings());
    if (mounted_) SmallDisk::Unmount(run_.Home());
  }
  // The folder of the settings file.
  QString Settings() const { return QFileInfo(run_.StoreFile()).absolutePath(); }
  // The settings on a small disk of their own (256 KB), as they were:
  // whatever the end deletes on the other makes no room for them.
  bool MountSettings(QString* why) {
    const QByteArray stored = Bytes(run_.StoreFile());
    settingsMounted_ = SmallDisk::Mount(Settings(), 256, why);
    if (settingsMounted_) WriteBytes(run_.StoreFile(), stored);
    return settingsMounted_;
  }
  // Both disks full: the settings' and the rest of the HOME's.
  void Fill() const {
    SmallDisk::Fill(Settings());
    SmallDisk::Fill(run_.Home());
  }
  bool Mount(QString* why) {
    mounted_ = SmallDisk::Mount(run_.Home(), 4096, why);
    if (!mounted_) return false;
    GameHomeEnvironment(run_.Home(), "offscreen");
    RegistryWrite("Duravozo", "FirstRun", 0);
    RegistryWrite("Duravozo\\Player", "ShowTipOfTheDay", 0);
    run_.PlaceMidGame();
    QuickPlayer();
    ForgetTheKilledRun();
    return true;
  }

 private:
  GameRun& run_;
  bool mounted_ = false;
  bool settingsMounted_ = false;
};

// The disk fills while the end-of-round box is up: the scoreboard cannot
// take the round, so the round's turn files stay through the next deal, and
// a crash then resumes the round where it ended, not at an older save.
TEST_F(Kills, ARoundWhoseScoreboardCouldNotBeSavedKeepsItsTurnFilesThroughTheNextDeal) {
  GameRun run;
  HomeOnASmallDisk disk(run);
  QString why;
  if (!disk.Mount(&why)) GTEST_SKIP() << why.toStdString();
  QFile::remove(root() + "/play.log");
  QFile::remove(root() + "/play.log.go");
  PlayerRun player(run, "end-of-round-until-told", root() + "/play.log");
  ASSERT_TRUE(player.WaitFor([&] { return player.Lines().join(" ").contains("BOX End Of Round"); }, 120000))
      << player.Lines().join(" | ").toStdString();
  const QList<Standing> noted = player.Turns();
  const Standing ended = noted.last();
  const QDir turnData(run.Home() + "/.local/share/Larkmoor Games/Turn Data");
  const QString ofTheRound = QString("player~g%1r%2t*.cbt").arg(ended.game).arg(ended.round);
  ASSERT_FALSE(turnData.entryList({ofTheRound}, QDir::Files).isEmpty()) << "the round was saved turn by turn";

  SmallDisk::Fill(run.Home());
  player.GoOn();
  // The next round is dealt and played on the full disk; the player is told.
  ASSERT_TRUE(player.WaitFor(
      [&] { return ended < player.Turns().last() && player.Turns().last().round != ended.round; }, 60000))
      << player.Lines().join(" | ").toStdString();
  ::kill(static_cast<pid_t>(player.Process().processId()), SIGKILL);
  player.Process().waitForFinished(5000);
  EXPECT_TRUE(player.Lines().contains("SEEN Duravozo Cannot Save")) << player.Lines().join(" | ").toStdString();
  EXPECT_FALSE(turnData.entryList({ofTheRound}, QDir::Files).isEmpty())
      << "the round's turn files stay while no scoreboard holds the round";

  SmallDisk::Free(run.Home());
  ExpectResumedAtTheTurnOrTheOneBefore(run, root(), noted);
}

// Game > Exit on a full disk: the settings cannot take the end's mark. The
// player is told at the exit, and the next start does not take that exit
// for a crash (no offer of safe mode).
TEST_F(Kills, AnExitOnAFullDiskIsToldAndIsNotTakenForACrash) {
  GameRun run;
  HomeOnASmallDisk disk(run);
  QString why;
  if (!disk.Mount(&why)) GTEST_SKIP() << why.toStdString();
  RegistryWrite("Duravozo\\Player", "NoRUSure", -1);
  QFile::remove(root() + "/play.log");
  QFile::remove(root() + "/play.log.go");
  ASSERT_TRUE(disk.MountSettings(&why)) << why.toStdString();
  {
    PlayerRun player(run, "exit-when-told", root() + "/play.log");
    ASSERT_TRUE(player.WaitFor([&] { return player.Turns().size() >= 1; }, 60000))
        << player.Lines().join(" | ").toStdString();
    disk.Fill();
    // A save under way as the disks filled gives back its room when it
    // fails: once the game has moved on, what is left is taken too.
    ASSERT_TRUE(player.WaitFor([&] { return player.Turns().size() >= 2; }, 60000))
        << player.Lines().join(" | ").toStdString();
    disk.Fill();
    const bool exited = player.ExitsWhenTold();
    const QStringList lines = player.Lines();
    ASSERT_TRUE(exited) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("SEEN Duravozo Settings Not Saved")) << lines.join(" | ").toStdString();
  }
  SmallDisk::Free(run.Home());
  SmallDisk::Free(disk.Settings());
  QFile::remove(root() + "/play.log");
  PlayerRun again(run, {}, root() + "/play.log");
  ASSERT_TRUE(again.WaitFor([&] { return again.Lines().contains("STARTED"); }, 60000))
      << again.Lines().join(" | ").toStdString();
  EXPECT_FALSE(again.Lines().join(" ").contains("Abnormal Termination")) << again.Lines().join(" | ").toStdString();
}

}  // namespace

namespace {

// Game > Exit on a full disk while the resumed game waits for the player:
// the box of the game that could not be saved tells what the next start
// finds, not that the game goes on, and the clean exit leaves no start-up
// log behind.
TEST_F(Kills, AnExitOnAFullDiskTellsWhatTheNextStartFindsAndLeavesNoStartUpLog) {
  GameRun run;
  HomeOnASmallDisk disk(run);
  QString why;
  if (!disk.Mount(&why)) GTEST_SKIP() << why.toStdString();
  ASSERT_TRUE(disk.MountSettings(&why)) << why.toStdString();
  RegistryWrite("Duravozo\\Player", "NoRUSure", -1);
  QFile::remove(root() + "/play.log");
  QFile::remove(root() + "/play.log.go");
  PlayerRun player(run, "idle-exit-when-told", root() + "/play.log");
  ASSERT_TRUE(player.WaitFor([&] { return GameRun::Stored("", "RunState") == "2"; }, 60000))
      << "the start is over: " << player.Lines().join(" | ").toStdString();
  disk.Fill();
  const bool exited = player.ExitsWhenTold();
  const QStringList lines = player.Lines();
  ASSERT_TRUE(exited) << lines.join(" | ").toStdString();

  const QString notSaved = player.BoxText("Duravozo Cannot Save");
  EXPECT_TRUE(notSaved.startsWith("Duravozo could not save your game (no space left on device)"))
      << lines.join(" | ").toStdString();
  EXPECT_TRUE(notSaved.contains("The last save that went through is kept, unchanged, for the next start."))
      << notSaved.toStdString();
  EXPECT_TRUE(notSaved.endsWith("Make room on that disk (delete or move some files) before the next start."))
      << notSaved.toStdString();
  EXPECT_FALSE(notSaved.contains("goes on")) << notSaved.toStdString();
  EXPECT_FALSE(notSaved.contains("next turn")) << notSaved.toStdString();
  EXPECT_TRUE(player.BoxText("Duravozo Settings Not Saved").contains("The next start resumes the game"))
      << lines.join(" | ").toStdString();
  EXPECT_FALSE(QFile::exists(run.StartupLog())) << "a start that went well leaves no log";
}

// A saved game far larger than any, as a sparse file (it takes no room, yet
// reading it through would take minutes).
constexpr qint64 kFarTooLarge = qint64(1) << 40;

bool MakeFarTooLarge(const QString& path) { return QFile(path).resize(kFarTooLarge); }

// A saved game just past the size limit, and one far past it, is kept aside
// unread: the start comes up at once and tells the size and the limit, which
// never read alike. One of just the limit is read, and the box says why it
// is no game.
TEST_F(Kills, ASavedGamePastTheSizeLimitIsKeptAsideUnreadAndTheStartSaysWhy) {
  struct Case {
    qint64 size;  // the saved game's, grown with a hole
    const char* told;
  } cases[] = {
      {kFarTooLarge,
       "The saved game is 1,099,511,627,776 bytes, over the limit of 1,048,576 bytes (1 MiB): far too large to be a "
       "saved game."},
      {1024 * 1024 + 1,
       "The saved game is 1,048,577 bytes, over the limit of 1,048,576 bytes (1 MiB): far too large to be a saved "
       "game."},
      {1024 * 1024, "The saved game is damaged: more follows its last value, from line "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    GameRun run;
    run.PlaceMidGame();
    QuickPlayer();
    const QString saved = run.UserFiles() + "/player.cbk";
    if (!QFile(saved).resize(c.size)) GTEST_SKIP() << "no sparse file of that size here";
    QFile::remove(root() + "/play.log");
    PlayerRun player(run, "idle-exit-when-told", root() + "/play.log");
    const QString title = "Duravozo Backup File Is Corrupt";
    ASSERT_TRUE(player.WaitFor([&] { return player.Lines().contains("SEEN " + title); }, kStartLimitMs))
        << "the start comes up at once: " << player.Lines().join(" | ").toStdString();
    const QStringList kept = QDir(run.UserFiles()).entryList({"player.cbk.*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(run.UserFiles() + "/" + kept.first()).size(), c.size) << "kept, unchanged";
    EXPECT_FALSE(QFile::exists(saved));
    const QString told = player.BoxText(title);
    EXPECT_TRUE(told.startsWith("Cannot resume game in progress")) << told.toStdString();
    EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
    EXPECT_TRUE(told.contains("kept, unchanged, as " + run.UserFiles() + "/" + kept.first())) << told.toStdString();
  }
}

// The last run crashed and left its newest turn file so that nobody may read
// it. Whether the player goes on normally or in Safe Mode, the box says so
// with the system's reason, and the file goes aside whole: the diagnostic
// dump of a later end does not fail on it.
TEST_F(Kills, ATurnFileNobodyMayReadIsToldWithItsReasonAndKeptAsideAfterACrash) {
  struct Case {
    const char* answer;  // to the box of the abnormal end ("" its default, Normal)
    const char* firstPart;
  } cases[] = {
      {"", "The game in progress was resumed from its saved game, the newest of its turns that could be read."},
      {"Safe", "Safe Mode does not resume the game in progress: it has been kept aside."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.answer ? c.answer : "Normal");
    GameRun run;
    run.PlaceMidGame();
    QuickPlayer();
    RegistryWrite("Duravozo", "LastExitOK", 0);  // the last run did not end in order
    const QString turnData = run.Home() + "/.local/share/Larkmoor Games/Turn Data";
    const QString turn = turnData + "/player~g1r5t4.cbt";
    QDir().mkpath(turnData);
    ASSERT_TRUE(QFile::copy(run.UserFiles() + "/player.cbk", turn));
    // The saved game is older than the turn file.
    QFile saved(run.UserFiles() + "/player.cbk");
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(saved.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    saved.close();
    ASSERT_TRUE(QFile::setPermissions(turn, QFileDevice::Permissions()));
    PlayerRun player(
        run, "idle-exit-when-told",
        PlayerRun::PlainUser{*c.answer ? QString("Duravozo - Abnormal Termination Detected|") + c.answer : QString()});
    if (!player.Started()) GTEST_SKIP() << "no way to start the game as a user for whom permissions hold";
    const QString title = "Duravozo Game Kept Aside";
    ASSERT_TRUE(player.WaitFor([&] { return player.Lines().contains("SEEN " + title); }, kStartLimitMs))
        << player.Lines().join(" | ").toStdString();
    const QStringList kept = QDir(turnData).entryList({"player~g1r5t4.cbt.not-resumed-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString told = player.BoxText(title);
    EXPECT_TRUE(told.startsWith(c.firstPart)) << told.toStdString();
    EXPECT_TRUE(told.endsWith("A newer turn file cannot be read (Permission denied). It has been kept, unchanged, as " +
                              turnData + "/" + kept.first()))
        << told.toStdString();
    // Another program ends the game: the end's diagnostic dump meets no file it cannot read.
    ASSERT_TRUE(player.WaitFor([&] { return player.Lines().contains("STARTED"); }, kStartLimitMs));
    ::kill(static_cast<pid_t>(player.Process().processId()), SIGTERM);
    ASSERT_TRUE(player.Process().waitForFinished(kSignalledEndMs));
    EXPECT_TRUE(QFile::exists(run.UserFiles() + "/lkrdump.txt")) << "the end made its dump";
    EXPECT_FALSE(QFile::exists(run.UserFiles() + "/lkrdiag.txt"))
        << "no error was reported: " << Bytes(run.UserFiles() + "/lkrdiag.txt").toStdString();
  }
}

// Another program ends the game as it would read that saved game: the end
// comes in seconds, and the saved game is still there, whole.
TEST(GameProcess, AnEndSignalAsAFarTooLargeSavedGameWouldBeReadEndsTheGameInSeconds) {
  GameRun run;
  run.PlaceMidGame();
  const QString saved = run.UserFiles() + "/player.cbk";
  if (!MakeFarTooLarge(saved)) GTEST_SKIP() << "no sparse file of that size here";
  ASSERT_TRUE(run.Start());
  // The saved game is read right after the window is prepared.
  ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains("Preparing Main Window"); }));
  ::kill(static_cast<pid_t>(run.Process().processId()), SIGTERM);
  EXPECT_TRUE(run.EndsWithin(kSignalledEndMs));
  const QStringList files = QDir(run.UserFiles()).entryList({"player.cbk*"}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(QFileInfo(run.UserFiles() + "/" + files.first()).size(), kFarTooLarge);
}

// However long a step keeps the game from its events (a read of a huge file
// did), an end by signal has the game gone within the end's time limit.
TEST_F(Kills, AnEndSignalEndsAGameKeptFromItsEventsWithinTheLimit) {
  constexpr int kSignalledEndLimitMs = 8000;
  GameRun run;
  run.PlaceMidGame();
  QuickPlayer();
  QFile::remove(root() + "/play.log");
  PlayerRun player(run, "stall", root() + "/play.log");
  ASSERT_TRUE(player.WaitFor([&] { return player.Lines().contains("STALLED"); }, 60000))
      << player.Lines().join(" | ").toStdString();
  ::kill(static_cast<pid_t>(player.Process().processId()), SIGTERM);
  EXPECT_TRUE(player.Process().waitForFinished(kSignalledEndLimitMs + 4000)) << "still running";
}

}  // namespace
