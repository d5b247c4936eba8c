#pragma once
// How the window turns a pointer code into a cursor: the cursor pictures, the
// desktop's standard pointers, and the main window's sizing frame.

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QString>

#include "foundation/app/pointers.h"
void AssignMouseIcon(int target, int code, bool force);
void AssignMousePointer(int target, int shape);
// -1 outside the main window, 0 on its sizing border, 1 inside.
int GetMouseFramePos();

// The rule of GetMouseFramePos for an outer rectangle (right and bottom
// exclusive), a pointer position and the sizing frame's width and height.
int FramePosition(const QRect& outer, const QPoint& pointer, int frameX, int frameY, bool normalState);

// The cursor a code chooses now (with its black-and-white and online
// variants), or "" for a code without a cursor of its own.
QString CursorNameFor(int code);
// The standard pointer that stands for a shape when the player prefers those.
int StandardPointerFor(int shape);
// The desktop's pointer for a standard pointer value.
Qt::CursorShape StandardCursorShape(int pointer);
// The picture file of a cursor and its hot spot.
QString CursorFile(const QString& name);
QPoint CursorHotSpot(const QString& name);
// The cursor picture in force for the whole application (the last one loaded).
QCursor LoadedCursor();
