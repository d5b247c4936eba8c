#pragma once
// STAND-IN: the least forms of the online actions that the status bar's
// buttons and the menus hand over to; the owning parts replace this file.

#include <QString>

#include "scoring/declarations.h"
#include "scoring/descriptions.h"
#include "scoring/muggins.h"
#include "scoring/commentary_track.h"

void ClickOnlineChat();
void ClickOnlineDisconnect();
