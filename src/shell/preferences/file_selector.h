#pragma once
// The program's own file selector: one file of a pattern picked from a
// folder, with a picture preview (a custom card back can be dragged into
// place) or a button that plays the sound or music. GetFileSpec opens it
// modally and hands back the path it leaves.

#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class SelectorForm;

// The preview: the picture of the current selection, which a custom card
// back lets the pointer drag.
class SelectorPreview : public QWidget {
 public:
  SelectorPreview(SelectorForm* owner, QWidget* parent);
  QImage Picture;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  SelectorForm* owner_;
};

// Opens the selector for a kind of file ("Sound Effect", "Music", "Custom
// Card Back" ...) with the filter's pattern and the current file. Returns
// the file picked after OK or a double click. After Cancel it returns the
// current file unchanged, or "" when that was "[none]" or empty: a
// preference whose file has gone missing is kept, not cleared.
QString GetFileSpec(const QString& kind, const QString& filter, const QString& current);
// The path the selector handed back last.
QString SelectorResult();

class SelectorForm : public QDialog {
  Q_OBJECT
 public:
  SelectorForm(const QString& kind, const QString& pattern, const QString& current, QWidget* parent);
  ~SelectorForm() override;

  // The set-up at the showing: preview, folder of the current file, its entry highlighted.
  void Form_Activate();
  // The folder shown changed: its files are listed, the first picked (unless positioning).
  void DirList_Change(const QString& folder);
  // A file of the list was picked (a mouse button pressed on it).
  void Fillist_MouseDown(int row);
  void filList_DblClick();
  void cmdPlay_Click();
  void Check1_Click();
  void cmdExit_Click();
  void cmdCancel_Click();
  // The pointer pressed and moved in the preview (preview pixels).
  void Picture1_MouseDown(double x, double y);
  void Picture1_MouseMove(Qt::MouseButtons buttons, double x, double y);

  QString Selection() const;  // the current selection (Label2)
  QString Folder() const { return folder_; }
  QString Pattern() const { return pattern_; }
  QListWidget* FileList() const { return filList_; }
  QListWidget* FolderList() const { return dirList_; }
  QComboBox* DriveList() const { return drvList_; }
  QPushButton* PlayButton() const { return cmdPlay_; }
  QCheckBox* AutoSound() const { return Check1_; }
  QGroupBox* SoundFrame() const { return Frame2_; }
  QLabel* AdjustHint() const { return Label3_; }
  SelectorPreview* Preview() const { return Picture1_; }
  QPushButton* OKButton() const { return cmdExit_; }
  QPushButton* CancelButton() const { return cmdCancel_; }
  QString StartFile() const { return StartFile_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillFolders();
  void GetSelectorPic();
  void TestSound();
  void RedrawDragged();
  void RestoreConfigButtons();
  void Finish(const QString& result);
  bool IsPicture() const { return pattern_.contains("*.wmf"); }
  bool IsSound() const { return pattern_.contains("*.mid") || pattern_.contains("*.wav"); }
  bool PlaysOnPick() const { return pattern_ == "*.wav" || pattern_.contains("*.mid"); }
  bool CardBackMode() const { return windowTitle().contains("Card Back"); }

  QString pattern_;
  QString passed_;  // the current file as the caller passed it
  QString folder_;
  QString StartFile_;
  bool Positioning_ = false;
  bool folderMoved_ = false;  // the keys moved the folder list's highlight since it was filled
  bool activated_ = false;
  bool finished_ = false;
  bool ApplyWasOn_ = false;
  short HeldAdjustX_ = 0, HeldAdjustY_ = 0;
  int DragLastX_ = 0, DragLastY_ = 0;
  int previewW_ = 72, previewH_ = 96;

  QLabel* Label2_ = nullptr;
  QComboBox* drvList_ = nullptr;
  QLabel* folderLabel_ = nullptr;
  QListWidget* dirList_ = nullptr;
  QListWidget* filList_ = nullptr;
  QGroupBox* Frame2_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QPushButton* cmdPlay_ = nullptr;
  SelectorPreview* Picture1_ = nullptr;
  QLabel* Label3_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
};

// The selector while it is open (nullptr otherwise).
SelectorForm* OpenSelector();

// Tests and headless runs drive the selector themselves once it is set up; a
// selector still open when the driver returns is closed as by its close key.
using SelectorDriver = std::function<void(SelectorForm& form)>;
void SetSelectorDriver(SelectorDriver driver);
