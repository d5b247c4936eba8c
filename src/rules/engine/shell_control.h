#pragma once

// The parts of the window the rules drive: the menus, the tips, the pointer's automatic moves and
// the program switch.
// The game installs its implementation at start-up; until then (and in programs that
// run the rules alone) the built-in one does nothing and returns neutral values.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "rules/engine/game_types.h"

class ShellControl {
 public:
  virtual ~ShellControl() = default;

  virtual bool MenuItemVisible(const QString&) { return {}; }
  virtual void DisableMenus() {}
  virtual void EnableMenus() {}
  virtual void StartMenusEnabled(bool) {}
  virtual void CheckGameMenu() {}
  virtual void DisplayTip() {}
  virtual int ToolBarLeftOffset() { return {}; }
  virtual int ToolBarTopOffset() { return {}; }
  virtual void AutoMouseToDiscards() {}
  virtual void AutoMouseToPlayer() {}
  virtual void AutoMouseToStart() {}
  virtual void AutoMouseToStartCard() {}
  virtual void MouseInhibit(bool) {}
  // The Player menu's Undo: the player's selection in progress is let go.
  virtual void PlayerUndo() {}
  // The card chosen for the play (PlayerMovingCard) goes through the hand's
  // own handling of a chosen card, with its checks of the player's claims;
  // false when there is no hand to do it, and the caller lays the card.
  virtual bool LayChosenCard() { return false; }
  // Enables or disables one menu command by its name.
  virtual void EnableMenuItem(const QString&, bool) {}
  // Puts the pointer on the status bar (x and y in the bar's pixels) while the window is shown.
  virtual void PointerToBar(int, int) {}
  // Brings the linked program's window forward; false when none runs.
  virtual bool RaiseLinkedProgram() { return false; }
  // The tutorial panel under the status bar: opened after the tutorial's
  // overview (Scoring.TutorialUnderbar tells whether there is room for it),
  // and taken down at the tutorial's end, when readOptions puts the player's
  // own preferences back in force (without a window it only does that).
  virtual void OpenTutorialPanel() {}
  virtual void CloseTutorialPanel(const std::function<void()>& readOptions) {
    if (readOptions) readOptions();
  }
  // The commentary and its notes in the panel (blue: notes on the window).
  virtual void ShowTutorialCommentary(const QString&, const QString&, bool) {}
  virtual void EnableTutorialButtons(bool) {}
  // Waits for the panel's next event; false where there is no panel to wait for.
  virtual bool AwaitTutorialButton() { return false; }
  virtual void ShowHelpTopic(int) {}
  // The "Start New Game" command: a fresh game is dealt.
  virtual void StartNewGame() {}
  // The Exit command as the program carries it out for the player (no busy
  // check of the menus): it sleeps or ends the session as the preferences
  // say. False where there is no window to carry it, and the caller ends
  // the session itself.
  virtual bool RunExitCommand() { return false; }
  // Stops the self-playing run as the status bar's stop button does.
  virtual void StopSelfPlay() {}
  // A step that acts on the game, found due inside a wait or a box: it runs
  // once control is back at the main event loop with no box open (without a
  // window there is no wait beneath, and it runs at once).
  virtual void RunAtMainLoop(std::function<void()> step) {
    if (step) step();
  }
  // Runs the steps handed over above now, from a loop of the rules that
  // plays from the main event loop's own level with nothing under way (the
  // online AutoPilot between its moves).
  virtual void RunStepsHandedOver() {}
  // Greys the main window out (true) while the linked program starts, or gives its colours back.
  virtual void GreyOut(bool) {}
  // The system's warning box, for what must be seen even when the program's own box cannot be.
  virtual void WarningBox(const QString&, const QString&) {}
  // The end-of-round box: its caption, the standing line, whether Undo is offered and Replay's caption.
  // choose(role) is asked for each button pressed and says whether the box closes with it. Returns
  // the role chosen (1 OK, 2 Replay or Disconnect, 3 Undo).
  virtual int ShowEndRoundBox(const QString&, const QString&, bool, const QString&, const std::function<bool(int)>&) {
    return 1;
  }
  // The end-of-round box in its review form, beside the player's discards laid face up over his crib;
  // returns once the player goes on.
  virtual void ShowDiscardsReview() {}

  // Whether the menus refuse commands while the game is busy, and their release.
  virtual bool MenuBusy() { return quiet_.MenuBusy; }
  virtual void ClearMenuBusy() { quiet_.MenuBusy = false; }
  // The linked program chosen for a switch (0 none), and the switch given up.
  virtual int SwitchGame() { return quiet_.SwitchGame; }
  virtual void DropSwitchGame() { quiet_.SwitchGame = 0; }

 private:
  struct Quiet {
    bool MenuBusy = false;
    int SwitchGame = 0;
  } quiet_;
};

// The installed implementation, or the quiet built-in one.
ShellControl& Shell();
// Installs an implementation (nullptr: the built-in one again); the caller keeps it alive.
void InstallShellControl(ShellControl* implementation);
