#pragma once
// The main window greyed out while the game hands over to a linked program:
// every control disabled, input refused, the window drawn in greys.

// on: greys the window and keeps what it changes; off: gives back the
// colours, the controls' enabled states, the timers and the busy flags as
// they were found. A second call with the same value does nothing.
void GoGray(bool on);
