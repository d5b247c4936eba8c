#pragma once
// The online window: one small window in three modes. Mode 1 joins a host
// by typed address and port; mode 2 lists the hosts waiting in the forum,
// joins the chosen one, publishes this side as a host, hides while it waits
// or withdraws; mode 3 is the chat of an online game. It reaches the link
// only through the online layer, and it is that layer's forum view.

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

enum OnlineWindowModes { kDirectGuestMode = 1, kForumMode = 2, kConversationMode = 3 };

// The message log: lines of text, each with its colour, weight and an
// optional bar behind it; the rows are one text line high, and a line wider
// than the log goes on in the rows below it, broken between words.
class OnlineLog : public QWidget {
  Q_OBJECT
 public:
  struct Line {
    QString prefix;  // drawn first; the text then starts at the log's column
    QString text;
    QColor colour;
    bool bold = false;
    bool bar = false;  // the chosen host's light green bar
  };
  explicit OnlineLog(QWidget* parent);
  void Clear();
  void Add(const Line& line);
  // Plain lines in the log's colour.
  void Write(const QString& text);
  void SetColour(const QColor& colour) { colour_ = colour; }
  void SetColumn(int column) { column_ = column; }
  // The rows beyond the log's height are drawn in place of its first rows,
  // so that the newest stay in sight and only whole rows are drawn.
  void SetNewestInView(bool on) {
    newestInView_ = on;
    update();
  }
  int LineHeight() const;
  // The line drawn at a height of the log; below the last line the rows
  // count on as if each held a line.
  int LineAt(int y) const;
  const QList<Line>& Lines() const { return lines_; }
  QStringList Texts() const;

 signals:
  void Released(int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Where the text of a line starts, and its text cut into the rows it takes.
  int TextLeft(const Line& line) const;
  QStringList Rows(const Line& line) const;
  // The rows passed over at the top, so that the newest stay in sight.
  int RowsAbove() const;
  QList<Line> lines_;
  QColor colour_;
  int column_ = 0;
  bool newestInView_ = false;
};

class CommForm : public QDialog {
  Q_OBJECT
 public:
  explicit CommForm(QWidget* parent);

  QLabel* hostlab = nullptr;
  QLineEdit* HostingIP = nullptr;
  QLabel* hostlab2 = nullptr;
  QLineEdit* HostingPort = nullptr;
  QPushButton* Request = nullptr;
  QPushButton* StopDiscon = nullptr;
  QGroupBox* ChatStream = nullptr;
  OnlineLog* ConverseHist = nullptr;
  QLabel* conlab2 = nullptr;
  QLineEdit* ConverseOut = nullptr;
  QPushButton* ButtButton = nullptr;
  QPushButton* BeHost = nullptr;

  int Mode() const { return mode_; }
  // Set from the activation until the window unloads: the forum client writes its progress only then.
  bool Open() const { return open_; }
  bool Loaded() const { return loaded_; }

  void Setup(int mode);
  void Form_Activate();
  void BeHost_Click();
  void Request_Click();
  void ButtButton_Click();
  void StopDiscon_Click();
  void ConverseHist_MouseUp(int y);
  // The host list as the online layer has it, with the buttons for choosing or hosting.
  void HostListDisplay();
  // The chat lines, oldest first.
  void ChatShow();
  // A fetch of the host list has begun: nothing is to be chosen until it is shown.
  void FetchStarted();
  void EnableHostingButtons(bool enable);
  // Puts the pointer on Cancel (with the pointer set to go to default buttons).
  void PointAtCancel();
  // Unloads the window (the same steps as its close box); false while the
  // program shuts down, when it stays.
  bool Unload();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The closing rules of the close box and of every unload; false when refused.
  bool QueryUnload();
  void PointAt(QWidget* button);
  void Center();
  // Where the log starts in its frame.
  int LogTop() const;

  int mode_ = 0;
  bool open_ = false;
  bool loaded_ = false;
  bool activationDue_ = false;
  // The first fetch of the forum's hosts is under way: an activation while it
  // waits (a box over the window closed) does not start it again.
  bool forumScanning_ = false;
  int savedPointer_ = 0;
};

// Lays the window out for a mode, loading it when it is not loaded.
void CommFormSetup(int mode);
// Shows the loaded window modal; returns when it is hidden or unloaded.
void ShowCommForm();
// Tests put a function in place of the modal run: it gets the shown window
// and works it; the window is hidden when it returns. Empty restores the run.
void SetCommFormRunner(std::function<void(CommForm&)> runner);
// The window when it is loaded, else nullptr.
CommForm* LoadedCommForm();
// The window is loaded and shown.
bool CommFormVisible();
// Unloads or hides the window when it is loaded.
void CloseCommForm();
void HideCommForm();
// The conversation window of an online game, shown modal with the chat drawn.
void OpenConversation();
// Installs the window's side of the forum client (its log, boxes and pointer).
void InstallOnlineWindowView();
