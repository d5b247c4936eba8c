#pragma once
// The pointer moved for the player to where the next action is expected, the
// wait pointer while input is held back, and the table's pop-up menu.

class QMenu;

// To the hand slot in PlayerLastTouched (with the AutoMouse preference).
void AutoMouseToPlayer();
// To the place of the next card on the pile (with AutoMouse).
void AutoMouseToDiscards();
// To the stock, for the cut (with AutoMouse).
void AutoMouseToStartCard();
// Onto the status bar's start label (the callers decide).
void AutoMouseToStart();
// After a box has closed, puts the pointer where play continues.
void CheckMousePosition();
// The wait pointer while true, the normal pointer again when false; left
// alone during automatic play.
void MouseInhibit(bool inhibit);

// Fits the pop-up menu's first item to a card: "Play " and its name, or
// for -1 no such item.
void PreparemenuPopup(int card);
// Opens the pop-up menu at the pointer unless the program is busy.
void DoPopupMenu();
// The main window's pop-up menu ("menupopup"), which starts with the Play
// item ("menuDiscard") and its separator ("discdummy"); null before the
// menus are made.
QMenu* PopupMenu();
