#pragma once
// A box laid out as the end-of-round box (its name and its four buttons), for
// the tests of the listener that presses those buttons by their captions.

#include <QDialog>
#include <QPushButton>

class EndRoundLike : public QDialog {
 public:
  // Without a turn to return to, the box does not offer Undo.
  explicit EndRoundLike(bool undo = true) {
    setObjectName("EndRnd");
    const char* names[] = {"Command1", "Command2", "Command3", "Command4"};
    const char* captions[] = {"OK", "Replay", "Undo", "Details"};
    for (int i = 0; i < 4; ++i) {
      auto* b = new QPushButton(captions[i], this);
      b->setObjectName(names[i]);
      // Details shows more and leaves the box open; the others answer it.
      connect(b, &QPushButton::clicked, this, [this, i] {
        pressed = i + 1;
        if (i != 3) accept();
      });
    }
    findChild<QPushButton*>("Command3")->setVisible(undo);
  }
  int pressed = 0;
};
