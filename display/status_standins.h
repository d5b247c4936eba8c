#pragma once
// STAND-IN: the least forms of the online actions and the Return To Turn
// window that the status bar's buttons and the menus hand over to; the
// owning parts replace this file.

#include <QString>

#include "scoring/declarations.h"
#include "scoring/descriptions.h"
#include "scoring/muggins.h"
#include "scoring/commentary_track.h"

// Shows the Return To Turn window.
void ShowReturnToTurn();
