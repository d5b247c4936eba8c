#pragma once
// The busy rule of the commands and the state of each menu as it drops down.
// A drop-down brings its items' enabled state, visibility and captions up to
// date and recomputes MenuBusy, so that what the user sees is the state at
// that moment.

// The busy test of a command: while MenuBusy is set it rings the bell and
// answers true (the command then does nothing else).
bool CommandRefused();
// MenuBusy by the standard formula: the event pump runs, a move is under way
// or the computer plays the player's side.
void ComputeMenuBusy();
// MenuBusy as the Help menu reckons it: AutoStep and the tutorial, which
// leave it the one way in, do not count as busy.
void ComputeHelpMenuBusy();

// The drop-downs of the nine menus of the bar.
void ClickmenuGame();
void CheckOnlineMenu();
void ClickmenuPlayer();
void ClickmenuEdit();
void ClickmenuView();
void ClickmenuAssistant();
void CheckExploreMenu();
void clickmenuadmin();
void ClickmenuHelp();

// Fills the Player menu with an item for each other player who has a
// scoreboard (at most twelve) and names the current player in Change Name.
void SetPlayerMenu();
