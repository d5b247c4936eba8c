#pragma once
// The program's own modal message box.

#include <QString>
#include <functional>

// Shows text with up to four buttons (one per non-empty caption) and returns
// the 1-based number of the button pressed; the default when the box is
// closed otherwise; 0 at once while another box is open.
int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title);

// Headless runs and tests answer boxes themselves: the responder gets the
// text and the title and returns a button number. An empty function
// restores the real box.
using MessageResponder = std::function<int(const QString& text, const QString& title)>;
void SetMessageResponder(MessageResponder responder);
