/*
 * Finds buttons that a click cannot reach, and works out which window classes the sources declare,
 * so that a test can compare these with the windows it has seen. WindowSweep runs from a timer:
 * each pass hands the shown windows to Check, which skips a look it already knows and passes new
 * ones to UnreachableButtons, and then closes the windows that are not kept. WindowKind gives the
 * names for both the reports and the set of kinds seen. Message boxes can be answered through an
 * event filter on the application, and clicks are sent to the window rather than to the button.
 */
#include "support/clickable_buttons.h"

#include <cxxabi.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// Drops the shortcut marks, so "&Deal" reads "Deal"; a button without text goes by its tool tip.
QString Caption(const QAbstractButton* button) {
  QString text = button->text();
  text.remove('&');
  if (text.isEmpty()) text = button->toolTip();
  return text;
}

QString Describe(const QWidget* widget) {
  if (!widget) return "nothing";
  QString out = WindowKind(widget);
  if (!widget->objectName().isEmpty()) out += " \"" + widget->objectName() + "\"";
  return out;
}

// What a window shows of its buttons: enough to tell when a window has
// laid itself out anew and is worth another look.
QString Looks(QWidget* window) {
  // The address keeps two windows of the same class and title apart, so each gets its own check.
  QString out = QString::number(quintptr(window)) + ":" + WindowKind(window) + ":" + window->windowTitle();
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->isVisible()) out += "|" + Caption(b) + QString::number(b->isEnabled());
  return out;
}

QString StripComments(const QString& source) {
  // The lazy match ends a block comment at its first closing mark; a greedy one would swallow the
  // code between two comments.
  static const QRegularExpression comments(R"(//[^\n]*|/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption);
  QString out = source;
  return out.remove(comments);
}

}  // namespace

QString WindowKind(const QWidget* window) {
  // The dynamic class, also of windows whose class has no meta-object of its own.
  const char* mangled = typeid(*window).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
  // Cuts off the namespaces: for "ui::OptionsDialog" the last "::" is at 2, and the name from 4 on
  // is "OptionsDialog". This matches the bare names that DeclaredWindowKinds captures.
  const qsizetype colons = name.lastIndexOf("::");
  return colons < 0 ? name : name.mid(colons + 2);
}

void ClickWhereDrawn(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, widget->rect().center());
  // The window must have been shown, as windowHandle() is null until the native window exists.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

void ClickCaptionWhereDrawn(QWidget* box, const QString& caption) {
  // Compares the raw text, so a caption with a shortcut needs its "&" here, unlike in the reports.
  for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text() == caption) ClickWhereDrawn(button);
}

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
  // A filter on the application sees the events of every widget, so boxes that do not exist yet
  // are caught too.
  qApp->installEventFilter(this);
}

MessageBoxAnswerer::~MessageBoxAnswerer() { qApp->removeEventFilter(this); }

bool MessageBoxAnswerer::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QWidget*>(watched);
  // Answered from the event loop, once the box's own showing is done.
  if (event->type() == QEvent::Show && box && box->isWindow() && box->objectName() == "Dialog")
    QTimer::singleShot(0, box, [this, box] {
      // The box may have been closed before the timer fired; if it was destroyed, the timer is
      // dropped with it as its context.
      if (box->isVisible()) answer_(box);
    });
  return false;
}

QStringList UnreachableButtons(QWidget* window, int* checked) {
  QStringList faults;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    // findChildren also goes down into dialogs owned by this window; their buttons belong to
    // another window and are left out here.
    if (!button->isVisible() || !button->isEnabled() || button->window() != window || button->rect().isEmpty())
      continue;
    // A button parked outside its parent's edges (out of sight until it is
    // placed) shows nothing to click.
    if (button->visibleRegion().isEmpty()) continue;
    if (checked) ++*checked;
    const QPoint centre = button->mapToGlobal(button->rect().center());
    QWidget* hit = QApplication::widgetAt(centre);
    if (!hit || hit->window() != window) {
      const QPoint local = window->mapFromGlobal(centre);
      hit = window->rect().contains(local) ? window->childAt(local) : nullptr;
      // childAt gives null over the bare window, so the window itself is named as what lies there.
      // Outside the window's edges hit stays null and the report says "nothing".
      if (!hit && window->rect().contains(local)) hit = window;
    }
    // A widget inside the button, such as a label laid on its face, counts as the button.
    if (hit == button || button->isAncestorOf(hit)) continue;
    faults << WindowKind(window) + " \"" + window->windowTitle() + "\": button \"" + Caption(button) + "\" (" +
                  button->objectName() + ") is covered by " + Describe(hit);
  }
  return faults;
}

WindowSweep::WindowSweep() : timer_(new QTimer) {
  timer_->setInterval(15);
  QObject::connect(timer_, &QTimer::timeout, [this] { Sweep(); });
  timer_->start();
}

WindowSweep::~WindowSweep() { delete timer_; }

void WindowSweep::Sweep() {
  // Closing a window can run an event loop of its own, where the timer fires again; that tick must
  // not start a second pass within this one.
  if (busy_) return;
  busy_ = true;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || !window->isWindow() || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip)
      continue;
    // Checked before it is closed, since the check looks at visible buttons only. Kept windows are
    // checked as well.
    Check(window);
    if (closing_ && !kept_.contains(window)) {
      // As the player would: the close box, else Esc; a window that closes
      // only through its buttons is then taken away as the program takes
      // it away, which ends its modal run.
      window->close();
      if (window->isVisible())
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
      if (window->isVisible()) window->hide();
    }
  }
  busy_ = false;
}

void WindowSweep::Check(QWidget* window) {
  const QString looks = Looks(window);
  // Every look is remembered, not just the latest, so a window that returns to an earlier state
  // adds neither its faults nor its button count again.
  if (lastLooks_.contains(looks)) return;
  lastLooks_.insert(looks);
  kinds_.insert(WindowKind(window));
  faults_ << UnreachableButtons(window, &buttons_);
}

QSet<QString> DeclaredWindowKinds(const QStringList& folders) {
  // Captures the class name, as in "class OptionsDialog final : public QDialog".
  static const QRegularExpression derived(
      R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:QDialog|QMainWindow|QMessageBox)\b)");
  // Matches a constructor whose first initializer is QWidget with the flag, as in
  // "Panel::Panel(QWidget* parent) : QWidget(parent, Qt::Window)", and captures "Panel".
  static const QRegularExpression windowFlag(
      R"((?:\w+::)?(\w+)\s*\([^;{}()]*\)\s*:\s*QWidget\s*\([^;{}]*Qt::Window\b)");
  // Three forms, each with its own group: made with new, declared as a variable, or run through a
  // static call such as QMessageBox::question(.
  static const QRegularExpression qtDialog(
      R"(\b(?:new\s+(QDialog|QMessageBox|QColorDialog|QFileDialog|QInputDialog|QProgressDialog)\s*\(|)"
      R"((QDialog|QMessageBox|QColorDialog|QFileDialog|QInputDialog|QProgressDialog)\s+\w+\s*[({;]|)"
      R"((QMessageBox|QColorDialog|QFileDialog|QInputDialog)::(?:information|warning|critical|question|about|)"
      R"(getColor|getOpenFileName|getOpenFileNames|getSaveFileName|getExistingDirectory|getText|getInt|getDouble|)"
      R"(getItem)\s*\())");
  QSet<QString> kinds;
  for (const QString& folder : folders) {
    QDirIterator files(QString(DURAVOZO_SOURCE_DIR) + "/" + folder, {"*.h", "*.cpp"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      // Comments go first, so that a class or dialog only mentioned in one is not counted as
      // declared.
      const QString source = StripComments(QString::fromUtf8(file.readAll()));
      for (const QRegularExpression* re : {&derived, &windowFlag}) {
        auto it = re->globalMatch(source);
        while (it.hasNext()) kinds.insert(it.next().captured(1));
      }
      auto it = qtDialog.globalMatch(source);
      while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Only the group of the form that matched holds a name; the other two are empty.
        for (int i = 1; i <= 3; ++i)
          if (!m.captured(i).isEmpty()) kinds.insert(m.captured(i));
      }
    }
  }
  return kinds;
}
