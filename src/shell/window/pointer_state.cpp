/*
 * Defines the shared pointer-input state and its reset to the header's defaults.
 */
#include "shell/window/pointer_state.h"

PointerInputState Mouse;

void ResetPointerInputState() { Mouse = PointerInputState{}; }
