/*
 * Frames, reassembles and splits the messages of the loopback link, and handles the server's
 * argument and token check. A sender frames a text into one line; the receiver appends raw socket
 * bytes to a MessageReader, calls Next until it yields nothing, and splits each message into code
 * and argument. An overflow is final for a reader: it drops its buffer and ignores later bytes.
 */
#include "foundation/forum/forum_protocol.h"

#include "foundation/forum/host_entry.h"

namespace forum {

std::optional<QByteArray> FrameMessage(const QString& message) {
  if (message.contains('\n') || message.contains('\r') || message.contains(QChar(0))) return std::nullopt;
  QByteArray bytes = message.toUtf8();
  // The limit counts UTF-8 bytes, not characters, and leaves out the line feed added below.
  if (bytes.size() > kMaxMessageBytes) return std::nullopt;
  bytes.append('\n');
  return bytes;
}

void MessageReader::Append(const QByteArray& bytes) {
  if (overflowed_) return;
  buffer_.append(bytes);
  const qsizetype end = buffer_.indexOf('\n');
  // Only the first line is measured here; Next measures each following one as it becomes first. A
  // line of exactly 4096 bytes still passes, with a carriage return counted.
  if ((end < 0 && buffer_.size() > kMaxMessageBytes) || end > kMaxMessageBytes) {
    overflowed_ = true;
    buffer_.clear();
  }
}

std::optional<QString> MessageReader::Next() {
  if (overflowed_) return std::nullopt;
  const qsizetype end = buffer_.indexOf('\n');
  if (end < 0) return std::nullopt;
  QByteArray line = buffer_.left(end);
  buffer_.remove(0, end + 1);
  if (line.endsWith('\r')) line.chop(1);
  // A later message may already be too long even though this one was fine.
  const qsizetype next = buffer_.indexOf('\n');
  if ((next < 0 && buffer_.size() > kMaxMessageBytes) || next > kMaxMessageBytes) {
    overflowed_ = true;
    buffer_.clear();
  }
  return QString::fromUtf8(line);
}

Command SplitCommand(const QString& message) {
  if (message.size() < 4) return {message, QString()};
  return {message.left(4), message.mid(4)};
}

std::optional<ServerCommandLine> ParseServerCommandLine(const QStringList& arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const QString& text = arguments.front();
  if (!GameCodeExtensions(text.left(2))) return std::nullopt;
  const QString digits = text.mid(2);
  // At most five digits keep toInt from overflowing; 99999 passes here and fails the range test
  // below.
  if (digits.isEmpty() || digits.size() > 5) return std::nullopt;
  for (QChar c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  const int port = digits.toInt();
  if (port < 1 || port > 65535) return std::nullopt;
  return ServerCommandLine{text.left(2), port};
}

QString ServerArgument(int port) { return QString(kGameCode) + QString::number(port); }

bool SameToken(const QByteArray& a, const QByteArray& b) {
  // Two empty tokens do not match, so a token that was never set admits nobody.
  if (a.size() != b.size() || a.isEmpty()) return false;
  unsigned char diff = 0;
  // Differences are gathered over all bytes without an early exit, which keeps the time
  // independent of where they lie.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace forum
