// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

#include "commands/command_standins.h"

// Passes the window's name to NotYetAvailable and does nothing else.
void ShowReturnToTurn() { NotYetAvailable("The Return To Turn window"); }
