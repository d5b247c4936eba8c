#pragma once
// The chat of an online game: the last lines the two players exchanged and
// the sending of a typed line. The online window draws the lines.

#include <QList>
#include <QString>
#include <QStringList>

inline constexpr int kChatLines = 12;

enum ChatKind { kChatSent = 1, kChatReceived = 2, kChatNotSent = 3 };

struct ChatLine {
  int Kind = kChatSent;
  QString Text;
};

// The lines, oldest first (at most kChatLines).
const QList<ChatLine>& ChatHistory();
// Appends a line; the oldest goes when there would be more than kChatLines.
void ChatUpdate(int kind, const QString& text);
void ClearChatHistory();
// Sends a typed line as it is ("" sends nothing). The line joins the
// history either way, marked as not sent when it did not leave.
bool SendChatLine(const QString& text);
// One log line per chat line: "Sent: ", "Not sent: " or the partner's
// "Host: "/"Guest: ", then the text in double quotes.
QString ChatPrefix(int kind);
