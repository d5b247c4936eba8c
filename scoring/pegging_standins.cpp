// STAND-IN: see pegging_standins.h.
#include "scoring/pegging_standins.h"

void OfferInterimMuggins() {}
