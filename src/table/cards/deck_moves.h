#pragma once
// The stock's own moves: gathering every card back into the stock before a
// deal, turning the stock's top card and the opponent's hand in place, and
// sliding the stock's box. Each runs synchronously: the flights pump window
// events while they wait, and the caller goes on once the move is complete.

// Flies the hands and crib piles of the round before into the stock; the
// stock box first slides onto the starter's place when the starter shows.
void ReturnCardsToStock();
// The next return of the cards to the stock is left out, once.
void SkipNextCardReturn();
// Turns the stock's top card over where it lies: face up to show the
// starter, or back face down. full chooses the turn's speed argument.
void FlipDeckTop(bool faceUp, bool full);
// Turns the opponent's whole hand face up in one piece.
void FlipOpponent();
// Slides the stock box, with the card it shows, to (left, top) of the main window.
void SlideDeckBox(double left, double top);
