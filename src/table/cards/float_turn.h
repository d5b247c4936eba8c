#pragma once
// The far side of a card that turns over in flight. Before the flight the
// turn is recorded and the near side kept; half-way the far side is painted.
// Both live in the turn picture picfloattemp, from which every step of the
// turn is stretched.

// Records a turn: count cards side by side, the first of the far side card
// (999 the back in use). mode is kept for the callers and changes nothing.
// The flying card must already be painted and sized.
void SetFlipInfo(int count, int mode, int card);
// Paints the far side into the turn picture.
void FlipFloat();
// Parks the turn picture out of sight.
void HideTempFloat();
