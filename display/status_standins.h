#pragma once
// STAND-IN: the least forms of the commands, claims, descriptions and online
// actions that the status bar's buttons hand over to. Each does nothing (or
// the one thing the bar relies on); the owning parts replace this file.

#include <QString>

#include "scoring/descriptions.h"
#include "scoring/muggins.h"
#include "scoring/scoring_standins.h"

void ProcessMugsButton(int button);
void ClickStatusButton4();
void ClickStatusButton5();
void ClickStatusButton6();
void ClickStatusButton7();
void ClickOnlineChat();
void ClickOnlineDisconnect();
// Starts (True: not built yet, and says so) or ends (False) a self-playing mode.
void EnactAutoPlay(bool on);
void ClearDeclares();
// Shows the Return To Turn window.
void ShowReturnToTurn();
