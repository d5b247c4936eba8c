/*
 * Forwards every message box call to whichever prompter is installed at that moment. Before one is
 * installed, ShowMessage returns its default button at once and the other three calls do nothing.
 */
#include "foundation/app/message_box.h"

#include "foundation/app/prompter.h"

int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title) {
  return Prompts().ShowMessage(text, icon, caption1, caption2, caption3, caption4, defaultButton, title);
}

void SetMessageResponder(MessageResponder responder) { Prompts().SetMessageResponder(std::move(responder)); }

void CloseMessageBox() { Prompts().CloseMessageBox(); }

void PressMessageButton(int button) { Prompts().PressMessageButton(button); }
