#pragma once
// The update manager's program-wide values: what the command line chose, the
// state of the main command and of the transfers, and the item table.

#include <QDateTime>
#include <QString>

#include "updater/item_table.h"

namespace updater {

// This program's own version, written at every start and compared with the
// build of the directory's update-manager record.
inline constexpr const char* kUpdaterVersion = "5.0";
inline constexpr const char* kUpdaterBuildText = "501";
inline constexpr std::int32_t kUpdaterBuild = 501;
// The program's title, for boxes that name no title of their own.
inline constexpr const char* kUpdaterTitle = "Update Manager";
// The subkey of the maker's key that holds this program's own values.
inline constexpr const char* kUpdaterKey = "Update Manager";

// Why a transfer ended early.
enum TransferFailureCode : int {
  kFailUser = 0,        // Stop or Skip
  kFailRetrieval = 1,   // the request failed while connected
  kFailConnection = 2,  // the connection is gone
  kFailTooSlow = 3,     // no data for too long
  kFailSize = 4,        // the file is shorter or longer than published
  kFailDigest = 5,      // the file's contents differ from what was published
  kFailNoCheck = 6,     // the directory publishes no check values for the file
  kFailLocalFile = 7,   // the file could not be written or put in place
};

struct UpdaterState {
  // Start-up and the main command.
  QString ThisGameCode;
  QString ThisGameName;
  QString ThisGameStem;
  bool RerunPending = false;
  QString InstallPath;
  QString WindowsKind;
  bool Connected = false;
  bool SelfUpdate = false;
  int CheckedCount = 0;
  int QueuedCount = 0;
  int ReadyCount = 0;
  int CurrentItem = 0;
  QString CloseList;
  bool StopPressed = false;
  bool SkipPressed = false;

  // Item status.
  bool NoQualifyingGame = true;
  bool Sapi5Present = false;
  int VoiceCount = 0;
  int OfferedCount = 0;

  // Transfers.
  QString DownloadArea;  // http(s) URL without a trailing slash
  bool ProgressShown = false;
  bool SizeQueryBusy = false;
  bool TransferRunning = false;
  int TransferFailure = kFailUser;
  QString TransferFile;
  qint64 BytesReceived = 0;
  // Without a network watcher the download area answers the connection
  // question: its last answer, and when it came (monotonic milliseconds, -1
  // before the first).
  bool AreaAnswered = false;
  qint64 AreaAskedMs = -1;
  bool AreaAsking = false;

  // The update-manager record's check values: the new update manager is its
  // main file, the installer module its alternative file.
  platform::FileCheck UpdaterCheck;
  platform::FileCheck InstallerCheck;

  ItemTable Items;
  int ItemCount = 0;

  // The program has ended (or is ending): every wait returns at once.
  bool Ended = false;
  int EndCode = 0;
};

extern UpdaterState Upd;

// Puts every value back to its start (tests).
void ResetUpdaterState();

}  // namespace updater
