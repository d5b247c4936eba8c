#pragma once
// The status of each item: whether and in which version it is installed, its
// status against the directory, which file it would be fetched as and how
// large that file is; the list on the window with its check boxes, and the
// dependencies that ticking a box applies.

#include <QColor>
#include <QString>

namespace updater {

// Whether the item's marker exists on this computer.
bool ItemPresent(const QString& code);
// The installation folder of the suite: "DefaultInstallPath" of the maker's
// key, else the folder of this program (installed beside the game), with a
// trailing separator.
QString SuiteInstallFolder();

void ReadInstalledVersions();
void ComputeItemStatus();
void ComputeDownloadSizes();
void ShowItemStatus();
// The click handling of the boxes: re-evaluates every row.
void Check1_Click();

// The message and colour of a status code.
QString StatusMessage(int status, const QString& itemVersion, std::int32_t itemBuild);
QColor StatusColour(int status, const QString& itemVersion, std::int32_t itemBuild);
// Statuses 5 to 9 offer a box.
bool StatusOffersBox(int status);

}  // namespace updater
