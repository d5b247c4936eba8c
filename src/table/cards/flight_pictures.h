#pragma once
// The pictures the flights share with the turning card and its corners.

#include <QImage>

#include "table/cards/float_corners.h"
#include "table/cards/float_turn.h"
#include "table/display/table_cards.h"

// The turn picture: the side turned away, then the far side.
QImage& FloatTurnPicture();
