/*
 * Drives keyboard focus through a window with real key events and judges the path it takes.
 * KeyboardAt brings the window to the front and reads its focus widget; PressKey, TabTo and
 * TabWalk build on it. The list TabWalk returns goes to OutOfDrawnOrder, which checks it against
 * widget geometry, and to MissedByTab, which looks for controls it lacks. FocusMarkPixels compares
 * two pictures of a widget instead. Nothing is kept between calls except the focus itself, which
 * the walking functions leave where the last key took it.
 */
#include "support/keyboard_walk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace {

// The child of ancestor that holds w (w itself when it is a child).
const QWidget* ChildHolding(const QWidget* ancestor, const QWidget* w) {
  while (w && w->parentWidget() != ancestor) w = w->parentWidget();
  return w;
}

// The search starts at a's parent, so the result is never a itself. Widgets in different windows
// give nullptr, since isAncestorOf stays within one window.
const QWidget* CommonAncestor(const QWidget* a, const QWidget* b) {
  for (const QWidget* p = a->parentWidget(); p; p = p->parentWidget())
    if (p->isAncestorOf(b)) return p;
  return nullptr;
}

// b comes after a for a reader: it begins below a's end, or beside a and to its right.
bool ReadAfter(const QRect& a, const QRect& b) {
  // QRect::bottom() is the last row inside: with a on rows 10 to 29, a b starting at 30 is below
  // it, while one starting at 29 is beside it and is judged by its left edge.
  if (b.top() > a.bottom()) return true;
  const bool beside = b.top() <= a.bottom() && a.top() <= b.bottom();
  return beside && b.left() > a.left();
}

int Brightness(QRgb c) { return qGray(c); }

}  // namespace

void BringToFront(QWidget* window) {
  if (!window->isVisible() || window->isActiveWindow()) return;
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window, 2000);
}

QWidget* KeyboardAt(QWidget* window) {
  if (!window) return nullptr;
  BringToFront(window);
  return window->focusWidget();
}

void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* at = KeyboardAt(window);
  QTest::keyClick(at ? at : window, key, modifiers);
}

bool TabTo(QWidget* window, const QWidget* target, int limit) {
  for (int i = 0; i < limit && KeyboardAt(window) != target; ++i) PressKey(window, Qt::Key_Tab);
  // Read once more, because the last allowed press may be the one that lands on the target.
  return KeyboardAt(window) == target;
}

QList<QWidget*> TabWalk(QWidget* window, bool forward, int limit) {
  QList<QWidget*> walk;
  QWidget* start = KeyboardAt(window);
  for (int i = 0; i < limit; ++i) {
    PressKey(window, forward ? Qt::Key_Tab : Qt::Key_Backtab,
             forward ? Qt::NoModifier : Qt::KeyboardModifiers(Qt::ShiftModifier));
    QWidget* now = KeyboardAt(window);
    walk << now;
    // A walk from A through B and C gives B, C, A. The count also ends a walk that circles without
    // meeting its start, such as B, C, B, or one that began with no focus.
    if (!now || now == start || walk.count(now) > 1) break;
  }
  return walk;
}

namespace {

// A reader meets b after a: compared by the children of their nearest
// common ancestor that hold them, so that a frame is read whole.
bool ReadInOrder(const QWidget* a, const QWidget* b) {
  const QWidget* common = CommonAncestor(a, b);
  if (!common || a->isAncestorOf(b) || b->isAncestorOf(a)) return true;
  // Both are direct children of the common ancestor, so their geometries share one coordinate
  // system.
  return ReadAfter(ChildHolding(common, a)->geometry(), ChildHolding(common, b)->geometry());
}

}  // namespace

QStringList OutOfDrawnOrder(const QList<QWidget*>& walk) {
  QStringList faults;
  bool wrapped = false;
  for (qsizetype i = 0; i + 1 < walk.size(); ++i) {
    const QWidget* a = walk.at(i);
    const QWidget* b = walk.at(i + 1);
    if (!a || !b || ReadInOrder(a, b)) continue;
    // Once round, from the last control read to the first.
    const bool aLast =
        std::none_of(walk.begin(), walk.end(), [&](const QWidget* w) { return w && w != a && !ReadInOrder(w, a); });
    const bool bFirst =
        std::none_of(walk.begin(), walk.end(), [&](const QWidget* w) { return w && w != b && !ReadInOrder(b, w); });
    // A walk round a row A, B, C begun at B is C, A, B: the step from C to A goes backwards but
    // joins the last read to the first, so it is allowed, once only.
    if (aLast && bFirst && !wrapped) {
      wrapped = true;
      continue;
    }
    faults << Describe(b) + " comes after " + Describe(a) + " but is drawn before it";
  }
  return faults;
}

QStringList MissedByTab(QWidget* window, const QList<QWidget*>& walk) {
  QStringList missed;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    // The toolkit itself moves the Tab bit among a group's option buttons.
    const bool takesTab = radio ? w->focusPolicy() != Qt::NoFocus : (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    if (!w->isVisible() || !w->isEnabled() || !takesTab || w->visibleRegion().isEmpty() || walk.contains(w)) continue;
    // A chosen button falls through and is reported itself if the walk lacks it.
    if (radio && !radio->isChecked()) {
      // The group is reached at its choice, or at one of it when none is chosen.
      bool groupReached = false;
      for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        groupReached = groupReached || (other->isChecked() && other->isVisible()) || walk.contains(other);
      if (groupReached) continue;
    }
    missed << Describe(w);
  }
  return missed;
}

int FocusMarkPixels(QWidget* widget, QWidget* elsewhere) {
  QWidget* window = widget->window();
  QWidget* was = KeyboardAt(window);
  // Focus is given as if by Tab, since a style may draw its mark only for focus that came from the
  // keyboard.
  widget->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const QImage with = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // This must be another widget that accepts focus; otherwise both pictures show the same state
  // and the count comes to 0.
  elsewhere->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const QImage without = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (was) was->setFocus(Qt::OtherFocusReason);
  if (with.size() != without.size()) return 0;
  int count = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (std::abs(Brightness(with.pixel(x, y)) - Brightness(without.pixel(x, y))) >= 85) ++count;
  return count;
}

std::string Lines(const QStringList& lines) { return lines.join("\n").toStdString(); }

QString Describe(const QWidget* widget) {
  if (!widget) return "nothing";
  QString text;
  // The mnemonic mark is dropped, so a button captioned "&Undo" is reported as QPushButton "Undo".
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text().remove('&');
  QString out = widget->metaObject()->className();
  if (!text.isEmpty())
    out += " \"" + text + "\"";
  else if (!widget->objectName().isEmpty())
    out += " " + widget->objectName();
  return out;
}

QStringList Describe(const QList<QWidget*>& widgets) {
  QStringList out;
  for (const QWidget* w : widgets) out << Describe(w);
  return out;
}
