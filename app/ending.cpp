#include "app/ending.h"

#include "app/app_state.h"
#include "app/entry.h"
#include "app/errors.h"
#include "app/waits.h"
#include "online/online_state.h"
#include "records/records_state.h"

#include <QApplication>
#include <QWidget>

void SetPlayerNameForEnd(const QString& name) { Records.PlayerName = name; }

void EndProgram() {
  if (App.EndProgramRunning) return;
  App.EndProgramRunning = true;
  TrapVoid(Loc("General:EndProgram"), [] {
    App.AccessClosed = true;
    // From here on the settings layer refuses writes to the player's key.
    Records.PlayerName = kFinishingName;
    CloseMutex();
    if (Online.LinkOpen) IPLinkDisconnect(false);
    WaitForSilence();
    App.ShuttingDown = true;
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    App.ShutdownComplete = true;
    QCoreApplication::quit();
  });
}
