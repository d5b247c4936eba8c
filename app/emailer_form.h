#pragma once
// The mail window: how to tell the maker about an error, send the diagnostic
// file, or write to the maker.

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

class EmailerForm : public QDialog {
  Q_OBJECT
 public:
  explicit EmailerForm(QWidget* parent = nullptr);
  // Rebuilds the title and the two instruction texts from App.EmailMode.
  void Activate();

  QLabel* leftText() const { return label2_; }
  QLabel* rightText() const { return label3_; }
  QPushButton* createButton() const { return command1_; }
  QPushButton* closeButton() const { return command2_; }

 private:
  void Command1_Click();
  void FitTexts();
  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
};

// Hides the open mail window, if any.
void HideEmailer();
// Tests and headless runs handle the window themselves instead of a modal loop.
void SetEmailerHandler(std::function<void(EmailerForm&)> handler);

// Hands a mail to the desktop's mail program; false (and EmailFailed) when it could not.
bool SendMapiMail(const QString& recipient, const QString& subject, const QString& note, const QString& attachment);
