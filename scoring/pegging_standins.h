#pragma once
// STAND-IN: the player's chance to claim muggins while the opponent plays on,
// in its least form (none). The muggins of the play replace it.

#include "scoring/hint.h"
#include "scoring/muggins.h"
#include "scoring/pegging.h"

void OfferInterimMuggins();
