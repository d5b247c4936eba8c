#pragma once
// The message box as the window draws it.

#include <QFont>

// The font the box writes its text in (texts lined up in it are measured with it).
QFont MessageBoxFont();
