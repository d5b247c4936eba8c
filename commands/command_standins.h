#pragma once
// STAND-INS: the least forms of the windows and services that the commands
// hand over to and that later work builds (the tray and sleeping, the online
// windows and the maintenance commands). None of them
// is silent: each tells the player plainly that it is not in this version
// yet. Replace each with the real procedure and delete this file and its .cpp
// once it is empty.

#include <QString>

#include "app/sleep.h"

// The box that says so: "<what> is not available in this version of
// Duravozo yet."
void NotYetAvailable(const QString& what);

// The card view for doctoring the hand (table display).
void ShowCardsOnTable(bool show, int mode);

