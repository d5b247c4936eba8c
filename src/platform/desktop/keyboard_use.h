#pragma once
// What a player who works the windows with the keyboard alone needs of every
// window: the widget that has the keyboard drawn plainly, the Tab key going
// through the controls in the order they are drawn, and the arrow keys moving
// through a row of option buttons as well as through a column.

#include <QList>

class QApplication;
class QRect;
class QPainter;
class QPalette;
class QWidget;

namespace platform {

// Gives the program's style a plain focus mark: a dotted frame inside the
// control that has the keyboard (a button, a box, an entry of a list), drawn
// whenever it has it and not only after a Tab; a default button keeps its own
// look, so the two cannot be taken for each other. Also lets the arrow keys
// go round a group of option buttons. Called once, after the QApplication
// is made.
void UseKeyboardLook(QApplication& app);

// The dotted frame of the focus mark, as UseKeyboardLook draws it, for
// surfaces that draw their controls themselves.
void DrawFocusMark(QPainter& painter, const QRect& rect, const QPalette& palette);

// The widgets of a window that Tab stops at, in the order a reader reads
// them: the topmost first, and of those that begin above its bottom the
// leftmost; a frame or panel is read whole before what comes after it. A
// stop is shown, enabled and takes Tab; of a group of option buttons only the
// chosen one is a stop (the first when none is chosen).
QList<QWidget*> TabStopsAsDrawn(QWidget* window);

// Gives the keyboard to the window's first Tab stop as drawn: the control a
// window opens with (of a group of option buttons, the chosen one).
void FocusFirstAsDrawn(QWidget* window);

// Moves the keyboard to the next (next false: the previous) of the window's
// Tab stops as drawn, round from the last to the first. Windows call it from
// their focusNextPrevChild. False when the window has no stop.
bool FocusNextAsDrawn(QWidget* window, bool next);

}  // namespace platform
