#pragma once
// The program-wide values of the application services.

#include <QString>
#include <array>
#include <cstdint>

class QWidget;

struct AppState {
  // Data folders, without a trailing separator.
  QString AppDataFolder;
  QString UserFilesFolder;
  QString InstallFolder;  // the data folder of the installation
  QString ProgramFolder;  // the folder of the program file

  bool DeveloperMode = false;
  bool AccessClosed = false;
  bool ShuttingDown = false;
  bool ShutdownComplete = false;
  bool EndProgramRunning = false;
  // Another program asked this one to end (a signal): every box from now on
  // takes its default answer unseen, and errors go to the diagnostic file
  // only, so that the end always comes.
  bool EndSignalled = false;
  // Start-up has not yet read the player's preferences and settled the saved
  // game: an end meanwhile leaves the player's files and settings as they are.
  bool PlayerFilesPending = false;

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

  bool StartupComplete = false;  // the main window has finished its start-up
  // Start-up succeeded and deleted its log: nothing is logged from then on,
  // so that the log is left only by a start that failed.
  bool StartupLogClosed = false;
  bool SleepStart = false;       // started with "/S": asleep in the tray, without music
  bool MusicStoppedForSleep = false;  // the sleep stopped the music: the next wake starts it afresh
  bool StartedBySwitch = false;  // a linked program of the suite started this copy
  int SprecCheckState = 0;       // "CheckSprec" as found at start: 2 the last check stalled, 3 reported
  bool MainUnloading = false;    // the main window has been asked to close

  // Kept by the main window's resize handling (window states: 0 normal, 1
  // minimised, 2 maximised).
  int PrevWindowState = 0;    // the state at the end of the previous resize event
  int LastWindowState = 0;    // the last state other than minimised
  int ResizeEventState = 0;   // the state the last resize event recorded
  double MainWindowLeft = 0;  // twips: the window's left edge as the program last placed it
  QString DefaultFontName;       // the master font name found at start-up
  float DefaultFontSize = 0;     // points; the master font size found at start-up (0: not yet)
  int DisplayBitsOverride = 0;   // bits per pixel to assume instead of the screen's (0: the screen's)

  // The message box.
  bool MessageBoxOpen = false;  // a request is between laying out its box and returning
  int MessageResult = -998;     // the answer: -998 none yet, else the button 1..4
  int MessageDefault = 0;
  std::array<QString, 4> MessageCaptions;
  QString MessageTitle;  // the title of the box open now
  int DialogPlacement = 0;  // 0 the usual place, 1 over the opponent's hand, 2 above the status bar
  // The button Escape presses in the next box (1..4), set by a caller whose
  // "No" is a choice with consequences rather than a way out; 0 lets the box
  // find its way out itself. Each request uses it once and clears it.
  int MessageEscapeButton = 0;
  QString MessageSpeakText;
  int MessageSpeakVoice = 0;
  QString MessageSpeakText2;
  int ConfirmPhraseOffset = 0;    // 100 while the program asks whether to leave
  bool ButtonWordsSaved = false;  // the box keeps the end-of-round window's words while it covers it
  std::array<QString, 4> SavedButtonWords;
  bool ShiftClick = false;  // Shift alone was held at the last press on a button of the box

  // Rule prompts.
  int LastPromptCode = 0;

  // Pointer shapes.
  int AppliedPointerShape = 0;
  int LoadedCursorCode = 0;
  QString LoadedCursorName;  // the cursor picture loaded last ("" none yet)
  int HeldPointerShape = 0;
  bool PointerHeldOnMain = false;
  bool ForcePointer = false;
  int CurrentPointerCode = 0;
  int ApplicationPointer = 0;  // the whole application's pointer: 0 default, 99 the loaded picture, or a standard one
  int MainWindowPointer = 0;   // the main window's own pointer, the same way
  bool MouseTimerOn = false;   // the main window's pointer timer runs
  bool GreyedOut = false;      // the main window is greyed out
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
