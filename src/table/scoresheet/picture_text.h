#pragma once
// Text on a picture box the way the scoresheet and the banners write it:
// at the box's text position, in its font and foreground colour, measured in
// the pixels of its picture.

#include <QString>

namespace platform {
class PictureBox;
}

// Width and height of a text in the box's present font.
double TextWidth(platform::PictureBox* box, const QString& text);
double TextHeight(platform::PictureBox* box, const QString& text);
// Draws the text at (CurrentX, CurrentY). Ending the line moves the position
// to the start of the next line; otherwise it moves past the text.
void PrintText(platform::PictureBox* box, const QString& text, bool endLine);
// A line in the foreground colour.
void DrawLine(platform::PictureBox* box, double x1, double y1, double x2, double y2);
// The box's font changed in one way.
void SetFontBold(platform::PictureBox* box, bool bold);
void SetFontItalic(platform::PictureBox* box, bool italic);
void SetFontSize(platform::PictureBox* box, double points);
void SetFontName(platform::PictureBox* box, const QString& family);
// A number as the game's number format writes it: a blank before a number
// that is not negative ("Game  3", " 1 Game").
QString SignedNumber(long value);
