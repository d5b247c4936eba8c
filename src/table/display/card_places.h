#pragma once
// Where the round's cards go on the table, in main-window pixels: the places
// that the deal, the throws, the cut and the return of the hands fly the
// flying card to. Each is worked out from the areas as they stand now, so a
// flight that follows a relayout still lands on the card's place.

#include <QPointF>

// The stock between deals: centred on the Table, at mid height.
QPointF StockCentrePlace();
// The stock while a round is dealt: centred, near the dealer's edge of the
// Table (the top when the opponent deals).
QPointF StockDealingPlace();
// True when the stock box stands at one of the two dealing places.
bool StockAtDealingPlace();
// The stock's resting place in the play and the show: the left column,
// level with the Table's top.
QPointF StockRestingPlace();
// Slot count of a side's hand (kPlayerSide / kOpponentSide), counted from 1.
QPointF HandSlotPlace(int side, int slot);
// A side's crib pile on the Table; nth is the card's place in the share (1 or 2).
QPointF CribPlace(int side, int nth = 1);
// The cut for deal lays each side's cut card beside the stock.
QPointF CutCardPlace(int side);
// Where the starter is flown to during the cut: above the Table's top-left corner.
QPointF StarterLiftPlace();
