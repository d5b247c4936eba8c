// The outdated-version advisory every 120 days and the replacement of the
// update manager by the checked copy it fetched of itself.

#include "app/update_advisory.h"

#include <QCryptographicHash>
#include <QFile>

#include "app/app_state.h"
#include "records/scoreboard.h"
#include "settings/options_ini.h"
#include "settings/registry.h"
#include "tests/support/test_support.h"

namespace {

using UpdateAdvisory = GameTest;

// The day this program was built.
const std::int32_t kBuildDay = DateCodeOfBuild();

TEST_F(UpdateAdvisory, ABuildNumberNamesItsDay) {
  // Days are counted from 1 January 1994 as day 0. The 13 years to 1 January 2007 have 4748 days
  // with their three leap days, and 8 December is 341 days further on: 5089.
  EXPECT_EQ(DateCodeOfBuildNumber("71208"), 5089) << "8 December 2007";
  // As a plain number the build loses its leading zero, so five characters have to name the same
  // day as six.
  EXPECT_EQ(DateCodeOfBuildNumber("071208"), 5089) << "six characters: two digits each";
  EXPECT_EQ(DateCodeOfBuildNumber("940101"), 0);
  EXPECT_EQ(DateCodeOfBuildNumber("291231"), DateCodeOf(QDate(2029, 12, 31))) << "years below 30 are 2000s";
}

TEST_F(UpdateAdvisory, AFreshBuildIsNotCalledOutdatedAtItsFirstStart) {
  // The advisory counts from the day this copy was built, not from the day
  // its version number names.
  EXPECT_GT(kBuildDay, DateCodeOf(QDate(2020, 1, 1)));
  EXPECT_LE(kBuildDay, DateCode());
  // An earlier version's advisory, shown long ago: the first start of this
  // build asks nothing and counts from its own day.
  RegistryWrite("", "LastUpdateAdvisory", 5089);
  // The stored 5089 lies before the build day, so it counts as no advisory at all and is replaced.
  EXPECT_FALSE(CheckUpdateAdvisory());
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  EXPECT_EQ(IniReadLong("", "LastUpdateAdvisory", 0), kBuildDay);
}

TEST_F(UpdateAdvisory, AskedOnlyMoreThan120DaysAfterTheLastOne) {
  struct Case {
    const char* what;
    QVariant last;  // invalid: absent
    std::int32_t today;
    bool asked;
    std::int32_t stored;
  };
  // A missing date, or one before the build, becomes the build day without a question, even 400
  // days on. Otherwise the question needs more than 120 days: 121 - 0 asks and stores today, 320 -
  // 200 = 120 does not ask, and 100 - 200 = -100 does not either and leaves the later date in
  // place.
  const QList<Case> cases = {
      {"first start of this version", QVariant(), kBuildDay + 400, false, kBuildDay},
      {"an advisory older than the build", kBuildDay - 10, kBuildDay + 400, false, kBuildDay},
      {"121 days after the build", kBuildDay, kBuildDay + 121, true, kBuildDay + 121},
      {"exactly 120 days after the last", kBuildDay + 200, kBuildDay + 320, false, kBuildDay + 200},
      {"the clock set before the last advisory", kBuildDay + 200, kBuildDay + 100, false, kBuildDay + 200},
  };
  for (const Case& c : cases) {
    // An absent value is a case of its own, so what the case before stored must be deleted and not
    // just overwritten.
    RegistryDeleteValue("", "LastUpdateAdvisory");
    if (c.last.isValid()) RegistryWrite("", "LastUpdateAdvisory", c.last);
    messages.clear();
    // With 1, the answer yes, the result is true whenever the question was asked, so one column
    // serves for both.
    messageAnswer = 1;
    EXPECT_EQ(CheckUpdateAdvisoryOn(c.today), c.asked) << c.what;
    EXPECT_EQ(messages.size(), c.asked ? 1 : 0) << c.what;
    EXPECT_EQ(IniReadLong("", "LastUpdateAdvisory", 0), c.stored) << c.what;
  }
}

TEST_F(UpdateAdvisory, TheQuestionNamesTheDaysSinceTheBuildAndYesStartsTheCheck) {
  RegistryWrite("", "LastUpdateAdvisory", kBuildDay);
  messageAnswer = 1;
  EXPECT_TRUE(CheckUpdateAdvisoryOn(kBuildDay + 121));
  EXPECT_EQ(messages, QStringList{"Outdated Version Advisory|This version was released 121 days ago.\r\n\r\n"
                                  "Would you like to check for an update?"});
}

TEST_F(UpdateAdvisory, TheAnswerNoStillMovesTheDateOn) {
  RegistryWrite("", "LastUpdateAdvisory", kBuildDay);
  messageAnswer = 2;
  EXPECT_FALSE(CheckUpdateAdvisoryOn(kBuildDay + 200));
  // The date moves because the question was asked, whatever the answer. After this no, the next
  // question comes at build day + 321 at the earliest.
  EXPECT_EQ(IniReadLong("", "LastUpdateAdvisory", 0), kBuildDay + 200);
}

TEST_F(UpdateAdvisory, ANewUpdateManagerReplacesTheOldOnlyWhenItIsTheCheckedFile) {
  const QByteArray fresh = "new update manager";
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(fresh, QCryptographicHash::Sha256).toHex());
  struct Case {
    const char* what;
    QString size, sha;
    bool replaced;
  };
  // The second case has the right size and a digest of the right length, so only comparing the
  // contents can turn it down. The third has nothing to compare with and must be refused too.
  const QList<Case> cases = {
      {"the checked copy", QString::number(fresh.size()), digest, true},
      {"a copy that differs from the check", QString::number(fresh.size()), QString(64, 'a'), false},
      {"no check recorded", "", "", false},
  };
  for (const Case& c : cases) {
    // All three files are written again for each case, because the call removes or replaces them.
    touch(App.AppDataFolder + "/updater.exe", "old update manager");
    touch(App.AppDataFolder + "/installer.exe", "old installer");
    touch(App.AppDataFolder + "/newupd.exe", fresh);
    RegistryWrite("Update Manager", "NewUpdaterSize", c.size);
    RegistryWrite("Update Manager", "NewUpdaterSHA256", c.sha);
    CheckUpdaterIntegrity();
    // The waiting copy goes in every case: a refused one is not kept for another try.
    EXPECT_FALSE(QFile::exists(App.AppDataFolder + "/newupd.exe")) << c.what;
    EXPECT_EQ(readAll(App.AppDataFolder + "/updater.exe"), c.replaced ? fresh : QByteArray("old update manager"))
        << c.what;
    // The old installer goes only together with a successful replacement.
    EXPECT_EQ(QFile::exists(App.AppDataFolder + "/installer.exe"), !c.replaced) << c.what;
    if (c.replaced) {
      // The digest of the accepted copy is recorded as that of the update manager now in place.
      EXPECT_EQ(RegistryRead("Update Manager", "UpdaterSHA256", "").toString(), digest);
    }
  }
}

TEST_F(UpdateAdvisory, WithoutAWaitingCopyNothingChanges) {
  // No newupd.exe is put beside it, so the call has nothing to check and must leave the manager as
  // it is.
  touch(App.AppDataFolder + "/updater.exe", "update manager");
  CheckUpdaterIntegrity();
  EXPECT_EQ(readAll(App.AppDataFolder + "/updater.exe"), QByteArray("update manager"));
}

}  // namespace
