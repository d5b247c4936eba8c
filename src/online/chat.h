#pragma once
// The chat of an online game: the last lines the two players exchanged and
// the sending of a typed line. The online window draws the lines.

#include <QList>
#include <QString>
#include <QStringList>

inline constexpr int kChatLines = 12;
// The longest chat line: the receiving game shows no more of one.
inline constexpr int kMaxChatChars = 240;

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
// The words of a line without its control characters: a tab or a line
// break between two words stands as one space (it adds nothing at either
// end of the line or beside a space); every other control character goes.
QString ChatWords(const QString& text);
// A chat line as it may travel: ChatWords of it, printable characters only,
// at most kMaxChatChars. The chat box keeps what is typed or pasted to
// this, and every line is sent so.
QString ChatLineText(const QString& text);
// Sends a typed line, as ChatLineText makes it (nothing left sends
// nothing). The line joins the history either way, marked as not sent when
// it did not leave.
bool SendChatLine(const QString& text);
// One log line per chat line: "Sent: ", "Not sent: " or the partner's
// "Host: "/"Guest: ", then the text in double quotes.
QString ChatPrefix(int kind);
