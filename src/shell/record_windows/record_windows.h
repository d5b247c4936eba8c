#pragma once
// What the record windows (the player selector, Return To Turn, the
// scoreboard and the league table) share: they are modal, centred ten
// pixels low, and may move the pointer onto their default button. Tests
// drive them through a driver instead of a user.

#include <QDialog>
#include <functional>

class QAbstractButton;

// Runs inside the window's modal loop once it is shown; the window is
// closed afterwards when the driver left it open, and what the driver threw
// is thrown again by RunRecordWindow once the loop has ended. An empty
// function restores the user.
using RecordWindowDriver = std::function<void(QDialog& window)>;
void SetRecordWindowDriver(RecordWindowDriver driver);

// Where a record window is centred: on the main window (or the screen when
// the main window is not showing), or on the usable screen whatever the
// main window does.
enum class RecordWindowPlace { OnMainWindow, OnScreen };

// Centres the window ten pixels low, moves the pointer onto button when
// AutoDialog is on and AutoPlay is not, and runs the window modally.
int RunRecordWindow(QDialog& window, QAbstractButton* pointerButton,
                    RecordWindowPlace place = RecordWindowPlace::OnMainWindow);

// Places a widget at a position and size given in twips (15 to the pixel).
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);
