#pragma once
// The table display's services that the records, the game backup and the
// scoresheet call.

#include "table/display/backgrounds.h"
#include "table/display/hands.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"

// Whether the master font can be drawn on the scoresheet at half of size.
bool CanShrinkNames(double size);
