/*
 * Takes the game from a hidden main window to a visible one, then looks after the pointer and the
 * closing of that window. Form_Load logs its steps as it goes and finally arms a one-shot timer;
 * Timer2_Timer shows the window, deletes the log and releases the wait that Form_Load set.
 * RunState goes from 1 to 2 along the way. The shut-down flags in App are shared with the rest of
 * the program and make these handlers return early or skip work once the end has begun.
 */
#include "window/main_form.h"

#include "app/app_state.h"
#include "app/ending.h"
#include "app/entry.h"
#include "app/errors.h"
#include "app/helpers.h"
#include "app/pointers.h"
#include "app/startup.h"
#include "app/waits.h"
#include "engine/game_state.h"
#include "platform/folders.h"
#include "records/records_state.h"
#include "scoring/scoring_state.h"
#include "settings/options_ini.h"
#include "settings/safe_mode.h"
#include "settings/settings_state.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>
#include <QTimer>

namespace {

// Carries a value of the program key over from the settings of earlier versions.
void CarryOver(const char* name) {
  const QString value = IniReadString(kAppName, name, "");
  IniWriteString(kAppName, name, value, "");
}

}  // namespace

// Creates both timers but starts neither: Form_Load starts the first, SetMouseTimer the second.
// The child objects belong to the window and are deleted with it.
MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(kMainTitle);
  setObjectName("MainForm");
  auto* table = new QWidget(this);
  table->setObjectName("Table");
  // Without this a plain child widget would not paint the palette's window colour set below.
  table->setAutoFillBackground(true);
  QPalette palette = table->palette();
  palette.setColor(QPalette::Window, QColor(142, 147, 94));  // the default table colour
  table->setPalette(palette);
  setCentralWidget(table);
  statusBar()->setObjectName("picStatusBar");
  resize(800, 600);

  timer2_ = new QTimer(this);
  timer2_->setSingleShot(true);
  connect(timer2_, &QTimer::timeout, this, [this] { Timer2_Timer(); });

  mouseTimer_ = new QTimer(this);
  mouseTimer_->setInterval(100);
  connect(mouseTimer_, &QTimer::timeout, this, [this] { MouseTimer_Timer(); });
}

void MainForm::Form_Load() {
  TrapVoid(Loc("MainForm:Form_Load"), [this] {
    // The flag is set before the work starts and is not cleared here, so a repeated or nested call
    // does nothing.
    if (mainLoadStarted_ || App.ShuttingDown || App.ShutdownComplete) return;
    mainLoadStarted_ = true;

    // Removed before the first Logit, so the log covers this start alone.
    KillFile(StartupLogPath());
    Logit(QString("Build ") + kBuildNumber);
    Logit("Windows " + WindowsVersion());

    Logit("Getting System Details");
    GetSysDetails();
    Records.PlayerName = "Player";

    IniWrite("", "RunningHwnd", QVariant::fromValue<qlonglong>(qlonglong(winId())),
             QVariant::fromValue<qlonglong>(qlonglong(winId()) - 1));
    // A start that breaks off before Timer2_Timer leaves the 1 standing.
    IniWrite("", "RunState", 1, 99);

    Logit("Checking Fonts");
    // Files whose name before the extension is empty or the finishing marker.
    for (const char* stray : {"/.cbs", "/.cbk", "/!!!finishing!!!.cbs", "/!!!finishing!!!.cbk"})
      KillFile(App.UserFilesFolder + stray);
    platform::MakeFolder(App.AppDataFolder + "/Turn Data");

    Logit("Main Loaded");
    CheckInstallOK();
    // The install check can end the program; leaving here keeps the start information unwritten
    // and the timer unarmed, so the window is not shown.
    if (App.ShutdownComplete) return;

    Logit("Checking Registry");
    CheckWhichRegSect(QString(kAppName) + "\\" + kAppName);
    // Done ahead of CheckSafeMode, since LastExitOK is the value closeEvent writes to keep the
    // next start from offering safe mode.
    if (Settings.LegacySettings) {
      CarryOver("FirstRun");
      CarryOver("LastExitOK");
      CarryOver("LastPlayer");
    }

    Logit("Writing Registry Start Info");
    IniWriteString(kAppName, "VersionNumber", kVersionNumber, "");
    IniWriteString(kAppName, "BuildNumber", kBuildNumber, "");
    IniWriteString(kAppName, "RunPath", App.ProgramFolder + "/", "");
    IniWriteString("", "LastGameRun", kAppName, "");

    Game.MustWait = true;
    Logit("Checking Safe Mode Status");
    CheckSafeMode();

    Logit("Preparing Main Window");
    if (!isVisible()) Logit("Displaying Main Window");

    // The tick needs the event loop, so it comes after this function has finished and ContinueMode
    // is already set.
    timer2_->start(1);
    App.ContinueMode = true;
  });
}

void MainForm::Timer2_Timer() {
  TrapVoid(Loc("MainForm:Timer2_Timer"), [this] {
    // The program may have ended between arming the timer and this tick.
    if (App.ShutdownComplete) return;
    show();
    // Start-up has succeeded: the log is only kept after a failed start.
    KillFile(StartupLogPath());
    IniWrite("", "RunState", 2, 99);
    ClearMustWait();
  });
}

void MainForm::StopTimers() {
  timer2_->stop();
  mouseTimer_->stop();
}

void MainForm::SetMouseTimer(bool on) {
  // Starting a running timer would restart its 100 ms interval. During shut-down even a request to
  // stop is ignored; StopTimers does that directly.
  if (on == mouseTimer_->isActive() || App.ShuttingDown) return;
  if (on)
    mouseTimer_->start();
  else
    mouseTimer_->stop();
}

void MainForm::MouseTimer_Timer() {
  TrapVoid(Loc("Duravozo:MouseTimer_Timer"), [] {
    switch (GetMouseFramePos()) {
      case 0:
        // On the sizing border the desktop shows its own arrows; the game's
        // shape stays on the window's inside.
        App.ForcePointer = true;
        SetMousePointer(kPointerHoldMain);
        // Set again so that it is on after the call, whatever SetMousePointer did with it.
        App.ForcePointer = true;
        break;
      case 1:
        if (App.PointerHeldOnMain) SetMousePointer(App.HeldPointerShape);
        break;
      default:
        break;
    }
  });
}

void CheckMousePosition() {}

void MouseInhibit(bool inhibit) {
  // A call with false is dropped as well, not postponed, so a wait pointer set earlier stays until
  // something else changes it.
  if (Scoring.AutoPlayActive) return;
  SetMousePointer(inhibit ? kPointerWait : kPointerNormal);
}

void MainForm::closeEvent(QCloseEvent* event) {
  // The ending is already under way, so it must not be started a second time from here.
  if (App.ShuttingDown) {
    event->accept();
    return;
  }
  CloseMutex();
  // An orderly close: the next start offers no safe mode.
  IniWrite(kAppName, "LastExitOK", -1, 99);
  EndProgram();
  event->accept();
}
