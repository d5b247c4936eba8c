#include "display/display_state.h"

DisplayState Display;
void ResetDisplayState() { Display = DisplayState{}; }

void ShowStatusDisplay(int code) { Display.StatusCode = code; }
