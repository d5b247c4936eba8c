#pragma once
// The stock's own moves: gathering every card back into the stock before a
// deal, turning the stock's top card in place and sliding the stock's box.

void ReturnCardsToStock();
void FlipDeckTop(bool faceUp, bool redraw);
void SlideDeckBox(double left, double top);
