#pragma once
// The pointer events of the player's hand and the drag-step queue. A drag
// runs in steps; while a step pumps window events, further moves and the
// release of the hand are held (only the newest move, then the release) and
// replayed when the step ends.

// The four events of the hand's area (Button and Shift as masks: 1 left,
// 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt); x, y pixels of the area.
void PlayerArea_MouseDown(int button, int shift, double x, double y);
void PlayerArea_MouseMove(int button, int shift, double x, double y);
void PlayerArea_MouseUp(int button, int shift, double x, double y);
void PlayerArea_DblClick();

void PlayerAreaMouseDown(int button, int shift, double x, double y);
void PlayerAreaMouseMove(int button, int shift, double x, double y);
void PlayerAreaMouseUp(int button, int shift, double x, double y);
void PlayerAreaDblClick();

// Stores a left release as the pending release of the hand (the stock's
// release during a drag step stores its own).
void StorePendingRelease(int shift, double x, double y);
