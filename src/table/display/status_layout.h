#pragma once
// The status bar's layout: how many picture buttons its row has, how large
// they are, where the row and every field lie, the bar's font, and the
// button sheet with every button picture at three sizes, recoloured to the
// bar's background.

#include <QFont>

class QString;

// One block of the button sheet: its left edge, the pitch of its cells and
// the size of their pictures, and the area recoloured.
struct ButtonBlock {
  int left, pitch, imageSize, right, bottom;
};
// The block of the card size in use.
ButtonBlock CurrentButtonBlock();

void SetButtonPositions();
void SetButtonCoords();
void LoadButtons();
void ColorButtons();

// The status bar's font, and the width of a text in it (pixels).
QFont StatusBarFont();
double StatusTextWidth(const QString& text);
