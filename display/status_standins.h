#pragma once
// STAND-IN: the least forms of the online actions, the self-playing modes
// and the Return To Turn window that the status bar's buttons and the menus
// hand over to; the owning parts replace this file.

#include <QString>

#include "scoring/declarations.h"
#include "scoring/descriptions.h"
#include "scoring/muggins.h"
#include "scoring/scoring_standins.h"

void ClickOnlineChat();
void ClickOnlineDisconnect();
// Starts (True: not built yet, and says so) or ends (False) a self-playing mode.
void EnactAutoPlay(bool on);
// Shows the Return To Turn window.
void ShowReturnToTurn();
