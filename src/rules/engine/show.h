#pragma once
// The show: the non-dealer's hand, the dealer's hand and the crib counted in
// that order (the crib only when it holds four cards and the three-card deal
// is off). The show advances by a chain of calls: whoever finishes a count
// calls DoNextHandPoints, which reads the progress flags and starts the next.

// Opens the show at the end of the play (or before it under ShowFirst).
void DoFirstHandPoints();
// Starts the next count of the show, or closes it.
void DoNextHandPoints();
// The computer's count of its hand or its crib (offline through the scoring
// engine, online the peer's declared items), then the next count.
void OpponentPegging();
// The slot of the opponent's card under table position x, 0 when none.
int GetOpponentSelected(int x);
// Toggles the mark of the opponent's card under x for a muggins claim.
void HiliteOpponent(int x);
