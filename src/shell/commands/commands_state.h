#pragma once
// Menus and commands: the command busy flag and the menu state.

#include <QMap>
#include <QString>

struct CommandsState {
  bool MenuBusy = false;
  int SwitchGame = 0;  // program of the suite to switch to: 0 none, 8 this game, -1 terminate
  int HelpTopicShown = 0;    // the help context opened last
  QString HelpPageShown;     // the help page opened last
  bool HelpViaHtml = false;  // the help pages can be shown (decided once at start-up)
  bool AboutMode = false;  // the splash window opens as the About box

  bool SplashShowing = false;  // the splash window is up
  QString SplashText;          // the splash window's progress line (lblLoading)
  // Menu items shown or hidden by other subsystems, by the item's name.
  QMap<QString, bool> MenuItemShown;
};

extern CommandsState Commands;
void ResetCommandsState();

// Re-enables the menus and the tool bar after a busy spell (not during an
// online game or the card view, nor after the shut-down closed access).
void EnableMenus();
// Disables every menu and tool-bar button.
void DisableMenus();
// Enables or disables the items and buttons that would change the game
// during an online game.
void OnlineMenusEnable(bool enabled);
// Unloads the splash window when it is up.
void CloseSplash();
// Opens help at a context number (-1 the index).
void ShowHelp(int topic);
// The tool bar (the widget "Toolbar" on the main window's client surface):
// its height in pixels while it is docked at the top and shown, its width
// while it is docked at the left (the LeftToolbar preference) and shown.
int ToolBarTopOffset();

// Writes a progress line into the splash window while it is up.
void SetSplashText(const QString& text);
// Shows the splash window again and redraws it.
void ShowSplash();
// Brings the Game menu in line with the tournament dealing preference.
void CheckGameMenu();
// Shows or hides a menu item of the main window by its name
// ("menusaferestore", "menuTerminate", "menuenabletoolbar", "dummy93",
// "menuReturnTurn", "menuAutoPilot").
void SetMenuItemVisible(const QString& name, bool visible);
bool MenuItemVisible(const QString& name);
int ToolBarLeftOffset();
// Restores the tool bar's saved layout when it is visible and enabled.
void CheckToolBarDisplay();
// Enables or disables the menu items and tool-bar buttons that need a game in progress.
void StartMenusEnabled(bool enabled);
