#pragma once
// STAND-IN: the end of the play, the show and the end of a round in their
// least form. EndRound in the play pegs one for last and opens the show; the
// show gives the hands back and stops there. The show and the end of a round
// replace this file.

void EndRound(bool quiet);
void DoFirstHandPoints();
void DoNextHandPoints();
// The confirmation of the player's points for this turn: none yet.
void ConfirmScore();
// The opponent's count in the show: nothing yet.
void OpponentPegging();
