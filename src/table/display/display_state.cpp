#include "table/display/display_state.h"

#include <QPushButton>

#include "foundation/app/app_state.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "table/display/shell_view.h"

DisplayState Layout;
void ResetDisplayState() { Layout = DisplayState{}; }

void RaiseMain() {
  TableSurfaces* form = TheShellView().Surfaces();
  if (!form) return;
  if (Options.MinState == 1) {
    // Minimised to the notification area: woken as from the tray icon.
    TheShellView().RestoreFromTray();
  } else {
    // Back to the state it had before it was minimised: a maximised window
    // comes back maximised.
    Qt::WindowStates state = form->Window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (App.LastWindowState == 2) state |= Qt::WindowMaximized;
    form->Window->setWindowState(state);
    form->Window->show();
  }
  GoDoEvents();
}

QString ClaimButtonCaption(int index) {
  if (TableSurfaces* form = TheShellView().Surfaces())
    if (index >= 0 && index < int(form->cmdScore.size())) return form->cmdScore[index]->text();
  return index == 4 ? QString("Go") : QString();
}
