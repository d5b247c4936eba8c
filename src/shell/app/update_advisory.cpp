#include "shell/app/update_advisory.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "platform/core/event_pump.h"
#include "platform/core/file_check.h"
#include "platform/core/safe_write.h"
#include "records/scoreboard.h"

namespace {

constexpr std::int32_t kAdvisoryInterval = 120;
int gReplaceLimitMs = 5000;

// The update manager's own settings key (below the maker's key).
constexpr const char* kUpdaterKey = "Update Manager";

// Two-digit years 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int FullYear(int twoDigits) { return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits; }

}  // namespace

std::int32_t DateCodeOfBuildNumber(const QString& build) {
  const bool shortForm = build.size() == 5;
  const int year = build.mid(0, shortForm ? 1 : 2).toInt();
  const int month = build.mid(shortForm ? 1 : 2, 2).toInt();
  const int day = build.mid(shortForm ? 3 : 4, 2).toInt();
  const QDate date(FullYear(year), month, day);
  return date.isValid() ? DateCodeOf(date) : 0;
}

std::int32_t DateCodeOfBuild() {
  // The build number names the version, not the day this copy was built;
  // the build records its own day, from which the release is counted.
  return Trap<std::int32_t>(Loc("General:DateCodeOfBuild"), 0,
                            [] { return DateCodeOfBuildNumber(DURAVOZO_BUILD_DATE); });
}

bool CheckUpdateAdvisory() { return CheckUpdateAdvisoryOn(DateCode()); }

bool CheckUpdateAdvisoryOn(std::int32_t today) {
  return Trap<bool>(Loc("General:CheckUpdateAdvisory"), false, [&] {
    const std::int32_t build = DateCodeOfBuild();
    const std::int32_t last = IniReadLong("", "LastUpdateAdvisory", 0);
    if (last < build) {
      // Never shown for this version: the interval counts from its build.
      IniWrite("", "LastUpdateAdvisory", build, 0);
      return false;
    }
    if (today - last <= kAdvisoryInterval) return false;
    IniWrite("", "LastUpdateAdvisory", today, 0);
    const QString text = "This version was released " + QString::number(today - build) +
                         " days ago.\r\n\r\nWould you like to check for an update?";
    return ShowMessage(text, 1, "Yes", "No", "", "", 2, "Outdated Version Advisory") == 1;
  });
}

void SetUpdaterReplaceLimit(int ms) { gReplaceLimitMs = ms; }

void CheckUpdaterIntegrity() {
  try {
    const QString folder = App.AppDataFolder;
    const QString fresh = folder + "/newupd.exe";
    const QString updater = folder + "/updater.exe";
    if (!FileExists(fresh)) return;
    // The update manager recorded the published check of the copy it fetched.
    const platform::FileCheck check =
        platform::ParseFileCheck(RegistryRead(kUpdaterKey, "NewUpdaterSize", "").toString(),
                                 RegistryRead(kUpdaterKey, "NewUpdaterSHA256", "").toString());
    if (!platform::FileMatchesCheck(fresh, check)) {
      KillFile(fresh);
      return;
    }
    KillFile(updater);
    KillFile(folder + "/installer.exe");
    const std::uint32_t start = platform::TickCount();
    while (FileExists(updater)) {
      // The old copy may be running: the replacement waits for the next time.
      if (platform::TickCount() - start > static_cast<std::uint32_t>(gReplaceLimitMs)) return;
      GoDoEvents();
      platform::YieldBriefly();
      KillFile(updater);
    }
    QFile source(fresh);
    if (!source.open(QIODevice::ReadOnly) || !platform::WriteFileWhole(updater, source.readAll())) return;
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RegistryWrite(kUpdaterKey, "UpdaterSize", check.size);
    RegistryWrite(kUpdaterKey, "UpdaterSHA256", check.hex());
    KillFile(fresh);
  } catch (...) {
  }
}
