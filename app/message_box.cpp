/*
 * Shows one modal box at a time and turns whatever closes it into a button number. ShowMessage
 * turns away a second box, then asks the responder or else RunBox, whose buttons pass their number
 * back through App.MessageResult.
 */
#include "app/message_box.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "commands/commands_state.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

MessageResponder& Responder() {
  static MessageResponder r;
  return r;
}

int RunBox(const QString& text, int icon, const QString (&captions)[4], int defaultButton, const QString& title) {
  QDialog box(QApplication::activeWindow());
  box.setWindowTitle(title);
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(&box);
  auto* top = new QHBoxLayout;
  if (icon > 0) {
    auto* picture = new QLabel(&box);
    picture->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
  }
  QString shown = text;
  shown.replace("\r\n", "\n");
  auto* label = new QLabel(shown, &box);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  top->addWidget(label, 1);
  outer->addLayout(top);
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (int i = 0; i < 4; ++i) {
    // An empty caption gets no button but keeps its number: with "Yes", "" and "No" the buttons
    // return 1 and 3.
    if (captions[i].isEmpty()) continue;
    auto* button = new QPushButton(captions[i], &box);
    if (i + 1 == defaultButton) {
      button->setDefault(true);
      button->setFocus();
    }
    QObject::connect(button, &QPushButton::clicked, &box, [&box, i] {
      App.MessageResult = i + 1;
      box.accept();
    });
    row->addWidget(button);
  }
  row->addStretch();
  outer->addLayout(row);
  // Closed with Esc, no button handler runs and App.MessageResult keeps the -998 set by
  // ShowMessage, which then falls back to the default.
  box.exec();
  return App.MessageResult;
}

}  // namespace

void SetMessageResponder(MessageResponder responder) { Responder() = std::move(responder); }

int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title) {
  if (App.MessageBoxOpen) return 0;
  return Trap<int>(Loc("General:ShowMessage", text, icon, caption1, caption2, caption3, caption4, defaultButton, title),
                   defaultButton, [&] {
                     CloseSplash();
                     App.MessageBoxOpen = true;
                     App.MessageResult = -998;
                     // The destructor clears the flag even when an exception leaves the lambda; a
                     // flag left set would make every later call return 0.
                     struct Close {
                       ~Close() { App.MessageBoxOpen = false; }
                     } close;
                     const QString captions[4] = {caption1, caption2, caption3, caption4};
                     int result = Responder() ? Responder()(text, title) : RunBox(text, icon, captions, defaultButton, title);
                     // The range is tested first because it guards the index. With only "OK" and
                     // default 1, an answer of 2 finds an empty caption and becomes 1.
                     if (result < 1 || result > 4 || captions[result - 1].isEmpty()) result = defaultButton;
                     return result;
                   });
}
