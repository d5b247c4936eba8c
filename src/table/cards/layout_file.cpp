/*
 * Splits a layout file's text into numbered key and value entries and converts values on request.
 * A line without "=" ends the parse with a recorded fault, while a bad value throws LayoutFault
 * later, when its entry is read.
 */
#include "table/cards/layout_file.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString TrimBlanks(const QString& s) {
  int a = 0, b = int(s.size());
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.mid(a, b - a);
}

short ToShort(const QString& text, int line) {
  static const QRegularExpression number("^[+-]?[0-9]+$");
  const QString t = TrimBlanks(text);
  if (!number.match(t).hasMatch()) throw LayoutFault{line, "\"" + t + "\" is not a number"};
  bool ok = false;
  const int v = t.toInt(&ok);
  // Digits alone do not prove a fit: "40000" converts to an int but exceeds 16 bits, and
  // "3000000000" already fails toInt.
  if (!ok || v < -32768 || v > 32767) throw LayoutFault{line, "\"" + t + "\" is out of range"};
  return short(v);
}

}  // namespace

bool LayoutEntry::IsList() const { return value.contains(','); }

std::array<short, 4> LayoutEntry::List() const {
  std::array<short, 4> list{};
  if (!IsList()) {
    list[0] = ToShort(value, line);
    return list;
  }
  const QStringList pieces = value.split(',');
  if (pieces.size() > 4) throw LayoutFault{line, "more than four values"};
  int count = 0;
  for (const QString& p : pieces) list[count++] = ToShort(p, line);
  return list;
}

// Reads the whole list first, so "5,x" throws although its first number is good.
short LayoutEntry::Number() const { return List()[0]; }

QString LayoutEntry::Text() const {
  if (IsList()) throw LayoutFault{line, "a text value must not contain a comma"};
  return value;
}

LayoutText ParseLayoutText(const QString& text) {
  LayoutText result;
  int lineNo = 0;
  for (QString raw : text.split('\n')) {
    ++lineNo;
    // TrimBlanks strips spaces only, so the carriage return of a CRLF line must go first.
    if (raw.endsWith('\r')) raw.chop(1);
    const QString line = TrimBlanks(raw);
    if (line.isEmpty() || line.startsWith('\'')) continue;
    const int eq = int(line.indexOf('='));
    if (eq < 0) {
      result.fault = {lineNo, "the line has no \"=\""};
      break;
    }
    // The split is at the first "=", so "a = b=c" gives the value "b=c".
    result.entries.push_back({lineNo, TrimBlanks(line.left(eq)), TrimBlanks(line.mid(eq + 1))});
  }
  return result;
}

bool IsBackNameKey(const QString& key) {
  return key.size() == 9 && key.startsWith("BackName") && key[8] >= '1' && key[8] <= '6';
}
