#pragma once
// The update manager's one window, "Larkmoor Games Online Update": the item
// rows against the installed versions, and the main button that leads
// through Connect, Start, Retrieve and Install.

#include <QCheckBox>
#include <QDialog>
#include <array>

#include "programs/updater/item_table.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace updater {

// A check box whose third state (greyed: a dependency, or downloaded) is set
// by the program only; a click moves only between ticked and clear.
class ItemBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
  // The box's value as the rows use it: 0 clear, 1 ticked, 2 greyed.
  int value() const;
  void setValue(int value);

 protected:
  void nextCheckState() override;
};

class OnUpd : public QDialog {
  Q_OBJECT
 public:
  explicit OnUpd(QWidget* parent = nullptr);

  // Start-up for the command line; false when the program must end at once
  // (an unknown game code), after its own settings have been written.
  bool Form_Load(const QString& commandLine);

  // The work of the main button, by its caption.
  void RunMainCommand();
  // The same as the Skip and Stop buttons of the transfer window.
  void PressSkip();
  void PressStop();
  // The main button comes back with the next step's caption and the keyboard.
  void OfferMainCommand(const QString& caption);

  QLabel* desclab = nullptr;
  QLabel* Picture1 = nullptr;
  QGroupBox* Frame6 = nullptr;  // "Optional Add-Ons": rows 1 and 2
  QGroupBox* Frame3 = nullptr;  // "Other Larkmoor Games": rows 4 to 10
  QGroupBox* Frame1 = nullptr;  // "Status"
  QLabel* lblstatus = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdMain = nullptr;
  QPushButton* cmdExit = nullptr;
  QTimer* Timer1 = nullptr;
  std::array<ItemBox*, kRowCount> Check1{};
  std::array<QLabel*, kRowCount> lblName{};
  std::array<QLabel*, kRowCount> lblBuild{};
  std::array<QLabel*, kRowCount> lblSize{};
  std::array<QLabel*, kRowCount> lblMess{};

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildRows();
  void Form_Activate();
  void RetrieveItems();
  void InstallItems();
  bool FetchInstallerModule();
  void FetchNewUpdater();
  // Fetches one of the update manager's own files through row 0.
  void FetchOwnFile(const QString& name, const QString& source, const QString& local, const platform::FileCheck& check);
  bool activated_ = false;
};

// The window of the running program (nullptr before it is made).
OnUpd* MainWindow();

// The status line of the window.
void SetStatusLine(const QString& text);
// Paints the four labels of a row.
void SetRowColor(int row, const QColor& colour);
// Shows the wait pointer over the whole program, or the normal one.
void SetWaitPointer(bool wait);
// Ends the program: the transfer file is deleted, the windows close and every
// wait returns at once.
void ExitUpdater();
void EndUpdater(int code);

}  // namespace updater
