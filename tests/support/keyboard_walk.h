#pragma once
// The keyboard's walk through a window, as a player who has no mouse makes
// it: where the keyboard is, where Tab takes it, whether the window shows it,
// and the keys pressed where it is. Shared by the keyboard tables of the
// areas (each folder keeps its own table of the windows it opens).

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <string>

class QWidget;

// Makes the window the one in front, as the window the player works in is:
// only there does the keyboard move and is it told that it moves.
void BringToFront(QWidget* window);

// The widget that has the keyboard in the window, the window brought to the
// front first; nullptr when none.
QWidget* KeyboardAt(QWidget* window);

// Presses a key where the keyboard is, as the player's key goes: to the
// widget that has it, else to the window itself.
void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Presses Tab until the keyboard stands on the target (at most limit
// presses); false when it never comes there.
bool TabTo(QWidget* window, const QWidget* target, int limit = 80);

// The widgets that Tab (back false: Shift+Tab) takes the keyboard to, from
// where it is until it comes back there (at most limit presses). The widget
// it starts from is the last of the walk when the walk closes round.
QList<QWidget*> TabWalk(QWidget* window, bool forward = true, int limit = 80);

// The controls of the window that a reader meets, with the controls that Tab
// should reach: shown, enabled and taking Tab. A control that lies in a
// frame or panel is compared with what comes after it by that frame.
// Faults in the walk, one line each: a control read before the one before it.
QStringList OutOfDrawnOrder(const QList<QWidget*>& walk);

// The controls that Tab should reach and the walk did not: shown, enabled,
// taking Tab and not cut off from sight; of a group of option buttons only
// the chosen one (Tab reaches a group at its choice, the arrows go on).
QStringList MissedByTab(QWidget* window, const QList<QWidget*>& walk);

// How plainly the widget shows that it has the keyboard: the number of its
// pixels whose brightness changes by a third of the scale or more between
// having the keyboard and not. A rim that only changes its hue counts
// little; a dark mark on a light face counts all its dots. The keyboard is
// given back to where it was.
int FocusMarkPixels(QWidget* widget, QWidget* elsewhere);

// Faults or names one a line, for the failure messages ("" for none).
std::string Lines(const QStringList& lines);

// A widget as the reports name it: its class, its caption or name.
QString Describe(const QWidget* widget);
QStringList Describe(const QList<QWidget*>& widgets);
