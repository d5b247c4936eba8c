#pragma once
// Menus and commands: the command busy flag and the menu state.

struct CommandsState {
  bool MenuBusy = false;
  bool MenusEnabled = true;
  int SwitchGame = 0;  // program of the suite to switch to: 0 none, 8 this game, -1 terminate
  int HelpTopicShown = 0;  // the help topic opened last
};

extern CommandsState Commands;
void ResetCommandsState();

// Re-enables the menus and the tool bar after a busy spell.
void EnableMenus();
// Disables every menu and tool-bar button.
void DisableMenus();
// Unloads the splash window when it is up.
void CloseSplash();
// Opens help at a topic number (-1 the index).
void ShowHelp(int topic);
// The tool bar's height in pixels while it is docked at the top and shown.
int ToolBarTopOffset();
// Brings the Game menu up to date with the game number and the tournament code.
void CheckGameMenu();
