#pragma once
// Clicks on the card surfaces other than the hand: the starter on the stock
// marked for a show claim, the table that takes the selected cards to the
// crib or marks crib cards, and the pile whose cards are marked for a claim
// in the play; with the hit tests of the pile.

// A release on the stock (pixels of the stock); acts only in the show.
void DeckMouseUp(int button, int shift, double x, double y);
void MouseOnDeck(int button, double x, double y);
// A click on the Table at (x, y), Table pixels.
void TableMouseUp(double x, double y);
// Sends the selected cards of the hand to the crib.
void MouseOnTable();
// Marks or unmarks the pile from the newest card back to PileCardUnderPointer.
void DiscardMouseUp();
// Sets PileCardUnderPointer to the card of the current count under (x, y) of the pile's area.
void GetSelectedDiscard(double x, double y);
// True when (x, y) of the pile's area lies on any card of the pile.
bool OnPlayedCards(double x, double y);
