#include "display/display_state.h"

DisplayState Layout;

void ResetDisplayState() { Layout = DisplayState{}; }

void ShowStatusDisplay(int code) { Layout.StatusCode = code; }
