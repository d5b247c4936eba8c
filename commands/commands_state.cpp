#include "commands/commands_state.h"

#include <QAction>
#include <QWidget>

#include "app/app_state.h"
#include "app/colours.h"
#include "app/entry.h"
#include "commands/command_standins.h"
#include "settings/option_set.h"
#include "window/main_form.h"
#include "window/menus.h"

CommandsState Commands;
void ResetCommandsState() { Commands = CommandsState{}; }

void EnableMenus() { Commands.MenusEnabled = true; }
void DisableMenus() { Commands.MenusEnabled = false; }

void CloseSplash() { Commands.SplashShowing = false; }

void ShowHelp(int topic) {
  Commands.HelpTopicShown = topic;
  // The help pages come later. A box that offers Help is itself open, and
  // the message box opens no second box; everywhere else say so plainly.
  if (!App.MessageBoxOpen) NotYetAvailable("Help");
}

void SetSplashText(const QString& text) {
  if (Commands.SplashShowing) Commands.SplashText = text;
}

void ShowSplash() { Commands.SplashShowing = true; }

void SetMenuItemVisible(const QString& name, bool visible) {
  Commands.MenuItemShown[name] = visible;
  if (QAction* action = MenuItem(name)) action->setVisible(visible);
}

bool MenuItemVisible(const QString& name) {
  if (const QAction* action = MenuItem(name)) return action->isVisible();
  return Commands.MenuItemShown.value(name, false);
}
namespace {

QWidget* ShownToolbar() {
  QWidget* bar = FindSurface("Toolbar");
  return bar && !bar->isHidden() ? bar : nullptr;
}

}  // namespace

int ToolBarTopOffset() {
  QWidget* bar = ShownToolbar();
  return bar && !Options.LeftToolbar ? bar->height() : 0;
}

int ToolBarLeftOffset() {
  QWidget* bar = ShownToolbar();
  return bar && Options.LeftToolbar ? bar->width() : 0;
}

void CheckToolBarDisplay() {}

void StartMenusEnabled(bool enabled) { Commands.StartMenusOn = enabled; }
