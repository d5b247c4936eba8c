#pragma once
// The status bar's elements: the picture buttons of the row, the text
// fields, and the wide start labels that replace the row before a deal.
// Each element has a number, named by BarElement.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include "rules/engine/status_codes.h"

// Draws an element raised (a button at rest or highlighted, a label offering itself).
void DrawButtonUp(int element);
// Draws an element sunken (a button pressed, every text field, a label clicked).
void DrawButtonDown(int element);
// Paints a bevelled panel of the bar with a text fitted into it.
void ShowPressLabel(int kind, int left, int right, int top, int bottom, const QColor& colour, int style,
                    const QString& text);
void ShowButtons(int which);
// Wipes the row of picture buttons to the bar's colour, leaving the fields beside it.
void BlankButtonRow();
void RedrawStatusBar(bool clearFirst);
void ClearStatusBar();
void ClearCounters();
void RedrawCounters();

// The start label: the bar offers element 998 and waits for the round to be started.
void ShowStartButton(bool greet);
// Where the wide labels (the start and the cut labels) are drawn on the bar.
QRect StartLabelPlace();
// The middle of the wide labels drawn over the button row (Deal, Cut, Stop),
// in the bar's pixels: where the pointer is put on them.
QPoint LabelMiddle();
// Takes the pointer highlight off the status-bar button that has it.
void ClearButtonHilite();
// Hides the description tip.
void HidePicTip();

// A text fitted into a panel room pixels wide of which dotMargin is kept for
// a dot: cut at its end with "..." after it, or, while the speech field is
// on show, at its start with "..." before it (cutWidth: the width cut off
// less that of "..."). Unchanged when it fits.
QString FitPanelText(const QString& text, int room, int dotMargin, double& cutWidth);
// The text of score field 17 (the opponent's) or 18 (the player's).
QString ScoreFieldText(int element);

// The sheet cell (column, row) that a game button shows now; false for a
// blank place. Exposed for the tips and the tests.
bool GameButtonCell(int n, int& column, int& row);
