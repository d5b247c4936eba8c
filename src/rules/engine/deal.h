#pragma once
// Dealing the hands, the one card to each crib share, the stock's resting
// place, and the cut of the starter with two for his heels.
//
// Of each pair of stock cards the player's hand takes the first and the
// opponent's the second, whoever deals: only the order of the flights
// depends on the dealer, so both copies of an online game deal alike.

void DealCards();
void DealCrib();
void ConcludeDeal();
void CutStarter();
