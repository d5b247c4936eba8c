#pragma once
// The reminder, about every four months, that newer versions may exist, and
// the completion of a pending replacement of the update manager by the new
// copy it fetched of itself.

#include <QString>
#include <cstdint>

// The day the running program was built, as a day count since 1 January 1994.
std::int32_t DateCodeOfBuild();
// The day a build number names ("71208": one year digit, two month digits,
// two day digits; six characters: two digits each).
std::int32_t DateCodeOfBuildNumber(const QString& build);

// Asks, when more than 120 days have passed since the last advisory (or since
// the build), whether to check for an update; true when the answer is Yes.
bool CheckUpdateAdvisory();
// The same on a given day (tests).
bool CheckUpdateAdvisoryOn(std::int32_t today);

// Puts a new update manager ("newupd.exe" in the App Data folder) in place of
// "updater.exe", but only when it is exactly the file that the update manager
// checked when it fetched it; anything else is deleted and never run.
void CheckUpdaterIntegrity();
// How long to wait for the old copy to go; tests shorten it.
void SetUpdaterReplaceLimit(int ms);
