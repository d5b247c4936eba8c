#include "platform/desktop/keyboard_use.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace platform {

namespace {

// How far inside a push button's edge its focus mark runs, in pixels: clear
// of the rim, round the caption.
constexpr int kButtonMarkInset = 3;

// A colour that stands out on the given background: black on light, white on dark.
QColor MarkColour(const QColor& background, const QColor& fallback) {
  if (!background.isValid()) return fallback;
  return background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

class FocusLook : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    QPalette palette = option->palette;
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option))
      palette.setColor(QPalette::WindowText, MarkColour(focus->backgroundColor, palette.color(QPalette::WindowText)));
    DrawFocusMark(*painter, option->rect, palette);
  }

  // The desktop's own look marks a focused push button only by the colour of
  // its rim, the same rim as a default button's: the dotted frame goes inside.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
      QPalette palette = option->palette;
      palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
      DrawFocusMark(*painter,
                    option->rect.adjusted(kButtonMarkInset, kButtonMarkInset, -kButtonMarkInset, -kButtonMarkInset),
                    palette);
    }
  }
};

// A group of option buttons that the player moves through with the arrow keys.
QList<QAbstractButton*> GroupOf(const QRadioButton* button) {
  QList<QAbstractButton*> members;
  if (QButtonGroup* group = button->group()) {
    if (group->exclusive()) members = group->buttons();
  } else if (button->autoExclusive() && button->parentWidget()) {
    for (QObject* child : button->parentWidget()->children())
      if (auto* other = qobject_cast<QRadioButton*>(child); other && other->autoExclusive() && !other->group())
        members << other;
  }
  members.removeIf([](const QAbstractButton* b) { return !b->isEnabled() || !b->isVisible(); });
  return members;
}

QPoint CentreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// The toolkit moves among option buttons by where they stand: a key finds a
// button only on its side. Where none stands there (two buttons side by side
// and the key Down), the key goes on to the next of the group as drawn, and
// round, as the player expects of a group of option buttons.
class GroupArrows : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if ((k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Left && k != Qt::Key_Right) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    auto* button = qobject_cast<QRadioButton*>(watched);
    if (!button || !button->hasFocus()) return false;
    const QList<QAbstractButton*> members = GroupOf(button);
    if (members.size() < 2 || !members.contains(button)) return false;
    const QPoint at = CentreOf(button);
    for (const QAbstractButton* other : members) {
      if (other == button) continue;
      const QPoint p = CentreOf(other);
      const bool onThatSide = (k == Qt::Key_Up && p.y() < at.y()) || (k == Qt::Key_Down && p.y() > at.y()) ||
                              (k == Qt::Key_Left && p.x() < at.x()) || (k == Qt::Key_Right && p.x() > at.x());
      if (onThatSide) return false;  // the toolkit's own move finds it
    }
    QList<QAbstractButton*> ordered = members;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QAbstractButton* a, const QAbstractButton* b) {
      const QPoint pa = CentreOf(a), pb = CentreOf(b);
      return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const qsizetype here = ordered.indexOf(button);
    const bool forward = k == Qt::Key_Down || k == Qt::Key_Right;
    QAbstractButton* next = ordered.at((here + (forward ? 1 : ordered.size() - 1)) % ordered.size());
    if (button->isChecked()) next->click();
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
};

// ---- Reading order ----------------------------------------------------------

// The toolkit keeps Tab off all but one option button of a group, and not
// always the chosen one; which one stands for the group is decided below.
bool TakesTab(const QWidget* w) {
  if (auto* radio = qobject_cast<const QRadioButton*>(w); radio && GroupOf(radio).size() > 1)
    return w->focusPolicy() != Qt::NoFocus;
  return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool IsStop(const QWidget* w) {
  return TakesTab(w) && w->isEnabled() && !w->focusProxy() && !w->visibleRegion().isEmpty();
}

// A chosen option button stands for its whole group; with none chosen, the first does.
bool StandsForItsGroup(QWidget* w, const QList<QWidget*>& stops) {
  auto* radio = qobject_cast<QRadioButton*>(w);
  if (!radio) return true;
  const QList<QAbstractButton*> members = GroupOf(radio);
  if (members.size() < 2 || radio->isChecked()) return true;
  for (const QAbstractButton* other : members)
    if (other->isChecked()) return false;
  for (QWidget* earlier : stops)
    if (members.contains(qobject_cast<QAbstractButton*>(earlier))) return false;
  return true;
}

bool HoldsStops(const QWidget* w) {
  for (const QWidget* child : w->findChildren<QWidget*>())
    if (child->isVisible() && IsStop(child)) return true;
  return false;
}

// The children of one widget that hold stops, in reading order: the topmost
// first; of the ones that begin above its bottom, the leftmost.
QList<QWidget*> ReadingOrder(QList<QWidget*> items) {
  QList<QWidget*> out;
  while (!items.isEmpty()) {
    const auto top = std::min_element(items.begin(), items.end(), [](const QWidget* a, const QWidget* b) {
      const QRect ra = a->geometry(), rb = b->geometry();
      return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    const int bottom = (*top)->geometry().bottom();
    QWidget* first = *top;
    for (QWidget* w : items) {
      const QRect r = w->geometry(), f = first->geometry();
      if (r.top() > bottom) continue;
      if (r.left() < f.left() || (r.left() == f.left() && r.top() < f.top())) first = w;
    }
    out << first;
    items.removeOne(first);
  }
  return out;
}

void Collect(QWidget* container, QList<QWidget*>& stops) {
  QList<QWidget*> items;
  for (QObject* child : container->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || !w->isVisible()) continue;
    if (IsStop(w) || HoldsStops(w)) items << w;
  }
  for (QWidget* w : ReadingOrder(items)) {
    if (IsStop(w)) {
      if (StandsForItsGroup(w, stops)) stops << w;
    } else {
      Collect(w, stops);
    }
  }
}

}  // namespace

void UseKeyboardLook(QApplication& app) {
  QApplication::setStyle(new FocusLook);
  app.installEventFilter(new GroupArrows(&app));
}

void DrawFocusMark(QPainter& painter, const QRect& rect, const QPalette& palette) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(palette.color(QPalette::WindowText), 1);
  pen.setCosmetic(true);
  pen.setDashPattern({1, 1});
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

QList<QWidget*> TabStopsAsDrawn(QWidget* window) {
  QList<QWidget*> stops;
  if (window) Collect(window, stops);
  return stops;
}

void FocusFirstAsDrawn(QWidget* window) {
  if (const QList<QWidget*> stops = TabStopsAsDrawn(window); !stops.isEmpty())
    stops.first()->setFocus(Qt::TabFocusReason);
}

bool FocusNextAsDrawn(QWidget* window, bool next) {
  const QList<QWidget*> stops = TabStopsAsDrawn(window);
  if (stops.isEmpty()) return false;
  QWidget* focus = window->focusWidget();
  // The stop that holds the focus, or the one whose group or inside holds it.
  qsizetype here = -1;
  for (qsizetype i = 0; i < stops.size() && here < 0; ++i) {
    QWidget* stop = stops.at(i);
    if (stop == focus || (focus && stop->isAncestorOf(focus))) here = i;
    auto* radio = qobject_cast<QRadioButton*>(stop);
    if (radio && here < 0 && focus && GroupOf(radio).contains(qobject_cast<QAbstractButton*>(focus))) here = i;
  }
  qsizetype to;
  if (here < 0)
    to = next ? 0 : stops.size() - 1;
  else
    to = (here + (next ? 1 : stops.size() - 1)) % stops.size();
  stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

}  // namespace platform
