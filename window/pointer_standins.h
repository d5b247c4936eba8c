#pragma once
// STAND-IN: the least form of what the pointer input hands over to in the
// cards-on-table view, which the table display builds. Each call is noted in
// PointerStandinCalls; the real procedure replaces it, and this file goes then.

#include <QStringList>

extern QStringList PointerStandinCalls;
void ResetPointerStandins();

// Picks the card of the cards-on-table view at (x, y) of the Table.
void SelectedCardOnTable(double x, double y);
