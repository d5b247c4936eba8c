#pragma once
// The program's own modal message box: the way the game asks a question or
// tells the user something.

#include <QString>
#include <functional>

// Shows the text with up to four buttons and returns what closed the box:
//   1..4  the button pressed (button i has caption i; an empty caption leaves
//         its place without a button);
//   the default button when the box was closed in another way (spoken
//         command, the online code) or was not shown: during the tutorial
//         only boxes titled " Tutorial" or "Duravozo Overview" are shown,
//         and none while the tutorial's commentary panel is up;
//   0     at once, when another box is already open, or when the request
//         failed before an answer was known.
// 0 is never the user's answer: a caller must not act on it as on a button
// (a default of 0 is the one exception the caller chose itself).
//
// icon > 0 shows the box's icon. The text is shown as plain text (it may
// come from a peer, a chat or a file name), lines split at CR LF or LF; a
// text longer than 1024 characters continues in a second label after its
// last line feed within the first 1024 characters. Before the request the
// caller may set App.MessageSpeakText/MessageSpeakVoice/MessageSpeakText2
// (spoken when the box appears), App.DialogPlacement and
// App.ConfirmPhraseOffset; a text beginning "Are You Sure?" speaks a
// confirmation phrase.
int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title);

// Headless runs and tests answer boxes themselves: instead of waiting for the
// user, the box (laid out, placed and activated as usual) asks the responder,
// which gets the text and the title and returns a button number, as a
// spoken command would press it; 0 (or a button without a caption) closes
// the box without an answer. An empty function restores the real box.
using MessageResponder = std::function<int(const QString& text, const QString& title)>;
void SetMessageResponder(MessageResponder responder);

// Closes the open box from outside (the online code, spoken commands): the
// request returns App.MessageResult when one was set, else its default.
void CloseMessageBox();
// Presses button 1..4 of the open box as a spoken command does.
void PressMessageButton(int button);
