// STAND-IN: see pegboard_standins.h.
#include "cards/pegboard_standins.h"

int NormalFightTime() { return 300; }
