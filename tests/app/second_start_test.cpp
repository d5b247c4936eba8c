// Two real copies of the game over the single-instance lock.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/registry_store.h"
#include "settings/registry.h"
#include "tests/support/test_support.h"

namespace {

class SecondStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    env = GameHomeEnvironment(home.path(), "offscreen");
    // The game has run here before: no first-run welcome waits for an answer.
    platform::RegistryStore::instance().setFile(home.path() + "/.config/Larkmoor Games/registry.txt");
    RegistryWrite("Duravozo", "FirstRun", 0);
    // Nor does the tip of the day.
    RegistryWrite("Duravozo\\Player", "ShowTipOfTheDay", 0);
  }
  void TearDown() override {
    for (auto& p : procs) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(3000);
      }
    }
  }
  QProcess& Start() {
    procs.push_back(std::make_unique<QProcess>());
    QProcess& p = *procs.back();
    p.setProcessEnvironment(env);
    p.start(QString(DURAVOZO_BIN_DIR) + "/duravozo", {});
    EXPECT_TRUE(p.waitForStarted(5000));
    return p;
  }
  // Waits until the game has finished starting (its start-up log is gone).
  bool WaitUntilRunning(QProcess& p) {
    QElapsedTimer t;
    t.start();
    const QString registry = home.path() + "/.config/Larkmoor Games/registry.txt";
    while (t.elapsed() < 15000 && p.state() == QProcess::Running) {
      QFile f(registry);
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains("\"RunState\"=\"2\"")) return true;
      QThread::msleep(50);
    }
    return false;
  }
  // Makes a data folder of its own, a copy of the build's whole (the pictures
  // the default preferences name included: a missing one stops the start at
  // a box), with the developer marker.
  void UseDataFolderWithDevMode() {
    const QString source = DURAVOZO_DATA_DIR;
    const QString data = home.path() + "/data";
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      const QString copy = data + file.mid(source.size());
      QDir().mkpath(QFileInfo(copy).path());
      ASSERT_TRUE(QFile::copy(file, copy)) << file.toStdString();
    }
    QFile marker(data + "/devmode.lkr");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    env.insert("DURAVOZO_DATA_DIR", data);
  }
  QTemporaryDir home;
  QProcessEnvironment env;
  std::vector<std::unique_ptr<QProcess>> procs;
};

TEST_F(SecondStart, LeavesOneCopyAndBringsTheFirstForward) {
  QProcess& first = Start();
  ASSERT_TRUE(WaitUntilRunning(first));
  QProcess& second = Start();
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().contains("already running: the running copy was brought forward"));
  QElapsedTimer t;
  t.start();
  QByteArray said;
  while (t.elapsed() < 5000 && !said.contains("Brought forward")) {
    first.waitForReadyRead(100);
    said += first.readAllStandardError();
  }
  EXPECT_TRUE(said.contains("Brought forward by a second start"));
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SecondStart, InDeveloperModeBothCopiesRun) {
  UseDataFolderWithDevMode();
  QProcess& first = Start();
  ASSERT_TRUE(WaitUntilRunning(first));
  QProcess& second = Start();
  EXPECT_FALSE(second.waitForFinished(2000)) << "the second copy keeps running";
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(second.state(), QProcess::Running);
}

}  // namespace
