#pragma once
// The main window: it owns the table and its drawing surfaces and runs the
// start-up and shut-down of the game.
//
// The window has no layout manager: every surface lies on the client
// surface and is placed by the table layout. The surfaces keep the names
// the rest of the game finds them by (FindSurface).

#include <QMainWindow>
#include <array>

#include "shell/window/drag_drop.h"
#include "shell/window/pointer_moves.h"
#include "table/display/shell_view.h"

class QTimer;

// The greetings of a start, or of the first wake after a "/S" start: the
// host's welcome (or the welcome sound) and the opponent's; a start by a
// linked program greets the switch instead.
void GreetThePlayer();

// The names of the skill levels 0..5.
inline constexpr std::array<const char*, 6> SkillNames = {"Carefree", "Novice",   "Standard",
                                                          "Expert",   "Champion", "Master"};

// Why the main window closes.
enum UnloadMode : int {
  kCloseByUser = 0,         // the close box, the system menu, Alt+F4
  kCloseByProgram = 1,      // the program's own code
  kCloseBySession = 2,      // the desktop session ends
  kCloseByTaskManager = 3,  // another program ends the game
};

class MainForm : public QMainWindow, public TableSurfaces {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);

  // The start-up sequence, run once while the window is still hidden.
  void Form_Load();
  // The first tick after loading finishes start-up and shows the window.
  void Timer2_Timer();
  // The close of the window: refused (cancel set), turned into sleeping, or
  // the end of the game in order, by the reason the close comes for.
  void Form_QueryUnload(bool& cancel, int mode);
  void Form_Unload(bool& cancel);
  // A close asked for from outside the window (a signal): the same way as
  // the window's own close, with its reason.
  void CloseFromOutside(int mode);
  // An end signal arrived: the close runs at once, whatever box or wait is
  // open, with every box answered by its default, and the process ends.
  void EndOnSignal(int mode);
  // From now on an end signal (SIGTERM, SIGHUP) closes the window in order.
  void WatchEndSignals();
  // Where the player's window stood at the last end, or centred when that
  // place is not usable; a "/S" start goes beyond the screen's right edge.
  void PlaceAtSavedPosition();
  // Stores the window and the running state (1 starting, 2 running) in the
  // settings file, in one write.
  void PublishRunningState(int state);
  // Stops every timer of the window (the orderly end).
  void StopTimers();
  // While a game pointer is in force, the pointer crossing the window's edge
  // keeps the sizing border usable: the window looks where the pointer is
  // as it leaves or enters, instead of asking the desktop on a timer.
  void SetMouseTimer(bool on);
  void MouseTimer_Timer();
  // The window was sized, maximised, minimised or restored.
  void Form_Resize();
  // The pointer moves over the bare window, off every surface.
  void Form_MouseMove();
  // A press on the bare window, outside every surface; its release opens the
  // pop-up menu, or the preferences at the Rules page over the rules panel.
  void Form_MouseDown(int button);
  void Form_MouseUp(int button, int shift, double x, double y);
  // A click on a claim button.
  void cmdScore_Click(int index);

  // The drawing surfaces (TableSurfaces) are the window's own members: the table
  // draws on the form itself, with Window pointing back at it.

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab goes through the claim buttons as they are laid out, and to the
  // status bar's start label while it is offered.
  bool focusNextPrevChild(bool next) override;

 private:
  // The first size of the window: 640 x 480 pixels' worth of the screen, centred.
  void SetStartWindowSize();

 private:
  void CreateSurfaces();
  void CreateTutorialPanel();

  // Looks for the desktop's frame after the window is shown (at most 2 s).
  void FrameWatch_Timer();
  static constexpr int kFrameWatchTicks = 80;

  QTimer* timer2_ = nullptr;
  QTimer* frameWatch_ = nullptr;
  int frameWatchTicks_ = 0;
  bool pointerWatch_ = false;  // the pointer's crossings of the edge are looked at
  bool mainLoadStarted_ = false;
};
