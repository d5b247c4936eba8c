/*
 * Sets and reads the visibility of menu items by name, with a record in Commands that also covers
 * names without an action.
 */
#include "commands/commands_state.h"

#include <QAction>
#include <QWidget>

#include "app/app_state.h"
#include "app/colours.h"
#include "app/entry.h"
#include "app/sleep.h"
#include "settings/option_set.h"
#include "window/main_form.h"
#include "window/menus.h"

CommandsState Commands;
void ResetCommandsState() { Commands = CommandsState{}; }

void SetMenuItemVisible(const QString& name, bool visible) {
  Commands.MenuItemShown[name] = visible;
  if (QAction* action = MenuItem(name)) action->setVisible(visible);
}

bool MenuItemVisible(const QString& name) {
  // A live action outranks the record; a name in neither counts as hidden.
  if (const QAction* action = MenuItem(name)) return action->isVisible();
  return Commands.MenuItemShown.value(name, false);
}
