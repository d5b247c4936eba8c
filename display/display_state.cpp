#include "display/display_state.h"

#include "app/entry.h"
#include "app/waits.h"
#include "window/main_form.h"

#include <QAbstractButton>
#include <QStatusBar>

DisplayState Layout;
void ResetDisplayState() { Layout = DisplayState{}; }

void ShowStatusDisplay(int code) {
  Layout.StatusCode = code;
  Layout.StatusOverride.clear();
  if (MainForm* form = TheMainForm()) form->statusBar()->clearMessage();
}

void DrawButtonDown(int element) {
  Layout.PressedElement = element;
  if (element != 11) return;
  if (MainForm* form = TheMainForm()) form->statusBar()->showMessage(Layout.StatusOverride);
}

void ClearButtonHilite() {}

void RaiseMain() {
  MainForm* form = TheMainForm();
  if (!form) return;
  form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
  form->show();
  GoDoEvents();
}

QString ClaimButtonCaption(int index) {
  if (MainForm* form = TheMainForm())
    if (auto* button = form->findChild<QAbstractButton*>("cmdScore" + QString::number(index))) return button->text();
  return index == 4 ? QString("Go") : QString();
}
