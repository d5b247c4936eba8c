/*
 * Holds the commands' shared state and lets a menu item's visibility be set and asked even before
 * its action exists, by way of MenuItemShown.
 */
#include "shell/commands/commands_state.h"

#include <QAction>
#include <QWidget>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/sleep.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"

CommandsState Commands;
void ResetCommandsState() { Commands = CommandsState{}; }

void SetMenuItemVisible(const QString& name, bool visible) {
  Commands.MenuItemShown[name] = visible;
  if (QAction* action = MenuItem(name)) action->setVisible(visible);
}

// An existing action's own state wins over the record; an item with neither counts as hidden.
bool MenuItemVisible(const QString& name) {
  if (const QAction* action = MenuItem(name)) return action->isVisible();
  return Commands.MenuItemShown.value(name, false);
}
