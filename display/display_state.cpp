#include "display/display_state.h"

DisplayState Layout;

void ResetDisplayState() { Layout = DisplayState{}; }
