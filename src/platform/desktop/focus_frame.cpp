#include "platform/desktop/focus_frame.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace platform {

namespace {

// The application's style, with the frame drawn over a focused push button.
class FocusFrameStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    painter->save();
    QPen dots(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine);
    painter->setPen(dots);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(
        option->rect.adjusted(kFocusFrameInset, kFocusFrameInset, -kFocusFrameInset - 1, -kFocusFrameInset - 1));
    painter->restore();
  }
};

FocusFrameStyle* Style() {
  // One style for every such button, living as long as the application.
  static QPointer<FocusFrameStyle> style;
  if (!style) {
    style = new FocusFrameStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

void DrawFocusFrame(QAbstractButton* button) {
  if (button && QCoreApplication::instance()) button->setStyle(Style());
}

}  // namespace platform
