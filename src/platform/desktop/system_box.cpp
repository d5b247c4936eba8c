/*
 * Answers a question either through an installed responder or through a modal Qt box, and in both
 * cases hands back a button index.
 */
#include "platform/desktop/system_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
// A function-local static is built on first use, so a responder can be set even during static
// initialisation.
BoxResponder& Responder() {
  static BoxResponder r;
  return r;
}
}  // namespace

void SetSystemBoxResponder(BoxResponder responder) { Responder() = std::move(responder); }

int SystemBox(const QString& text, const QString& title, BoxIcon icon, const QStringList& buttons,
              int defaultButton) {
  if (Responder()) return Responder()(text, title);
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(title);
  // Without this, Qt may take text that looks like markup for rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  switch (icon) {
    case BoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  QList<QPushButton*> pushes;
  for (const QString& caption : buttons) {
    // With every button in the accept role, Qt cannot tell from roles which one Escape means; if
    // both captions occur, the later one wins.
    pushes << box.addButton(caption, QMessageBox::AcceptRole);
    // Escape and the title bar's close take the question's way out; a box of
    // one button is left by that button.
    if (caption == "No" || caption == "Cancel") box.setEscapeButton(pushes.last());
  }
  if (defaultButton >= 0 && defaultButton < pushes.size()) box.setDefaultButton(pushes[defaultButton]);
  box.exec();
  const int index = pushes.indexOf(static_cast<QPushButton*>(box.clickedButton()));
  // With "Yes" and "No", Escape gives 1; a click matching none of the pushes gives defaultButton.
  return index < 0 ? defaultButton : index;
}

}  // namespace platform
