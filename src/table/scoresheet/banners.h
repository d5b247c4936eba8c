#pragma once
// The games won and lost so far: in the scoresheet's head, the status bar,
// the window's caption or the two name banners, as the preferences choose.

#include <QString>

#include "rules/engine/record_keeper.h"

// Brings the banners, the status bar's score field and the caption up to
// date; redraw 1 also redraws a visible scoresheet.
void CheckScoremasts(int redraw);
// The main window's caption for the present preferences and games.
QString ScoremastCaption();
// A banner's count of games: " 1 Game", " 0 Games".
QString BannerCountText(int games);
