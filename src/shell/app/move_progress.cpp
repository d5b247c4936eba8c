/*
 * Builds a fixed-size box with labels for a move's source, target and file, and a Cancel button
 * that ends the whole program.
 */
#include "shell/app/move_progress.h"

#include <QLabel>
#include <QPushButton>

#include "foundation/app/errors.h"
#include "platform/core/process_end.h"

ProgressForm::ProgressForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Moving Files...");
  // CustomizeWindowHint turns off the default title bar buttons, so the box has a title but no
  // close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Whole-number division by 15 gives pixels: 4680 by 1980 becomes 312 by 132.
  setFixedSize(4680 / 15, 1980 / 15);
  Label1 = new QLabel("From:", this);
  Label1->setGeometry(120 / 15, 120 / 15, 4395 / 15, 255 / 15 + 2);
  Label2 = new QLabel("   To:", this);
  Label2->setGeometry(120 / 15, 420 / 15, 4395 / 15, 255 / 15 + 2);
  Label3 = new QLabel("  File:", this);
  Label3->setGeometry(120 / 15, 720 / 15, 4395 / 15, 495 / 15);
  Label3->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Command1 = new QPushButton("Cancel", this);
  Command1->setGeometry(1680 / 15, 1440 / 15, 1335 / 15, 375 / 15);
  connect(Command1, &QPushButton::clicked, this, [this] {
    TrapVoid(Loc("Progress:Command1_Click"), [this] {
      hide();
      // Files moved so far stay moved; the marker makes the next start ask again.
      platform::EndProcessNow(0);
    });
  });
}
