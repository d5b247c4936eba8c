#pragma once
// The table display's services that the records, the game backup and the
// scoresheet call.

#include "display/backgrounds.h"
#include "display/hands.h"
#include "display/status_bar.h"
#include "display/table_cards.h"

// Whether the master font can be drawn on the scoresheet at half of size.
bool CanShrinkNames(double size);
