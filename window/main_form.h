#pragma once
// The main window: it owns the table and runs the start-up and shut-down of
// the game.

#include <QMainWindow>
#include <array>

class QTimer;

// After a box has closed, puts the pointer where play continues.
void CheckMousePosition();
// The wait pointer while true, the normal pointer again when false; left
// alone during automatic play.
void MouseInhibit(bool inhibit);
// The names of the skill levels 0..5.
inline constexpr std::array<const char*, 6> SkillNames = {"Carefree", "Novice",   "Standard",
                                                          "Expert",   "Champion", "Master"};

class MainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);

  // The start-up sequence, run once while the window is still hidden.
  void Form_Load();
  // The first tick after loading finishes start-up and shows the window.
  void Timer2_Timer();
  // Stops every timer of the window (the orderly end).
  void StopTimers();
  // The pointer timer keeps the sizing border usable while a game pointer is in force.
  void SetMouseTimer(bool on);
  void MouseTimer_Timer();
  // The window was sized, maximised, minimised or restored.
  void Form_Resize();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The first size of the window: 640 x 480 pixels' worth of the screen, centred.
  void SetStartWindowSize();

  QTimer* timer2_ = nullptr;
  QTimer* mouseTimer_ = nullptr;
  bool mainLoadStarted_ = false;
};
