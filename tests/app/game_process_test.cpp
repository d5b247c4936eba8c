// The real program started as a process of its own over a throw-away HOME:
// the start-up log, the running state, the command line and the ends that
// come from outside the window.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "platform/registry_store.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "settings/registry.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kStartLimitMs = 20000;

// One computer's worth of user files, settings and a running copy of the game.
class GameRun {
 public:
  GameRun() {
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", home_.path());
    env_.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    env_.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
    env_.insert("XDG_RUNTIME_DIR", home_.path() + "/run");
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(home_.path() + "/run");
    QFile::setPermissions(home_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

  bool Start(const QStringList& args = {}) {
    process_.setProcessEnvironment(env_);
    process_.start(QString(DURAVOZO_BIN_DIR) + "/duravozo", args);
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

TEST(GameProcess, AnEndSignalDuringAStartUpBoxEndsTheGameAndLeavesTheSavedGame) {
  enum class Box { CorruptScoreboard, InstallationError, DamagedSettings };
  for (Box box : {Box::CorruptScoreboard, Box::InstallationError, Box::DamagedSettings}) {
    SCOPED_TRACE(int(box));
    GameRun run;
    run.PlaceMidGame();
    QString waitFor = "Initializing Player";
    if (box == Box::CorruptScoreboard) {
      QFile cbs(run.UserFiles() + "/player.cbs");
      ASSERT_TRUE(cbs.resize(10));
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
    QByteArray bytes;  // empty: a folder in the file's place
  };
  QByteArray random(4096, '\0');
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
  QByteArray huge = "; Larkmoor Games settings store\n[Software\\Larkmoor Games\\Duravozo]\n";
  huge += QByteArray(5 * 1024 * 1024, 'x');
  const Case cases[] = {{"random bytes", random}, {"a folder", {}}, {"far too large", huge}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run;
    QFile::remove(run.StoreFile());
    if (c.bytes.isEmpty())
      ASSERT_TRUE(QDir().mkpath(run.StoreFile() + "/inside"));
    else
      WriteBytes(run.StoreFile(), c.bytes);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitFor([&] { return run.LogLines().contains("Settings Set Aside"); })) << "the user is told";
    const QStringList aside =
        QDir(QFileInfo(run.StoreFile()).absolutePath()).entryList({"registry.txt.damaged-*"}, QDir::AllEntries);
    ASSERT_EQ(aside.size(), 1);
    const QString kept = QFileInfo(run.StoreFile()).absolutePath() + "/" + aside.first();
    if (c.bytes.isEmpty())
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
    for (const QString& name : QDir(run.UserFiles()).entryList(QDir::Files))
      EXPECT_FALSE(name.startsWith("player.cb") && name != "player.cbs" && name != "player.cbk") << name.toStdString();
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
