#pragma once
// The scoresheet panel "picScoresheet", written like a paper score card: a
// head with the games won and lost, the game number and the two column
// heads; a row per finished round; a bold row folding the earliest rounds
// when the rows do not all fit; the game totals; and an italic row for the
// round in progress. The pegboard lies over the body, just below the head.
//
// The scoresheet and the two name banners are drawing surfaces of the main
// window. Until the main window holds its own (found by their object names
// "picScoresheet", "picBanner0" and "picBanner1"), the records draw on
// stand-alone ones, which the main window can adopt by giving them a parent.

#include <QString>
#include <cstdint>

namespace platform {
class PictureBox;
}

platform::PictureBox* ScoresheetPanel();
// index 0 the player's banner, 1 the opponent's.
platform::PictureBox* BannerPanel(int index);
// Lets go of the stand-alone surfaces that no window has adopted.
void ReleaseScoreSurfaces();

// Draws one element at the panel's text position: 7 the head (and the
// pegboard's place), 8 a finished round, 18 the folded early rounds, 19 the
// totals of a game going on, 20 the totals of a game over, 44 the round in
// progress.
void WriteToScoreSheet(int code, std::int32_t playerValue, std::int32_t opponentValue);
// Clears the panel and draws it whole from the round table and the game.
void RedrawScoresheet();
// The rows of rounds that fit below the head at the panel's present size.
int ScoresheetFit();
// The head's game points, "won - lost" (with the skunks' extra games when
// skunks count), and its two column heads before they are fitted.
QString SheetGamePoints();
QString SheetLeftHead();
QString SheetRightHead();
