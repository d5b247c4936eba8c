#pragma once
// STAND-IN: the least forms of the commands, descriptions and online
// actions that the status bar's buttons hand over to. Each does nothing (or
// the one thing the bar relies on); the owning parts replace this file.

#include <QString>

#include "scoring/declarations.h"
#include "scoring/descriptions.h"
#include "scoring/muggins.h"
#include "scoring/commentary_track.h"

void ClickmenuAssist();
void ClickmenuHint();
void ClickOnlineChat();
void ClickOnlineDisconnect();
// Shows the Return To Turn window.
void ShowReturnToTurn();
