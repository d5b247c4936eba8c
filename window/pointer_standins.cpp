// STAND-INS: see pointer_standins.h.
#include "window/pointer_standins.h"

void AutoMouseToStartCard() {}
void AutoMouseToDiscards() {}
void AutoMouseToPlayer() {}
