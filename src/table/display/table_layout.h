#pragma once
// The table geometry: the one procedure that places every area of the main
// window from the window's size, the card size, the tool bar and the menu
// bar, and its companions for the crib places, the scoresheet column and the
// opponent's strip.

#include <QRect>

class QWidget;

// The window's measures as the layout reads them, in pixels. The table is
// laid out on the client surface: what is left of the window's outer size
// (the size the window-size choices, the least size and the card-size fit
// go by, window_size.h) once the desktop's frame and caption and the menu bar
// are taken off. The surface already lies inside all of these (a wrapped
// menu bar shrinks it too), so the layout takes the surface's size for W and
// H and counts the frame, the caption and the menu as 0.
struct WindowMeasures {
  int W = 0, H = 0;    // the window's width and height
  int Fx = 0, Fy = 0;  // a sizing border's width and height
  int C = 0;           // the caption and one menu row
  int M = 0;           // the extra height of a wrapped menu bar
  int T = 0, L = 0;    // the tool bar's height docked at the top, its width docked at the left
};
WindowMeasures CurrentWindowMeasures();

// Places every area of the main window.
void AdjustTableLayout();
// The pile's place in the Table's coordinates for the Table's size and the
// card size: two cards high, centred in height, from its left margin to 2
// pixels short of the Table's right edge.
QRect PileRect(int tableWidth, int tableHeight);
// The crib places from the Table's height and the card size.
void SetCribPosition();
// Places the scoresheet and the rules panel from the Table's place.
void PositionScoresheet();
// The opponent's strip after a change of the score-display preferences.
void PositionOpponentArea();

// x rounded to the nearest whole number (halves to even), then halved with the remainder dropped.
int Half(double x);
// x rounded to the nearest whole number, halves to even.
int Round(double x);
// Moves and sizes a widget by pixel values computed as real numbers (rounded).
void SetLeft(QWidget* w, double left);
void SetTop(QWidget* w, double top);
void SetWidth(QWidget* w, double width);
void SetHeight(QWidget* w, double height);
