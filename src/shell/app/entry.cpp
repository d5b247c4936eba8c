#include "shell/app/entry.h"

#include <QPointer>
#include <cstdio>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/folders.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/options_ini.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/single_instance.h"
#include "platform/desktop/window_frame.h"
#include "shell/app/layer_services.h"
#include "shell/app/sleep.h"
#include "shell/window/main_form.h"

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
  TrapVoid(Loc("Winmin:WakeIfAsleep"), [] {
    if (!TheMainForm()) return;
    // A copy still starting has no window to show yet, only perhaps a box of
    // its start-up: bringing the half-built window forward would cover it.
    if (!App.StartupComplete) {
      qInfo("A second start while this copy is still starting: nothing brought forward");
      return;
    }
    qInfo("Brought forward by a second start");
    RestoreFromTray();
  });
}

bool Main() {
  return Trap<bool>(Loc("General:Main"), false, [] {
    // First of all, so that a failure from here on is reported as the game reports it.
    InstallLayerServices();
    platform::KeepFixedBoxesButtonless();
    platform::WatchInputGrabs();
    SetFileLocations();
    if (App.ShutdownComplete) return false;
    App.DeveloperMode = FileExists(App.InstallFolder + "/devmode.lkr");
    if (AppAlreadyRunning()) {
      // A copy still starting (state 1) is not brought forward: its window
      // comes up by itself when its start-up is over.
      const bool starting = IniReadInteger("", "RunState", 99) == 1;
      platform::SingleInstance probe("LKRDURAVOZO");
      const bool answered = probe.wakeRunningCopy();
      if (!App.DeveloperMode) {
        // Started from a terminal, the user learns where the game went.
        const char* what = !answered  ? "the running copy did not answer"
                           : starting ? "the running copy is still starting and shows its window when it is ready"
                                      : "the running copy was brought forward";
        std::fprintf(stdout, "%s is already running: %s.\n", kProgramName, what);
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
