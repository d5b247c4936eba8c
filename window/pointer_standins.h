#pragma once
// STAND-INS: the least forms of the automatic pointer moves. The pointer
// handling replaces them; delete this file and its .cpp then.

void AutoMouseToStartCard();
void AutoMouseToDiscards();
void AutoMouseToPlayer();
