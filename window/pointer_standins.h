#pragma once
// STAND-IN: the least form of what the pointer input hands over to in the
// cards-on-table view, which the table display builds. The real procedure
// replaces it, and this file goes then.

// Who is told of a pick on the table while the view is not built (tests
// watch the hand-over through it); none by default.
using TableCardPickWatcher = void (*)(double x, double y);
void SetTableCardPickWatcher(TableCardPickWatcher watcher);
// Removes the watcher.
void ResetPointerStandins();

// Picks the card of the cards-on-table view at (x, y) of the Table.
void SelectedCardOnTable(double x, double y);
