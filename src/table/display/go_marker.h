#pragma once
// The "GO!" marker: a small label over the Table's edge on the side of the
// one who said go, while the other side may still lay cards.

// Puts the marker up for side 5 (the opponent, at the top edge) or 10 (the player, at the bottom edge).
void ShowGo(int side);
void HideGo();
