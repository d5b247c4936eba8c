#pragma once
// The one way the game handles an unexpected failure: a procedure that traps
// its errors runs its body through Trap(), which catches the failure, hands it
// to ReportProgramError with the procedure's location and returns the
// procedure's default result.

#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A failure raised by the game's own code, with a number in the run-time
// error numbering (5 invalid call, 6 overflow, 7 out of memory, 53 file not
// found, 480 picture surface could not be made ...).
class ProgramError : public std::runtime_error {
 public:
  ProgramError(int number, const QString& description,
               std::source_location where = std::source_location::current())
      : std::runtime_error(description.toStdString()), number_(number), line_(int(where.line())) {}
  int number() const { return number_; }
  int line() const { return line_; }

 private:
  int number_;
  int line_;
};

namespace errors_detail {
inline QString ArgText(const QString& s) { return s; }
inline QString ArgText(const char* s) { return QString::fromUtf8(s); }
inline QString ArgText(bool b) { return b ? "True" : "False"; }
template <class T>
  requires std::is_arithmetic_v<T>
QString ArgText(T v) {
  return QString::number(v);
}
}  // namespace errors_detail

// "Module:Procedure" followed, when there are arguments, by " (a, b, c)".
template <class... Args>
QString Loc(const char* procedure, const Args&... args) {
  QString out = QString::fromUtf8(procedure);
  if constexpr (sizeof...(Args) > 0) {
    QStringList parts{errors_detail::ArgText(args)...};
    out += " (" + parts.join(", ") + ")";
  }
  return out;
}

// Reports one unexpected failure; may end the program (see errors.cpp).
void ReportProgramError(int number, const QString& description, const QString& location, int line);

// Runs body; on a failure reports it and returns fallback.
template <class R, class F>
R Trap(const QString& location, R fallback, F&& body,
       std::source_location where = std::source_location::current()) {
  try {
    return std::forward<F>(body)();
  } catch (const ProgramError& e) {
    ReportProgramError(e.number(), QString::fromStdString(e.what()), location, e.line());
  } catch (const std::bad_alloc&) {
    ReportProgramError(7, "Out of memory", location, int(where.line()));
  } catch (const std::out_of_range& e) {
    ReportProgramError(9, QString("Subscript out of range: %1").arg(e.what()), location, int(where.line()));
  } catch (const std::exception& e) {
    ReportProgramError(5, QString::fromStdString(e.what()), location, int(where.line()));
  }
  return fallback;
}

// The same for procedures without a result.
template <class F>
void TrapVoid(const QString& location, F&& body, std::source_location where = std::source_location::current()) {
  Trap<int>(location, 0, [&] {
    std::forward<F>(body)();
    return 0;
  }, where);
}

// The same for procedures on a hot path (the scoring engine runs millions of
// times while the computer weighs its throws): the location is a callable that
// builds the text only when a failure is reported.
template <class R, class L, class F>
R TrapLazy(L&& location, R fallback, F&& body, std::source_location where = std::source_location::current()) {
  try {
    return std::forward<F>(body)();
  } catch (const ProgramError& e) {
    ReportProgramError(e.number(), QString::fromStdString(e.what()), location(), e.line());
  } catch (const std::bad_alloc&) {
    ReportProgramError(7, "Out of memory", location(), int(where.line()));
  } catch (const std::out_of_range& e) {
    ReportProgramError(9, QString("Subscript out of range: %1").arg(e.what()), location(), int(where.line()));
  } catch (const std::exception& e) {
    ReportProgramError(5, QString::fromStdString(e.what()), location(), int(where.line()));
  }
  return fallback;
}

// The address that receives error reports and mail to the maker.
QString SupportAddress();

// The report lines of one failure (without the boxes), as the reporter builds them.
QString ReportLines(int number, const QString& description, const QString& location, int line);
// The report of a failure during an end asked for by another program: added
// to "lkrdiag.txt" without a box, so that nothing waits for an answer.
void ReportToFileOnly(int number, const QString& description, const QString& location, int line);
// The text the reporter puts on the clipboard.
QString ClipboardReport(const QString& reportLines);

// The mail window; mode as in App.EmailMode.
void ShowEmailer(int mode);

// Writes the silent diagnostic dump to App.DiagnosticFile.
void WriteDiagnosticFile();
// The game installs its full dump (with the game backup, the scoreboard and
// the turn files) for the error report; until then the report writes the
// short form above.
void SetDiagnosticDumpWriter(std::function<void()> writer);
