#pragma once
// STAND-INS: the least forms of what the pointer input hands over to and
// that other parts build: the cards-on-table view, the round details and
// the preferences dialog. Each call is noted in PointerStandinCalls; the
// owning parts replace them, and this file goes once it is empty.

#include <QStringList>

extern QStringList PointerStandinCalls;
void ResetPointerStandins();

// Closes (false) the cards-on-table view.
void ShowCardsOnTable(bool show, int mode);
// Picks the card of the cards-on-table view at (x, y) of the Table.
void SelectedCardOnTable(double x, double y);
// The message of the points scored in the round.
void ShowRoundDetails();
// Opens the preferences dialog at the page in Mouse.PrefPanel.
void ClickmenuConfigure();
