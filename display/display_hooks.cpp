// LEAST FORMS of the table display (see display_hooks.h). The areas, the
// status bar and the backgrounds are not drawn here; the calls only mark the
// points at which the real procedures run.

#include "display/display_hooks.h"

#include "app/entry.h"
#include "app/fonts.h"
#include "settings/option_set.h"
#include "window/main_form.h"

void AdjustTableLayout() {}
void RedrawDisplay() {}
void CheckMainEffect(int, double, double) {}
void ClearStatusBar() {}
void SetButtonPositions() {}
void ShowLabels(bool) {}
void RedrawStatusBar(bool) {}

void SetMasterFont() {
  MainForm* form = TheMainForm();
  if (!form) return;
  const QString family = FreeFontFor(Options.MasterFontName);
  if (family.isEmpty()) return;
  QFont font = form->font();
  font.setFamily(family);
  font.setBold(false);
  font.setItalic(false);
  form->setFont(font);
}

void ShowButtons(int) {}
