#pragma once
// The games won and lost so far: in the scoresheet's head, the status bar,
// the window's caption or the two name banners, as the preferences choose.

#include <QSize>
#include <QString>

#include "rules/engine/record_keeper.h"

// Brings the banners, the status bar's score field and the caption up to
// date; redraw 1 also redraws a visible scoresheet.
void CheckScoremasts(int redraw);
// A banner's size for the column it heads: the column's width, and the
// height of its two lines in the present fonts, so that neither is cut.
QSize BannerSize(int width);
// The main window's caption for the present preferences and games.
QString ScoremastCaption();
// A banner's count of games: " 1 Game", " 0 Games".
QString BannerCountText(int games);
