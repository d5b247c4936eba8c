#pragma once
// The cribbage board: drawn off screen on the work picture at 1.3 times the
// size of the Pegboard surface and then copied onto it.

// The four pegs in board positions: the player's back and front pegs, the
// opponent's back and front pegs.
void DrawPegBoard(short playerBack, short playerFront, short opponentBack, short opponentFront);
