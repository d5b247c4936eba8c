/*
 * Provides small file, path, text and number helpers. Most run inside Trap, so bad input is
 * reported and gives an empty or zero result if the program goes on. The file tests and deletions
 * swallow their failures silently instead, and ToInteger16 throws to its caller. Deleting a file
 * pumps events while it waits, so other program code can run before KillFile returns.
 */
#include "foundation/app/helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "platform/core/event_pump.h"

namespace {

constexpr int kKillFileLimitMs = 2000;

// A normal file: a regular file (or a link to one) that is not hidden.
bool IsNormalFile(const QFileInfo& info) { return info.isFile() && !info.isHidden(); }

}  // namespace

short ToInteger16(double value) {
  const double rounded = std::nearbyint(value);  // the default rounding mode sends halves to even
  if (!std::isfinite(rounded) || rounded < -32768.0 || rounded > 32767.0) throw ProgramError(6, "Overflow");
  return static_cast<short>(rounded);
}

// Trimming serves only to refuse blank paths; the path is then used as given. Wildcards count in
// the last part only, and folders above it are taken literally.
bool FileExists(const QString& path) {
  try {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.contains('*') || name.contains('?')) {
      QDir dir(info.path());
      for (const QFileInfo& match : dir.entryInfoList({name}, QDir::Files | QDir::NoDotAndDotDot))
        if (IsNormalFile(match)) return true;
      return false;
    }
    return IsNormalFile(info);
  } catch (...) {
    return false;
  }
}

namespace {

// Deletes the file when present says it is there, and waits (at most a
// short while) until present no longer finds it.
void RemoveAndWait(const QString& path, bool (*present)(const QString&)) {
  // The caller's own test decides both whether to delete and when the file is gone, which is the
  // only difference between KillFile and KillFileEvenHidden. No result is returned, so a caller
  // that must know has to test again.
  try {
    if (!present(path)) return;
    if (!QFile::remove(path)) return;
    const std::uint32_t start = platform::TickCount();
    // The signed difference of the unsigned ticks stays right when the counter wraps: from
    // 4294967290 to 10 it gives 16 ms.
    while (present(path) && static_cast<std::int32_t>(platform::TickCount() - start) < kKillFileLimitMs) {
      GoDoEvents();
      platform::YieldBriefly();
    }
  } catch (...) {
  }
}

// A regular file (or a link to one), hidden or not.
bool AnyFileExists(const QString& path) { return !path.trimmed().isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

void KillFile(const QString& path) { RemoveAndWait(path, FileExists); }

void KillFileEvenHidden(const QString& path) { RemoveAndWait(path, AnyFileExists); }

QString FilePath(const QString& path) {
  return Trap<QString>(Loc("General:FilePath", path), QString(), [&] {
    const int at = path.lastIndexOf('/');
    return at < 0 ? QString() : path.left(at);
  });
}

QString PathFile(const QString& path) {
  return Trap<QString>(Loc("General:PathFile", path), QString(), [&] {
    const int at = path.lastIndexOf('/');
    return at < 0 ? path : path.mid(at + 1);
  });
}

QString CheckPath(const QString& file) {
  return Trap<QString>(Loc("General:CheckPath", file), QString(), [&] {
    // An empty name stays empty; with the folder put in front it would look like a real path.
    if (FilePath(file).isEmpty() && !file.isEmpty()) return App.InstallFolder + "/" + file;
    return file;
  });
}

QString TrimNulls(const QString& text) {
  return Trap<QString>(Loc("Music:TrimNulls", text), QString(), [&] {
    const int at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
  });
}

// The reserved name has eight letters and so passes the grammar; it needs a test of its own, which
// ignores case and refuses "DURAVOZO" too.
bool ValidPlayerName(const QString& name) {
  return Trap<bool>(Loc("General:ValidPlayerName", name), false, [&] {
    static const QRegularExpression grammar("^[A-Za-z0-9]{1,8}$");
    if (!grammar.match(name).hasMatch()) return false;
    // The game's own files would clash with a player of this name.
    if (name.compare("Duravozo", Qt::CaseInsensitive) == 0) return false;
    return true;
  });
}

QString SelectorPattern(const QString& filter) {
  const int bar = filter.indexOf('|');
  // Skips the bar and the space after it: "Text| *.a;*.b" gives "*.a;*.b". A filter without a bar
  // is already a pattern.
  return bar < 0 ? filter : filter.mid(bar + 2);
}

// Compares the unrounded values and rounds only the winner, halves to even: 2.5 and 1 give 2. A
// winner outside the 16-bit range is reported as an overflow and gives 0.
short LargerOf(double a, double b) {
  return Trap<short>(Loc("General:LargerOf", a, b), 0, [&] { return ToInteger16(a > b ? a : b); });
}

short SmallerOf(double a, double b) {
  return Trap<short>(Loc("General:SmallerOf", a, b), 0, [&] { return ToInteger16(a < b ? a : b); });
}

// Reverses the decimal text and keeps what then stands before the point, so a fraction's digits
// come out backwards as a whole number: 0.375 becomes "573.0" and gives 573. Without a fraction
// the whole digits are reversed, 120 giving 21.
double ReverseDigits(double x) {
  return Trap<double>(Loc("General:ReverseDigits", x), 0.0, [&] {
    QString text = QString::number(x, 'g', 15).toUpper().trimmed();
    std::reverse(text.begin(), text.end());
    const int e = text.indexOf('E');
    // In reversed text the exponent comes first, so cutting through the E removes it: 1.5E-07
    // becomes "70-E5.1", then "5.1", and gives 5.
    if (e >= 0) text = text.mid(e + 1);
    const int dot = text.indexOf('.');
    if (dot >= 0) text = text.left(dot);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Reached by a negative whole number, for instance: -5 reverses to "5-", which is no number.
    if (!ok) throw ProgramError(13, "Type mismatch");
    return value;
  });
}

// Each 0 in the pattern demands a digit, and the pattern's length is the least width: 7 with
// "##00" gives "07" after two spaces. Halves round away from zero here, unlike in ToInteger16.
QString RightFormat(double value, const QString& pattern) {
  return Trap<QString>(Loc("General:RightFormat", value, pattern), QString(), [&] {
    const int zeros = static_cast<int>(pattern.count('0'));
    const long long whole = std::llround(value);
    QString digits = QString::number(std::llabs(whole)).rightJustified(zeros, '0');
    // A pattern without zeros shows a zero value as blanks only.
    if (whole == 0 && zeros == 0) digits.clear();
    // The sign goes on after the zero padding, so -7 with "000" gives "-007", one character wider
    // than the pattern; nothing is cut off.
    if (whole < 0) digits.prepend('-');
    return digits.rightJustified(pattern.size(), ' ');
  });
}

QString YesOrNo(int flag) {
  return Trap<QString>(Loc("General:YesOrNo", flag), QString(), [&] { return QString(flag != 0 ? "Yes" : "No"); });
}
