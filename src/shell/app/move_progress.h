#pragma once
// The progress box of a move of files.

#include <QDialog>

class QLabel;
class QPushButton;

// The progress box of a move of files.
class ProgressForm : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressForm(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* Command1 = nullptr;
};
