#pragma once
// The program-wide values of the application services.

#include <QString>
#include <cstdint>

class QWidget;

struct AppState {
  // Data folders, without a trailing separator.
  QString AppDataFolder;
  QString UserFilesFolder;
  QString InstallFolder;  // the data folder of the installation
  QString ProgramFolder;  // the folder of the program file
  QString LegacyFolder;   // where an earlier version kept its files (the one-time move)

  bool DeveloperMode = false;
  bool AccessClosed = false;
  bool ShuttingDown = false;
  bool ShutdownComplete = false;
  bool EndProgramRunning = false;

  // Error reporter.
  int ErrorState = 0;         // 0 none yet, 1 first report begun, 2 ending after another
  bool ContinueMode = false;  // the main window has finished loading
  int EmailMode = 0;          // 1 error report, 2 diagnostic file, 3 plain mail
  bool EmailFailed = false;
  QString DiagnosticFile;
  QString MailReportText;
  QString MailAttachment;

  // Waits and the event pump.
  int PumpDepth = 0;        // passes of GoDoEvents under way (nested passes count)
  bool InDoEvents = false;  // true while any GoDoEvents pass runs
  std::uint32_t TickMark = 0;
  bool SkipNextWait = false;
  bool AutoPlayStopping = false;
  int DoubleClickCount = 0;

  // System facts.
  bool WaveDevicePresent = false;
  bool MidiDevicePresent = false;
  int TwipsPerPixelX = 15;
  int TwipsPerPixelY = 15;
  float TwipScaleX = 1.0f;
  float TwipScaleY = 1.0f;

  // The message box.
  bool MessageBoxOpen = false;
  int MessageResult = -998;
  int DialogPlacement = 0;
};

extern AppState App;

// Puts every value back to its start (tests).
void ResetAppState();

// Program identity.
inline constexpr const char* kProgramName = "Duravozo";
inline constexpr const char* kVersionNumber = "2008";
inline constexpr const char* kBuildNumber = "71208";
inline constexpr const char* kMainTitle = "Duravozo by Larkmoor Games";
inline constexpr const char* kFinishingName = "!!!Finishing!!!";
