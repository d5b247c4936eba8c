#include "commands/commands_state.h"

#include "app/entry.h"
#include "window/main_form.h"

#include <QAction>

CommandsState Commands;
void ResetCommandsState() { Commands = CommandsState{}; }

void EnableMenus() { Commands.MenusEnabled = true; }
void DisableMenus() { Commands.MenusEnabled = false; }

void CloseSplash() { Commands.SplashShowing = false; }

void ShowHelp(int topic) { Commands.HelpTopicShown = topic; }

int ToolBarTopOffset() { return 0; }

void SetSplashText(const QString& text) {
  if (Commands.SplashShowing) Commands.SplashText = text;
}

void ShowSplash() { Commands.SplashShowing = true; }

void CheckGameMenu() {}

void SetMenuItemVisible(const QString& name, bool visible) {
  Commands.MenuItemShown[name] = visible;
  if (MainForm* form = TheMainForm())
    if (auto* action = form->findChild<QAction*>(name)) action->setVisible(visible);
}

bool MenuItemVisible(const QString& name) { return Commands.MenuItemShown.value(name, false); }
