#pragma once
// The system message box: a plain modal box with an icon and buttons, used
// where the program's own box cannot be (the error reporter above all).

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

enum class BoxIcon { None, Information, Warning, Critical, Question };

// Shows the box and returns the 0-based index of the button pressed. Escape
// and the title bar's close press the button "No" or "Cancel" (a box of one
// button: that button).
int SystemBox(const QString& text, const QString& title, BoxIcon icon,
              const QStringList& buttons = {"OK"}, int defaultButton = 0);

// Headless runs and tests answer the box themselves: the responder gets the
// text and title and returns the button index. An empty function restores the
// real box.
using BoxResponder = std::function<int(const QString& text, const QString& title)>;
void SetSystemBoxResponder(BoxResponder responder);

}  // namespace platform
