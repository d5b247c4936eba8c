#pragma once
// Ground for the records' tests: a player "bob" over the throw-away folders,
// the fixtures beside the tests, and the scoreboard's paths.

#include <QDir>
#include <QFile>

#include "foundation/app/app_state.h"
#include "records/records_state.h"
#include "tests/support/test_support.h"

inline QString RecordsFixture(const QString& name) {
  return QString(DURAVOZO_SOURCE_DIR) + "/tests/records/fixtures/" + name;
}

class RecordsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Records.PlayerName = "Bob";
    QDir().mkpath(App.AppDataFolder + "/Turn Data");
  }
  static QString ScoreboardFile() { return App.UserFilesFolder + "/bob.cbs"; }
  static QString GameRecordFile() { return App.AppDataFolder + "/Duravozo.tmp"; }
  // Puts a fixture (or the given bytes) in place as bob's scoreboard.
  void PlaceScoreboard(const QByteArray& bytes) { touch(ScoreboardFile(), bytes); }
  void PlaceFixture(const QString& name) { PlaceScoreboard(readAll(RecordsFixture(name))); }
};
