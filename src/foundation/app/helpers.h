#pragma once
// Small file, path, text and number helpers that every subsystem calls.
// Paths use "/" as their one separator.

#include <QString>

// True when the path names a normal file (not hidden, not a folder or a
// device); a name with wildcards is true when any normal file matches.
bool FileExists(const QString& path);
// Deletes the file and waits (at most a short while) until it is gone.
void KillFile(const QString& path);
// The same for a file whose name may begin with a dot: such a name is hidden
// here, and KillFile passes over hidden files as FileExists does.
void KillFileEvenHidden(const QString& path);
// The text before the last separator, and the text after it.
QString FilePath(const QString& path);
QString PathFile(const QString& path);
// A bare file name gets the install folder in front.
QString CheckPath(const QString& file);
// The text up to its first NUL.
QString TrimNulls(const QString& text);
// A player name: 1 to 8 letters or digits, not a name the program keeps for
// itself. Checked by its form alone; no file is touched.
bool ValidPlayerName(const QString& name);
// The search pattern of a selector filter ("Description| *.a;*.b").
QString SelectorPattern(const QString& filter);

short LargerOf(double a, double b);
short SmallerOf(double a, double b);
template <class T>
T CheckLimits(T value, T min, T max) {
  if (value > max) return max;
  if (value < min) return min;
  return value;
}
double ReverseDigits(double x);
QString RightFormat(double value, const QString& pattern);
QString YesOrNo(int flag);

// A number rounded to a 16-bit integer, halves to the even neighbour;
// throws an overflow failure outside -32768..32767.
short ToInteger16(double value);
