#pragma once
// A real desktop for the tests that need a window manager: a virtual X
// server (Xvfb), the Openbox window manager and a notification area
// (trayer), each started by the test and ended with it, and the game started
// on it as a process of its own. The test acts on the windows as the player
// does, through the window manager (xdotool), and reads what is on the
// screen from the X server (xdotool, xprop).

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class DesktopSession {
 public:
  // Starts the X server, the window manager and (unless withTray is false)
  // the tray; Ready() tells whether they all run, Reason() why not. Without
  // Openbox (withOpenbox false) the test brings a window manager of its own.
  explicit DesktopSession(bool withTray = true, bool withOpenbox = true);
  ~DesktopSession();
  bool Ready() const { return reason_.isEmpty(); }
  // The programs the desktop is made of are installed: where they are, a
  // desktop that did not come up is a failure, not a reason to skip.
  bool Installed() const { return !missing_; }
  QString Reason() const { return reason_; }
  QString Display() const { return display_; }
  // Whether the window manager still runs, and if not how it ended: for a
  // window that did not come up.
  QString WindowManagerState() const;

  // Runs an X tool on this desktop and returns what it printed (trimmed);
  // a tool that has not ended within a step's limit is taken for one that
  // hangs.
  QString Run(const QString& program, const QStringList& args) const;
  // The windows whose title contains the text and that are shown on the screen.
  QStringList ShownWindows(const QString& title) const;
  // A window's inside (without the window manager's frame) on the screen,
  // as the X server has it.
  QRect Inside(const QString& window) const;
  // A window's property as xprop prints it ("" when it has none).
  QString Property(const QString& window, const QString& name) const;
  // The buttons the window manager draws in the right half of a window's
  // title bar, where it puts minimise, maximise and close: the small square
  // windows of the frame that are shown there (-1 when the frame is not found).
  int TitleButtonsOnTheRight(const QString& window) const;
  // Clicks the close button the window manager draws at the right end of
  // the window's title bar, as the player does; false when it draws none.
  bool PressCloseButton(const QString& window) const;
  // The whole screen as a picture.
  void Shot(const QString& path) const;
  // Clicks at a point of the screen with the left button.
  void ClickAt(int x, int y) const;
  // The middle of the tray icon, found in the notification area.
  bool TrayIconCentre(int& x, int& y) const;

  // How long one step the player waits for (a window shown, a box come up
  // or gone, a menu open) may take on a busy machine: the bound of a wait
  // that ends as soon as the step is seen.
  static constexpr int kStepLimitMs = 30000;
  // How long the start of a program (the X server, the window manager, the
  // tray, the game, another program the player works in) may take on a busy
  // machine before it is taken for one that hangs.
  static constexpr int kStartLimitMs = 60000;
  // Waits (bounded) until the condition holds, letting the test's own events run.
  static bool WaitFor(const std::function<bool()>& condition, int limitMs = kStepLimitMs);

 private:
  // The small square windows of the frame shown in the right half of the
  // window's title bar, on the screen, from left to right; titled tells
  // whether the frame has a title bar at all.
  QList<QRect> TitleButtons(const QString& window, bool& titled) const;

  QString reason_;
  bool missing_ = false;
  QString display_;
  std::unique_ptr<QProcess> xserver_, windowManager_, tray_;
};

// One computer's worth of user files, settings and a copy of the game
// started on a desktop: the game sees a throw-away HOME and the settings the
// test wrote before the start.
class DesktopGame {
 public:
  explicit DesktopGame(const DesktopSession& desktop);
  ~DesktopGame();
  // Writes a value of the game's settings store before the start.
  void Store(const QString& subkey, const QString& name, const QVariant& value) const;
  // Sets a variable of the game's environment before the start.
  void SetEnvironment(const QString& name, const QString& value) { env_.insert(name, value); }
  QString Stored(const QString& subkey, const QString& name) const;
  // Starts a copy of the game (the first, or a second start), or another of
  // the built programs (the update manager); false when it did not start.
  bool Start(QProcess& process, const QStringList& args = {}, const QString& program = "duravozo") const;
  QProcess& First() { return first_; }
  // The game's HOME: its user files lie under it.
  QString Home() const { return home_.path(); }
  // Waits until the first copy has finished starting.
  bool Running();

 private:
  QTemporaryDir home_;
  QProcessEnvironment env_;
  QProcess first_;
};
