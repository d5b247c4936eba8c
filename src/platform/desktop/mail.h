#pragma once
// Mail to the maker: a mailto: address handed to the desktop's mail program.
// A mailto: link cannot carry an attachment, so callers name the file in the
// text and the user attaches it.

#include <QString>

namespace platform {

// Builds the mailto: address for a message.
QString MailtoAddress(const QString& to, const QString& subject, const QString& body);
// Opens the mail program with the message; false when no handler took it.
bool ComposeMail(const QString& to, const QString& subject, const QString& body);
// Puts the text on the clipboard; false when there is no clipboard.
bool SetClipboardText(const QString& text);
QString ClipboardText();

}  // namespace platform
