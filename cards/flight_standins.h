#pragma once
// STAND-IN: the least form of turning the flying card over, of its
// transparent corners and of the empty stock, enough for the flights. The
// card-turn, corner and stock drawing replace this file.

#include <QImage>

// The turn picture: the side turned away, then the far side.
QImage& FloatTurnPicture();
// Records that count cards on the flying card turn over to show card (999 a back).
void SetFlipInfo(int count, int mode, int card);
// Paints the far side into the turn picture.
void FlipFloat();
// Puts the side shown now into the turn picture, ready for a turn.
void HideTempFloat();
void GetFloatCorners(double x, double y, double width, double height);
// Refreshes the flying card (the corners are left square).
void SetFloatCorners(bool restore);
// Empties the stock's box (its last card was lifted).
void ShowDeckNone();
