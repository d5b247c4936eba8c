#pragma once
// Menus and commands: the command busy flag and the menu state.

struct CommandsState {
  bool MenuBusy = false;
  bool MenusEnabled = true;
};

extern CommandsState Commands;
void ResetCommandsState();

// Re-enables the menus and the tool bar after a busy spell.
void EnableMenus();
// Unloads the splash window when it is up.
void CloseSplash();
