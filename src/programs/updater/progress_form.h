#pragma once
// The "Transfer Progress" window of one download: what is fetched, the
// request's state, the received line, the bar, the time line, Skip and Stop.

#include <QDialog>

class QLabel;
class QPushButton;

namespace updater {

class ProgressForm : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressForm(QWidget* owner);
  // The window's set-up for the download of row CurrentItem.
  void Form_Load();
  // The bar's width for the fraction received, 0..1.
  void SetBar(double fraction);
  // The inner width of the bar's frame in pixels.
  int BarSpan() const;

  QLabel* whatmess = nullptr;
  QLabel* Progresslab = nullptr;
  QLabel* recmess = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Statuslab = nullptr;
  QPushButton* cmddownskip = nullptr;
  QPushButton* cmddownstop = nullptr;

 protected:
  void reject() override {}  // no close box: only Stop and Skip end it
};

// The window of the download in progress, or nullptr.
ProgressForm* TheProgressForm();
void ShowProgressForm();
void UnloadProgressForm();
// The request's state text, while the window is shown.
void ShowInetState(const QString& text);

}  // namespace updater
