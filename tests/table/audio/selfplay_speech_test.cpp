#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct SelfPlayRun {
  QByteArray transcript;
  QByteArray errors;
  int exitCode = -1;
};

SelfPlayRun SelfPlay(const QStringList& extra) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QString(DURAVOZO_BIN_DIR) + "/selfplay", QStringList{"--games", "2", "--first-game", "5"} + extra);
  SelfPlayRun run;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return run;
  }
  run.transcript = p.readAllStandardOutput();
  run.errors = p.readAllStandardError();
  run.exitCode = p.exitCode();
  return run;
}

// What is said never changes a deal or a move: the remarks draw from a
// generator of their own, and the speech waits only for the sound before it.
TEST(SelfPlaySpeech, SpeakingTheRemarksLeavesTheGameAsItWas) {
  const SelfPlayRun quiet = SelfPlay({});
  const SelfPlayRun spoken = SelfPlay({"--speech"});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.errors.toStdString();
  ASSERT_EQ(spoken.exitCode, 0) << spoken.errors.toStdString();
  EXPECT_FALSE(quiet.transcript.isEmpty());
  EXPECT_EQ(spoken.transcript, quiet.transcript);
  const QString said = QString::fromUtf8(spoken.errors).section("selfplay: ", 1).section(' ', 0, 0);
  EXPECT_GT(said.toInt(), 10) << "the remarks were spoken: " << spoken.errors.toStdString();
  // The effects name their files: nothing tries to open a file without a name.
  EXPECT_FALSE(spoken.errors.contains("No file name specified")) << spoken.errors.left(2000).toStdString();
}

}  // namespace
