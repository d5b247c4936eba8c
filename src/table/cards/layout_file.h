#pragma once
// The text of a card design's layout file: lines of "key = value", with blank
// lines and comment lines (those that start with ') between them. The layout
// reader and the preferences' list of a design's back names both read the
// file through this one parser.

#include <QList>
#include <QString>
#include <array>

// What makes a layout file unusable: the number of the line (0 for a fault of
// the whole file) and the reason, in words for the player.
struct LayoutFault {
  int line = 0;
  QString reason;
};

// One "key = value" line; key and value are without the blanks around them.
// The value is read as the key needs it; a value that does not fit throws
// LayoutFault with the entry's line.
struct LayoutEntry {
  int line = 0;
  QString key;
  QString value;

  // A value with a comma is a list of up to four numbers.
  bool IsList() const;
  // The list's numbers in order, those it does not give 0. A plain value is
  // no list: it gives its number first.
  std::array<short, 4> List() const;
  // The value as a 16-bit number; that of a list is its first number.
  short Number() const;
  // The value as text, which must not hold a comma.
  QString Text() const;
};

// The lines of a layout file's text up to its first line without "=". That
// line, when there is one, is the fault (its reason is empty otherwise).
struct LayoutText {
  QList<LayoutEntry> entries;
  LayoutFault fault;
  bool Complete() const { return fault.reason.isEmpty(); }
};
LayoutText ParseLayoutText(const QString& text);

// "BackName1" to "BackName6": the names of a design's six backs.
bool IsBackNameKey(const QString& key);
