// The real program started as a process of its own over a throw-away HOME:
// the start-up log, the running state, the command line and the ends that
// come from outside the window.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>

#include "platform/registry_store.h"
#include "settings/registry.h"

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
  EXPECT_EQ(lines,
            (QStringList{"Build 71208", "Windows Vista", "Getting System Details", "Checking Fonts", "Main Loaded"}))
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
