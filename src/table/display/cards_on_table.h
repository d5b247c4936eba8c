#pragma once
// The cards-on-table view of "Doctor Player Hand": the whole pack laid out
// face up on the Table, one suit a row and ace to king across, with the
// player's own cards tinted grey, and the exchange of a card of the hand
// for the card of the grid the player picks.

#include <QPoint>

// A place of the grid: column 1..13 (the rank) and row 1..4 (the suit in
// card-code order: clubs, diamonds, spades, hearts).
struct GridCell {
  int Column = 1;
  int Row = 1;
  bool operator==(const GridCell&) const = default;
};

// The column and row steps of the grid on a Table of this size.
double GridColumnStep(double tableWidth);
double GridRowStep(double tableHeight);
// The cell under (x, y) of a Table of this size. Each card shows the part of
// it left of its right-hand neighbour, and the last column and row show
// whole, so points right of or below the grid pick them.
GridCell GridCellAt(double x, double y, double tableWidth, double tableHeight);
// Where the card of a cell is drawn, whole pixels.
QPoint GridCardPlace(GridCell cell, double tableWidth, double tableHeight);

// show true, kOpenCardsView: opens the view (the menus disabled, the pile hidden, no
// card of the hand chosen) and draws it; show true, any other mode: draws
// the grid again; show false: closes the view and gives the table back.
void ShowCardsOnTable(bool show, int mode);
// The modes of ShowCardsOnTable with show true.
enum CardsViewMode : int {
  kOpenCardsView = 1,
  kRedrawCardsView = 44,
};
// The player picked the grid card at (x, y) of the Table: it is exchanged
// for the chosen card of the hand (PlayerFocusCard). Nothing happens
// without a chosen card or for a card the player holds already.
void SelectedCardOnTable(double x, double y);
