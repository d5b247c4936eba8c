#include "app/entry.h"

#include <QPointer>
#include <cstdio>

#include "app/app_state.h"
#include "app/errors.h"
#include "app/folders.h"
#include "app/helpers.h"
#include "app/layer_services.h"
#include "app/sleep.h"
#include "platform/event_pump.h"
#include "platform/single_instance.h"
#include "window/main_form.h"

namespace {
platform::SingleInstance* gInstance = nullptr;
QPointer<MainForm> gMainForm;
}  // namespace

MainForm* TheMainForm() { return gMainForm.data(); }
void SetTheMainForm(MainForm* form) { gMainForm = form; }

void SetMutex() {
  TrapVoid(Loc("General:SetMutex"), [] {
    platform::ProcessPendingEvents();
    if (!gInstance) {
      gInstance = new platform::SingleInstance("LKRDURAVOZO");
      gInstance->onWake = [] { WakeIfAsleep(); };
      gInstance->onClose = [] { CloseForUpdate(); };
    }
    if (!gInstance->acquire()) CloseMutex();
  });
}

bool HoldsMutex() { return gInstance && gInstance->held(); }

void CloseMutex() {
  try {
    if (gInstance) gInstance->release();
  } catch (...) {
  }
}

bool AppAlreadyRunning() {
  return Trap<bool>(Loc("General:AppAlreadyRunning"), false, [] {
    SetMutex();
    return !HoldsMutex();
  });
}

void CloseForUpdate() {
  // The update manager asks before it installs over the game: the game ends
  // in order, as at the end of the desktop session, without questions.
  static bool closing = false;
  if (closing || !TheMainForm()) return;
  closing = true;
  qInfo("Closed for an update");
  TheMainForm()->CloseFromOutside(kCloseBySession);
  closing = false;
}

void WakeIfAsleep() {
  if (!TheMainForm()) return;
  // A copy still starting has no window to show yet, only perhaps a box of
  // its start-up: bringing the half-built window forward would cover it.
  if (!App.StartupComplete) {
    qInfo("A second start while this copy is still starting: nothing brought forward");
    return;
  }
  qInfo("Brought forward by a second start");
  RestoreFromTray();
}

bool Main() {
  return Trap<bool>(Loc("General:Main"), false, [] {
    // First of all, so that a failure from here on is reported as the game reports it.
    InstallLayerServices();
    SetFileLocations();
    if (App.ShutdownComplete) return false;
    App.DeveloperMode = FileExists(App.InstallFolder + "/devmode.lkr");
    if (AppAlreadyRunning()) {
      platform::SingleInstance probe("LKRDURAVOZO");
      probe.wakeRunningCopy();
      if (!App.DeveloperMode) {
        // Started from a terminal, the user learns where the game went.
        std::fprintf(stdout, "%s is already running: the running copy was brought forward.\n", kProgramName);
        std::fflush(stdout);
        return false;
      }
    }
    gMainForm = new MainForm();
    gMainForm->WatchEndSignals();
    gMainForm->Form_Load();
    return !App.ShutdownComplete;
  });
}
