#pragma once
// STAND-INS: the least forms of the automatic pointer moves. The pointer
// handling replaces them; delete this file and its .cpp then.

void AutoMouseToStartCard();
void AutoMouseToDiscards();
void AutoMouseToPlayer();
// A press and release on the player's hand (button 3: play the chosen card).
void MouseOnPlayer(int button, int shift, float x, float y);
