// STAND-INS: see pointer_standins.h.
#include "window/pointer_standins.h"

#include "commands/command_standins.h"

void AutoMouseToStartCard() {}
void AutoMouseToDiscards() {}
void AutoMouseToPlayer() {}
void MouseOnPlayer(int, int, float, float) { NotYetAvailable("Playing a card from the pop-up menu"); }
