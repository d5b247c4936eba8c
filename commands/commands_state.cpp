#include "commands/commands_state.h"

CommandsState Commands;
void ResetCommandsState() { Commands = CommandsState{}; }

void EnableMenus() { Commands.MenusEnabled = true; }
void DisableMenus() { Commands.MenusEnabled = false; }

void CloseSplash() {}

void ShowHelp(int topic) { Commands.HelpTopicShown = topic; }

int ToolBarTopOffset() { return 0; }

void CheckGameMenu() {}
