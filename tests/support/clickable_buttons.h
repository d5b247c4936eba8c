#pragma once
// Whether the player can click the buttons of a window: a click at the
// centre of each visible, enabled button must reach that button, not a
// frame, label or other control laid over it. Shared by the tests that open
// every window of the game and of the update manager.

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QTimer;

// The buttons of the window that a click at their centre does not reach,
// one line each: "window: button "caption" is covered by <widget>". The
// widget under the centre is the one QApplication::widgetAt finds; where the
// window system stacks another whole window there, the window's own stacking
// decides (childAt), since that is what its layout controls. Buttons parked
// outside their parent's edges show nothing and are passed over. The
// buttons looked at are counted into *checked when it is given.
QStringList UnreachableButtons(QWidget* window, int* checked = nullptr);

// Clicks the left mouse button where the widget is drawn (its centre): the
// click goes to the window, which hands it to whatever lies there, as a
// player's click would, and not to the widget itself.
void ClickWhereDrawn(QWidget* widget);

// Clicks, where it is drawn, the visible button of the box that reads caption.
void ClickCaptionWhereDrawn(QWidget* box, const QString& caption);

// Answers each of the program's message boxes once it stands on the screen,
// also one shown inside another's modal loop: answer gets the box (still
// visible), and answers it as the player would. Watches for as long as it
// lives.
class MessageBoxAnswerer : public QObject {
 public:
  explicit MessageBoxAnswerer(std::function<void(QWidget*)> answer);
  ~MessageBoxAnswerer() override;
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(QWidget*)> answer_;
};

// The name a window goes by in the reports and in the list of windows seen:
// its class, which tells the windows of this program apart.
QString WindowKind(const QWidget* window);

// Looks at every top-level window while it is shown, also inside the modal
// loops of the program: each window is checked whenever its visible
// buttons have changed, the faults are gathered, and then the window is
// closed (its close box, else Esc, else it is hidden as the program would
// take it away), so that the command that opened it goes on.
class WindowSweep {
 public:
  WindowSweep();
  ~WindowSweep();
  WindowSweep(const WindowSweep&) = delete;
  WindowSweep& operator=(const WindowSweep&) = delete;

  // Checks every shown window now and closes all but the kept ones.
  void Sweep();
  // Windows that are checked but left open (the main window).
  void Keep(QWidget* window) { kept_.insert(window); }
  // With false, only checks and leaves every window to close by itself.
  void SetClosing(bool closing) { closing_ = closing; }

  const QStringList& Faults() const { return faults_; }
  const QSet<QString>& KindsSeen() const { return kinds_; }
  int ButtonsChecked() const { return buttons_; }

 private:
  void Check(QWidget* window);
  QTimer* timer_ = nullptr;
  QSet<QWidget*> kept_;
  QStringList faults_;
  QSet<QString> kinds_;
  QSet<QString> lastLooks_;  // a window's kind and visible buttons when it was checked
  bool closing_ = true;
  bool busy_ = false;
  int buttons_ = 0;
};

// The window classes that the sources in these folders (below the source
// root) declare: classes derived from QDialog, QMainWindow or QMessageBox,
// widgets made with the Qt::Window flag, and Qt's own dialogs that are built
// there directly (QDialog, QMessageBox, QColorDialog, QFileDialog,
// QInputDialog, QProgressDialog).
QSet<QString> DeclaredWindowKinds(const QStringList& folders);
