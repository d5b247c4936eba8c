#pragma once
// The commands of the Player and View menus, the pop-up menu's player, skill
// and score items and every opening of the preferences window: the busy
// treatment, the questions and the order of the calls; the records, the
// table display and the preferences window do the work.

void ClickmenuPlayerChange();
void clickmenuchangename();
void clickmenuChangeSkill();
// Cancels the player's selection in progress (marks and claims).
void ClickmenuPlayerUndo();
void ClickmenuSaveScoreboard();
void ClickmenuClearScoreboard();
// Round Scores and Game Scores: the Scoreboard window, modal.
void ClickmenuScoreRounds();
void ClickmenuScoreboard();
void ClickmenuLeague();
void ClickmenuHallOfFame();
// Shows the player's discards where they lie in the crib.
void ClickmenuReviewDiscards();
// Hides or shows the tool bar by the View item's caption.
void clickmenuEnableToolbar();
// Opens the preferences window at the page the caller chose (Config.PrefPanel).
void ClickmenuConfigure();
