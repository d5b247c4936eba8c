#pragma once
// The click handling of the preferences dialog's option boxes and of the
// other controls whose changes the program makes as well as the player.
// Every change, the player's or the program's, goes through the same
// handling unless ConfigBusy is set; the handling works on the controls'
// values in Config and asks the window (when one is open) only for what it
// shows itself.

#include <QString>

// What the click handling needs of the open window.
class ConfigWindow {
 public:
  virtual ~ConfigWindow() = default;
  // The "Button Navigator" box changed: switch between the tree and the buttons.
  virtual void SwitchNavigator() = 0;
  // Draw the custom card back's preview again.
  virtual void ShowCustomBack() = 0;
};
// The window installs itself while it is loaded (nullptr: no window).
void SetConfigWindow(ConfigWindow* window);

// Marks the dialog as holding changes that are not applied yet.
void EnableApply();

// Sets a box's value as the program does: a change raises the box's click
// handling (unless ConfigBusy is set); an unchanged value raises nothing.
void SetBox(int box, short value);
// The click handling of box index, whose value has just changed.
void optNum_Click(int index);
// The tournament scroll bar moved: the label shows the code it stands for.
void CountScroll_Change(short value);
// Selects an entry of the speech mode list as the program does.
void SelectSpeechMode(int index);

// The music file box holds no file.
bool NoMusicFileChosen();
