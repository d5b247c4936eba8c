#pragma once
// The item table: one row for each downloadable item of the download area.
// The version directory fills it, the status steps examine and show it, the
// transfers fetch its files and the hand-over lists what was fetched.
//
// Rows: 0 the update manager itself (also the installer module and the new
// update manager during a Retrieve pass), 1 and 2 the optional add-ons (row 2
// the speech item that suits this system), 3 this game, 4 to 10 the other
// games of the suite, 11 to 13 overflow of the directory (never shown).

#include <QString>
#include <array>
#include <cstdint>

#include "platform/core/file_check.h"

namespace updater {

inline constexpr int kLastRow = 13;
inline constexpr int kRowCount = kLastRow + 1;
// The last row that the later stages examine and show.
inline constexpr int kShownRows = 10;
inline constexpr int kThisGameRow = 3;

// Item status codes, with the row's message, colour and box.
enum ItemStatusCode : int {
  kStatusInformUs = 0,       // "Please inform Larkmoor"
  kStatusInstalled = 2,      // "Already installed"
  kStatusLatest = 3,         // "You have the latest version"
  kStatusNeededForTts5 = 4,  // "Needed for TTS5 install"
  kStatusNotInstalled = 5,   // "Not currently installed" / "Pre-release available"
  kStatusXpAddOn = 6,        // "Add-on for Windows XP users"
  kStatusMissing = 7,        // "Installed version is missing"
  kStatusRevert = 8,         // "Revert to latest non-beta"
  kStatusNewer = 9,          // "This is a newer version"
  kStatusComingSoon = 10,    // "Not yet available."
};

// Which file of an item is fetched.
enum FileKindCode : int { kFileNone = 0, kFileMain = 1, kFileAlt = 2 };

struct ItemRow {
  // From the version directory.
  QString ItemName;
  QString ItemKey;  // registry subkey of the installed version
  QString ItemVersion;
  std::int32_t ItemBuild = 0;  // 0: not yet available
  QString ServerFolder;
  QString MainFile;
  QString AltFile;
  QString ItemNote;
  std::int32_t ThirdBuild = 0;
  QString ThirdFile;
  std::int32_t AltMinBuild = 0;
  QString PackageFlag;  // "y": a Windows Installer package
  QString ItemCode;
  // The size and SHA-256 of the main and the alternative file, published in
  // fields of the directory's record that were unused before.
  platform::FileCheck MainCheck;
  platform::FileCheck AltCheck;
  // A field of the record failed its own grammar: the row is shown but never
  // fetched.
  bool Refused = false;
  bool IsPresent = false;

  // Item status.
  QString InstalledVersion;
  std::int32_t InstalledBuild = 0;
  int ItemStatus = 0;
  int FileKind = kFileNone;
  std::int64_t MainSize = 0;
  std::int64_t AltSize = 0;
  std::int64_t DownloadSize = 0;  // 0: the file was not found

  // Transfers.
  QString SourcePath;  // below the download area
  QString LocalFile;   // full path on this computer
  bool Downloaded = false;
  QString SavedMessage;
  // The check a download of this row must pass (row 0: set by the caller).
  platform::FileCheck ExpectedCheck;
};

using ItemTable = std::array<ItemRow, kRowCount>;

// The item codes this update manager knows.
bool IsKnownItemCode(const QString& code);
// A game of the suite (its two-letter code).
bool IsGameCode(const QString& code);

// A game of the suite as the update manager knows it: its code, display name,
// file stem, the text its window title holds, its registry key and the name
// of its single-instance lock.
struct SuiteGame {
  const char* code;
  const char* name;
  const char* stem;
  const char* titleName;
  const char* keyName;
  const char* instanceName;
};
// The game with this code, or nullptr.
const SuiteGame* FindSuiteGame(const QString& code);

}  // namespace updater
