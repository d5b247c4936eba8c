/*
 * Holds the one shared display state, and reaches the main window for its two helpers, which both
 * cope with there being no window yet.
 */
#include "display/display_state.h"

#include <QPushButton>

#include "app/entry.h"
#include "app/waits.h"
#include "window/main_form.h"

DisplayState Layout;
void ResetDisplayState() { Layout = DisplayState{}; }

void RaiseMain() {
  MainForm* form = TheMainForm();
  if (!form) return;
  // Only the minimised bit is cleared, so a maximised window comes back maximised.
  form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
  form->show();
  GoDoEvents();
}

QString ClaimButtonCaption(int index) {
  if (MainForm* form = TheMainForm())
    if (index >= 0 && index < int(form->cmdScore.size())) return form->cmdScore[index]->text();
  return index == 4 ? QString("Go") : QString();
}
