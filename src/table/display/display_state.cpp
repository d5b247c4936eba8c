#include "table/display/display_state.h"

#include <QPushButton>

#include "foundation/app/waits.h"
#include "table/display/shell_view.h"

DisplayState Layout;
void ResetDisplayState() { Layout = DisplayState{}; }

void RaiseMain() {
  TableSurfaces* form = TheShellView().Surfaces();
  if (!form) return;
  form->Window->setWindowState(form->Window->windowState() & ~Qt::WindowMinimized);
  form->Window->show();
  GoDoEvents();
}

QString ClaimButtonCaption(int index) {
  if (TableSurfaces* form = TheShellView().Surfaces())
    if (index >= 0 && index < int(form->cmdScore.size())) return form->cmdScore[index]->text();
  return index == 4 ? QString("Go") : QString();
}
